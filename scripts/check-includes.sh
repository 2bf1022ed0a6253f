#!/usr/bin/env bash
# Fails when a source folder includes a folder that comes after it in the layer order
# (a folder includes only the folders before it). Prints each offending include.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
ORDER="runtime platform reportengine reports app registers shifts exchange keypads
ticketcard ticketlists browsers manual mainwindow transfer dbchooser programs"

# rank <path below src/>: the position of the longest folder of ORDER the path lies in.
rank() {
  local path="$1" best=0 best_len=0 i=0 dir
  for dir in $ORDER; do
    i=$((i + 1))
    if [[ "$path" == "$dir"/* ]] && ((${#dir} > best_len)); then
      best=$i
      best_len=${#dir}
    fi
  done
  echo "$best"
}

bad=0
cd "$ROOT/src"
while IFS=: read -r file line text; do
  target="${text#*\"}"
  target="${target%%\"*}"
  from=$(rank "$file")
  to=$(rank "$target")
  if ((from > 0 && to > from)); then
    echo "src/$file:$line: includes $target, which comes after it in the layer order"
    bad=1
  fi
done < <(grep -rnE '^#include "[a-z_]+/' --include='*.h' --include='*.cpp' . | sed 's#^\./##')

if ((bad)); then
  echo "Layer order: $(echo $ORDER)" >&2
  exit 1
fi
echo "includes follow the layer order"

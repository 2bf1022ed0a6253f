#!/usr/bin/env bash
# hide_build_tree.sh FOLDER... -- COMMAND [ARG...]: runs COMMAND with each FOLDER (the build
# tree, the checkout) out of reach, as on a computer that never had them: in a mount namespace
# of its own, an empty read-only folder is mounted over each, and nothing of it is seen by the
# rest of the computer. COMMAND's exit status is this script's; 125 when the folders could not
# be hidden (it needs root, and a system that lets it make a mount namespace).
set -uo pipefail
folders=()
while (($#)) && [[ "$1" != -- ]]; do
  folders+=("$1")
  shift
done
if [[ "${1:-}" != -- || $# -lt 2 ]]; then
  echo "usage: hide_build_tree.sh FOLDER... -- COMMAND [ARG...]" >&2
  exit 125
fi
shift
command -v unshare >/dev/null || exit 125
# A folder below another one named here is hidden with it; each is mounted over only while it
# is still there to be seen.
exec unshare --mount --propagation private -- bash -c '
  n="$1"
  shift
  for ((i = 0; i < n; i++)); do
    folder="$1"
    shift
    if [[ -d "$folder" ]]; then
      mount -t tmpfs -o ro,nosuid,nodev,mode=0755,size=4k kupon-hidden "$folder" || exit 125
    fi
    if [[ -n "$(ls -A -- "$folder" 2>/dev/null)" ]]; then
      echo "hide_build_tree.sh: $folder is still seen" >&2
      exit 125
    fi
  done
  exec "$@"' hide_build_tree "${#folders[@]}" "${folders[@]}" "$@"

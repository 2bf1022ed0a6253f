#!/usr/bin/env bash
# run_path_test.sh BUILD/run_paths.txt BUILD SOURCE [ENGINE PROGRAM...]: a program folder is
# whole by itself, and every program and library of the build finds its libraries only in
# folders no other terminal user may write. The run path (RUNPATH or RPATH) each built file
# holds, and the one an installed copy gets (the target's install run path, listed beside its
# file), names no folder of the build tree or the checkout (another computer has none, and
# other users may not reach it), no "$ORIGIN" (the program folder, where every terminal user
# may put files), no relative folder, no empty element (the current folder, wherever the
# program is started: a trailing or doubled separator leaves one), and no folder that a group
# or others may write, or make when it is not there yet. The engine and the programs named
# need no library of the build, and each function the engine calls that its system libraries
# do not give is exported by each program. The judge is tried first on planted folders, so a
# judge that passes everything fails here.
set -uo pipefail
usage="usage: run_path_test.sh BUILD/run_paths.txt BUILD SOURCE [ENGINE PROGRAM...]"
LIST="${1:?$usage}"
BUILD="${2:?$usage}"
SOURCE="${3:?$usage}"
ENGINE="${4:-}"
PROGRAMS=("${@:5}")
TMP="$(mktemp -d)"
trap 'chmod -R u+w "$TMP" 2>/dev/null; rm -rf "$TMP"' EXIT
fails=0
me="$(id -u)"

# The build tree and the checkout, as named and as they really are.
TREES=()
for tree in "$BUILD" "$SOURCE"; do
  tree="${tree%/}"
  TREES+=("$tree" "$(realpath -m -- "$tree")")
done

# why_unsafe FOLDER: why no library may come from FOLDER ("" when none). Each folder from
# FOLDER up to the root that is there belongs to root or to this user, and no group or
# others may write it; a sticky folder (/tmp) passes for a folder below it that is there,
# which nobody else can rename or remove. A folder that is not there is judged by its
# parents: whoever may write the first one that is there may make it.
why_unsafe() {
  local folder="$1" path info mode owner below_there=0 tree
  case "$folder" in
    '') echo "is empty (the current folder of whoever starts the program)"; return ;;
    *'$'*) echo "is named from the file's own place (\$ORIGIN, \$LIB ...)"; return ;;
    /*) ;;
    *) echo "is not an absolute folder"; return ;;
  esac
  for tree in "${TREES[@]}"; do
    if [[ "$folder" == "$tree" || "$folder" == "$tree"/* ]]; then
      echo "lies in the build tree or the checkout ($tree)"
      return
    fi
  done
  path="$folder"
  while :; do
    if info="$(stat -L -c '%a %u' -- "$path" 2>/dev/null)"; then
      mode=$((8#${info% *}))
      owner="${info#* }"
      if [[ "$owner" != 0 && "$owner" != "$me" ]]; then
        echo "lies in $path, which belongs to user $owner"
        return
      fi
      if (( mode & 8#022 )) && ! (( (mode & 8#1000) && below_there )); then
        echo "lies in $path, which others may write ($(stat -L -c %A -- "$path"))"
        return
      fi
      below_there=1
    else
      below_there=0
    fi
    [[ "$path" == / ]] && break
    path="${path%/*}"
    [[ -z "$path" ]] && path=/
  done
}

# why_unsafe_or_real FOLDER: why_unsafe of the folder, then of the folder its links lead to;
# remembered per folder (the build's files share a few; the key has a mark before the folder,
# so the empty one has a key too).
declare -A judged
why_unsafe_or_real() {
  local folder="$1" why real
  if [[ -z "${judged[@$folder]+set}" ]]; then
    why="$(why_unsafe "$folder")"
    if [[ -z "$why" && "$folder" == /* ]]; then
      real="$(realpath -m -- "$folder")"
      [[ "$real" != "$folder" ]] && why="$(why_unsafe "$real")"
    fi
    judged[@$folder]="$why"
  fi
  printf '%s' "${judged[@$folder]}"
}

# elements ENTRIES SEPARATORS: each element of a run path text on a line of its own, the
# empty ones too (a leading, doubled or trailing separator): "read -a" would drop a trailing one.
elements() {
  local rest="$1" separators="$2" folder
  while :; do
    folder="${rest%%["$separators"]*}"
    printf '%s\n' "$folder"
    [[ "$rest" == "$folder" ]] && break
    rest="${rest:${#folder}+1}"
  done
}

# judge WHAT ENTRIES SEPARATORS: each folder of a run path text.
judge() {
  local what="$1" entries="$2" separators="$3" folder why
  while IFS= read -r folder; do
    why_unsafe_or_real "$folder" >"$TMP/why"
    why="$(<"$TMP/why")"
    if [[ -n "$why" ]]; then
      echo "FAIL: $what: run path folder '$folder' $why"
      fails=1
    fi
  done < <(elements "$entries" "$separators")
}

# The judge on planted folders.
mkdir -p "$TMP/open/lib" "$TMP/group" "$TMP/sticky/lib" "$TMP/safe/lib"
chmod 0777 "$TMP/open"
chmod 0775 "$TMP/group"
chmod 1777 "$TMP/sticky"
chmod 0755 "$TMP/safe" "$TMP/safe/lib" "$TMP/sticky/lib" "$TMP/open/lib"
ln -s "$TMP/open/lib" "$TMP/safe/link"
ln -s "$BUILD/bin" "$TMP/safe/build"
# A planted tree beside the real ones: a folder whose name only starts like a tree's is not in it.
TREES+=("$TMP/safe/tree")
#           folder                   verdict
for c in    '$ORIGIN                 unsafe' \
            "$BUILD                  unsafe" \
            "$BUILD/bin              unsafe" \
            "$BUILD/bin/             unsafe" \
            "$SOURCE/lib             unsafe" \
            "$TMP/safe/build         unsafe" \
            "$TMP/safe/tree/bin      unsafe" \
            "$TMP/safe/treex/bin     safe" \
            '$ORIGIN/../lib          unsafe' \
            '${ORIGIN}               unsafe' \
            'lib                     unsafe' \
            "$TMP/open               unsafe" \
            "$TMP/open/lib           unsafe" \
            "$TMP/open/none          unsafe" \
            "$TMP/group              unsafe" \
            "$TMP/sticky/none        unsafe" \
            "$TMP/safe/link          unsafe" \
            "$TMP/sticky/lib         safe" \
            "$TMP/safe/lib           safe" \
            "$TMP/safe/none/deeper   safe"; do
  read -r folder want <<<"$c"
  why_unsafe_or_real "$folder" >"$TMP/why"
  why="$(<"$TMP/why")"
  got=safe
  [[ -n "$why" ]] && got=unsafe
  if [[ "$got" != "$want" ]]; then
    echo "FAIL: the judge finds '$folder' $got, want $want ${why:+($why)}"
    fails=1
  fi
done

# The judge on whole run paths: every element is judged, an empty one wherever it stands. A
# built file's run path is split at ":", an install run path (a CMake list) at ";" and ":".
for c in    "$TMP/safe/lib                        :   safe" \
            "$TMP/safe/lib:$TMP/sticky/lib        :   safe" \
            "$TMP/safe/lib:                       :   unsafe" \
            ":$TMP/safe/lib                       :   unsafe" \
            "$TMP/safe/lib::$TMP/sticky/lib       :   unsafe" \
            "$TMP/safe/lib:lib                    :   unsafe" \
            ":                                    :   unsafe" \
            "$TMP/safe/lib;$TMP/sticky/lib        ;:  safe" \
            "$TMP/safe/lib;                       ;:  unsafe"; do
  read -r runpath separators want <<<"$c"
  before="$fails"
  judge "planted run path '$runpath'" "$runpath" "$separators" >"$TMP/verdict"
  got=safe
  [[ -s "$TMP/verdict" ]] && got=unsafe
  fails="$before"
  if [[ "$got" != "$want" ]]; then
    echo "FAIL: the judge finds the run path '$runpath' $got, want $want"
    cat "$TMP/verdict"
    fails=1
  fi
done

# The build's programs and libraries, and their installed copies.
checked=0
while IFS=$'\t' read -r file install; do
  [[ -z "$file" ]] && continue
  if [[ -f "$file" ]]; then
    checked=$((checked + 1))
    while read -r runpath; do
      judge "$file" "$runpath" ":"
    done < <(readelf -d -- "$file" | sed -nE 's/.*Library (runpath|rpath): \[(.*)\]$/\2/p')
  fi
  [[ -n "$install" ]] && judge "$file (installed copy)" "$install" ";:"
done <"$LIST"
# A program folder whole by itself: the engine and the programs need no library of the build,
# and what the engine calls is there when a program loads it.
built=()
while IFS=$'\t' read -r file install; do
  [[ -n "$file" ]] && built+=("${file##*/}")
done <"$LIST"
defined() { nm -D --defined-only -P -- "$@" 2>/dev/null | awk '{ sub(/@.*/, "", $1); print $1 }' | sort -u; }
if [[ -n "$ENGINE" ]]; then
  for file in "$ENGINE" "${PROGRAMS[@]}"; do
    while read -r needed; do
      for name in "${built[@]}"; do
        if [[ "$needed" == "$name" ]]; then
          echo "FAIL: $file needs $needed, a library of the build"
          fails=1
        fi
      done
    done < <(readelf -d -- "$file" | sed -nE 's/.*\(NEEDED\).*\[(.*)\]$/\1/p')
  done
  # What the engine's own libraries (found by the system's rules) do not give.
  mapfile -t system_libraries < <(ldd -- "$ENGINE" | sed -nE 's/.*=> (\/[^ ]+) .*/\1/p')
  defined "${system_libraries[@]}" >"$TMP/system"
  nm -D --undefined-only -P -- "$ENGINE" | awk '$2 == "U" { sub(/@.*/, "", $1); print $1 }' | sort -u >"$TMP/wanted"
  comm -23 "$TMP/wanted" "$TMP/system" >"$TMP/ours"
  if [[ ! -s "$TMP/ours" ]]; then
    echo "FAIL: $ENGINE calls no function of the program that loads it (is the runtime inside it?)"
    fails=1
  fi
  for program in "${PROGRAMS[@]}"; do
    defined "$program" >"$TMP/exported"
    missing="$(comm -23 "$TMP/ours" "$TMP/exported")"
    if [[ -n "$missing" ]]; then
      echo "FAIL: $program does not export what the engine calls: $(head -c 600 <<<"$missing" | tr '\n' ' ')"
      fails=1
    fi
  done
fi

if (( checked == 0 )); then
  echo "FAIL: no program or library of $LIST is built"
  fails=1
fi
(( fails == 0 )) && echo "run paths of $checked built files and their installed copies: nothing of the build tree, no folder a terminal user may write"
exit "$fails"

#!/usr/bin/env bash
# Fails when a source file names a ticket field in a string literal instead of through
# app::tf, and prints each offending literal.
#
#   bash scripts/check-ticket-fields.sh [TREE]    TREE: the checkout to check (default: this one)
#
# The ticket's field names are read from tf::NAME in src/app/ticket_tables.h. A call names
# a ticket field as tf::name(tf::MAT_QTU_), and an index key over ticket fields is a
# constant of ticket_tables.h, so only app/ticket_tables.* spell them. SHARED lists the
# ticket fields that other tables (the registers, SMENA.DBF) have too: a literal of them
# may name another table's field and is let through. A name counts only as a whole word
# of a literal ("MAS_ID_+str(ZUVA_,3)" names MAS_ID_, "GET_MAT_BAR_" names no field);
# comments are not read.
set -euo pipefail
ROOT="$(cd "${1:-$(dirname "${BASH_SOURCE[0]}")/..}" && pwd)"

SHARED="ZNAK_ UUID_ ZUVA_ FLAG_"

HEADER="$ROOT/src/app/ticket_tables.h"
if [[ ! -f "$HEADER" ]]; then
  echo "src/app/ticket_tables.h is missing: the ticket's field names are not known" >&2
  exit 1
fi

# The names between "NAME = {" and "};" of the header, one a line.
names=$(sed -n '/NAME = {/,/};/p' "$HEADER" | grep -o '"[A-Z0-9_]*"' | tr -d '"')
ticket_only=()
for name in $names; do
  [[ " $SHARED " == *" $name "* ]] || ticket_only+=("$name")
done
if ((${#ticket_only[@]} == 0)); then
  echo "src/app/ticket_tables.h: no field names found in tf::NAME" >&2
  exit 1
fi

cd "$ROOT/src"
files=$(find . \( -name '*.h' -o -name '*.cpp' \) ! -path './app/ticket_tables.*' | sed 's#^\./##' | sort)
[[ -z "$files" ]] && { echo "ticket fields are named through app::tf"; exit 0; }

# Reads the files as C++ tokens: comments, string literals (raw ones too), character
# literals, numbers (with digit separators) and words, so that a quote inside a comment
# or a character literal starts no string.
# shellcheck disable=SC2086
if ! FIELDS="${ticket_only[*]}" perl -e '
  my $names = join "|", map { quotemeta } split / /, $ENV{FIELDS};
  my $bad = 0;
  for my $file (@ARGV) {
    open my $fh, "<", $file or die "$file: $!\n";
    my $src = do { local $/; <$fh> };
    close $fh;
    while ($src =~ m{\G(?:
        //[^\n]*
      | /\*.*?\*/
      | (?<lit>(?:u8|u|U|L)?R"(?<delim>[^()\\\s]{0,16})\(.*?\)\k<delim>")
      | (?<lit>(?:u8|u|U|L)?"(?:[^"\\\n]|\\.)*")
      | (?:u8|u|U|L)?\x27(?:[^\x27\\\n]|\\.)*\x27
      | \.?[0-9](?:[eEpP][+-]|\x27[0-9A-Za-z_]|[0-9A-Za-z_.])*
      | [A-Za-z_][A-Za-z0-9_]*
      | .
    )}gsx) {
      my $lit = $+{lit};
      next unless defined $lit;
      next unless $lit =~ /(?<![A-Za-z0-9_])($names)(?![A-Za-z0-9_])/;
      my $field = $1;
      my $line = 1 + (substr($src, 0, pos($src) - length $lit) =~ tr/\n//);
      print "src/$file:$line: $lit names the ticket field $field: write tf::name(tf::$field),",
            " or give a key text its constant in app/ticket_tables.h\n";
      $bad = 1;
    }
  }
  exit $bad;
' $files; then
  exit 1
fi
echo "ticket fields are named through app::tf"

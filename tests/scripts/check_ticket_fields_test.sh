#!/usr/bin/env bash
# The ticket field check passes on this checkout and judges small trees, each this
# checkout's ticket_tables.h and one planted file: a ticket-only field name as a literal
# (alone or as a word of a key text) is refused and named, while the same text in
# app/ticket_tables.*, a name the registers share, a name inside a longer word, a name in
# a comment and a call through tf pass.
set -uo pipefail
REPO="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
CHECK="$REPO/scripts/check-ticket-fields.sh"
TMP="$(mktemp -d)"
trap 'rm -rf "$TMP"' EXIT
fails=0

if ! out=$(bash "$CHECK" 2>&1); then
  echo "FAIL: the check refuses this checkout:"
  echo "$out"
  fails=1
fi

# run_case file verdict line: a tree whose src holds ticket_tables.h and one file of one line.
run_case() {
  local file="$1" want="$2" text="$3" tree out got
  tree="$TMP/case$((++n))"
  mkdir -p "$tree/src/app" "$tree/src/$(dirname "$file")"
  cp "$REPO/src/app/ticket_tables.h" "$tree/src/app/"
  printf '%s\n' "$text" >>"$tree/src/$file"
  if out=$(bash "$CHECK" "$tree" 2>&1); then got=pass; else got=fail; fi
  if [[ "$got" != "$want" ]]; then
    echo "FAIL: src/$file holding $text: want $want, got $got"
    echo "$out"
    fails=1
  elif [[ "$want" == fail && "$out" != *"src/$file:"*": "*" names the ticket field "* ]]; then
    echo "FAIL: src/$file holding $text fails without naming the literal:"
    echo "$out"
    fails=1
  fi
}
n=0
#        file                      verdict  line
run_case shifts/a.cpp              fail     'auto v = rt::FIELDGET("MAT_QTU_");'
run_case ticketcard/a.h            fail     'inline constexpr const char* k = "UUIDSMENE_";'
run_case exchange/a.cpp            fail     'rt::INDEX_ON("MAS_ID_+str(ZUVA_,3)", ntx);'
run_case browsers/a.cpp            fail     'const char* k = "DTOS(SMEND_)+STR(SMENA_)";'
run_case registers/orders/a.cpp    fail     'count({"PRO_NAL_"});'
run_case keypads/a.cpp             fail     "char c = '\"'; auto v = get(\"MAT_TIME_\");"
run_case app/a.cpp                 fail     'auto s = std::string(u8"INIT_");'
run_case app/a.cpp                 fail     'auto s = R"x(MAT_NAME_)x";'
run_case app/a.cpp                 fail     'auto s = R"(say ")"; auto v = get("MAT_QTU_");'
run_case app/a.cpp                 fail     "int x = 1'000; auto v = get(\"MAT_QTU_\"); char c = 'a';"
run_case app/ticket_tables.cpp     pass     'auto v = rt::FIELDGET("MAT_QTU_");'
run_case app/a.cpp                 pass     'auto v = rt::FIELDGET(tf::name(tf::MAT_QTU_));'
run_case shifts/a.cpp              pass     'bool d = rt::as_logical(rt::FIELDGET("FLAG_")) && FIELDGET("UUID_");'
run_case browsers/a.cpp            pass     'rt::INDEX_ON("ZUVA_", "KUPON1"); rt::FIELDGET("ZNAK_");'
run_case ticketcard/a.cpp          pass     'field_button(s, "GET_MAT_BAR_", m);'
run_case app/a.cpp                 pass     'auto v = FIELDGET("XMAT_QTU_"); auto w = FIELDGET("MAT_QTU_2");'
run_case app/a.cpp                 pass     'error("NE POSTOJI;SMENA ( ");'
run_case shifts/a.cpp              pass     '// found through KUPON2U on "UUIDSMENE_"'
run_case shifts/a.cpp              pass     '/* "MAT_DATE_" */ int x = 1;'
run_case keypads/a.cpp             pass     "char c = '\"'; int MAT_TIME_ = 0;"

# Without the header the names are not known, and the check says so instead of passing.
mkdir -p "$TMP/bare/src/shifts"
printf '%s\n' 'auto v = rt::FIELDGET("MAT_QTU_");' >"$TMP/bare/src/shifts/a.cpp"
if bash "$CHECK" "$TMP/bare" >/dev/null 2>&1; then
  echo "FAIL: a tree without src/app/ticket_tables.h passes"
  fails=1
fi

if ((fails)); then exit 1; fi
echo "ticket field check: $n planted trees judged as expected"

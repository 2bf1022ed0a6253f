#!/usr/bin/env bash
# The include check passes on this checkout and fails on a tree with one planted include
# against the floor order (or one file outside it); a named exception and an include of a
# lower floor pass.
set -uo pipefail
CHECK="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/scripts/check-includes.sh"
TMP="$(mktemp -d)"
trap 'rm -rf "$TMP"' EXIT
fails=0

if ! out=$(bash "$CHECK" 2>&1); then
  echo "FAIL: the check refuses this checkout:"
  echo "$out"
  fails=1
fi

# run_case file include verdict: a tree whose src holds one file with one include.
# run_line file include verdict line: the same with the include spelt as LINE.
run_case() {
  run_line "$1" "$2" "$3" "#include \"$2\""
}
run_line() {
  local file="$1" include="$2" want="$3" text="$4" tree out got
  tree="$TMP/case$((++n))"
  mkdir -p "$tree/src/$(dirname "$file")"
  printf '%s\n' "$text" >"$tree/src/$file"
  if out=$(bash "$CHECK" "$tree" 2>&1); then got=pass; else got=fail; fi
  if [[ "$got" != "$want" ]]; then
    echo "FAIL: src/$file including $include: want $want, got $got"
    echo "$out"
    fails=1
  elif [[ "$want" == fail && "$out" != *"src/$file:1: includes $include"* && "$out" != *"src/$file: lies in no folder"* ]]; then
    echo "FAIL: src/$file including $include fails without naming the include:"
    echo "$out"
    fails=1
  fi
}
n=0
#        file                                  include                                   verdict
run_case app/a.cpp                            runtime/text.h                            pass
run_case app/a.cpp                            app/b.h                                   pass
run_case runtime/a.cpp                        app/process.h                             fail
run_case platform/gui/a.cpp                   platform/osnovka/window.h                 fail
run_case platform/osnovka/a.cpp               platform/osnovkax/input.h                 fail
run_case platform/kit/a.cpp                   platform/gui/gui.h                        fail
run_case platform/osnovka/a.cpp               platform/gui_qt/qt.h                      fail
run_case platform/vuzuzozuv/a.cpp             platform/osnovkax/input.h                 fail
run_case platform/osnovkax/a.cpp              platform/osnovka/window.h                 pass
run_case reports/a.cpp                        reportengine/engine_state.h               pass
run_case reportengine/a.cpp                   reports/engine_call.h                     fail
run_case screens/a.cpp                        app/process.h                             pass
run_case app/a.cpp                            screens/window_kit.h                      fail
run_case screens/a.cpp                        registers/frame/register.h                fail
run_case registers/frame/a.cpp                screens/window_kit.h                      pass
run_case transfer/a.cpp                       screens/window_kit.h                      pass
run_case registers/frame/a.cpp                registers/articles/articles_table.h       fail
run_case registers/frame/a.cpp                registers/register_list.h                 fail
run_case registers/articles/a.cpp             registers/frame/register.h                pass
run_case registers/orders/a.cpp               registers/workers/workers_picker.h        fail
run_case registers/machines/a.cpp             registers/workers/workers_picker.h        pass
run_case registers/workers/a.cpp              registers/machines/machines_card.h        fail
run_case registers/register_list.cpp          registers/machines/machines_ops.h         pass
run_case shifts/a.cpp                         exchange/exchange.h                       fail
run_case exchange/a.cpp                       shifts/list_tables.h                      pass
run_case transfer/a.cpp                       manual/manual.h                           pass
run_case transfer/a.cpp                       shifts/list_tables.h                      fail
run_case transfer/a.cpp                       ticketcard/card.h                         fail
run_case transfer/a.cpp                       ticketlists/lists.h                       fail
run_case transfer/a.cpp                       browsers/shift_browser.h                  fail
run_case transfer/a.cpp                       mainwindow/process.h                      fail
run_case dbchooser/a.cpp                      exchange/exchange.h                       fail
run_case dbchooser/a.cpp                      transfer/menu_bar.h                       fail
run_case programs/a.cpp                       mainwindow/process.h                      pass
run_case newfloor/a.cpp                       runtime/text.h                            fail
run_case app/a.cpp                            newfloor/b.h                              fail

# Other spellings of one include are judged as the plain one, and the spellings that
# would name a project header past the floors are refused outright.
#        file              include                       verdict  line
run_line app/a.cpp         mainwindow/main_window.h      fail     '#include <mainwindow/main_window.h>'
run_line app/a.cpp         runtime/text.h                fail     '#include <runtime/text.h>'
run_line app/a.cpp         ../mainwindow/main_window.h   fail     '#include "../mainwindow/main_window.h"'
run_line app/a.cpp         ../app/b.h                    fail     '#include "../app/b.h"'
run_line app/a.cpp         mainwindow/main_window.h      fail     '    #include "mainwindow/main_window.h"'
run_line app/a.cpp         mainwindow/main_window.h      fail     '#  include "mainwindow/main_window.h"'
run_line app/a.cpp         mainwindow/main_window.h      fail     $'\t# include\t"mainwindow/main_window.h"'
run_line app/a.cpp         runtime/text.h                pass     '  #  include "runtime/text.h"'
run_line app/a.cpp         QtWidgets/QWidget             pass     '#include <QtWidgets/QWidget>'
run_line app/a.cpp         string                        pass     '#include <string>'
run_line app/a.cpp         mainwindow/main_window.h      pass     '// #include "mainwindow/main_window.h"'

if ((fails)); then exit 1; fi
echo "include check: $n planted trees judged as expected"

#!/usr/bin/env bash
# The window program's two options, run without any display: they must answer
# before a window is attempted (which would fail here with the no-display line).
set -u
fizeau=$1
failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM

out=$("$fizeau" --version 2>&1); code=$?
[ "$code" = 0 ] || fail "--version: exit $code"
printf '%s\n' "$out" | grep -Eqx 'fizeau [0-9]+(\.[0-9]+)+' || fail "--version printed '${out:0:200}'"

out=$("$fizeau" --help 2>&1); code=$?
[ "$code" = 0 ] || fail "--help: exit $code"
case "$out" in
  *"usage: fizeau"*"no other options"*"--version"*) ;;
  *) fail "--help printed '${out:0:200}'" ;;
esac

# Other arguments are ignored: beside an option they change nothing, alone
# they go on to the window (here: the one line that there is no display).
[ "$("$fizeau" -x --version extra 2>&1)" = "$("$fizeau" --version 2>&1)" ] || fail "--version with other arguments"
out=$("$fizeau" --colour red 2>&1); code=$?
[ "$code" = 1 ] && [[ "$out" == "fizeau: no display"* ]] || fail "an unknown argument: exit $code, '${out:0:200}'"

[ "$failures" = 0 ] || exit 1
echo "window program command line: all cases passed"

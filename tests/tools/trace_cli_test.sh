#!/usr/bin/env bash
# fizeau-trace as a user runs it: exit codes, what lands on stdout and stderr.
set -u
trace=$1
failures=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

expect() { # expect <name> <wanted exit code> <wanted stdout lines> <wanted stderr lines> -- args...
  local name=$1 code=$2 outLines=$3 errLines=$4
  shift 5
  "$trace" "$@" >"$work/out" 2>"$work/err"
  local got=$?
  local out err
  out=$(wc -l <"$work/out")
  err=$(wc -l <"$work/err")
  if [ "$got" != "$code" ] || { [ "$outLines" != any ] && [ "$out" != "$outLines" ]; } || [ "$err" != "$errLines" ]; then
    echo "FAIL $name: exit $got (want $code), stdout $out lines (want $outLines), stderr $err lines (want $errLines)"
    sed 's/^/  stderr: /' "$work/err" | head -3
    failures=$((failures + 1))
  fi
}

expect defaults 0 3335 0 --
expect help 0 any 0 -- --help
expect version 0 1 0 -- --version
expect help-before-version 0 any 0 -- --version --help
expect trailing-junk 2 0 1 -- --molecules 12x
expect out-of-range 2 0 1 -- --water-speed 100
expect missing-value 2 0 1 -- --frames
expect unknown 2 0 1 -- --colour red
expect twice 0 11 0 -- --frames 3 --frames 10
expect wavelength-and-index 2 0 1 -- --wavelength 589 --refractive-index 1.333
expect dispersive-alone 2 0 1 -- --dispersive
expect dispersive 0 3 0 -- --wavelength 450 --dispersive --frames 2

# A reader that stops early ends the run quietly and at once.
"$trace" --frames 2147483647 2>"$work/err" | head -n 2 >/dev/null
status=("${PIPESTATUS[@]}")
if [ "${status[0]}" != 0 ] || [ -s "$work/err" ]; then
  echo "FAIL closed-stdout: exit ${status[0]}, stderr: $(head -c 200 "$work/err")"
  failures=$((failures + 1))
fi

# --version: one line, the program's name and a version number.
if ! "$trace" --version | grep -Eqx 'fizeau-trace [0-9]+(\.[0-9]+)+'; then
  echo "FAIL version-line: $("$trace" --version 2>&1 | head -c 200)"
  failures=$((failures + 1))
fi
if ! "$trace" --help | grep -q -- '--version'; then
  echo "FAIL help-names-version"
  failures=$((failures + 1))
fi

if [ "$failures" != 0 ]; then
  exit 1
fi
echo "trace command line: all cases passed"

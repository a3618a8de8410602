#!/usr/bin/env bash
# fizeau-trace --measure as a user runs it: exit codes, stdout and stderr, the plot file.
set -u
trace=$1
failures=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The plot must work without a display and without the user choosing a Qt platform.
unset QT_QPA_PLATFORM DISPLAY WAYLAND_DISPLAY

fail() {
  echo "FAIL $1"
  sed 's/^/  stderr: /' "$work/err" | head -3
  failures=$((failures + 1))
}

expect() { # expect <name> <wanted exit code> <wanted stdout lines> <wanted stderr lines> -- args...
  local name=$1 code=$2 outLines=$3 errLines=$4
  shift 5
  "$trace" "$@" >"$work/out" 2>"$work/err"
  local got=$? out err
  out=$(wc -l <"$work/out")
  err=$(wc -l <"$work/err")
  if [ "$got" != "$code" ] || { [ "$outLines" != any ] && [ "$out" != "$outLines" ]; } || [ "$err" != "$errLines" ]; then
    fail "$name: exit $got (want $code), stdout $out lines (want $outLines), stderr $err lines (want $errLines)"
  fi
}

# CSV: a header and one row per water speed and track; no progress when stderr is no terminal.
expect csv 0 9 0 -- --measure --water-speeds 0,40 --cycles 3 --csv
expect table 0 any 0 -- --measure --molecules 10 --water-speeds 0-20/10 --cycles 3
expect trace-option 2 0 1 -- --measure --frames 10
expect snapshot-option 2 0 1 -- --measure --snapshot 5:x.png
expect bad-list 2 0 1 -- --measure --water-speeds 0-99/0
expect cycles-alone 2 0 1 -- --cycles 5
expect not-png 2 0 1 -- --measure --plot "$work/plot.jpg"
expect no-directory 2 0 1 -- --measure --plot "$work/missing/plot.png"
mkdir "$work/taken.png"
expect directory 2 0 1 -- --measure --plot "$work/taken.png"

# The plot: a PNG file, written with nothing on stderr, next to nothing else.
mkdir "$work/plots"
expect plot 0 any 0 -- --measure --water-speeds 0,50,99 --cycles 3 --plot "$work/plots/fresnel.png"
if [ "$(head -c 8 "$work/plots/fresnel.png" | od -An -tx1 | tr -d ' \n')" != 89504e470d0a1a0a ]; then
  fail "plot: $work/plots/fresnel.png is no PNG file"
fi
if [ "$(ls "$work/plots")" != fresnel.png ]; then
  fail "plot: the directory holds $(ls "$work/plots" | tr '\n' ' ')"
fi

# A name longer than the file system takes is refused before the run.
long=$(printf 'a%.0s' $(seq 300)).png
expect long-name 2 0 1 -- --measure --water-speeds 0 --cycles 2 --plot "$work/$long"

# A plot that fails while running (past a file-size limit, which the table
# stays under) gives exit 1 and one line naming --plot and the file; the
# table is written.
(ulimit -f 16 && exec "$trace" --measure --water-speeds 0 --cycles 2 --plot "$work/big.png") >"$work/out" 2>"$work/err"
status=$?
if [ "$status" != 1 ] || [ ! -s "$work/out" ] || [ "$(wc -l <"$work/err")" != 1 ] ||
   ! grep -q -e "--plot .*big.png" "$work/err"; then
  fail "late-plot-failure: exit $status (want 1), stdout $(wc -l <"$work/out") lines, stderr $(wc -l <"$work/err") lines naming --plot and the file"
fi

# A reader that stops early ends the run quietly.
"$trace" --measure --water-speeds 0-99/20 --cycles 2 --csv 2>"$work/err" | head -n 2 >/dev/null
status=("${PIPESTATUS[@]}")
if [ "${status[0]}" != 0 ] || [ -s "$work/err" ]; then
  fail "closed-stdout: exit ${status[0]}"
fi

if [ "$failures" != 0 ]; then
  exit 1
fi
echo "measure command line: all cases passed"

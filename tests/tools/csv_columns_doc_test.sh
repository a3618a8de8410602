#!/usr/bin/env bash
# Every column of fizeau-trace's two CSV outputs is told in its manual page
# and in the reference of its output, so neither falls behind the program.
set -u
trace=$1 page=$2 reference=$3
failures=0
columns=$("$trace" --frames 1 --wavelength 589 --dispersive --skip-free | head -n 1
         "$trace" --measure --water-speeds 0 --cycles 1 --csv | head -n 1)
[ -n "$columns" ] || { echo "FAIL: fizeau-trace printed no header"; exit 1; }
for column in $(printf '%s\n' "$columns" | tr ',' '\n'); do
  # In the page: a bold item of the OUTPUT section; in the reference: a table cell.
  if ! sed -n '/^\.SH OUTPUT/,/^\.SH /p' "$page" | grep -Eq "^\.BR? (.* )?\"?$column\"?( |,|$)"; then
    echo "FAIL: the manual page tells no column '$column'"
    failures=$((failures + 1))
  fi
  if ! grep -Eq "^\|.*\`$column\`" "$reference"; then
    echo "FAIL: $reference tells no column '$column'"
    failures=$((failures + 1))
  fi
done
[ "$failures" = 0 ] || exit 1
echo "CSV columns: all $(printf '%s\n' "$columns" | tr ',' '\n' | wc -l) told in the manual page and $reference"

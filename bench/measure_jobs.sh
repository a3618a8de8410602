#!/usr/bin/env bash
# fizeau-trace --measure over the whole default list of water speeds, with
# one job and with one per processor: the wall-clock time of each, the
# speed-up, and whether both printed the same bytes (they must). Build the
# default preset first. Run on a quiet machine for figures. Options after
# the binary go to every run (--skip-free, --molecules 99, ...).
#
#   bench/measure_jobs.sh [FIZEAU_TRACE [OPTION...]]     (default build/tools/fizeau-trace)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
trace=${1:-$root/build/tools/fizeau-trace}
shift || true
[ -x "$trace" ] || { echo "measure_jobs: $trace is missing; build the default preset first" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

options=("$@")
jobs=$(nproc)
seconds() { # jobs, output file: the run's wall-clock seconds
  local start end
  start=$(date +%s.%N)
  "$trace" --measure --csv --jobs "$1" "${options[@]}" >"$2"
  end=$(date +%s.%N)
  awk -v a="$start" -v b="$end" 'BEGIN { print b - a }'
}
one=$(seconds 1 "$work/one.csv")
all=$(seconds "$jobs" "$work/all.csv")
same=identical
cmp -s "$work/one.csv" "$work/all.csv" || same=DIFFERENT
printf 'fizeau-trace --measure%s, whole default list: --jobs 1 %.2f s, --jobs %d %.2f s: %.2f x faster; output %s\n' \
  "${options[*]:+ ${options[*]}}" "$one" "$jobs" "$all" "$(awk -v a="$one" -v b="$all" 'BEGIN { print a / b }')" "$same"
[ "$same" = identical ]

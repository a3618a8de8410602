#!/usr/bin/env bash
# The software 80-bit real beside the x87 long double, in one run: the
# propagation step and DrawScene per frame from the native build (build/) and
# the soft build (build-soft/), then the window's whole frame loop with the
# soft type beside its present-only floor. Build both presets first
# (scripts/test.sh does). CPU times; run on a quiet machine for figures.
#
#   bench/soft_vs_native.sh       (SOFT_VS_NATIVE_ROUNDS=N: rounds of the step, 5)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

cpu_ns() { # build, benchmark binary: "name cpu-time-ns" lines
  "$1/bench/$2" --benchmark_format=csv --benchmark_min_time=0.3 2>/dev/null |
    awk -F, '$1 ~ /^"/ { gsub(/"/, "", $1); print $1, $4 }'
}

# The two builds take turns, five rounds, and each keeps its fastest round:
# on a machine shared with others the speed drifts by a third within a
# minute, and one run after the other would compare two different machines.
rounds=${SOFT_VS_NATIVE_ROUNDS:-5}
echo "== the propagation step: CPU time per frame, the fastest of $rounds alternating rounds"
fastest() { # "name ns" lines in, the smallest ns per name out, sorted
  awk '!($1 in best) || $2 < best[$1] { best[$1] = $2 } END { for (name in best) print name, best[name] }' | sort
}
native=$(mktemp) soft=$(mktemp)
trap 'rm -f "$native" "$soft"' EXIT
for _ in $(seq "$rounds"); do
  cpu_ns build sim_bench >>"$native"
  cpu_ns build-soft sim_bench >>"$soft"
done
join <(fastest <"$native") <(fastest <"$soft") |
  awk '{ printf "%-32s native %9.1f ns   soft %9.1f ns   soft/native %5.1f\n", $1, $2, $3, $3 / $2 }'

for build in build build-soft; do
  echo "== DrawScene per frame, $build"
  "$build/bench/render_bench" --benchmark_min_time=0.3 2>/dev/null | sed "s/\x1b\[[0-9;]*m//g"
done

echo "== the window's frame loop with the soft type (offscreen unless a display is set)"
QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} build-soft/bench/loop_bench

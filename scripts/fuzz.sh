#!/usr/bin/env bash
# Builds the libFuzzer target of the spin edit's text rule straight from the
# sources with clang (AddressSanitizer and UndefinedBehaviorSanitizer on) into
# build-fuzz/, and runs it over a fixed number of inputs with a fixed seed.
# Exits non-zero when an input crashes or fails a check; the input is kept in
# build-fuzz/ as crash-*.
#
#   scripts/fuzz.sh [RUNS]     RUNS defaults to 2000000; 200000 takes a few seconds
set -euo pipefail

runs=${1:-2000000}
case "$runs" in
  ''|*[!0-9]*) echo "fuzz.sh: RUNS must be a whole number of inputs, not '$runs'" >&2; exit 2 ;;
esac

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=$root/build-fuzz
mkdir -p "$out"

if ! command -v clang++ >/dev/null; then
  echo "fuzz.sh: clang++ is missing (Debian packages clang and libclang-rt-14-dev)" >&2
  exit 1
fi

binary=$out/spin_edit_rule_fuzz
clang++ -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -ffp-contract=off \
  -std=c++20 -O1 -g -I"$root" \
  "$root/fuzz/spin_edit_rule_fuzz.cpp" "$root/toolkit/spin_edit_rule.cpp" -o "$binary"

# A fresh corpus every run, so that a run depends only on the seed and RUNS.
corpus=$out/spin_edit_rule_corpus
rm -rf "$corpus"
mkdir -p "$corpus"
seeds=("" "4" "150" "-5" "+7" "007" "abc" "1.5" " 7" "2147483647" "-2147483648" "2147483648" "99999999999999999999")
for i in "${!seeds[@]}"; do
  printf '%s' "${seeds[$i]}" >"$corpus/seed-$i"
done

log=$out/spin_edit_rule_fuzz.log
status=0
"$binary" -runs="$runs" -seed=1 -dict="$root/fuzz/spin_edit_rule.dict" -print_final_stats=1 \
  -artifact_prefix="$out/" "$corpus" >"$log" 2>&1 || status=$?

executed=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
if [ "$status" -ne 0 ]; then
  tail -n 40 "$log" >&2
  echo "fuzz.sh: spin_edit_rule_fuzz failed (exit $status) after ${executed:-an unknown number of} inputs; log in $log" >&2
  exit "$status"
fi
echo "fuzz.sh: spin_edit_rule_fuzz executed ${executed:-?} inputs without a failure"

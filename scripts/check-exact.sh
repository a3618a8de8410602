#!/usr/bin/env bash
# The model gives the same bits everywhere: compares, byte for byte, what the
# native build (x87 long double), the build with the software 80-bit real
# (build-soft), the ARM64 cross build (build-aarch64, run through
# qemu-aarch64) and the Windows cross build (build-windows, run under Wine in
# its private prefix) print and draw:
#   - model_digest: every field of the state after every frame and both views'
#     pictures, over a sample of settings (every molecule count, frame and
#     water speeds spread over 0..99, the corners);
#   - fizeau-trace: CSV traces and .ppm snapshots for a table of cases.
# Expects the four builds made (scripts/test.sh makes them).
#
#   scripts/check-exact.sh
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

native=(build/tools/fizeau-trace)
soft=(build-soft/tools/fizeau-trace)
arm=(qemu-aarch64 build-aarch64/tools/fizeau-trace)
windows=(build-windows/wine-run build-windows/tools/fizeau-trace.exe)
for binary in build/tools/fizeau-trace build-soft/tools/fizeau-trace build-aarch64/tools/fizeau-trace \
              build-windows/tools/fizeau-trace.exe \
              build/tests/exact/model_digest build-soft/tests/exact/model_digest \
              build-aarch64/tests/exact/model_digest build-windows/tests/exact/model_digest.exe; do
  if [ ! -x "$binary" ]; then
    echo "check-exact: $binary is missing; build the default, soft, aarch64 and windows presets first" >&2
    exit 1
  fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
passed=0

# Runs one fizeau-trace case in all four builds and compares stdout and the
# snapshot; the case's arguments follow its name.
check_case() {
  local name=$1
  shift
  local kind output
  for kind in native soft arm windows; do
    mkdir -p "$work/$kind"
    local -n command=$kind
    output=$("${command[@]}" "$@" --snapshot "$snapshot_frame:$work/$kind/$name.ppm" >"$work/$kind/$name.csv" 2>&1 &&
             echo ok || echo failed)
    if [ "$output" != ok ]; then
      echo "check-exact: $name: the $kind fizeau-trace failed" >&2
      failures=$((failures + 1))
      return
    fi
  done
  for kind in soft arm windows; do
    for file in "$name.csv" "$name.ppm"; do
      if ! cmp -s "$work/native/$file" "$work/$kind/$file"; then
        echo "check-exact: $name: $file differs between the native and the $kind build" >&2
        failures=$((failures + 1))
        return
      fi
    done
  done
  passed=$((passed + 1))
}

# name, snapshot frame, then the options.
cases=(
  "defaults                 999      --frames 1000 --every 1"
  "defaults-first-frame-1   500      --first-frame 1 --frames 1000 --every 7"
  "one-molecule             2999     --molecules 1 --frames 3000 --every 10"
  "two-molecules            2999     --molecules 2 --frames 3000 --every 10"
  "three-molecules          1234     --molecules 3 --water-speed 30 --frames 3000 --every 10"
  "ninety-nine-molecules    2000     --molecules 99 --frames 3000 --every 10"
  "frame-speed-0            1500     --frame-speed 0 --water-speed 0 --frames 3000 --every 10"
  "frame-speed-99           2999     --frame-speed 99 --frames 3000 --every 10"
  "water-speed-0            2999     --water-speed 0 --frames 3000 --every 10"
  "water-speed-99           2999     --water-speed 99 --frames 3000 --every 10"
  "all-99                   4000     --molecules 99 --frame-speed 99 --water-speed 99 --frames 5000 --every 50"
  "one-99-99                4000     --molecules 1 --frame-speed 99 --water-speed 99 --frames 5000 --every 50"
  "sixty-forty              1000     --frame-speed 60 --water-speed 40 --frames 3000 --every 10"
  "seven-33-61-long         199999   --molecules 7 --frame-speed 33 --water-speed 61 --first-frame 1 --frames 200000 --every 997"
  "defaults-long            150000   --frames 150001 --every 1000"
  "two-99-0-long            120000   --molecules 2 --frame-speed 99 --water-speed 0 --frames 120001 --every 1111"
  "five-molecules           30       --molecules 5 --frames 100 --every 1"
  "ten-sixty-forty          5000     --molecules 10 --frame-speed 60 --water-speed 40 --frames 6000 --every 25"
  "ninety-eight-1-98        2500     --molecules 98 --frame-speed 1 --water-speed 98 --frames 3000 --every 10"
  "fifty-50-50              777      --molecules 50 --frame-speed 50 --water-speed 50 --frames 3000 --every 10"
  "three-0-30-first-1       2000     --molecules 3 --water-speed 30 --first-frame 1 --frames 3000 --every 3"
  "four-90-10               1000     --frame-speed 90 --water-speed 10 --frames 3000 --every 10"
  "water-n-1333             2500     --refractive-index 1.333 --frames 3000 --every 10"
  "relativistic-2.4-90      2500     --relativistic --refractive-index 2.4 --frame-speed 50 --water-speed 90 --frames 3000 --every 10"
  "relativistic-20-99       2999     --relativistic --molecules 20 --water-speed 99 --frames 3000 --every 10"
  "no-hold-n-1              2999     --refractive-index 1 --molecules 7 --water-speed 60 --frames 3000 --every 10"
  "short-hold-n-1.01        2999     --refractive-index 1.01 --molecules 99 --water-speed 40 --frames 3000 --every 10"
  "wavelength-589           2500     --wavelength 589 --frames 3000 --every 10"
  "dispersive-450-60        2999     --wavelength 450 --dispersive --molecules 9 --water-speed 60 --frames 3000 --every 10"
  "dispersive-380-99-frame  1500     --wavelength 380 --dispersive --frame-speed 50 --water-speed 99 --frames 3000 --every 10"
  "dispersive-rel-700-90    2999     --wavelength 700 --dispersive --relativistic --molecules 20 --water-speed 90 --frames 3000 --every 10"
  "dispersive-rel-760-3     2999     --wavelength 760 --dispersive --relativistic --molecules 5 --water-speed 3 --frames 3000 --every 10"
  "skip-free-defaults       999      --skip-free --frames 1000 --every 1"
  "skip-free-n-1333-long    150000   --skip-free --refractive-index 1.333 --frames 150001 --every 1000"
  "skip-free-99-n-1333      2999     --skip-free --refractive-index 1.333 --molecules 99 --water-speed 99 --frames 3000 --every 10"
  "skip-free-all-99         4000     --skip-free --molecules 99 --frame-speed 99 --water-speed 99 --frames 5000 --every 50"
  "skip-free-two-first-1    2000     --skip-free --molecules 2 --frame-speed 99 --water-speed 1 --first-frame 1 --frames 3000 --every 7"
  "skip-free-one-molecule   2999     --skip-free --molecules 1 --water-speed 70 --frames 3000 --every 10"
  "skip-free-short-hold     2999     --skip-free --refractive-index 1.001 --molecules 99 --frame-speed 99 --water-speed 40 --frames 3000 --every 10"
  "skip-free-relativistic   2500     --skip-free --relativistic --refractive-index 2.4 --molecules 10 --frame-speed 50 --water-speed 90 --frames 3000 --every 10"
  "skip-free-dispersive-450 2999     --skip-free --wavelength 450 --dispersive --molecules 9 --water-speed 60 --frames 3000 --every 10"
)
for row in "${cases[@]}"; do
  read -r name snapshot_frame options <<<"$row"
  # shellcheck disable=SC2086
  check_case "$name" $options
done
echo "check-exact: fizeau-trace: $passed of ${#cases[@]} cases byte-identical (CSV and .ppm) in the native, soft, ARM64 and Windows builds"

# The measurement's CSV, with the model's options, in all four builds: the
# window's step (every frame stepped) with n set and with a wavelength and
# dispersive molecules (Lorentz's coefficient too), and the skip-free one
# (cycle by cycle: the whole default list at n = 1.333, and dispersive
# molecules, whose tracks hold for different times).
measures=(
  "window            --measure --csv --molecules 20 --water-speeds 5,40,90 --cycles 20 --relativistic --refractive-index 1.333"
  "window-dispersive --measure --csv --molecules 5 --water-speeds 1,40,90 --cycles 10 --wavelength 589 --dispersive"
  "skip-free         --measure --csv --skip-free --refractive-index 1.333"
  "skip-free-disp    --measure --csv --skip-free --molecules 5 --water-speeds 1,40,90 --wavelength 589 --dispersive"
)
for row in "${measures[@]}"; do
  read -r name options <<<"$row"
  for kind in native soft arm windows; do
    declare -n command=$kind
    # shellcheck disable=SC2086
    if ! "${command[@]}" $options >"$work/measure-$name-$kind.csv" 2>&1; then
      echo "check-exact: the $kind fizeau-trace --measure ($name) failed" >&2
      failures=$((failures + 1))
    fi
    unset -n command
  done
  for kind in soft arm windows; do
    if ! cmp -s "$work/measure-$name-native.csv" "$work/measure-$name-$kind.csv"; then
      echo "check-exact: the measurement's CSV ($name) differs between the native and the $kind build" >&2
      failures=$((failures + 1))
    fi
  done
done
echo "check-exact: fizeau-trace --measure (n = 1.333, relativistic molecules; 589 nm, dispersive molecules; both with the skip-free step) compared"

build/tests/exact/model_digest >"$work/digest-native.txt"
build-soft/tests/exact/model_digest >"$work/digest-soft.txt"
qemu-aarch64 build-aarch64/tests/exact/model_digest >"$work/digest-arm.txt"
build-windows/wine-run build-windows/tests/exact/model_digest.exe >"$work/digest-windows.txt"
settings=$(wc -l <"$work/digest-native.txt")
for kind in soft arm windows; do
  if ! cmp -s "$work/digest-native.txt" "$work/digest-$kind.txt"; then
    echo "check-exact: the model or the pictures differ between the native and the $kind build:" >&2
    diff "$work/digest-native.txt" "$work/digest-$kind.txt" | head -n 6 >&2 || true
    failures=$((failures + 1))
  fi
done
echo "check-exact: model_digest: every field after every frame and the pictures of $settings settings compared"

if [ "$failures" -ne 0 ]; then
  echo "check-exact: $failures comparison(s) failed" >&2
  exit 1
fi
echo "check-exact: all identical"

#!/usr/bin/env bash
# fizeau-trace --snapshot as a user runs it: exit codes, one stderr line on
# failure, the files written and nothing left behind when a write fails.
set -u
. "$(dirname "${BASH_SOURCE[0]}")/cli_test_lib.sh"

"$trace" --frames 3 --snapshot 0:start.png --snapshot=2:frame2.ppm --snapshot 2:again.PPM >out 2>err
if [ $? != 0 ] || [ -s err ] || [ "$(wc -l <out)" != 4 ]; then
  fail "snapshots: exit, stderr or row count"
fi
if [ "$(head -c 15 frame2.ppm)" != "$(printf 'P6\n918 172\n255\n')" ] || [ "$(stat -c %s frame2.ppm)" != $((15 + 918 * 172 * 3)) ]; then
  fail "snapshots: frame2.ppm is not a 918 x 172 binary PPM"
fi
if ! cmp -s frame2.ppm again.PPM || [ "$(head -c 8 start.png | od -An -tx1 | tr -d ' ')" != 89504e470d0a1a0a ]; then
  fail "snapshots: again.PPM differs from frame2.ppm or start.png is no PNG"
fi
rm -f -- *

# At frame speed 50 % the views are 795 pixels wide.
"$trace" --frame-speed 50 --frames 1 --snapshot 0:narrow.ppm >out 2>err
if [ "$(head -c 15 narrow.ppm)" != "$(printf 'P6\n795 172\n255\n')" ]; then
  fail "narrow: not 795 wide"
fi
rm -f -- *

# --labels: the same views under a strip of 74 rows, as wide as the views or
# the ring at rest, whichever is wider.
"$trace" --frames 3 --snapshot 2:plain.ppm --snapshot 2:labelled.ppm --labels >out 2>err
if [ $? != 0 ] || [ -s err ] || [ "$(head -c 15 labelled.ppm)" != "$(printf 'P6\n918 246\n255\n')" ] ||
   ! cmp -s <(tail -c $((918 * 172 * 3)) labelled.ppm) <(tail -c $((918 * 172 * 3)) plain.ppm); then
  fail "labels: not 918 x 246 with the views of the plain snapshot below"
fi
"$trace" --frame-speed 99 --frames 1 --labels --snapshot 0:short.ppm >out 2>err
if [ "$(head -c 15 short.ppm)" != "$(printf 'P6\n918 246\n255\n')" ]; then
  fail "labels above short views: not 918 wide"
fi
rm -f -- *
expect_error labels-alone --labels
expect_error labels-with-a-value --labels=1 --snapshot 0:a.ppm
expect_error labels-with-measure --measure --labels

expect_error frame-after-run --frames 3 --snapshot 3:a.png
expect_error frame-before-run --first-frame 1 --snapshot 0:a.png
expect_error missing-value --snapshot
expect_error no-file --snapshot 0
expect_error unknown-extension --snapshot 0:a.jpg
expect_error no-such-folder --frames 3 --snapshot 1:missing/a.png
expect_error no-name --snapshot 0:.png

# A name longer than the file system takes is refused before the run.
long=$(printf 'a%.0s' $(seq 300)).png
expect_error name-too-long --frames 3 --snapshot "1:$long"

# A write that fails while running (here past a file-size limit) ends the run
# with exit 1 and one line naming the option and the file.
(ulimit -f 8 && exec "$trace" --frames 3 --snapshot 1:big.ppm) >/dev/null 2>err
status=$?
if [ "$status" != 1 ] || [ "$(wc -l <err)" != 1 ] || ! grep -q -e "--snapshot .*big.ppm" err; then
  fail "late-failure: exit $status (want 1), stderr $(wc -l <err) lines (want 1) naming --snapshot and the file"
fi
rm -f -- *

# A target that cannot be written is refused before anything is run or written.
mkdir taken.png
"$trace" --frames 3 --snapshot 0:ok.png --snapshot 1:taken.png >out 2>err
status=$?
left=$(ls -A | tr '\n' ' ')
if [ "$status" != 2 ] || [ "$(wc -l <err)" != 1 ] || [ "$left" != "err out taken.png " ] || [ -s out ] || [ -n "$(ls -A taken.png)" ]; then
  fail "target-is-a-folder: exit $status (want 2), stderr $(wc -l <err) lines (want 1), files: '$left'"
fi

finish "snapshot command line"

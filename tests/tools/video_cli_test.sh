#!/usr/bin/env bash
# fizeau-trace --video as a user runs it: the clips ffprobe reads without a
# warning, one stderr line and exit 2 for bad input, and no file left behind
# by a refused, failed or interrupted run.
set -u
. "$(dirname "${BASH_SOURCE[0]}")/cli_test_lib.sh"

# probe <file> <entries>: ffprobe's values, one per line; its warnings go to probe.err.
probe() {
  ffprobe -v warning -select_streams v:0 -show_entries "$2" -of default=noprint_wrappers=1:nokey=1 "$1" 2>probe.err
}

# The defaults (in a GIF, the fastest to write): 300 pictures of 918 x 172
# in 10 s, silent when stderr is no terminal. MP4 and WebM: 30 pictures, 1 s,
# each picture pixel 2 x 2.
for clip in clip.gif clip.mp4 clip.webm; do
  args=(--video "$clip")
  want="gif 918 172 30/1 10.000000 300"
  case $clip in
    *.mp4) args+=(--frames 1200); want="h264 1836 344 30/1 1.000000 30" ;;
    *.webm) args+=(--frames 1200); want="vp9 1836 344 30/1 1.000000 30" ;;
  esac
  "$trace" "${args[@]}" >out 2>err
  status=$?
  if [ "$status" != 0 ] || [ -s out ] || [ -s err ]; then
    fail "$clip: exit $status, stdout $(wc -c <out) bytes, stderr $(wc -c <err) bytes (want 0, 0, 0)"
    continue
  fi
  got=$(probe "$clip" stream=codec_name,width,height,r_frame_rate:format=duration | tr '\n' ' ')
  got+=$(ffprobe -v error -count_frames -select_streams v:0 -show_entries stream=nb_read_frames \
         -of default=noprint_wrappers=1:nokey=1 "$clip")
  if [ "$got" != "$want" ] || [ -s probe.err ]; then
    fail "$clip: ffprobe says '$got' (want '$want'), warnings: $(head -c 200 probe.err)"
  fi
done
if [ "$(probe clip.mp4 stream=pix_fmt,profile)" != "$(printf 'High\nyuv420p')" ] ||
   [ "$(probe clip.webm stream=pix_fmt)" != yuv420p ]; then
  fail "mp4/webm: not yuv420p (H.264 High profile)"
fi
if [ "$(ls -A | grep -c -v -x -e out -e err -e probe.err)" != 3 ]; then
  fail "files other than the three clips: $(ls -A | tr '\n' ' ')"
fi
rm -f -- *

# --labels: each picture under the strip, 74 rows more.
"$trace" --video labelled.gif --frames 80 --labels >out 2>err
if [ $? != 0 ] || [ -s err ] || [ "$(probe labelled.gif stream=width,height | tr '\n' ' ')" != "918 246 " ]; then
  fail "labels: the clip is not 918 x 246"
fi
rm -f -- *

# A colon in the name is no protocol of FFmpeg's: the file is written where asked.
mkdir http:
"$trace" --video http://a:b.mp4 --frames 80 >out 2>err
if [ $? != 0 ] || [ ! -s http:/a:b.mp4 ] || [ -s err ]; then
  fail "colon in the name: http:/a:b.mp4 not written"
fi
rm -rf -- *

mkdir taken.mp4
expect_error unknown-ending --video clip.avi
expect_error no-name --video .mp4
expect_error no-value --video
expect_error target-is-a-folder --video taken.mp4
expect_error no-such-folder --video missing/clip.mp4
expect_error fps-0 --video clip.mp4 --fps 0
expect_error fps-241 --video clip.mp4 --fps 241
expect_error gif-fps-51 --video clip.gif --fps 51
expect_error fps-without-video --fps 30
expect_error video-scale-0 --video clip.mp4 --video-scale 0
expect_error video-scale-5 --video clip.gif --video-scale=5
expect_error video-scale-half --video clip.webm --video-scale 1.5
expect_error video-scale-odd-mp4 --video clip.mp4 --video-scale 3
expect_error video-scale-without-video --video-scale 2
expect_error every-0 --video clip.mp4 --every 0
expect_error with-snapshot --video clip.mp4 --snapshot 0:a.ppm
expect_error with-measure --video clip.mp4 --measure
expect_error with-csv --video clip.mp4 --csv
expect_error with-water-speeds --video clip.gif --water-speeds 0-99
rmdir taken.mp4

# A write that fails half-way (a file-size limit) ends with one line and exit
# 1 and leaves the clip that was there untouched, without a temporary file.
echo old >clip.mp4
(ulimit -f 4 && exec "$trace" --video clip.mp4 --frames 2000) >out 2>err
status=$?
if [ "$status" != 1 ] || [ "$(wc -l <err)" != 1 ] || [ "$(cat clip.mp4)" != old ] ||
   [ "$(ls -A | tr '\n' ' ')" != "clip.mp4 err out " ]; then
  fail "failed write: exit $status (want 1), stderr $(wc -l <err) lines, files: $(ls -A | tr '\n' ' ')"
fi
rm -f -- *

# An interrupted run leaves no file: the temporary one goes with the signal.
# (A script's background job starts with SIGINT ignored; env gives it back.)
for signal in INT TERM HUP; do
  env --default-signal=INT "$trace" --video long.webm --frames 2000000000 --every 1 >out 2>err &
  pid=$!
  await_temporary "$pid" || fail "SIG$signal: the temporary file never appeared"
  kill -s "$signal" "$pid"
  for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  if kill -0 "$pid" 2>/dev/null; then
    kill -s KILL "$pid"
    fail "SIG$signal did not end the run"
  fi
  wait "$pid"
  status=$?
  if [ "$status" -lt 128 ] || [ -n "$(ls -A | grep -v -x -e out -e err)" ]; then
    fail "interrupted by SIG$signal: exit $status, files: $(ls -A | tr '\n' ' ')"
  fi
  rm -f -- *
done 2>/dev/null # (bash's own line on a child that a signal ended)

# nohup's ignored hangup stays ignored: the clip is written.
nohup "$trace" --video hup.gif --frames 40000 >out 2>err &
pid=$!
await_temporary "$pid" || fail "nohup: the temporary file never appeared"
kill -s HUP "$pid" 2>/dev/null
wait "$pid"
status=$?
if [ "$status" != 0 ] || [ ! -s hup.gif ]; then
  fail "nohup: exit $status (want 0), files: $(ls -A | tr '\n' ' ')"
fi
rm -f -- *

# On a terminal the run tells its progress on stderr and clears the line at the end.
if command -v script >/dev/null; then
  script -qefc "'$trace' --video short.gif --frames 400" /dev/null >tty 2>&1
  if ! grep -q 'writing short.gif: picture 10 of 10 (100 %)' tty || [ ! -s short.gif ]; then
    fail "progress on a terminal: $(tr '\r' '\n' <tty | head -3)"
  fi
fi

finish "video command line"

# Sourced by the test scripts. start_xvfb FIRST LAST [GEOMETRY] starts a
# private Xvfb (a screen of GEOMETRY, 1280x800x24 unless given) on the first
# free display number from FIRST to LAST, sets xvfb_pid, exports
# FIZEAU_TEST_DISPLAY and waits (up to 5 s) for the server's socket. Returns 1
# when no number in the range is free, and also when the server exits or its
# socket does not appear in time (then the server is stopped and nothing is
# set).
start_xvfb() {
  local display pid
  for display in $(seq "$1" "$2"); do
    if [ ! -e "/tmp/.X11-unix/X$display" ] && [ ! -e "/tmp/.X$display-lock" ]; then
      Xvfb ":$display" -screen 0 "${3:-1280x800x24}" -nolisten tcp >/dev/null 2>&1 &
      pid=$!
      for _ in $(seq 50); do
        if [ -e "/tmp/.X11-unix/X$display" ]; then
          xvfb_pid=$pid
          export FIZEAU_TEST_DISPLAY=":$display"
          return 0
        fi
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
      done
      echo "start_xvfb: Xvfb :$display did not come up" >&2
      kill "$pid" 2>/dev/null || true
      wait "$pid" 2>/dev/null || true
      return 1
    fi
  done
  return 1
}

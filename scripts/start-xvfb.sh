# Sourced by the test scripts. start_xvfb FIRST LAST starts a private Xvfb on
# the first free display number from FIRST to LAST, sets xvfb_pid, exports
# FIZEAU_TEST_DISPLAY and waits (up to 5 s) for the server's socket. Returns 1,
# starting nothing, when no number in the range is free.
start_xvfb() {
  local display
  for display in $(seq "$1" "$2"); do
    if [ ! -e "/tmp/.X11-unix/X$display" ] && [ ! -e "/tmp/.X$display-lock" ]; then
      Xvfb ":$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
      xvfb_pid=$!
      export FIZEAU_TEST_DISPLAY=":$display"
      for _ in $(seq 50); do
        [ -e "/tmp/.X11-unix/X$display" ] && break
        sleep 0.1
      done
      return 0
    fi
  done
  return 1
}

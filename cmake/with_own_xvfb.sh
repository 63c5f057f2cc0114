#!/bin/sh
# with_own_xvfb.sh PROGRAM [ARGS...]: runs PROGRAM on an X server of its own,
# with a screen of XVFB_SCREEN (1280x1024x24 unless told).
#
# The server picks a free display number itself (-displayfd) and tells it
# once it listens, so that runs started side by side (ctest -j) never take
# the same display, as xvfb-run -a's guess of a free number does, and the
# program never starts before the server accepts it. Only local clients
# reach the server. The server ends with the program; its exit status is
# the program's.
set -eu

dir=$(mktemp -d "${TMPDIR:-/tmp}/own-xvfb.XXXXXX")
trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; rm -rf "$dir"' EXIT
mkfifo "$dir/display"
Xvfb -displayfd 3 -screen 0 "${XVFB_SCREEN:-1280x1024x24}" -nolisten tcp 3>"$dir/display" >"$dir/log" 2>&1 &
server=$!
# Holds until the server writes its number, or gives up when it dies first.
if ! read -r number <"$dir/display" || [ -z "$number" ]; then
  echo "with_own_xvfb: the X server did not start:" >&2
  cat "$dir/log" >&2
  exit 1
fi
status=0
DISPLAY=":$number" "$@" || status=$?
exit "$status"

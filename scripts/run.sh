#!/bin/sh
# Starts Vialtro, opening the given files that exist. Without a display
# (no X11 or Wayland session) it starts inside xvfb-run, so that the program
# still comes up.
set -eu
program=$1
shift
for f in "$@"; do
  shift
  if [ -f "$f" ]; then
    set -- "$@" "$f"
  fi
done
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$program" "$@"
fi
echo "run: no display found, starting under xvfb-run"
exec xvfb-run -a "$program" "$@"

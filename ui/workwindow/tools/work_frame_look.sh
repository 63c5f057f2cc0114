#!/bin/sh
# Drives the test main window (vialtro_work_frame) under Xvfb as a user
# would, with the mouse, and takes a screenshot of each state:
#   1 start     the screen's default layout;
#   2 docked    "Επιλογές εμφάνισης" dragged by its title onto the top
#               third of the right column docks above the 3D window;
#   3 floating  the properties window dragged by its title out of the main
#               window floats where it was dropped;
#   4 tabbed    "Επιλογές εμφάνισης" dragged from the right column onto the
#               middle of "Κενό", the only window left showing in the left
#               column, becomes a tab beside it;
#   5 restored  after Ctrl+Q and a new start the same arrangement is back;
#   6 collapsed the left splitter's button collapses the left column,
#   7 reopened  and pressed again opens it as it was.
# The layout stored at the second exit must equal the one of the first, and
# the restored screen the tabbed one (in both the first tab is brought to
# the front, since a layout does not record the active tab).
#
# Usage: work_frame_look.sh [PROGRAM [OUTPUT_FOLDER]]
# (default build/ci/bin/vialtro_work_frame and /tmp/work-frame-look).
# Needs xvfb-run, xdotool and ImageMagick's import and compare. The window
# is 1100 x 720 at the top left of a 1600 x 1000 screen without a window
# manager, so the points below are fixed; they follow the "Default Large 1"
# layout that this screen size gives.
set -eu

if [ -z "${WORK_FRAME_LOOK_INNER:-}" ]; then
  program=$(realpath "${1:-build/ci/bin/vialtro_work_frame}")
  out=$(realpath -m "${2:-/tmp/work-frame-look}")
  # Only what an earlier run left there is removed.
  rm -rf "$out/home" "$out/runtime" "$out/folder"
  rm -f "$out"/[1-7]-*.png "$out/restored-diff.png" "$out/reopened-diff.png" "$out"/layout-[12].txt "$out/log.txt"
  mkdir -p "$out/home" "$out/runtime" "$out/folder"
  chmod 700 "$out/runtime"
  export WORK_FRAME_LOOK_INNER=1 PROGRAM="$program" OUT="$out"
  export HOME="$out/home" XDG_RUNTIME_DIR="$out/runtime"
  exec xvfb-run -a -s "-screen 0 1600x1000x24" "$0"
fi

export QT_QPA_PLATFORM=xcb
pid=

start() {
  "$PROGRAM" "$OUT/folder" >>"$OUT/log.txt" 2>&1 &
  pid=$!
  # A window that goes away while xdotool walks the tree fails the search:
  # it is tried again.
  for i in $(seq 100); do
    if xdotool search --onlyvisible --name '^Vialtro$' >/dev/null 2>&1; then
      break
    fi
    sleep 0.2
  done
  sleep 2
}

# The pointer rests off the window first, so that no button or tab is hot.
shot() {
  xdotool mousemove 1590 990
  sleep 1
  import -window root "$OUT/$1.png"
  echo "screenshot $OUT/$1.png"
}

# A drag by the left button from one point to another, in small steps.
drag() {
  xdotool mousemove "$1" "$2"
  sleep 0.3
  xdotool mousedown 1
  sleep 0.2
  x=$1 y=$2
  for i in 1 2 3 4 5 6 7 8 9 10; do
    xdotool mousemove $((x + ($3 - x) * i / 10)) $((y + ($4 - y) * i / 10))
    sleep 0.05
  done
  sleep 0.3
  xdotool mouseup 1
  sleep 0.5
}

# A click of the left button at a point, the pointer resting there first.
press() {
  xdotool mousemove "$1" "$2"
  sleep 0.5
  xdotool mousedown 1
  sleep 0.2
  xdotool mouseup 1
  sleep 0.5
}

# Ctrl+Q in the main window; waits for the program to end.
quit() {
  xdotool mousemove 520 712 click 1
  sleep 0.3
  xdotool key ctrl+q
  for i in $(seq 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.2
  done
  if kill -0 "$pid" 2>/dev/null; then
    echo "work_frame_look: the program did not end on Ctrl+Q" >&2
    kill "$pid"
    exit 1
  fi
  wait "$pid" || true
}

# The current layout's section of the settings file.
current_layout() {
  sed -n '/^\[Current Docking Configuration\]/,/^\[/p' "$OUT/folder/Vialtro.ini" | grep -v '^\['
}

start
shot 1-start
drag 69 495 962 100
shot 2-docked
drag 69 30 1350 250
shot 3-floating
drag 880 30 120 370
xdotool mousemove 25 55 click 1
shot 4-tabbed
quit
current_layout >"$OUT/layout-1.txt"

start
xdotool mousemove 25 55 click 1
shot 5-restored
press 282 369
shot 6-collapsed
press 8 369
shot 7-reopened
quit
current_layout >"$OUT/layout-2.txt"

status=0
if ! cmp -s "$OUT/layout-1.txt" "$OUT/layout-2.txt"; then
  echo "work_frame_look: the layout stored after the restart differs:" >&2
  diff "$OUT/layout-1.txt" "$OUT/layout-2.txt" >&2 || true
  status=1
fi
differing=$(compare -metric AE "$OUT/4-tabbed.png" "$OUT/5-restored.png" "$OUT/restored-diff.png" 2>&1 || true)
echo "pixels differing between the tabbed and the restored screen: $differing"
if [ "$differing" != "0" ]; then
  status=1
fi
differing=$(compare -metric AE "$OUT/5-restored.png" "$OUT/7-reopened.png" "$OUT/reopened-diff.png" 2>&1 || true)
echo "pixels differing between the restored and the reopened screen: $differing"
if [ "$differing" != "0" ]; then
  status=1
fi
exit $status

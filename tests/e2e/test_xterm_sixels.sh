#!/usr/bin/env bash
# The graph as a person sees it in xterm in VT340 mode (sixels) at exactly
# 80 x 25, on a display of its own (Xvfb): kelo asks the terminal, draws the
# graph as a sixel image, and the screen does not move: the screenshot shows
# the whole picture, its top border and title included, in the graph's
# colours, and the text row below it in the picture's background.
# Needs Xvfb, xterm (with the 10x20 font of xfonts-base), xdotool and
# ImageMagick's import and convert; without them the test fails. Set
# KELO_E2E_SHOT to a file name (NAME.png) to keep the screenshots (the
# colour screen's as NAME-colours.png).
set -euo pipefail

KELO_BIN="$(realpath "$1")"
KELO_DATA="$(realpath "$2")"
for tool in Xvfb xterm xdotool import convert; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed (tools/build.sh installs it)" >&2; exit 1; }
done

dir="$(mktemp -d /tmp/kelo-xterm.XXXXXX)"
xvfb_pid=""
xterm_pid=""
window=""
cleanup() {
  [ -n "$xterm_pid" ] && kill "$xterm_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$dir"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  [ -s "$dir/xterm.out" ] && echo "xterm: $(cat "$dir/xterm.out")" >&2
  [ -n "${window:-}" ] && [ ! -f "$dir/shot.png" ] && import -window "$window" "$dir/shot.png" 2>/dev/null
  [ -f "$dir/shot.png" ] && cp "$dir/shot.png" "/tmp/kelo-xterm-failed.png" && echo "screenshot: /tmp/kelo-xterm-failed.png" >&2
  exit 1
}

# Polls COMMAND every 0.1 s, at most TRIES times.
poll() {
  local tries="$1" i
  shift
  for i in $(seq 1 "$tries"); do
    if "$@"; then return 0; fi
    sleep 0.1
  done
  return 1
}

mkdir -p "$dir/work"
cp "$KELO_DATA"/*.MNI "$KELO_DATA"/*.HLP "$KELO_DATA"/*.Hlp "$KELO_DATA/demo/demo.dat" "$dir/work/"

# A display of its own: Xvfb picks a free number and tells it; the display
# is ready once it answers a client.
start_display() {
  : >"$dir/display"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$dir/display" >"$dir/xvfb.log" 2>&1 &
  xvfb_pid=$!
  poll 100 test -s "$dir/display" || return 1
  export DISPLAY=":$(head -n 1 "$dir/display")"
  poll 100 xdotool getdisplaygeometry >/dev/null 2>&1
}

# kelo in xterm as a VT340 with sixels, 80 x 25 cells of 10 x 20 pixels;
# xterm logs what kelo writes, which says when kelo is ready for a key.
cat >"$dir/run.sh" <<SCRIPT
cd "$dir/work"
unset TMUX KELO_GRAPHICS
export LANG=C.UTF-8 LC_ALL=C.UTF-8
"$KELO_BIN"
echo \$? > "$dir/exit_code"
SCRIPT

# What kelo wrote since the last key, and waiting for a text in it.
offset=0
since_key() { tail -c +$((offset + 1)) "$log" 2>/dev/null; }
logged() { since_key | LC_ALL=C grep -aqF -- "$1"; }
wait_logged() { poll 150 logged "$1" || fail "timed out waiting for: $1"; }
find_window() { window="$(xdotool search --onlyvisible --class xterm 2>/dev/null | head -n 1)"; [ -n "$window" ]; }
start_xterm() {
  log="$dir/xterm.log"
  xterm -ti vt340 -geometry 80x25+0+0 -fn 10x20 -xrm 'XTerm*decTerminalID: vt340' \
    -xrm 'XTerm*numColorRegisters: 256' -xrm 'XTerm*internalBorder: 0' -xrm 'XTerm*scrollBar: false' \
    -l -lf "$log" -e bash "$dir/run.sh" >"$dir/xterm.out" 2>&1 &
  xterm_pid=$!
}
stop_x() {
  [ -n "$xterm_pid" ] && kill "$xterm_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  xterm_pid="" xvfb_pid=""
  rm -f "$dir/xterm.log"
}
# A display or an xterm that fails to come up on a loaded machine is given
# one more try before the test fails.
started=""
for attempt in 1 2; do
  if start_display && { start_xterm; poll 150 find_window; }; then
    started=yes
    break
  fi
  [ "$attempt" = 1 ] && echo "display or xterm did not come up (xterm: $(cat "$dir/xterm.out" 2>/dev/null)); trying again" >&2
  stop_x
done
[ -n "$started" ] || fail "no xterm window (Xvfb: $(cat "$dir/xvfb.log"))"
xdotool windowfocus --sync "$window"
key() {
  offset=$(stat -c %s "$log" 2>/dev/null || echo 0)
  xdotool key --delay 30 "$@"
}
typed() {
  offset=$(stat -c %s "$log" 2>/dev/null || echo 0)
  xdotool type --delay 30 "$@"
}

wait_logged "<press return>"
key Return
wait_logged "F10: Quit"
key F7
wait_logged "Enter File Name"
typed demo
key Return
wait_logged "demo.dat"
key F8
wait_logged "Enter title:"
typed "Demo well"
key Return

# The sixel image, whole: its start and its end after it.
sixel_done() { since_key | LC_ALL=C grep -aq $'\x1bP0;1;0q.*\x1b\\\\'; }
poll 150 sixel_done || fail "no sixel image written"
sleep 1  # xterm draws it
import -window "$window" "$dir/shot.png"
[ -n "${KELO_E2E_SHOT:-}" ] && cp "$dir/shot.png" "$KELO_E2E_SHOT"  # to look at it

# Pixels of a colour (within 4 of each of R, G, B) in a part of the shot.
count() {  # count WxH+X+Y R G B
  convert "$dir/shot.png" -crop "$1" +repage -depth 8 txt:- |
    awk -v r="$2" -v g="$3" -v b="$4" -F'[(),]' 'NR > 1 {
      d1 = $3 - r; d2 = $4 - g; d3 = $5 - b
      if (d1 < 0) d1 = -d1; if (d2 < 0) d2 = -d2; if (d3 < 0) d3 = -d3
      if (d1 <= 4 && d2 <= 4 && d3 <= 4) n++ } END { print n + 0 }'
}
size="$(convert "$dir/shot.png" -format '%wx%h' info:)"
[ "$size" = "800x500" ] || fail "the xterm window is $size, not 80 x 25 cells of 10 x 20"

# The screen border: blue (0, 0, 170) along the top and the bottom pixel
# rows of the picture and down its sides. Had the screen moved up a row, the
# top border and the title would be gone.
top=$(count 640x1+0+0 0 0 170)
bottom=$(count 640x1+0+479 0 0 170)
left=$(count 1x480+0+0 0 0 170)
[ "$top" -ge 630 ] || fail "the top border shows $top blue pixels"
[ "$bottom" -ge 630 ] || fail "the bottom border shows $bottom blue pixels"
[ "$left" -ge 470 ] || fail "the left border shows $left blue pixels"
# The title "Demo well" in dark grey (85, 85, 85) in the title's rows.
title=$(count 200x10+220+1 85 85 85)
[ "$title" -ge 80 ] || fail "the title shows $title dark grey pixels"
# The curve in light blue (85, 85, 255), the grid in red (170, 0, 0).
curve=$(count 640x480+0+0 85 85 255)
grid=$(count 640x480+0+0 170 0 0)
[ "$curve" -ge 500 ] || fail "the curve shows $curve light blue pixels"
[ "$grid" -ge 2000 ] || fail "the grid shows $grid red pixels"
# Right of the picture and in the last text row: the background, white.
white_right=$(count 150x480+645+0 255 255 255)
white_below=$(count 800x18+0+481 255 255 255)
[ "$white_right" -ge 70000 ] || fail "right of the picture: $white_right white pixels"
[ "$white_below" -ge 14000 ] || fail "below the picture: $white_below white pixels"
echo "xterm VT340 at 80 x 25: border top $top, bottom $bottom, left $left; title $title; curve $curve; grid $grid"

# A key brings the text page back. The graph colour screen (Options, g)
# is whole too: the first band's top edge in the graph text colour (dark
# grey) on row 0, the last band's bottom edge in the plot colour (light
# blue) on row 473.
key x
wait_logged "F10: Quit"
key o
wait_logged "raph colors"
key g
poll 150 sixel_done || fail "no sixel image of the graph colour screen"
sleep 1
rm -f "$dir/shot.png"
import -window "$window" "$dir/shot.png"
[ -n "${KELO_E2E_SHOT:-}" ] && cp "$dir/shot.png" "${KELO_E2E_SHOT%.png}-colours.png"
band_top=$(count 640x1+0+0 85 85 85)
band_bottom=$(count 640x1+0+473 85 85 255)
[ "$band_top" -ge 630 ] || fail "the colour screen's first band shows $band_top dark grey pixels on top"
[ "$band_bottom" -ge 630 ] || fail "the colour screen's last band shows $band_bottom light blue pixels at its bottom"
key Q
sleep 0.5
key F10
wait_logged "Quit?"
key y
poll 100 test -s "$dir/exit_code" || fail "kelo did not end"
[ "$(cat "$dir/exit_code")" = "0" ] || fail "exit code $(cat "$dir/exit_code")"
echo "PASS: $(basename "$0")"

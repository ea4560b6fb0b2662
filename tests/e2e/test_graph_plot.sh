#!/usr/bin/env bash
# The time-drawdown graph of the demo: F8 without a graph file says so; F7
# reads demo.dat (typed in the file picker), F8 asks for a title and shows
# the picture in symbols, its lines in their colours and its texts readable
# as characters; a key gives back the text page as it was. Printing it puts the bands in kelo.prn.
source "$(dirname "$0")/lib.sh"

e2e_prepare
cp "$KELO_DATA/demo/demo.dat" "$E2E_DIR/work/"
e2e_start 80 25
e2e_past_title

e2e_keys F8
e2e_wait_for "No File Selected!  Use the files command to select a file"
e2e_expect_not "Enter title"
e2e_keys Enter
e2e_wait_gone "No File Selected!"

e2e_keys F7
e2e_wait_for "Enter File Name"
e2e_keys demo Enter
e2e_wait_for "Graph File         demo.dat"
before="$(e2e_page)"

e2e_keys F8
e2e_wait_for "Enter title: "
e2e_keys "Demo well" Enter
e2e_wait_for_picture
e2e_expect_not "Hot Keys"
# The graph's texts as characters: title, axis titles, first and last numbers.
e2e_expect "Demo well"
e2e_expect "Time (days) x 10"
e2e_expect "0.05"
e2e_expect "1.50"
screen="$(e2e_screen)"
vertical="$(echo "$screen" | LC_ALL=C.UTF-8 sed 's/^.\(.\).*/\1/' | tr -d '\n ')"
case "$vertical" in
  *"DrawDown(ft)x10"*) ;;
  *) fail "the drawdown axis title does not read down column 2: $vertical" ;;
esac

# The lines keep their colours on the white background: the curve (light
# blue, 94) in a cell of every column it crosses, the grid (red, 31), the
# frame and border (blue, 34). The texts are no symbols.
colours="$(e2e_symbol_colours)"
count() { echo "$colours" | tr ' ' '\n' | sed -n "s/^$1=//p"; }
[ "$(count 94)" -ge 70 ] || fail "the curve shows in $(count 94) light blue cells: $colours"
[ "$(count 31)" -ge 500 ] || fail "the grid shows in $(count 31) red cells: $colours"
[ "$(count 34)" -ge 300 ] || fail "the frame shows in $(count 34) blue cells: $colours"
[ -z "$(count 90)" ] || fail "text drawn as symbols: $colours"
tm capture-pane -e -p -t kelo | grep -q $'\e\[[0-9;]*107m' || fail "no white background"

e2e_keys x
e2e_wait_for "Hot Keys"
e2e_expect_page_restored "$before"

# Printed in double density: 60 bands of ESC "L" 640 columns in kelo.prn.
e2e_keys g
e2e_wait_for "Print the graph"
e2e_keys p
e2e_wait_for "Double density"
e2e_keys d
e2e_wait_for "Enter title: "
e2e_keys Enter
e2e_wait_gone "Enter title: "
e2e_wait_for "Hot Keys"
bands="$(LC_ALL=C grep -aoF $'\x1bL\x80\x02' "$E2E_DIR/work/kelo.prn" | wc -l)"
[ "$bands" -eq 60 ] || fail "kelo.prn holds $bands bands, expected 60"
LC_ALL=C grep -aqF "Graph File : demo.dat" "$E2E_DIR/work/kelo.prn" || fail "no status lines in kelo.prn"

e2e_quit
e2e_pass

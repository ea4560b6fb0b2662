#!/usr/bin/env bash
# What reaches the terminal for keys that change little: only changed cells
# are sent. Prints the figures and checks generous upper bounds.
source "$(dirname "$0")/lib.sh"

e2e_prepare
e2e_start 80 25
e2e_wait_for "<press return>"
e2e_keys Enter
e2e_wait_for "F10: Quit"
sleep 0.3
out="$E2E_DIR/terminal_output"
: >"$out"
tm pipe-pane -o -t kelo "cat >> $out"
sleep 0.2

# Bytes written for one key, once the screen has settled.
measure() {
  local before after
  before=$(stat -c %s "$out")
  e2e_keys "$@"
  sleep 0.5
  after=$(stat -c %s "$out")
  echo $((after - before))
}

esc=$(measure Escape)
hide=$(measure F6)
show=$(measure F6)
echo "bytes sent: Esc at the top menu $esc, hiding the hot-key box $hide, showing it $show"
[ "$esc" -le 64 ] || fail "Esc at the top menu sent $esc bytes"
[ "$hide" -le 1200 ] || fail "hiding the hot-key box sent $hide bytes"
[ "$show" -le 2000 ] || fail "showing the hot-key box sent $show bytes"
e2e_quit
e2e_pass

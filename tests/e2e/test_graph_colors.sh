#!/usr/bin/env bash
# The graph colour screen from the Options menu: inside tmux the picture is
# drawn in block symbols; after Q the text page is back as it was.
source "$(dirname "$0")/lib.sh"

# Block elements (U+2580 to U+259F) on the screen.
blocks() { e2e_screen | LC_ALL=C.UTF-8 grep -oP '[\x{2580}-\x{259F}]' | wc -l; }
# The screen without the free-memory figure at the end of the title bar.
page() { e2e_screen | sed '1s/^\(.\{60\}\).*/\1/'; }

e2e_prepare
e2e_start 80 25
e2e_past_title
e2e_keys o
e2e_wait_for "Graph colors"
[ "$(blocks)" -eq 0 ] || fail "block symbols on the text page"
before="$(page)"

e2e_keys g
for i in $(seq 1 100); do
  [ "$(blocks)" -ge 20 ] && break
  sleep 0.1
done
[ "$(blocks)" -ge 20 ] || fail "no picture in block symbols"
e2e_expect_not "Hot Keys"

e2e_keys Q
e2e_wait_for "Hot Keys"
for i in $(seq 1 50); do
  [ "$(page)" = "$before" ] && break
  sleep 0.1
done
[ "$(page)" = "$before" ] || fail "text page not restored: $(diff <(echo "$before") <(page))"
[ "$(blocks)" -eq 0 ] || fail "picture left on the text page"
[ -f "$E2E_DIR/work/kelo.sys" ] || fail "kelo.sys not written at start-up"

e2e_quit
e2e_pass

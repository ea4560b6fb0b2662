#!/usr/bin/env bash
# The graph colour screen from the Options menu: inside tmux the picture is
# drawn in block symbols; after Q the text page is back as it was.
source "$(dirname "$0")/lib.sh"

e2e_prepare
e2e_start 80 25
e2e_past_title
e2e_keys o
e2e_wait_for "Graph colors"
[ "$(e2e_blocks)" -eq 0 ] || fail "block symbols on the text page"
before="$(e2e_page)"

e2e_keys g
e2e_wait_for_picture
e2e_expect_not "Hot Keys"

e2e_keys Q
e2e_wait_for "Hot Keys"
e2e_expect_page_restored "$before"
[ -f "$E2E_DIR/work/kelo.sys" ] || fail "kelo.sys not written at start-up"

e2e_quit
e2e_pass

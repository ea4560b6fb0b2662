#!/usr/bin/env bash
# The picture mode when the environment does not settle it: kelo asks the
# terminal at start-up (before taking the display, the reply never shown)
# and a terminal whose device attributes include 4 gets sixels; one that
# does not answer gets symbols; KELO_GRAPHICS forces a mode, "none" no
# pictures at all, without asking. Replies that come late are dropped, and
# keys typed while kelo waits for them are kept.
source "$(dirname "$0")/lib.sh"
command -v python3 >/dev/null || { echo "SKIP: no python3"; exit 77; }

e2e_prepare
run() { python3 "$(dirname "$0")/terminal_reply.py" "$KELO_BIN" "$E2E_DIR/work" "$@"; }

got="$(run '\x1b[?63;1;2;4;6;9;15;22c')" || fail "$got"
[ "$got" = "asked sixels" ] || fail "a sixel terminal's answer gave: $got"
got="$(run '\x1b[?62;1;2;6;22c')" || fail "$got"
[ "$got" = "asked symbols" ] || fail "a terminal without sixels gave: $got"
got="$(run '')" || fail "$got"
[ "$got" = "asked symbols" ] || fail "a terminal that does not answer gave: $got"
got="$(run '' sixels)" || fail "$got"
[ "$got" = "sixels" ] || fail "KELO_GRAPHICS=sixels gave: $got"
got="$(run '\x1b[?63;4c' none)" || fail "$got"
[ "$got" = "none" ] || fail "KELO_GRAPHICS=none gave: $got"
# Replies that come too late are no keys: the title screen still waits.
got="$(run '\x1b_Gi=31;OK\x1b\\\x1b[?62;4c' '' late)" || fail "$got"
[ "$got" = "asked symbols" ] || fail "late replies gave: $got"
# Keys typed while kelo waits for the reply are kept, in order.
got="$(run '\x1b_Gi=31;OK\x1b\\\x1b[?62;4c' '' ahead)" || fail "$got"
[ "$got" = "typed-ahead" ] || fail "keys typed ahead gave: $got"
e2e_pass

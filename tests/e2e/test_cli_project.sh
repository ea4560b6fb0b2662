#!/usr/bin/env bash
# kelo PROJECT.kel: the full-screen program starts with the project loaded, as
# F3 would load it; a refused project gives its reason on standard error and
# leaves the terminal alone.
source "$(dirname "$0")/lib.sh"

e2e_prepare
cp "$KELO_DATA/demo/demo.kel" "$E2E_DIR/work/"
e2e_start 80 25 xterm-256color demo.kel
e2e_past_title
e2e_expect "Main File          demo.kel"
e2e_expect "Number of Wells    3"
e2e_expect "# of Observ Wells  30"
e2e_expect "Aquifer            Confined"
e2e_quit

# A project that is refused: nothing of the full screen, exit code 1.
printf 'Not a project\r\n' > "$E2E_DIR/work/bad.kel"
set +e
(cd "$E2E_DIR/work" && "$KELO_BIN" bad.kel >"$E2E_DIR/out" 2>"$E2E_DIR/err" </dev/null)
code=$?
set -e
[ "$code" = 1 ] || fail "bad.kel gave exit code $code"
grep -q "^kelo: bad.kel: line 1: " "$E2E_DIR/err" || fail "bad.kel: $(cat "$E2E_DIR/err")"
[ ! -s "$E2E_DIR/out" ] || fail "bad.kel wrote to standard output"
e2e_pass

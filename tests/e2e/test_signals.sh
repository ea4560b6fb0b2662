#!/usr/bin/env bash
# Termination by a signal gives the terminal back; so does a missing menu file.
source "$(dirname "$0")/lib.sh"

signals="TERM HUP INT"
# A crash gives the terminal back too, except in a sanitizer build, where the
# sanitizer takes the crash signals for its own report.
# (grep reads all of ldd's output: with -q it could stop early, ldd would
# die of SIGPIPE and pipefail would take that for "no sanitizer".)
ldd "$KELO_BIN" | grep libasan >/dev/null || signals="$signals SEGV"
for sig in $signals; do
  e2e_prepare
  e2e_start 80 25
  e2e_wait_for "<press return>"
  pane_pid="$(tm display-message -p -t kelo '#{pane_pid}')"
  kill -"$sig" "$(pgrep -P "$pane_pid" -x kelo)" || fail "no kelo to signal"
  e2e_wait_for KELO-ENDED
  grep -qE '(^| )icanon( |$)' "$E2E_DIR/stty_after" || fail "SIG$sig left the terminal raw"
  grep -qE '(^| )echo( |$)' "$E2E_DIR/stty_after" || fail "SIG$sig left echo off"
  tm kill-server
  rm -f "$E2E_DIR/exit_code" "$E2E_DIR/stty_after"
done

# A signal that ends kelo while its F4 shell runs ends the shell and the
# job running in it too, as a hang-up of the terminal does, whether or not
# the shell passes the hang-up on to its jobs.
ended() {  # no such process, or one that has ended and waits to be reaped
  local pid
  for pid in "$@"; do
    [ ! -e "/proc/$pid" ] || grep -qE '^[0-9]+ \(.*\) Z' "/proc/$pid/stat" 2>/dev/null || return 1
  done
}
for E2E_SHELL in /bin/bash /bin/sh; do
  for sig in TERM HUP; do
    e2e_prepare
    e2e_start 80 25
    e2e_past_title
    e2e_keys F4
    e2e_wait_for "Type exit (or press Ctrl-D) to return to KELO"
    e2e_keys -l -- "sh -c 'echo \$PPID \$\$ > ../pids; exec sleep 600'"
    e2e_keys Enter
    e2e_poll 100 test -s "$E2E_DIR/pids" || fail "the job in the shell did not start ($E2E_SHELL)"
    read -r shell job < "$E2E_DIR/pids"
    pane_pid="$(tm display-message -p -t kelo '#{pane_pid}')"
    kill -"$sig" "$(pgrep -P "$pane_pid" -x kelo)" || fail "no kelo to signal"
    e2e_wait_for KELO-ENDED
    e2e_poll 50 ended "$shell" "$job" || {
      kill -9 "$shell" "$job" 2>/dev/null
      fail "SIG$sig left the shell ($E2E_SHELL) or its job running"
    }
    # The terminal is back with the group that started kelo.
    [ "$(ps -o tpgid= -p "$pane_pid")" = "$(ps -o pgid= -p "$pane_pid")" ] ||
      fail "SIG$sig left the terminal to the shell's group ($E2E_SHELL)"
    tm kill-server
    rm -f "$E2E_DIR/exit_code" "$E2E_DIR/stty_after" "$E2E_DIR/pids"
  done
done
unset E2E_SHELL

rm -rf "$E2E_DIR/work"
mkdir -p "$E2E_DIR/work"
# No menu file anywhere: KELO_DATA_DIR names an empty place instead of the
# build tree's share/kelo.
KELO_DATA_DIR="$E2E_DIR/no-data" e2e_start 80 25
e2e_wait_for "Menu file not found"
e2e_expect "$E2E_DIR/no-data"
e2e_expect_exit 0
tm kill-server

# A malformed menu file ends the program with an input error on standard
# error, naming the file, the operation, the error number and the place.
rm -f "$E2E_DIR/exit_code" "$E2E_DIR/stty_after"
printf 'heading\r\nA 1 1 2 80 x 3\r\n' > "$E2E_DIR/work/kelo.MNI"
e2e_start 80 25
e2e_wait_for "KELO-ENDED"
e2e_expect "kelo.MNI"
e2e_expect "error 106"
e2e_expect "line 2"
e2e_expect_exit 2
e2e_pass

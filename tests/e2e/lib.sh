# Helpers for the end-to-end tests: the real kelo in a tmux pane of its own
# server, keys typed with send-keys, the screen read back with capture-pane.
# Usage in a test: source lib.sh "$@"; e2e_prepare; e2e_start [cols rows [TERM]];
# e2e_keys, e2e_wait_for, e2e_expect ...; e2e_expect_exit CODE; e2e_pass
set -euo pipefail

KELO_BIN="$1"
KELO_DATA="$2"
E2E_DIR="$(mktemp -d /tmp/kelo-e2e.XXXXXX)"
E2E_SOCKET="kelo-e2e-$$-$RANDOM"

tm() { tmux -L "$E2E_SOCKET" -f /dev/null "$@"; }

cleanup() {
  tm kill-server >/dev/null 2>&1 || true
  rm -rf "$E2E_DIR"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  echo "--- screen:" >&2
  e2e_screen >&2 || true
  exit 1
}

# A work directory with the shipped data files (the menu file and the help
# files); a kind of file missing from the data directory fails the test.
e2e_prepare() {
  mkdir -p "$E2E_DIR/work"
  local f
  for f in "$KELO_DATA"/*.MNI "$KELO_DATA"/*.HLP "$KELO_DATA"/*.Hlp; do
    [ -e "$f" ] || fail "no data file $f"
    cp "$f" "$E2E_DIR/work/"
  done
}

# Starts kelo in the work directory in a terminal of the given size and type
# (TERM, xterm-256color unless given), with the arguments after those three.
# When kelo ends, the pane records its exit code and the terminal modes, then
# waits.
e2e_start() {
  local cols="${1:-80}" rows="${2:-25}" term="${3:-xterm-256color}"
  shift 3 2>/dev/null || shift $#
  local args="" arg
  for arg in "$@"; do args+=" $(printf '%q' "$arg")"; done
  cat >"$E2E_DIR/run.sh" <<SCRIPT
cd "$E2E_DIR/work"
"$KELO_BIN"$args
echo \$? > "$E2E_DIR/exit_code"
stty -a > "$E2E_DIR/stty_after" 2>&1
echo KELO-ENDED
sleep 600
SCRIPT
  tm new-session -d -x "$cols" -y "$rows" -s kelo "env TERM=$term LANG=C.UTF-8 LC_ALL=C.UTF-8 bash $E2E_DIR/run.sh"
  tm set-option -g remain-on-exit on >/dev/null
}

e2e_screen() { tm capture-pane -p -t kelo; }

# Waits until the screen shows the text (a fixed string), up to 10 seconds.
e2e_wait_for() {
  local text="$1" i
  for i in $(seq 1 100); do
    if e2e_screen | grep -qF -- "$text"; then return 0; fi
    sleep 0.1
  done
  fail "timed out waiting for: $text"
}

e2e_wait_gone() {
  local text="$1" i
  for i in $(seq 1 100); do
    if ! e2e_screen | grep -qF -- "$text"; then return 0; fi
    sleep 0.1
  done
  fail "text did not go away: $text"
}

e2e_keys() { tm send-keys -t kelo "$@"; }

e2e_expect() { e2e_screen | grep -qF -- "$1" || fail "screen lacks: $1"; }
e2e_expect_not() { ! e2e_screen | grep -qF -- "$1" || fail "screen shows: $1"; }

# Waits for kelo to end and checks its exit code and that the terminal is
# back in its normal (cooked, echoing) mode.
e2e_expect_exit() {
  local code="$1"
  e2e_wait_for KELO-ENDED
  local got
  got="$(cat "$E2E_DIR/exit_code")"
  [ "$got" = "$code" ] || fail "exit code $got, expected $code"
  grep -qE '(^| )icanon( |$)' "$E2E_DIR/stty_after" || fail "terminal left without icanon: $(cat "$E2E_DIR/stty_after")"
  grep -qE '(^| )echo( |$)' "$E2E_DIR/stty_after" || fail "terminal left without echo"
}

e2e_pass() { echo "PASS: $(basename "$0")"; }

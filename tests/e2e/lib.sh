# Helpers for the end-to-end tests: the real kelo in a tmux pane of its own
# server, keys typed with send-keys, the screen read back with capture-pane.
# Usage in a test: source lib.sh "$@"; e2e_prepare; e2e_start [cols rows [TERM]];
# e2e_past_title; e2e_keys, e2e_wait_for, e2e_expect ...; e2e_quit or
# e2e_expect_exit CODE; e2e_pass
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
# (TERM, xterm-256color unless given), with the arguments after those three;
# E2E_SHELL, when set, is the shell that F4 starts. When kelo ends, the pane
# records its exit code and the terminal modes, then waits.
e2e_start() {
  local cols="${1:-80}" rows="${2:-25}" term="${3:-xterm-256color}"
  shift 3 2>/dev/null || shift $#
  local args="" arg shell=""
  for arg in "$@"; do args+=" $(printf '%q' "$arg")"; done
  [ -z "${E2E_SHELL:-}" ] || shell="export SHELL=$(printf '%q' "$E2E_SHELL")"
  cat >"$E2E_DIR/run.sh" <<SCRIPT
cd "$E2E_DIR/work"
$shell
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

# Runs the command every 0.1 seconds until it succeeds, at most `tries` times;
# returns 1 when it never did.
e2e_poll() {  # e2e_poll TRIES COMMAND...
  local tries="$1" i
  shift
  for i in $(seq 1 "$tries"); do
    if "$@"; then return 0; fi
    sleep 0.1
  done
  return 1
}

e2e_shows() { e2e_screen | grep -qF -- "$1"; }
e2e_lacks() { ! e2e_shows "$1"; }

# Waits until the screen shows the text (a fixed string), up to 10 seconds.
e2e_wait_for() { e2e_poll 100 e2e_shows "$1" || fail "timed out waiting for: $1"; }

e2e_wait_gone() { e2e_poll 100 e2e_lacks "$1" || fail "text did not go away: $1"; }

e2e_keys() { tm send-keys -t kelo "$@"; }

e2e_expect() { e2e_shows "$1" || fail "screen lacks: $1"; }
e2e_expect_not() { e2e_lacks "$1" || fail "screen shows: $1"; }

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

# Pictures in tmux are drawn in braille patterns (U+2800 to U+28FF), on the
# Linux console in block elements (U+2580 to U+259F): how many of either are
# on the screen.
e2e_blocks() { e2e_screen | LC_ALL=C.UTF-8 grep -oP '[\x{2580}-\x{259F}\x{2800}-\x{28FF}]' | wc -l; }

# How many picture symbols (as e2e_blocks counts them) the screen shows in
# each foreground colour, by its SGR code ("31=785 34=355 94=87"): 30 to 37
# are the dark colours, 90 to 97 the bright ones.
e2e_symbol_colours() {
  tm capture-pane -e -p -t kelo | perl -CSD -e '
    my $fg = ""; my %n; local $/; $_ = <STDIN>;
    while (/\G(?:\e\[([0-9;]*)m|(.))/gcs) {
      if (defined $1) {
        my @p = split /;/, ($1 eq "" ? "0" : $1);
        while (@p) {
          my $p = shift @p;
          if ($p == 38 || $p == 48) { splice @p, 0, ($p[0] // 0) == 5 ? 2 : 4; next }
          $fg = "" if $p == 0 || $p == 39;
          $fg = $p if ($p >= 30 && $p <= 37) || ($p >= 90 && $p <= 97);
        }
      } elsif ($2 =~ /[\x{2580}-\x{259F}\x{2800}-\x{28FF}]/) {
        $n{$fg}++;
      }
    }
    print join(" ", map { "$_=$n{$_}" } sort keys %n), "\n";'
}

# The text page as the picture tests compare it: the screen without the
# free-memory figure at the end of the title bar.
e2e_page() { e2e_screen | sed '1s/^\(.\{60\}\).*/\1/'; }

e2e_shows_picture() { [ "$(e2e_blocks)" -ge 20 ]; }
e2e_shows_page() { [ "$(e2e_page)" = "$1" ]; }

# Waits up to 10 seconds for a picture in block symbols on the screen.
e2e_wait_for_picture() { e2e_poll 100 e2e_shows_picture || fail "no picture in block symbols"; }

# Waits up to 5 seconds for the text page to be back as `before` (an
# e2e_page taken earlier), with no picture left on it.
e2e_expect_page_restored() {
  local before="$1"
  e2e_poll 50 e2e_shows_page "$before" || fail "text page not restored: $(diff <(echo "$before") <(e2e_page))"
  [ "$(e2e_blocks)" -eq 0 ] || fail "picture left on the text page"
}

# The title box closed with Enter, and the top menu up.
e2e_past_title() {
  e2e_wait_for "<press return>"
  e2e_keys Enter
  e2e_wait_for "Kelo 3.2"
}

# F10 answered with y: kelo ends with exit code 0 and the terminal restored.
e2e_quit() {
  e2e_keys F10
  e2e_wait_for "Quit?  (Y/N)"
  e2e_keys y
  e2e_expect_exit 0
}

# In an open well editor: a record added with its name and one more field
# (the field's key, then its value), and the form left.
e2e_add_record() {  # e2e_add_record NAME FIELD-KEY VALUE
  e2e_keys a
  e2e_wait_for "Press [Esc] when finished entering"
  e2e_keys n
  e2e_keys -l -- "$1"
  e2e_keys Enter "$2"
  e2e_keys -l -- "$3"
  e2e_keys Enter Escape
  e2e_wait_gone "Press [Esc] when finished entering"
}

# From the top menu, the smallest well field that runs, typed in and back at
# the top menu: PW1 at the origin pumping 500 gpm, OW1 100 ft east of it, and
# a confined aquifer with T = 10000 GPD/ft and S = 0.0001. OW1 draws down
# 45.88 ft after a day, 49.85 after two, 52.18 after three.
e2e_type_small_field() {
  e2e_keys w
  e2e_wait_for "Observation wells"
  e2e_keys p
  e2e_wait_for "Pump Well Data Editor"
  e2e_add_record PW1 d 500
  e2e_wait_for "Number of Pumping Wells:  1"
  e2e_keys Escape
  e2e_wait_gone "Pump Well Data Editor"
  e2e_keys o
  e2e_wait_for "Observation Well Data Editor"
  e2e_add_record OW1 x 100
  e2e_wait_for "Number of Observation Wells:  1"
  e2e_keys Escape
  e2e_wait_gone "Observation Well Data Editor"
  e2e_keys Escape
  e2e_wait_gone "Observation wells"
  e2e_keys a
  e2e_wait_for "Confined aquifer"
  e2e_keys c t
  e2e_keys -l -- 10000
  e2e_keys Enter s
  e2e_keys -l -- 0.0001
  e2e_keys Enter Escape
  e2e_wait_gone "Transmissivity"
  e2e_keys Escape
  e2e_wait_gone "Confined aquifer"
}

e2e_pass() { echo "PASS: $(basename "$0")"; }

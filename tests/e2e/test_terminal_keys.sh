#!/usr/bin/env bash
# Function, cursor and editing keys in terminals whose TERM does not describe
# what tmux sends (tmux encodes keys its own way whatever TERM says): F1 shows
# help, Home and End move without a tone, an unknown escape sequence opens
# nothing and types nothing, and F10 quits.
source "$(dirname "$0")/lib.sh"

out="$E2E_DIR/terminal_output"
tones() { tr -cd '\007' <"$out" | wc -c; }

e2e_prepare
for term in linux vt100 xterm-256color; do
  e2e_start 80 25 "$term"
  e2e_wait_for "<press return>"
  e2e_keys Enter
  e2e_wait_for "F10: Quit"
  : >"$out"
  tm pipe-pane -o -t kelo "cat >> $out"
  sleep 0.2

  # Esc in the bar is the one key here that sounds the tone.
  e2e_keys Escape
  sleep 0.3
  [ "$(tones)" -eq 1 ] || fail "TERM=$term: Esc in the bar gave $(tones) tones"
  : >"$out"

  # End selects the last bar item (Quit), Home the first (Project): no tone,
  # no pull-down.
  e2e_keys End
  e2e_keys Home
  sleep 0.5
  [ "$(tones)" -eq 0 ] || fail "TERM=$term: Home and End gave $(tones) tones"
  e2e_expect_not "Load a project file"

  # F1 on Project shows its help, which any key closes.
  e2e_keys F1
  e2e_wait_for "<press return>"
  e2e_keys Enter
  e2e_wait_gone "<press return>"

  # The Linux console's F1 and rxvt's Home, whatever TERM says.
  e2e_keys -H 1b 5b 5b 41
  e2e_wait_for "<press return>"
  e2e_keys Enter
  e2e_wait_gone "<press return>"
  e2e_keys -H 1b 5b 37 7e

  # Unknown sequences (F12, Ctrl-Up, a made-up one): at most one tone each,
  # no menu opened, nothing typed.
  : >"$out"
  e2e_keys F12
  e2e_keys C-Up
  e2e_keys -H 1b 5b 39 39 3b 39 7a
  sleep 0.5
  [ "$(tones)" -le 3 ] || fail "TERM=$term: unknown sequences gave $(tones) tones"
  e2e_expect_not "Load a project file"
  e2e_expect_not "<press return>"
  e2e_expect "F10: Quit"
  e2e_expect "Main File          None"

  e2e_quit
  tm kill-session -t kelo
  rm -f "$E2E_DIR/exit_code"
done
e2e_pass

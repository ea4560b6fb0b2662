#!/usr/bin/env bash
# The real program in a terminal: title screen, main screen, the hot-key box,
# the quit question, and a terminal given back in its normal mode.
source "$(dirname "$0")/lib.sh"

e2e_prepare
e2e_start 80 25
e2e_wait_for "<press return>"
e2e_expect "Version 3.2"
e2e_keys Enter
e2e_wait_for "Kelo 3.2"
e2e_expect "Hot Keys"
e2e_expect "Main File          None"
e2e_expect "Aquifer            None"

e2e_keys F6
e2e_wait_gone "Hot Keys"
e2e_keys F6
e2e_wait_for "F10: Quit"

e2e_keys F10
e2e_wait_for "Quit?  (Y/N)"
e2e_keys n
e2e_wait_gone "Quit?  (Y/N)"
e2e_expect "Hot Keys"

e2e_quit
e2e_pass

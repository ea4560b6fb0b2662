#!/usr/bin/env bash
# The simulation items of the shipped menus in a real terminal: a run asked
# for before there are wells shows the window that asks for the data first;
# the printed report and the continuous run likewise, and the report prints
# nothing.
source "$(dirname "$0")/lib.sh"

e2e_prepare
e2e_start 80 25
e2e_wait_for "<press return>"
e2e_keys Enter
e2e_wait_for "Kelo 3.2"

# Simulate > Screen, one value at a time: no wells yet.
e2e_keys s
e2e_wait_for "Time steps"
e2e_keys s
e2e_wait_for "Must enter Well data, Observation data, and Aquifer"
e2e_expect "characteristics before any calculations can be made"
e2e_keys Enter
e2e_wait_gone "Must enter Well data"

# The printed report asks for the same; nothing reaches the spool file.
e2e_keys p
e2e_wait_for "Must enter Well data, Observation data, and Aquifer"
e2e_keys Enter
e2e_wait_gone "Must enter Well data"
[ ! -s "$E2E_DIR/work/kelo.prn" ] || fail "the spool file has output"

# Continuous run: the same window, and the key that closes it is not taken
# for a menu item.
e2e_keys c
e2e_wait_for "Must enter Well data"
e2e_keys Enter
e2e_wait_gone "Must enter Well data"
e2e_expect "Continuous screen display"

e2e_keys F10
e2e_wait_for "Quit?  (Y/N)"
e2e_keys y
e2e_expect_exit 0
e2e_pass

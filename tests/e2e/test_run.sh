#!/usr/bin/env bash
# The simulation items of the shipped menus in a real terminal: a run asked
# for before there is a well field shows the window that asks for one; then
# one pumping well, one observation well and a confined aquifer typed in, run
# on the screen one value at a time and continuously, and a continuous run
# stopped with Enter.
source "$(dirname "$0")/lib.sh"

e2e_prepare
e2e_start 80 25
e2e_past_title

# Simulate > Screen, one value at a time: no wells yet. The printed report
# asks the same and prints nothing.
e2e_keys s
e2e_wait_for "Time steps"
e2e_keys s
e2e_wait_for "Must enter Well data, Observation data, and Aquifer"
e2e_expect "characteristics before any calculations can be made"
e2e_keys Enter
e2e_wait_gone "Must enter Well data"
e2e_keys p
e2e_wait_for "Must enter Well data, Observation data, and Aquifer"
e2e_keys Enter
e2e_wait_gone "Must enter Well data"
[ ! -s "$E2E_DIR/work/kelo.prn" ] || fail "the spool file has output"
e2e_keys Escape
e2e_wait_gone "Time steps"

# The small field: PW1 pumping 500 gpm, OW1 100 ft east of it, a confined
# aquifer.
e2e_type_small_field

# The stepping run: one step of a day, 45.88 ft at OW1, a key after the
# well and after the total.
e2e_keys s
e2e_wait_for "Time steps"
e2e_keys s
e2e_wait_for "Press [Esc] to Quit"
e2e_expect "Time into simulation:          1.00000       Days."
e2e_expect "Drawdown at Observation point: OW1"
e2e_expect "DrawDown caused by pumping well: PW1"
e2e_expect "is:          45.88 ft"
e2e_expect "<Press Return>"
e2e_keys Enter
e2e_wait_for "Total DrawDown in Confined Aquifer               45.88 Ft."
e2e_keys Enter
e2e_wait_gone "Press [Esc] to Quit"

# The continuous run goes to its end by itself.
e2e_keys c
e2e_wait_gone "Press [Esc] to Quit"
e2e_expect "Continuous screen display"

# With 50 steps it runs until a key; Enter stops it and is taken, so it does
# not choose the continuous run again.
e2e_keys t n
e2e_keys -l -- 50
e2e_keys Enter Escape
e2e_wait_gone "Number of time steps"
e2e_keys c
e2e_wait_for "Press any key to Stop"
e2e_keys Enter
e2e_wait_gone "Press any key to Stop"
sleep 0.5
e2e_expect_not "Press [Esc] to Quit"
e2e_expect "Continuous screen display"

e2e_quit
e2e_pass

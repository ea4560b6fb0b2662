#!/usr/bin/env bash
# The simulation items of the shipped menus in a real terminal: a run asked
# for before there is a well field shows the window that asks for one; then
# one pumping well, one observation well and a confined aquifer typed in, run
# on the screen one value at a time and continuously, and a continuous run
# stopped with Enter.
source "$(dirname "$0")/lib.sh"

e2e_prepare
e2e_start 80 25
e2e_wait_for "<press return>"
e2e_keys Enter
e2e_wait_for "Kelo 3.2"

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

# Wells: PW1 at the origin pumping 500 gpm, OW1 100 ft east of it.
e2e_keys w
e2e_wait_for "Observation wells"
add_record() {  # add_record NAME FIELD-KEY VALUE
  e2e_keys a
  e2e_wait_for "Press [Esc] when finished entering"
  e2e_keys n
  e2e_keys -l -- "$1"
  e2e_keys Enter "$2"
  e2e_keys -l -- "$3"
  e2e_keys Enter Escape
  e2e_wait_gone "Press [Esc] when finished entering"
}
e2e_keys p
e2e_wait_for "Pump Well Data Editor"
add_record PW1 d 500
e2e_wait_for "Number of Pumping Wells:  1"
e2e_keys Escape
e2e_wait_gone "Pump Well Data Editor"
e2e_keys o
e2e_wait_for "Observation Well Data Editor"
add_record OW1 x 100
e2e_wait_for "Number of Observation Wells:  1"
e2e_keys Escape
e2e_wait_gone "Observation Well Data Editor"
e2e_keys Escape
e2e_wait_gone "Observation wells"

# Aquifer > Confined: T = 10000 GPD/ft, S = 0.0001.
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

e2e_keys F10
e2e_wait_for "Quit?  (Y/N)"
e2e_keys y
e2e_expect_exit 0
e2e_pass

#!/usr/bin/env bash
# The well editors through the shipped menus in a real terminal: two pumping
# wells and three observation wells typed in, seen in the editors' lists and
# then in the status panel.
source "$(dirname "$0")/lib.sh"

e2e_prepare
e2e_start 80 25
e2e_wait_for "<press return>"
e2e_keys Enter
e2e_wait_for "Kelo 3.2"

# Project's pull-down, sideways to Wells, then Pumping wells.
e2e_keys Enter
e2e_wait_for "Load a project file"
e2e_keys Right
e2e_wait_for "Observation wells"
e2e_keys p
e2e_wait_for "Pump Well Data Editor"
e2e_expect "Number of Pumping Wells:  0"

add_well() {  # add_well NAME X
  e2e_keys a
  e2e_wait_for "Press [Esc] when finished entering"
  e2e_keys n
  e2e_keys -l -- "$1"
  e2e_keys Enter x
  e2e_keys -l -- "$2"
  e2e_keys Enter Escape
  e2e_wait_gone "Press [Esc] when finished entering"
}

add_well PW1 100
add_well PW2 -250.5
e2e_wait_for "Number of Pumping Wells:  2"
e2e_expect "PW2          -250.50"
e2e_expect "Current Well ID:  PW2"
e2e_keys Escape
e2e_wait_gone "Pump Well Data Editor"

e2e_keys o
e2e_wait_for "Observation Well Data Editor"
add_well OB1 10
add_well OB2 20
add_well OB3 30
e2e_wait_for "Number of Observation Wells:  3"
e2e_expect "OB3            30.00"
e2e_keys Escape
e2e_wait_gone "Observation Well Data Editor"

e2e_wait_for "Number of Wells    2"
e2e_expect "# of Observ Wells  3"

e2e_keys F10
e2e_wait_for "Quit?  (Y/N)"
e2e_keys y
e2e_expect_exit 0
e2e_pass

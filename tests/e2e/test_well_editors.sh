#!/usr/bin/env bash
# The well editors through the shipped menus in a real terminal: two pumping
# wells and three observation wells typed in, seen in the editors' lists and
# then in the status panel.
source "$(dirname "$0")/lib.sh"

e2e_prepare
e2e_start 80 25
e2e_past_title

# Project's pull-down, sideways to Wells, then Pumping wells.
e2e_keys Enter
e2e_wait_for "Load a project file"
e2e_keys Right
e2e_wait_for "Observation wells"
e2e_keys p
e2e_wait_for "Pump Well Data Editor"
e2e_expect "Number of Pumping Wells:  0"

e2e_add_record PW1 x 100
e2e_add_record PW2 x -250.5
e2e_wait_for "Number of Pumping Wells:  2"
e2e_expect "PW2          -250.50"
e2e_expect "Current Well ID:  PW2"
e2e_keys Escape
e2e_wait_gone "Pump Well Data Editor"

e2e_keys o
e2e_wait_for "Observation Well Data Editor"
e2e_add_record OB1 x 10
e2e_add_record OB2 x 20
e2e_add_record OB3 x 30
e2e_wait_for "Number of Observation Wells:  3"
e2e_expect "OB3            30.00"
e2e_keys Escape
e2e_wait_gone "Observation Well Data Editor"

e2e_wait_for "Number of Wells    2"
e2e_expect "# of Observ Wells  3"

e2e_quit
e2e_pass

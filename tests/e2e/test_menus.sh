#!/usr/bin/env bash
# The shipped menus and help files in a real terminal: a pull-down, a side
# step along the bar, help on an item, the main help paged through and left
# with Esc, back to the top menu, and quit.
source "$(dirname "$0")/lib.sh"

e2e_prepare
e2e_start 80 25
e2e_past_title

# Project's pull-down, then sideways to the Wells pull-down.
e2e_keys Enter
e2e_wait_for "Load a project file"
e2e_keys Right
e2e_wait_for "Observation wells"
e2e_expect_not "Load a project file"

# F1 on Pumping wells: two pages, then back in the pull-down.
e2e_keys F1
e2e_wait_for "Pumping-Well Editor"
e2e_expect "<press return>"
e2e_keys Enter
e2e_wait_for "The record form"
e2e_keys Enter
e2e_wait_gone "Pumping-Well Editor"
e2e_expect "Observation wells"

# Esc closes the pull-down: the top menu has the keyboard.
e2e_keys Escape
e2e_wait_gone "Observation wells"
e2e_expect "Hot Keys"

# Along the bar from Wells to Help; Enter there shows the main help.
e2e_keys Right Right Right Right Right
e2e_keys Enter
e2e_wait_for "Kelo Help"
e2e_expect "Any key shows the next page; Esc closes the help."
e2e_keys Enter
e2e_wait_for "Moving in the menus"
e2e_keys Enter
e2e_wait_for "The status panel at the bottom left shows"
e2e_keys Escape
e2e_wait_gone "Kelo Help"
e2e_expect "Hot Keys"
e2e_expect "Main File          None"
e2e_expect_not "<press return>"

e2e_quit
e2e_pass

#!/usr/bin/env bash
# A terminal smaller than 80 x 25 is asked to grow; once it has grown, the page
# is there in full.
source "$(dirname "$0")/lib.sh"

e2e_prepare
e2e_start 60 20
e2e_wait_for "Please enlarge the terminal"
e2e_keys Enter  # the title screen takes the key while it is not visible
tm resize-window -t kelo -x 80 -y 25
e2e_wait_for "Kelo 3.2"
e2e_expect "Hot Keys"
e2e_expect "F10: Quit"
e2e_expect "Aquifer            None"
tm resize-window -t kelo -x 70 -y 25
e2e_wait_for "Please enlarge the terminal"
tm resize-window -t kelo -x 100 -y 30
e2e_wait_for "F10: Quit"
e2e_expect "Main File          None"
e2e_keys F10
e2e_wait_for "Quit?  (Y/N)"
e2e_keys Y
e2e_expect_exit 0
e2e_pass

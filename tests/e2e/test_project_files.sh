#!/usr/bin/env bash
# Project files through the shipped menus: load the demo project, save it
# under a new name, clear everything with F5, load the copy back with F3;
# the copy holds the demo's bytes.
source "$(dirname "$0")/lib.sh"

e2e_prepare
cp "$KELO_DATA/demo/demo.kel" "$E2E_DIR/work/"
e2e_start 80 25
e2e_past_title
e2e_expect "Number of Wells    0"

# Project, Load: the picker's name field.
e2e_keys Enter
e2e_wait_for "Load a project file"
e2e_keys L
e2e_wait_for "Press return to list files"
e2e_keys demo Enter
e2e_wait_for "Main File          demo.kel"
e2e_expect "Number of Wells    3"
e2e_expect "# of Observ Wells  30"

# Save, from the pull-down that is still open, under a new name.
e2e_expect "Save the project file"
e2e_keys S
e2e_wait_for "Press return to list files"
e2e_keys copy Enter
e2e_wait_for "Main File          copy.kel"
cmp -s "$E2E_DIR/work/demo.kel" "$E2E_DIR/work/copy.kel" || fail "the saved copy differs from the demo project"

# Saving again over it asks first; N keeps the file and shows "None".
e2e_keys F2
e2e_wait_for "Press return to list files"
e2e_keys copy Enter
e2e_wait_for "This File already exists.  Overwrite it (Y/N)?"
e2e_keys n
e2e_wait_for "Main File          None"

# F5 clears all data; F3 loads the copy back.
e2e_keys F5
e2e_wait_for "Clear ALL Kelo Data? (Y/N)"
e2e_keys y
e2e_wait_for "Number of Wells    0"
e2e_keys F3
e2e_wait_for "Press return to list files"
e2e_keys copy Enter
e2e_wait_for "Main File          copy.kel"
e2e_expect "Number of Wells    3"
e2e_expect "# of Observ Wells  30"
cmp -s "$E2E_DIR/work/demo.kel" "$E2E_DIR/work/copy.kel" || fail "the copy changed"
[ "$(ls "$E2E_DIR/work" | grep -c '\.kel')" = 2 ] || fail "stray files: $(ls "$E2E_DIR/work")"

e2e_quit
e2e_pass

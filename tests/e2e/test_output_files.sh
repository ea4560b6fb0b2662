#!/usr/bin/env bash
# The output files through the shipped menus and the file picker: one
# pumping well and one observation well typed in, the X,Y,Z file written,
# asked about and kept (N) or replaced (Y) when it exists, refused by name in
# a directory that does not exist, chosen again from the picker's listing,
# and the time-drawdown file of the point; each file checked byte for byte.
source "$(dirname "$0")/lib.sh"

e2e_prepare
e2e_start 80 25
e2e_past_title
work="$E2E_DIR/work"
before="$(ls -A "$work")"

# The small field: OW1 draws down 45.88, 49.85 and 52.18 ft after one, two
# and three days.
e2e_type_small_field

# Simulate > X,Y,Z file, a name typed in the picker without its extension.
e2e_keys s
e2e_wait_for "Time steps"
write_xyz() {  # write_xyz NAME: the picker's name field filled and ended
  e2e_keys x
  e2e_wait_for "Press return to list files"
  e2e_keys -l -- "$1"
  e2e_keys Enter
  e2e_wait_gone "Press return to list files"
}
finish_xyz() {
  e2e_wait_for "Finished with XYZ File, Press Return to Continue"
  e2e_keys Enter
  e2e_wait_gone "Finished with XYZ File"
}
write_xyz levels
finish_xyz
[ "$(cat "$work/levels.xyz")" = "$(printf '     100.0        0.0       -45.88\r\n')" ] ||
  fail "levels.xyz holds: $(od -c "$work/levels.xyz")"

# An elevation of 100 ft; the existing file is kept on N, replaced on Y.
e2e_keys e
e2e_wait_for "Enter Elevation of Z"
e2e_keys -l -- 100
e2e_keys Enter
e2e_wait_gone "Enter Elevation of Z"
write_xyz levels
e2e_wait_for "File already exists.  Overwrite it (Y/N)?"
e2e_keys n
e2e_wait_gone "File already exists."
sleep 0.3
e2e_expect_not "Saving XYZ Data File"
[ "$(cat "$work/levels.xyz")" = "$(printf '     100.0        0.0       -45.88\r\n')" ] ||
  fail "N changed levels.xyz: $(od -c "$work/levels.xyz")"
write_xyz levels
e2e_wait_for "File already exists.  Overwrite it (Y/N)?"
e2e_keys y
finish_xyz
printf '     100.0        0.0        54.12\r\n' >"$E2E_DIR/expected.xyz"
cmp -s "$E2E_DIR/expected.xyz" "$work/levels.xyz" || fail "levels.xyz after Y: $(od -c "$work/levels.xyz")"

# A directory that does not exist: the message names the file; nothing is
# written and the run is not said to be finished.
write_xyz nowhere/levels
e2e_wait_for "Can not write nowhere/levels.xyz: No such file or directory"
e2e_keys Enter
e2e_wait_gone "Can not write"
sleep 0.3
e2e_expect_not "Finished with XYZ File"
e2e_expect_not "Saving XYZ Data File"
[ ! -e "$work/nowhere" ] || fail "the directory was made"

# Chosen from the picker's listing instead of typed: the same file, asked
# about and replaced, at an elevation of 50 ft.
e2e_keys e
e2e_wait_for "Enter Elevation of Z"
e2e_keys BSpace BSpace BSpace
e2e_keys -l -- 50
e2e_keys Enter
e2e_wait_gone "Enter Elevation of Z"
e2e_keys x
e2e_wait_for "Press return to list files"
e2e_keys Enter
e2e_wait_for "levels.xyz"
e2e_keys Down Down Enter
e2e_wait_for "File already exists.  Overwrite it (Y/N)?"
e2e_keys y
finish_xyz
printf '     100.0        0.0         4.12\r\n' >"$E2E_DIR/expected.xyz"
cmp -s "$E2E_DIR/expected.xyz" "$work/levels.xyz" || fail "levels.xyz chosen from the list: $(od -c "$work/levels.xyz")"

# Three steps of a day, then the time-drawdown file of OW1.
e2e_keys t n
e2e_keys -l -- 3
e2e_keys Enter Escape
e2e_wait_gone "Number of time steps"
e2e_keys d
e2e_wait_for "Press return to list files"
e2e_keys -l -- ow1
e2e_keys Enter
e2e_wait_for "Select Well"
e2e_expect "OW1"
e2e_keys Enter
e2e_wait_for "File is now Saved, Press Return to continue"
e2e_keys Enter
e2e_wait_gone "File is now Saved"
printf '%15.5f %12.2f\r\n' 1 45.88 2 49.85 3 52.18 >"$E2E_DIR/expected.dat"
cmp -s "$E2E_DIR/expected.dat" "$work/ow1.dat" || fail "ow1.dat holds: $(od -c "$work/ow1.dat")"

# The two files and nothing else (no staging file left behind).
after="$(ls -A "$work" | grep -vxF -e levels.xyz -e ow1.dat)"
[ "$after" = "$before" ] || fail "stray files: $(comm -13 <(echo "$before") <(echo "$after"))"

e2e_quit
e2e_pass

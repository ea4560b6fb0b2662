#!/usr/bin/env bash
# A newcomer's own job: the built program started in a directory with no menu
# or help files of its own finds them next to the executable. Help works;
# a grid project and then one of typed points are loaded, and leaving the
# grid screen asks before the grid's cells replace the typed points (N keeps
# them). A printed report says where it went; moved away after printing, the
# spool is made anew by the next report. A typed name keeps its own dots.
source "$(dirname "$0")/lib.sh"

work="$E2E_DIR/work"
mkdir -p "$work"
cp "$KELO_DATA/demo/demo.kel" "$work/"
sed 's/$/\r/' > "$work/site.2024.kel" <<'PROJECT'
Kelo well program
  1
PW-1
   600.000   500.000   350.000     0.000
Random
  3
OW-A
   100.000   100.000
OW-B
   200.000   100.000
OW-C
   300.000   100.000
     0.500
   30
Confined
15000.00000
   0.00020
PROJECT

e2e_start 80 25
e2e_past_title
e2e_expect "Hot Keys"

# Help from the installed-layout data directory.
e2e_keys F1
e2e_wait_for "<press return>"
e2e_expect_not "Help file not found"
e2e_keys Escape Escape
e2e_wait_for "Hot Keys"

# The grid project, then the typed points (the load keeps the grid).
e2e_keys F3
e2e_wait_for "Enter File Name"
e2e_keys -l demo
e2e_keys Enter
e2e_wait_for "Main File          demo.kel"
e2e_expect "# of Observ Wells  30"
e2e_keys F3
e2e_wait_for "Enter File Name"
e2e_keys -l site.2024
e2e_keys Enter
e2e_wait_for "Main File          site.2024.kel"
e2e_expect "# of Observ Wells  3 "

e2e_keys w
e2e_wait_for "Grid of observation points"
e2e_keys g
e2e_wait_for "Delete the grid and all its points"
e2e_keys Escape
e2e_wait_for "Replace the 3 typed observation wells with the 30 grid points? (Y/N)"
e2e_keys n
e2e_wait_gone "Replace the 3"
e2e_expect "# of Observ Wells  3 "
e2e_keys Escape
e2e_wait_gone "Grid of observation points"

# Two printed reports with the spool moved away between them.
print_report() {
  e2e_keys s
  e2e_wait_for "Printed report"
  e2e_keys p
  e2e_wait_for "Enter title:"
  e2e_keys -l "North field"
  e2e_keys Enter
  e2e_wait_for "Is the Title below correct"
  e2e_keys y
  e2e_wait_for "Report printed to $work/kelo.prn"
  e2e_wait_gone "Report printed to"
  e2e_keys Escape
  e2e_wait_gone "Printed report"
}
print_report
[ -s "$work/kelo.prn" ] || fail "the report is not in kelo.prn"
mv "$work/kelo.prn" "$work/sent.prn"
size="$(stat -c %s "$work/sent.prn")"
print_report
[ "$(stat -c %s "$work/sent.prn")" = "$size" ] || fail "the second report went into the moved file"
[ -s "$work/kelo.prn" ] || fail "the second report is not in a new kelo.prn"

e2e_quit
[ -f "$work/kelo.sys" ] || fail "no colour configuration written in the start directory"
e2e_pass

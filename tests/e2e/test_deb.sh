# The Debian package of this build: it unpacks into a fresh directory with the
# program, its data files and the manual page, names its run-time library
# dependencies, and the unpacked program runs.
set -euo pipefail

KELO_BIN="$1"
build="$(cd "$(dirname "$KELO_BIN")/.." && pwd)"
work="$(mktemp -d /tmp/kelo-deb.XXXXXX)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1) ||
  { cat "$work/cpack.log" >&2; fail "cpack did not make the package"; }
deb="$(ls "$work"/out/*.deb)"
[ -f "$deb" ] || fail "no .deb"

depends="$(dpkg-deb -f "$deb" Depends)"
# GDAL is loaded only when needed (dpkg-shlibdeps cannot see it), and named
# all the same.
for lib in libc6 libncursesw6 libpng16 libchafa libgdal; do
  echo "$depends" | grep -q "$lib" || fail "Depends lacks $lib: $depends"
done

dpkg-deb -x "$deb" "$work/root"
for f in usr/bin/kelo usr/share/man/man1/kelo.1.gz usr/share/kelo/kelo.MNI usr/share/kelo/Kl-Menu.Hlp \
  usr/share/kelo/demo/demo.kel usr/share/kelo/demo/demo.dat usr/share/kelo/examples/two_wells_rows_01_25.kel; do
  [ -e "$work/root/$f" ] || fail "the package lacks $f"
done
# The manual page's examples run on the shipped demo, copied to a directory
# of the user's.
mkdir "$work/try"
cp "$work/root/usr/share/kelo/demo/"* "$work/try/"
(cd "$work/try" && "$work/root/usr/bin/kelo" run demo.kel --dat - --point "Grid# 12" > grid12.dat) ||
  fail "kelo run on the shipped demo failed"
[ -s "$work/try/grid12.dat" ] || fail "kelo run on the shipped demo wrote nothing"
(cd "$work/try" && "$work/root/usr/bin/kelo" graph demo.dat --png demo.png --title "Grid# 12") ||
  fail "kelo graph on the shipped demo failed"
version="$("$work/root/usr/bin/kelo" --version)" || fail "the installed kelo --version failed"
[ "$version" = "kelo 3.2" ] || fail "kelo --version said: $version"
zcat "$work/root/usr/share/man/man1/kelo.1.gz" | grep -q '^\.SH "EXIT STATUS"' || fail "the manual page lacks its exit status"
echo "PASS: $(basename "$0")"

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
for lib in libc6 libncursesw6 libpng16 libchafa; do
  echo "$depends" | grep -q "$lib" || fail "Depends lacks $lib: $depends"
done

dpkg-deb -x "$deb" "$work/root"
for f in usr/bin/kelo usr/share/man/man1/kelo.1.gz usr/share/kelo/kelo.MNI usr/share/kelo/Kl-Menu.Hlp; do
  [ -e "$work/root/$f" ] || fail "the package lacks $f"
done
version="$("$work/root/usr/bin/kelo" --version)" || fail "the installed kelo --version failed"
[ "$version" = "kelo 3.2" ] || fail "kelo --version said: $version"
zcat "$work/root/usr/share/man/man1/kelo.1.gz" | grep -q '^\.SH "EXIT STATUS"' || fail "the manual page lacks its exit status"
echo "PASS: $(basename "$0")"

# GDAL (with its hundred-odd libraries) is loaded only by the commands that
# write GIS layers or draw contour lines: the executable does not link it,
# and a command without them never loads it.
set -euo pipefail

KELO_BIN="$1"
DATA="$2"
work="$(mktemp -d /tmp/kelo-needed.XXXXXX)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
cd "$work"
cp "$DATA/demo/demo.kel" .

needed="$(readelf -d "$KELO_BIN" | grep NEEDED)" || fail "readelf found no NEEDED entries in $KELO_BIN"
echo "$needed" | grep -q libc.so || fail "readelf's NEEDED entries lack libc: $needed"
if echo "$needed" | grep -qi gdal; then fail "kelo links GDAL: $needed"; fi

# loads LIBRARY COMMAND...: whether the dynamic linker loaded it for the command.
loads() {
  local library="$1"; shift
  LD_DEBUG=files LD_DEBUG_OUTPUT="$work/ld" "$@" >/dev/null 2>&1 || fail "$* failed"
  local found=1
  grep -q "file=$library" "$work"/ld.* && found=0
  rm -f "$work"/ld.*
  return $found
}
if loads libgdal "$KELO_BIN" --version; then fail "kelo --version loads GDAL"; fi
if loads libgdal "$KELO_BIN" grid demo.kel --cell 100 --asc d.asc; then fail "kelo grid --asc loads GDAL"; fi
loads libgdal "$KELO_BIN" grid demo.kel --cell 100 --tif d.tif || fail "kelo grid --tif does not load GDAL: the check sees nothing"
echo "PASS: $(basename "$0")"

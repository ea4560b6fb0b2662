# The command line of the real executable: help and version on standard
# output, usage errors with exit code 2 and the "kelo: " form on standard
# error, and a print preview written page by page.
set -euo pipefail

KELO_BIN="$1"
work="$(mktemp -d /tmp/kelo-cli.XXXXXX)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
cd "$work"

# expect CODE COMMAND...: runs it with standard output and error kept apart.
expect() {
  local want="$1"; shift
  set +e
  "$@" >out 2>err
  local got=$?
  set -e
  [ "$got" = "$want" ] || fail "$* gave exit code $got, expected $want; stderr: $(cat err)"
}

expect 0 "$KELO_BIN" --version
[ "$(cat out)" = "kelo 3.2" ] || fail "--version said: $(cat out)"
[ ! -s err ] || fail "--version wrote to stderr"
expect 0 "$KELO_BIN" --help
grep -q "^Usage: kelo" out || fail "--help lacks the usage line"
grep -q "Exit status:" out || fail "--help lacks the exit codes"

# As GNU programs do, help and version that cannot be written are a failure.
for option in --version --help; do
  set +e
  "$KELO_BIN" "$option" >/dev/full 2>err
  got=$?
  set -e
  [ "$got" = 1 ] || fail "$option to a full disk gave exit code $got"
  [ "$(cat err)" = "kelo: standard output: No space left on device" ] || fail "$option to a full disk: $(cat err)"
done

expect 2 "$KELO_BIN" --frobnicate
grep -q "^kelo: " err || fail "a usage error not in the kelo: form: $(cat err)"
[ ! -s out ] || fail "a usage error wrote to stdout"

# Without a terminal the full-screen program refuses to start.
expect 1 "$KELO_BIN" </dev/null
grep -q "^kelo: " err || fail "no terminal: $(cat err)"

# Two pages; the second has text after the form feed.
printf '\033@Page one\r\n\014\r\n\033GPage two\r\n' > kelo.prn
expect 0 "$KELO_BIN" preview kelo.prn --png page.png
[ -s page-1.png ] && [ -s page-2.png ] && [ ! -e page-3.png ] || fail "pages: $(ls)"
[ "$(head -c 8 page-1.png | od -An -tx1 | tr -d ' ')" = "89504e470d0a1a0a" ] || fail "page-1.png is no PNG"
expect 1 "$KELO_BIN" preview missing.prn --png page.png
[ "$(cat err)" = "kelo: missing.prn: No such file or directory" ] || fail "missing file: $(cat err)"

echo "PASS: $(basename "$0")"

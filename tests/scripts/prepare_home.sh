#!/usr/bin/env bash
# prepare-home.sh on a main directory used before: what the user changed stays, what they
# did not change follows the shipped files, and the terminal says which is which.
set -u
src=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; cat "$tmp/out" >&2; exit 1; }

# A source tree of its own, so the shipped files can change between two runs.
mkdir -p "$tmp/src/support"
cp "$src/support/qvb.ini.in" "$tmp/src/support/"
echo 'light one' > "$tmp/src/support/include.dat"
echo 'MENU one' > "$tmp/src/support/main.mnu"
echo 'colours one' > "$tmp/src/support/colors.dat"
home=$tmp/home

"$src/scripts/prepare-home.sh" "$tmp/src" "$home" > "$tmp/out" || fail "first run"
grep -q "installed in $home/support: 3" "$tmp/out" || fail "no word of the installed files"
grep -q "Configuration written" "$tmp/out" || fail "no word of qvb.ini"

# The user edits two files; the next version of the program ships new ones.
echo 'my light' >> "$home/support/include.dat"
echo 'my menu' > "$home/support/main.mnu"
echo 'my setting' >> "$home/qvb.ini"
echo 'light two' > "$tmp/src/support/include.dat"
echo 'MENU two' > "$tmp/src/support/main.mnu"
echo 'colours two' > "$tmp/src/support/colors.dat"
"$src/scripts/prepare-home.sh" "$tmp/src" "$home" > "$tmp/out" || fail "second run"
[ "$(cat "$home/support/include.dat")" = "$(printf 'light one\nmy light')" ] || fail "include.dat overwritten"
[ "$(cat "$home/support/main.mnu")" = "my menu" ] || fail "main.mnu overwritten"
[ "$(cat "$home/support/colors.dat")" = "colours two" ] || fail "an unchanged file was not brought up to date"
grep -q "my setting" "$home/qvb.ini" || fail "qvb.ini overwritten"
grep -A1 "you changed, kept" "$tmp/out" | grep -q "include.dat main.mnu" || fail "no word of the kept files"
grep -A0 "brought up to date: colors.dat" "$tmp/out" >/dev/null || fail "no word of the updated file"
grep -q "Configuration kept" "$tmp/out" || fail "no word of the kept qvb.ini"

# A file the user deleted comes back; the one they changed is still theirs.
rm "$home/support/colors.dat"
"$src/scripts/prepare-home.sh" "$tmp/src" "$home" > "$tmp/out" || fail "third run"
[ "$(cat "$home/support/colors.dat")" = "colours two" ] || fail "a deleted file was not installed"
[ "$(cat "$home/support/main.mnu")" = "my menu" ] || fail "main.mnu overwritten later"
echo PASS

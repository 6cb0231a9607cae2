#!/usr/bin/env bash
# prepare-home.sh SOURCE HOME: lays out a main directory HOME with work/, scenes/, images/,
# the support files and a qvb.ini naming them. A file of HOME that its user changed is never
# overwritten: support/.shipped records the checksum of each support file as it was
# installed, so a file that still has it may be brought up to date, and any other is kept.
# Says on the terminal what it installed, updated or kept.
# QVB_RUNNER names the program RENDER starts (default: the POV-Ray runner of SOURCE/build).
set -euo pipefail
src=$1; home=$2
mkdir -p "$home/work" "$home/scenes" "$home/images" "$home/support"
home=$(cd "$home" && pwd)
manifest=$home/support/.shipped
touch "$manifest"

sum() { sha256sum "$1" | cut -d' ' -f1; }
# The checksum recorded for a file name, or nothing.
recorded() { awk -v n="$1" '$2 == n { print $1 }' "$manifest"; }
record() {
  local name=$1 value=$2
  awk -v n="$name" '$2 != n' "$manifest" > "$manifest.new"
  echo "$value $name" >> "$manifest.new"
  mv "$manifest.new" "$manifest"
}

installed=() updated=() kept=()
for shipped in "$src"/support/*; do
  name=$(basename "$shipped")
  [ -f "$shipped" ] || continue
  [ "$name" = qvb.ini.in ] && continue
  target=$home/support/$name
  new=$(sum "$shipped")
  if [ ! -e "$target" ]; then
    cp "$shipped" "$target"
    record "$name" "$new"
    installed+=("$name")
    continue
  fi
  have=$(sum "$target")
  [ "$have" = "$new" ] && { record "$name" "$new"; continue; }
  if [ "$have" = "$(recorded "$name")" ]; then
    cp "$shipped" "$target"  # as installed, never edited: the newer one replaces it
    record "$name" "$new"
    updated+=("$name")
  else
    kept+=("$name")
  fi
done

say() { [ $# -gt 1 ] && echo "$1 ${*:2}" || true; }
[ ${#installed[@]} -gt 0 ] && echo "Support files installed in $home/support: ${#installed[@]}"
say "Support files brought up to date:" "${updated[@]+"${updated[@]}"}"
if [ ${#kept[@]} -gt 0 ]; then
  echo "Support files you changed, kept as they are (the shipped ones are in $src/support):"
  echo "  ${kept[*]}"
fi

runner=${QVB_RUNNER:-$src/build/tools/qvb-povray}
if [ ! -f "$home/qvb.ini" ]; then
  sed -e "s#@MAIN_DIR@#$home#g" -e "s#@RUNNER_DIR@#$(dirname "$runner")#g" \
    -e "s#@RUNNER_NAME@#$(basename "$runner")#g" -e "s#@RUNNER@#$runner#g" \
    "$src/support/qvb.ini.in" > "$home/qvb.ini"
  echo "Configuration written: $home/qvb.ini"
else
  echo "Configuration kept: $home/qvb.ini"
fi

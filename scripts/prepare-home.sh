#!/usr/bin/env bash
# prepare-home.sh SOURCE HOME: lays out a main directory HOME with work/, scenes/, images/,
# a copy of the support files and a qvb.ini naming them, unless HOME already has a qvb.ini.
set -euo pipefail
src=$1; home=$2
mkdir -p "$home/work" "$home/scenes" "$home/images" "$home/support"
cp -r "$src/support/." "$home/support/"
rm -f "$home/support/qvb.ini.in"
if [ ! -f "$home/qvb.ini" ]; then
  sed -e "s#@MAIN_DIR@#$home#g" -e "s#@RUNNER@#$src/build/tools/qvb-povray#g" \
    "$src/support/qvb.ini.in" > "$home/qvb.ini"
fi

#!/usr/bin/env bash
# prepare-home.sh SOURCE HOME: lays out a main directory HOME with work/, scenes/, images/,
# a copy of the support files and a qvb.ini naming them, unless HOME already has a qvb.ini.
# QVB_RUNNER names the program RENDER starts (default: the POV-Ray runner of SOURCE/build).
set -euo pipefail
src=$1; home=$2
mkdir -p "$home/work" "$home/scenes" "$home/images" "$home/support"
home=$(cd "$home" && pwd)
cp -r "$src/support/." "$home/support/"
rm -f "$home/support/qvb.ini.in"
runner=${QVB_RUNNER:-$src/build/tools/qvb-povray}
if [ ! -f "$home/qvb.ini" ]; then
  sed -e "s#@MAIN_DIR@#$home#g" -e "s#@RUNNER_DIR@#$(dirname "$runner")#g" \
    -e "s#@RUNNER_NAME@#$(basename "$runner")#g" -e "s#@RUNNER@#$runner#g" \
    "$src/support/qvb.ini.in" > "$home/qvb.ini"
fi

# Debian packages the build and the tests need; sourced by scripts/start and scripts/test.
QVB_BUILD_PACKAGES="cmake make g++ libx11-dev libx11-xcb-dev"
QVB_RUN_PACKAGES="xfonts-base povray povray-includes"
QVB_TEST_PACKAGES="libgtest-dev libgmock-dev libbenchmark-dev clang xvfb xauth xdotool xfonts-base
  x11-apps imagemagick povray povray-includes python3-ezdxf assimp-utils dime"

# Installs the listed packages that are missing (as root directly, else through sudo).
qvb_install_missing() {
  local missing=()
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq || return 1
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

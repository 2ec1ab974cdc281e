# Shared set-up for run.sh and test.sh: installs what is missing, then configures and
# builds one build folder. Sourced, not run.

PELMORA_PACKAGES="cmake ninja-build g++ pkg-config libsdl2-dev libepoxy-dev libgl-dev libegl-dev \
libgl1-mesa-dri libegl-mesa0 xvfb xauth libopenal-dev libvorbis-dev libogg-dev libpng-dev libjpeg-dev \
libstb-dev libcurl4-openssl-dev libssl-dev libmicrohttpd-dev libsqlite3-dev libpq-dev zlib1g-dev libfreetype-dev fonts-dejavu-core fonts-dejavu-extra libgtest-dev libgmock-dev \
libbenchmark-dev python3 espeak-ng"

pelmora_install_packages() {
  local missing=()
  local p
  for p in $PELMORA_PACKAGES "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: ${missing[*]}"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
  elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    sudo apt-get update -qq
    sudo DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
  else
    echo "Missing packages. Run as root:"
    echo "  apt-get install -y --no-install-recommends ${missing[*]}"
    return 1
  fi
}

# pelmora_build DIR [cmake args...]: configures once, then lets ninja decide what is stale.
pelmora_build() {
  local dir="$1"; shift
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S "$PELMORA_ROOT" -B "$dir" -G Ninja "$@" || return 1
  fi
  cmake --build "$dir" -j "$(nproc)"
}

#!/usr/bin/env bash
# Installs the Debian packages the project needs, only those that are missing.
set -euo pipefail

# Each package is the one that itself provides what is used (installs skip
# recommended packages, so nothing may be counted on to arrive with another).
PACKAGES=(
  # Build
  build-essential cmake pkgconf
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libosmesa6-dev libgl-dev libglu1-mesa-dev
  libfreetype-dev libfontconfig-dev libcairo2-dev libpng-dev libcups2-dev
  libx11-dev libxtst-dev libxfixes-dev
  # The GIF and TIFF import filters
  libgif-dev libtiff-dev
  # Fonts: Liberation behind Arial, Times New Roman and Courier New (the
  # aliases are fontconfig-config's); the URW fonts the WMF reader draws with
  fonts-liberation fontconfig-config fonts-urw-base35
  # Programs the tests run: Xvfb, wmf2svg, pdfinfo and pdftoppm
  xvfb libwmf-bin poppler-utils
  # run.sh: /usr/bin/python3 with the standard library tools/make_data.py uses
  python3-minimal
  # Fixture scripts and the item reader of the tests: /usr/bin/python3 with ezdxf and PIL
  python3-ezdxf python3-pil
  # The de_DE locale source the DXF export test compiles with localedef
  locales
  # fuzz/run.sh: clang with the libFuzzer and sanitizer runtimes
  clang libclang-rt-14-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing missing packages: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then SUDO="sudo"; else
    echo "deps.sh: these packages are missing and this user cannot install them: ${missing[*]}" >&2
    exit 1
  fi
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"

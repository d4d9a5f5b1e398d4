#!/usr/bin/env bash
# Builds the Release program (build/release) and packs it with cpack into build/deb/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh build runtime
# dpkg-shlibdeps works out the versioned library dependencies
bash scripts/ensure-apt.sh dpkg-dev

bash scripts/build.sh
rm -rf build/deb
mkdir -p build/deb
cpack --config build/release/CPackConfig.cmake -G DEB -B "$PWD/build/deb"
rm -rf build/deb/_CPack_Packages
ls build/deb/*.deb

#!/usr/bin/env bash
# Builds the Debian package build-deb/zaq_<version>_<arch>.deb with CPack, with Debian's own
# compiler and linker flags (dpkg-buildflags) and installed under /usr, then has lintian judge it:
# an error fails, warnings are printed (README, "The Debian package", says which stay and why).
# With --check, also looks inside it without installing it: every file in place, and the program
# taken out of it answers --version.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh --package

# Given to CMake at every configure (it reads the environment's flags only at the first), the
# fortify define with the compiler's flags.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cmake -S . -B build-deb -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
  -DZAQ_TESTS=OFF -DZAQ_BENCH=OFF \
  "-DCMAKE_C_FLAGS=$(dpkg-buildflags --get CFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
  "-DCMAKE_CXX_FLAGS=$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
  "-DCMAKE_EXE_LINKER_FLAGS=$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build build-deb -j "$(nproc)"
rm -f build-deb/zaq_*.deb
(cd build-deb && cpack -G DEB >/dev/null)
deb=$(ls build-deb/zaq_*.deb)
echo "Paquete: $deb"

lintian --fail-on error --tag-display-limit 0 "$deb"

if [[ "${1:-}" == --check ]]; then
  ./tests/package/check-package.sh "$deb"
fi

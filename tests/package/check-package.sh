#!/usr/bin/env bash
# Looks inside a ZAQ package without installing it: every file the package must carry is listed
# by dpkg-deb, and the program taken out of it into a temporary directory answers --version.
set -euo pipefail
deb=$1

expected=(
  ./usr/bin/zaq ./usr/bin/zaq-station-sim ./usr/bin/zaq-camera-sim
  ./usr/bin/indi_zaq_weather ./usr/bin/indi_zaq_roof ./usr/share/indi/indi_zaq.xml
  ./usr/share/applications/zaq.desktop ./usr/share/icons/hicolor/scalable/apps/zaq.svg
  ./usr/lib/systemd/user/zaq.service
  ./usr/share/man/man1/zaq.1.gz ./usr/share/man/man1/zaq-station-sim.1.gz
  ./usr/share/man/man1/zaq-camera-sim.1.gz ./usr/share/man/man1/indi_zaq_weather.1.gz
  ./usr/share/man/man1/indi_zaq_roof.1.gz
  ./usr/share/doc/zaq/README.md.gz ./usr/share/doc/zaq/copyright ./usr/share/doc/zaq/changelog.gz
)
contents=$(dpkg-deb --contents "$deb" | awk '{print $6}')
missing=0
for f in "${expected[@]}"; do
  if ! grep -qxF "$f" <<<"$contents"; then
    echo "falta en el paquete: $f" >&2
    missing=1
  fi
done
((missing == 0))

version=$(dpkg-deb --field "$deb" Version)
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
dpkg-deb -x "$deb" "$dir"
answer=$(QT_QPA_PLATFORM=offscreen "$dir/usr/bin/zaq" --version)
if [[ "$answer" != "zaq $version" ]]; then
  echo "el zaq del paquete responde \"$answer\", no \"zaq $version\"" >&2
  exit 1
fi
grep -q "ExecStart=/usr/bin/zaq " "$dir/usr/lib/systemd/user/zaq.service"
echo "Paquete $deb: ${#expected[@]} ficheros en su sitio; su zaq responde \"$answer\""

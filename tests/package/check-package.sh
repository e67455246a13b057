#!/usr/bin/env bash
# Looks inside a ZAQ package without installing it: every program and its manual page, and every
# file the desktop, INDI, systemd and dpkg read, are listed by dpkg-deb; the program taken out of
# it into a temporary directory answers --version.
set -euo pipefail
deb=$1

programs=(zaq zaq-station-sim zaq-camera-sim indi_zaq_weather indi_zaq_roof)
pages=("${programs[@]/%/.1.gz}")
expected=("${programs[@]/#/./usr/bin/}" "${pages[@]/#/./usr/share/man/man1/}"
  ./usr/share/indi/indi_zaq.xml ./usr/share/applications/zaq.desktop
  ./usr/share/icons/hicolor/scalable/apps/zaq.svg ./usr/lib/systemd/user/zaq.service
  ./usr/share/doc/zaq/{README.md.gz,copyright,changelog.gz})
missing=$(comm -23 <(printf '%s\n' "${expected[@]}" | sort) \
  <(dpkg-deb --contents "$deb" | awk '{print $6}' | sort))
if [[ -n "$missing" ]]; then
  sed 's/^/falta en el paquete: /' <<<"$missing" >&2
  exit 1
fi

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

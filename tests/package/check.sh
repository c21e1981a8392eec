#!/usr/bin/env bash
# Makes the packages with cpack and checks them as a user's system would see
# them: the Debian package unpacked into a throwaway root holds exactly the
# expected files, its desktop entry and AppStream metainfo validate, the names
# they give (binary, icon, desktop id) are there, and lintian finds no error
# but those that come from the licence not being chosen yet, and no hardening
# missing; the Windows ZIP holds the program and the README and nothing else.
#   tests/package/check.sh [LINUX-BUILD-DIR [WINDOWS-BUILD-DIR]]
# Either build tree may be missing a program (no GTK 3, no cross build): its
# package is then skipped with a note, but at least one must be checked.
set -euo pipefail
cd "$(dirname "$0")/../.."
linux_build="${1:-build/linux}"
windows_build="${2:-build/windows}"
app_id=org.kolorvik.Kolorvik
version=$(sed -n 's/^project(kolorvik VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The lintian tags that follow from having no licence: no copyright file.
licence_tags=(no-copyright-file)

check_deb() {
  local build=$1
  rm -rf "$build/packages"
  (cd "$build" && cpack -G DEB >"$work/cpack-deb.log" 2>&1) || { cat "$work/cpack-deb.log"; fail "cpack DEB"; return; }
  local deb="$build/packages/kolorvik_${version}_amd64.deb"
  [ -f "$deb" ] || { fail "no $deb"; ls "$build/packages"; return; }

  local root="$work/root"
  mkdir -p "$root"
  dpkg -x "$deb" "$root"
  local expected actual
  expected=$(printf '%s\n' \
    usr/bin/kolorvik \
    "usr/share/applications/$app_id.desktop" \
    usr/share/doc/kolorvik/changelog.gz \
    "usr/share/icons/hicolor/scalable/apps/$app_id.svg" \
    usr/share/man/man1/kolorvik.1.gz \
    "usr/share/metainfo/$app_id.metainfo.xml")
  actual=$(cd "$root" && find . ! -type d | sed 's|^\./||' | sort)
  [ "$actual" = "$expected" ] || fail "the .deb holds other files than expected:
$(diff <(echo "$expected") <(echo "$actual") || true)"

  local bin="$root/usr/bin/kolorvik"
  if [ ! -x "$bin" ] || [ "$(head -c 4 "$bin" | od -An -c | tr -d ' ')" != '177ELF' ]; then
    fail "usr/bin/kolorvik is no executable ELF file"
  fi
  ! readelf -S "$bin" 2>/dev/null | grep -q '\.debug_' || fail "usr/bin/kolorvik is not stripped"

  local fields
  fields=$(dpkg-deb -f "$deb" Package Version Architecture Depends Section)
  grep -qx "Package: kolorvik" <<<"$fields" || fail "package name: $fields"
  grep -qx "Version: $version" <<<"$fields" || fail "package version is not the project's $version"
  grep -qx "Architecture: amd64" <<<"$fields" || fail "architecture: $fields"
  grep -q "^Depends: .*libgtk-3-0" <<<"$fields" || fail "Depends does not name GTK 3: $fields"

  local desktop="$root/usr/share/applications/$app_id.desktop"
  desktop-file-validate "$desktop" >"$work/dfv.log" 2>&1 || { cat "$work/dfv.log"; fail "desktop-file-validate"; }
  local exec icon
  exec=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
  icon=$(sed -n 's/^Icon=//p' "$desktop")
  [ -x "$root/usr/bin/$exec" ] || fail "the desktop entry starts '$exec', which the package does not hold"
  [ "$icon" = "$app_id" ] || fail "the desktop entry names the icon '$icon', not the program's own"
  [ -f "$root/usr/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "no hicolor icon named '$icon'"
  python3 - "$root/usr/share/icons/hicolor/scalable/apps/$app_id.svg" <<'EOF' || fail "the icon is no SVG image"
import sys, xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
sys.exit(0 if root.tag == "{http://www.w3.org/2000/svg}svg" and len(root) > 0 else 1)
EOF

  local metainfo="$root/usr/share/metainfo/$app_id.metainfo.xml"
  python3 - "$metainfo" "$app_id" <<'EOF' || fail "the metainfo lacks an expected element"
import sys, xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
app_id = sys.argv[2]
checks = {
    "id": root.findtext("id") == app_id,
    "launchable": root.findtext("launchable[@type='desktop-id']") == app_id + ".desktop",
    "summary": bool(root.findtext("summary")),
    "description": root.find("description/p") is not None,
    "screenshot": (root.findtext("screenshots/screenshot/image") or "").startswith("https://"),
    "content rating": root.find("content_rating[@type='oars-1.1']") is not None,
    "categories": root.find("categories/category") is not None,
    "no project licence": root.find("project_license") is None,
    "release of this version": root.find("releases/release") is not None,
}
for name, ok in checks.items():
    if not ok:
        print("metainfo:", name)
sys.exit(0 if all(checks.values()) else 1)
EOF
  local release
  release=$(python3 -c 'import sys,xml.etree.ElementTree as E; print(E.parse(sys.argv[1]).getroot().find("releases/release").get("version"))' "$metainfo")
  [ "$release" = "$version" ] || fail "the metainfo's release $release is not the project's $version"

  # With no licence chosen, the metainfo names none, and AppStream reports
  # exactly that as its one error; everything else must validate.
  appstreamcli validate --no-net "$metainfo" >"$work/as.log" 2>&1 || true
  local as_problems
  as_problems=$(grep -E '^[EW]: ' "$work/as.log" | grep -v -E '^E: [^ ]+ metadata-license-missing$' || true)
  if grep -q '<metadata_license>' "$metainfo"; then
    appstreamcli validate --no-net "$metainfo" >/dev/null 2>&1 || { cat "$work/as.log"; fail "appstreamcli validate"; }
  elif [ -n "$as_problems" ]; then
    cat "$work/as.log"
    fail "appstreamcli validate reports more than the missing licence"
  fi

  lintian --no-tag-display-limit --display-info "$deb" >"$work/lintian.log" 2>&1 || true
  local errors unexpected="" hardening
  errors=$(sed -n 's/^E: kolorvik: \([^ ]*\).*/\1/p' "$work/lintian.log" | sort -u)
  for tag in $errors; do
    # shellcheck disable=SC2076 # a literal word in the list
    [[ " ${licence_tags[*]} " =~ " $tag " ]] || unexpected+=" $tag"
  done
  grep -E '^[EWI]: ' "$work/lintian.log" | sed 's/^/  lintian: /' || true
  [ -z "$unexpected" ] || fail "lintian errors:$unexpected"
  # The program is built with the distribution's usual hardening (see
  # cmake/linux_program.cmake): lintian names none of it missing.
  hardening=$(sed -n 's/^[EWIP]: kolorvik: \(hardening-[^ ]*\).*/\1/p' "$work/lintian.log" | sort -u | xargs)
  [ -z "$hardening" ] || fail "lintian hardening tags: $hardening"
  echo "deb: $(basename "$deb"), $(stat -c %s "$deb") bytes"
}

check_zip() {
  local build=$1
  rm -rf "$build/packages"
  (cd "$build" && cpack -G ZIP >"$work/cpack-zip.log" 2>&1) || { cat "$work/cpack-zip.log"; fail "cpack ZIP"; return; }
  local zip="$build/packages/kolorvik-${version}-win64.zip"
  [ -f "$zip" ] || { fail "no $zip"; ls "$build/packages"; return; }
  python3 - "$zip" "kolorvik-${version}-win64" README.md <<'EOF' || fail "the ZIP's contents"
import sys, zipfile
path, top, readme = sys.argv[1:4]
with zipfile.ZipFile(path) as z:
    files = sorted(n for n in z.namelist() if not n.endswith("/"))
    want = [top + "/README.txt", top + "/kolorvik.exe"]
    if files != want:
        print("ZIP holds", files, "instead of", want)
        sys.exit(1)
    if z.read(top + "/kolorvik.exe")[:2] != b"MZ":
        print("kolorvik.exe is no Windows program")
        sys.exit(1)
    if z.read(top + "/README.txt") != open(readme, "rb").read():
        print("README.txt is not the README")
        sys.exit(1)
EOF
  echo "zip: $(basename "$zip"), $(stat -c %s "$zip") bytes"
}

checked=0
if [ -f "$linux_build/CPackConfig.cmake" ]; then
  check_deb "$linux_build"
  checked=$((checked + 1))
else
  echo "note: $linux_build has no program to package (configure the linux preset with GTK 3 installed)"
fi
if [ -f "$windows_build/CPackConfig.cmake" ]; then
  check_zip "$windows_build"
  checked=$((checked + 1))
else
  echo "note: $windows_build has no program to package (configure the windows preset)"
fi
[ "$checked" -gt 0 ] || fail "no build tree with a program to package"

if [ "$failures" -ne 0 ]; then
  echo "packages: $failures check(s) failed"
  exit 1
fi
echo "packages: all checks passed"

#!/bin/sh
# cmake --install into a temporary prefix and the .deb unpacked into a temporary root: the links,
# --help and --version, the start without a display, the desktop entry and MIME types, and an
# edit saved through the end-to-end driver with the installed program folder.
BUILD="$1"
DRIVER="$2"
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }
pass() { echo "ok: $*"; }
export ZANDREL_CONFIG_HOME="$T/config"
mkdir -p "$ZANDREL_CONFIG_HOME"

cmake --install "$BUILD" --prefix "$T/prefix" >"$T/install.log" 2>&1 || { cat "$T/install.log"; exit 1; }
P="$T/prefix"
for prog in zandrel zvd; do
  [ -L "$P/bin/$prog" ] && [ "$(readlink "$P/bin/$prog")" = "../lib/zandrel/$prog" ] &&
    pass "bin/$prog links to the program folder" || fail "bin/$prog is not a link"
done
for f in zandrel zvd vbsrun C++.syn Zandrel.html; do
  [ -e "$P/lib/zandrel/$f" ] && pass "lib/zandrel/$f installed" || fail "lib/zandrel/$f missing"
done
for s in 16 32 48 256; do
  [ -f "$P/share/icons/hicolor/${s}x$s/apps/zandrel.png" ] || fail "icon $s missing"
done
[ -f "$P/share/icons/hicolor/scalable/apps/zandrel.svg" ] || fail "scalable icon missing"

out=$(QT_QPA_PLATFORM=offscreen "$P/bin/zandrel" --version); rc=$?
case "$out" in "Zandrel V2.1"*) [ $rc = 0 ] && pass "--version: $out" ;; *) fail "--version gave '$out' ($rc)" ;; esac
out=$("$P/bin/zvd" --version); [ $? = 0 ] && [ -n "$out" ] && pass "zvd --version: $out" || fail "zvd --version"
"$P/bin/zandrel" --help | grep -q "^Usage: zandrel" && pass "--help" || fail "--help"
"$P/bin/zvd" --help | grep -q "^Usage: zvd" && pass "zvd --help" || fail "zvd --help"

for prog in zandrel zvd; do
  err=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$P/bin/$prog" 2>&1 >/dev/null); rc=$?
  want="$prog: no graphical display (DISPLAY or WAYLAND_DISPLAY) is set; start it from a desktop session"
  [ $rc = 1 ] && [ "$err" = "$want" ] && pass "$prog without a display" ||
    fail "$prog without a display: rc $rc, '$err'"
done

if command -v desktop-file-validate >/dev/null 2>&1; then
  desktop-file-validate "$P/share/applications/zandrel.desktop" && pass "desktop entry valid" ||
    fail "desktop entry"
else
  echo "skipped: desktop-file-validate is not installed"
fi
if command -v xmllint >/dev/null 2>&1; then
  xmllint --noout "$P/share/mime/packages/zandrel.xml" && pass "MIME types well formed" ||
    fail "MIME types"
  # The two magics the types are told by.
  for m in zvd2 syn2; do
    grep -q "value=\"$m\"" "$P/share/mime/packages/zandrel.xml" || fail "no magic $m"
  done
else
  echo "skipped: xmllint is not installed"
fi
if command -v update-mime-database >/dev/null 2>&1; then
  mkdir -p "$T/mime/packages" && cp "$P/share/mime/packages/zandrel.xml" "$T/mime/packages/" &&
    cp -r /usr/share/mime/packages/freedesktop.org.xml "$T/mime/packages/" 2>/dev/null
  update-mime-database "$T/mime" >/dev/null 2>&1 && grep -q "x-zandrel-difference" "$T/mime/magic" 2>/dev/null &&
    pass "MIME database takes the types" || fail "update-mime-database"
fi

# The Debian package.
if command -v dpkg-deb >/dev/null 2>&1 && command -v dpkg-shlibdeps >/dev/null 2>&1; then
  (cd "$T" && cpack --config "$BUILD/CPackConfig.cmake" -B "$T/pkg" >"$T/cpack.log" 2>&1) ||
    { cat "$T/cpack.log"; fail "cpack"; }
  DEB=$(ls "$T"/pkg/*.deb 2>/dev/null | head -1)
  if [ -n "$DEB" ]; then
    pass "package $(basename "$DEB")"
    dpkg-deb -f "$DEB" Depends | grep -q "libqt6widgets6" && pass "Depends computed: libqt6widgets6" ||
      fail "Depends: $(dpkg-deb -f "$DEB" Depends)"
    dpkg-deb -e "$DEB" "$T/control" && [ -x "$T/control/postinst" ] && pass "postinst present" ||
      fail "no postinst"
    dpkg-deb -x "$DEB" "$T/root"
    R="$T/root/usr"
    [ -L "$R/bin/zandrel" ] && pass "unpacked link" || fail "unpacked bin/zandrel"
    err=$(QT_QPA_PLATFORM=offscreen "$R/bin/zvd" x y 2>&1)
    echo "$err" | grep -q "This program must be called from Zandrel!" &&
      pass "unpacked zvd with a bad command line says so" || fail "unpacked zvd: $err"
    # An edit saved through the driver, with the unpacked program folder.
    printf 'int x;\n' >"$T/edit.c"
    out=$(QT_QPA_PLATFORM=offscreen ZANDREL_PROGRAM_DIR="$R/lib/zandrel" \
      "$DRIVER" "ready;type:// saved ;key:Ctrl+S;report;close" "$T/edit.c" 2>&1)
    [ "$(head -c 10 "$T/edit.c")" = "// saved i" ] && pass "edit saved with the unpacked folder" ||
      fail "edit not saved: $out"
  else
    fail "no package made"
  fi
else
  echo "skipped: dpkg-deb or dpkg-shlibdeps is missing, no package built"
fi

[ $fails = 0 ] && echo "all install checks passed" || echo "$fails install checks FAILED"
[ $fails = 0 ]

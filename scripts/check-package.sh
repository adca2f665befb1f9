#!/usr/bin/env bash
# The checks of what ships, run by ctest (cmake/PlotiksSystemChecks.cmake):
#   check-package.sh build <dir>      builds the Debian package; its file name
#                                     goes to <dir>/package-file
#   check-package.sh installed <dir>  the tree build-package installs: every
#                                     file, no search path of the build, valid
#                                     desktop and AppStream files
#   check-package.sh package <dir>    the package: lintian, its dependencies,
#                                     its files against the installed tree, and
#                                     whether apt can meet what it depends on
#   check-package.sh embedded <dir>   a project that embeds this one builds,
#                                     runs and gets no tests from it
set -euo pipefail
mode=$1
work=$2
cd "$(dirname "$0")/.."
mkdir -p "$work"

install_tree() {
  rm -rf "$work/root"
  DESTDIR="$work/root" cmake --install build-package --prefix /usr >/dev/null
}

case "$mode" in
build)
  scripts/package.sh >"$work/package-file"
  ;;
installed)
  install_tree
  root="$work/root/usr"
  for file in bin/plotiks \
              share/applications/org.plotiks.Plotiks.desktop \
              share/icons/hicolor/scalable/apps/org.plotiks.Plotiks.svg \
              share/icons/hicolor/{16x16,22x22,24x24,32x32,48x48,64x64,128x128,256x256}/apps/org.plotiks.Plotiks.png \
              share/metainfo/org.plotiks.Plotiks.metainfo.xml \
              share/doc/plotiks/copyright share/doc/plotiks/changelog.gz \
              share/man/man1/plotiks.1.gz; do
    if [ ! -s "$root/$file" ]; then
      echo "not installed: $file" >&2
      exit 1
    fi
  done
  if readelf -d "$root/bin/plotiks" | grep -E 'R(UN)?PATH'; then
    echo "the installed program keeps a search path of the build" >&2
    exit 1
  fi
  desktop-file-validate "$root/share/applications/org.plotiks.Plotiks.desktop"
  appstreamcli validate --no-net "$root/share/metainfo/org.plotiks.Plotiks.metainfo.xml"
  appstreamcli validate-tree --no-net "$work/root"
  ;;
package)
  deb=$(cat "$work/package-file")
  lintian --fail-on error,warning "$deb"
  # The Qt libraries the program links reach the package's dependencies.
  depends=$(dpkg-deb -f "$deb" Depends)
  for library in libqt6widgets6 libqt6svg6 libqt6printsupport6; do
    if ! grep -qw "$library" <<<"$depends"; then
      echo "the package does not depend on $library: $depends" >&2
      exit 1
    fi
  done
  # The package holds exactly the installed files, and apt can meet its
  # dependencies (a simulated install: nothing is changed on this machine).
  install_tree
  if ! diff <(cd "$work/root" && find . -type f | sort) \
            <(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sort); then
    echo "the package and the installed tree hold different files" >&2
    exit 1
  fi
  if ! out=$(apt-get install --simulate --no-install-recommends "$deb" 2>&1); then
    echo "$out" >&2
    echo "apt cannot meet the dependencies of the package" >&2
    exit 1
  fi
  echo "$deb"
  ;;
embedded)
  cmake -S tests/embed -B "$work/embed" -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$work/embed" --target embed_check
  "$work/embed/embed_check"
  if ! ctest --test-dir "$work/embed" -N | grep -qx 'Total Tests: 0'; then
    echo "the embedded project added tests to the outer one" >&2
    exit 1
  fi
  ;;
*)
  echo "usage: $0 build|installed|package|embedded <dir>" >&2
  exit 2
  ;;
esac

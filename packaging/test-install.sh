#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs a built tree under DESTDIR and under another prefix (and, given a .deb, unpacks it with
# dpkg -x), then checks and runs what landed there from a folder outside the source tree: the
# installed programs must need nothing from the build or source folders.
#
#   packaging/test-install.sh [BUILD_DIR [PACKAGE.deb]]     (BUILD_DIR defaults to build)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
deb=${2:-}
[[ -z "$deb" ]] || deb=$(cd "$(dirname "$deb")" && pwd)/$(basename "$deb")
id=io.github.kinetra.Kinetra

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "test-install: FAILED: $*" >&2
  exit 1
}

gui=0
grep -q '^BUILD_GUI:BOOL=ON$' "$build/CMakeCache.txt" && gui=1

# The S1 step of tests/data, by absolute paths so the runs can start anywhere.
data=$root/tests/data
s1_run=(run --react1 "$data/s1_ch4_freq.out" --react2 "$data/s1_nh2_freq.out"
        --ts "$data/s1_ts1_freq.out" --prod1 "$data/s1_ch3_freq.out"
        --prod2 "$data/s1_nh3_freq.out")

# What the build tree's own kinetra-cli prints is what every installed copy must print.
"$build/src/cli/kinetra-cli" "${s1_run[@]}" >"$work/expected.txt" ||
  fail "the build tree's kinetra-cli run on S1 exited $?"
[[ -s "$work/expected.txt" ]] || fail "the build tree's kinetra-cli run on S1 printed nothing"

# check_tree PREFIX LABEL: the files of an installed tree, its metadata, and its programs run.
check_tree() {
  local prefix=$1 label=$2
  local bin=$prefix/bin share=$prefix/share
  echo "test-install: $label ($prefix)"

  local files=("$bin/kinetra-cli" "$share/doc/kinetra/README.md" "$share/doc/kinetra/LICENSE"
               "$share/doc/kinetra/CHANGELOG.md" "$share/doc/kinetra/copyright")
  if ((gui)); then
    files+=("$bin/kinetra" "$share/applications/$id.desktop" "$share/metainfo/$id.metainfo.xml"
            "$share/icons/hicolor/scalable/apps/$id.svg")
    local size
    for size in 16 22 24 32 48 64 128 256; do
      files+=("$share/icons/hicolor/${size}x${size}/apps/$id.png")
    done
  fi
  local f
  for f in "${files[@]}"; do
    [[ -f "$f" ]] || fail "$label: ${f#"$prefix"/} is missing"
  done
  for f in "$bin"/*; do
    [[ -x "$f" ]] || fail "$label: ${f#"$prefix"/} is not executable"
  done

  # Every relative link and picture of the installed README and pages leads to an installed file.
  local doc=$share/doc/kinetra page target
  [[ -n "$(find "$doc/docs" -name '*.md' 2>/dev/null)" ]] || fail "$label: no pages in doc/kinetra/docs"
  while IFS= read -r page; do
    while IFS= read -r target; do
      target=${target%%#*}
      [[ -z "$target" || "$target" =~ ^[a-z]+: ]] && continue
      [[ -f "$(dirname "$page")/$target" ]] ||
        fail "$label: ${page#"$prefix"/} links to $target, which is not installed"
    done < <(grep -oE '\]\([^) ]+\)|src="[^"]+"' "$page" | sed -E 's/^\]\(//; s/\)$//; s/^src="//; s/"$//')
  done < <(find "$doc" -name '*.md')

  if ((gui)); then
    # The entry must start a program and show an icon that the same install provides.
    local desktop=$share/applications/$id.desktop
    local exec icon
    exec=$(sed -n 's/^Exec=//p' "$desktop")
    icon=$(sed -n 's/^Icon=//p' "$desktop")
    [[ -x "$bin/$exec" ]] || fail "$label: Exec=$exec is not an installed program"
    # kinetra opens no file given to it, so the entry must offer to open none.
    if grep -q '^MimeType=' "$desktop"; then fail "$label: the desktop entry claims MIME types"; fi
    [[ -f "$share/icons/hicolor/scalable/apps/$icon.svg" ]] ||
      fail "$label: Icon=$icon is not an installed icon"
    grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" \
      "$share/metainfo/$id.metainfo.xml" || fail "$label: the metainfo does not launch $id.desktop"

    # Any message at all, hints included, counts: the entry is to be clean.
    if command -v desktop-file-validate >/dev/null; then
      local out
      if ! out=$(desktop-file-validate "$desktop" 2>&1) || [[ -n "$out" ]]; then
        fail "$label: desktop-file-validate: $out"
      fi
    else
      echo "test-install:   desktop-file-validate not found (desktop-file-utils): not validated"
    fi
    if command -v appstreamcli >/dev/null; then
      if ! appstreamcli validate --no-net "$share/metainfo/$id.metainfo.xml" \
        >"$work/appstream.txt" 2>&1; then
        fail "$label: appstreamcli validate: $(cat "$work/appstream.txt")"
      fi
    else
      echo "test-install:   appstreamcli not found (appstream): metainfo not validated"
    fi
  fi

  # Relocatable: no run path into the build or source tree, and every library found without it.
  for f in "$bin"/*; do
    if command -v readelf >/dev/null; then
      local rpath
      rpath=$(readelf -d "$f" | grep -E 'R(UN)?PATH' || true)
      [[ "$rpath" != *"$build"* && "$rpath" != *"$root"* ]] ||
        fail "$label: ${f#"$prefix"/} has a run path into the build: $rpath"
    fi
    if ldd "$f" | grep -q 'not found'; then
      fail "$label: ${f#"$prefix"/} misses libraries: $(ldd "$f" | grep 'not found')"
    fi
  done

  # Run from an empty folder outside the source tree, with no help from the environment.
  local run_dir=$work/cwd
  mkdir -p "$run_dir"
  (cd "$run_dir" && env -u LD_LIBRARY_PATH "$bin/kinetra-cli" --help) >"$work/help.txt" 2>&1 ||
    fail "$label: kinetra-cli --help exited non-zero: $(cat "$work/help.txt")"
  local command
  for command in structures run plot; do
    grep -qw "$command" "$work/help.txt" || fail "$label: kinetra-cli --help does not name $command"
  done
  (cd "$run_dir" && env -u LD_LIBRARY_PATH "$bin/kinetra-cli" "${s1_run[@]}") \
    >"$work/got.txt" 2>"$work/got-err.txt" ||
    fail "$label: kinetra-cli run on S1 exited non-zero: $(cat "$work/got-err.txt")"
  cmp -s "$work/expected.txt" "$work/got.txt" ||
    fail "$label: kinetra-cli run on S1 prints other bytes than the build tree's: \
$(diff "$work/expected.txt" "$work/got.txt" | head -20)"

  # The desktop program must get as far as its event loop: still running when timeout stops it.
  if ((gui)) && command -v timeout >/dev/null; then
    local status=0
    (cd "$run_dir" && env -u LD_LIBRARY_PATH QT_QPA_PLATFORM=offscreen \
      timeout 3 "$bin/kinetra") >"$work/gui.txt" 2>&1 || status=$?
    ((status == 124)) ||
      fail "$label: kinetra, offscreen, ended by itself ($status): $(cat "$work/gui.txt")"
  fi
}

# DESTDIR: the configured prefix under a staging root. The manifest names each file as it will
# be once in place; every one must be under the prefix, and staged under DESTDIR.
prefix=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")
DESTDIR=$work/stage cmake --install "$build" >"$work/install.txt" 2>&1 ||
  fail "DESTDIR install: $(cat "$work/install.txt")"
while IFS= read -r f; do
  [[ "$f" == "$prefix"/* && -f "$work/stage$f" ]] ||
    fail "DESTDIR install: $f is not staged under DESTDIR$prefix"
done <"$build/install_manifest.txt"
check_tree "$work/stage$prefix" "DESTDIR install"

# Another prefix, chosen at install time.
cmake --install "$build" --prefix "$work/prefix" >"$work/install.txt" 2>&1 ||
  fail "install to another prefix: $(cat "$work/install.txt")"
check_tree "$work/prefix" "install with --prefix"

# The Debian package, unpacked as dpkg would lay it out, without installing it.
if [[ -n "$deb" ]]; then
  [[ -f "$deb" ]] || fail "no package $deb"
  dpkg-deb -f "$deb" Package | grep -qx kinetra || fail "$deb: the package is not named kinetra"
  dpkg-deb -f "$deb" Section | grep -qx science || fail "$deb: the section is not science"
  depends=$(dpkg-deb -f "$deb" Depends)
  # dpkg-shlibdeps names the libraries the programs link; without it there is no Depends at all.
  [[ "$depends" == *libc6* ]] || fail "$deb: Depends lacks libc6: '$depends'"
  if ((gui)); then
    [[ "$depends" == *libqt6widgets6* ]] ||
      fail "$deb: Depends lacks libqt6widgets6: '$depends'"
  fi
  dpkg -x "$deb" "$work/deb"
  check_tree "$work/deb/usr" "Debian package"
  # A package carries no path of the machine that built it.
  for f in "$work/deb/usr/bin"/*; do
    if grep -q -F -e "$build" -e "$root/src" "$f"; then
      fail "package: ${f#"$work/deb/"} holds a path of the build machine"
    fi
  done
fi

echo "test-install: passed"

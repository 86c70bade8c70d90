#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The AppStream metainfo's newest release must be CHANGELOG.md's latest release heading, version
# and date both ("## [1.1.0] - 2026-12-16"; the Unreleased section is not a release), and its
# version the project's from CMake's project(VERSION), its patch number 0 when left out.
#
#   scripts/check-release-dates.sh
set -euo pipefail
cd "$(dirname "$0")/.."

fail() {
  echo "check-release-dates: $*" >&2
  exit 1
}

metainfo=packaging/io.github.kinetra.Kinetra.metainfo.xml
heading=$(grep -m1 -E '^## \[[0-9]+\.[0-9]+\.[0-9]+\] - [0-9]{4}-[0-9]{2}-[0-9]{2}$' CHANGELOG.md) ||
  fail "CHANGELOG.md has no release heading '## [X.Y.Z] - YYYY-MM-DD'"
changelog_version=$(sed -E 's/^## \[([^]]+)\].*/\1/' <<<"$heading")
changelog_date=$(sed -E 's/.* - //' <<<"$heading")

release=$(grep -m1 -E '<release ' "$metainfo") || fail "$metainfo has no <release>"
metainfo_version=$(sed -nE 's/.*version="([^"]+)".*/\1/p' <<<"$release")
metainfo_date=$(sed -nE 's/.*date="([^"]+)".*/\1/p' <<<"$release")

[[ "$metainfo_version" == "$changelog_version" ]] ||
  fail "$metainfo's release $metainfo_version is not CHANGELOG.md's latest, $changelog_version"
[[ "$metainfo_date" == "$changelog_date" ]] ||
  fail "$metainfo dates $metainfo_version $metainfo_date, CHANGELOG.md $changelog_date"

project=$(sed -nE 's/^project\(Kinetra VERSION ([0-9.]+).*/\1/p' CMakeLists.txt)
[[ "$project" == *.*.* ]] || project=$project.0
[[ "$project" == "$changelog_version" ]] ||
  fail "CMakeLists.txt's version $project is not CHANGELOG.md's latest release, $changelog_version"
echo "check-release-dates: $changelog_version of $changelog_date in CHANGELOG.md, metainfo and CMake"

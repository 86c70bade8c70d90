#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Renders the fixed-size PNG icons from the SVG. The PNGs are committed, so a build needs no SVG
# renderer; run this (Debian's librsvg2-bin) after changing the SVG.
set -euo pipefail
cd "$(dirname "$0")/icons"
id=io.github.kinetra.Kinetra
for size in 16 22 24 32 48 64 128 256; do
  mkdir -p "${size}x${size}"
  rsvg-convert -w "$size" -h "$size" "$id.svg" -o "${size}x${size}/$id.png"
done

#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# An ensemble of 1,000 conformer files read and combined by `kinetra-cli thermo 'DIR/*.log'`:
# the files are S8's ethanol conformer (tests/data) with its energies raised by 2e-5 hartree and
# its rotational temperatures stretched by 0.2 % a member, so that no two are duplicates.
# Prints the median wall time of five runs and the largest resident memory.
# Usage: bench/ensemble-bench.sh BUILD_DIR [COUNT]
set -euo pipefail
build=${1:?usage: bench/ensemble-bench.sh BUILD_DIR [COUNT]}
count=${2:-1000}
cli="$build/src/cli/kinetra-cli"
here=$(cd "$(dirname "$0")/.." && pwd)
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT

python3 - "$here/tests/data/s8_ethanol_conformer_061.log" "$folder" "$count" <<'PY'
import sys
source, folder, count = sys.argv[1], sys.argv[2], int(sys.argv[3])
text = open(source).read()
energies = ["-152.133066132", "-152.038278", "-152.033275", "-152.063588", "-152.032331"]
thetas = ["1.63994", "0.43062", "0.38136"]
for i in range(count):
    t = text
    for e in energies:
        decimals = len(e.split(".")[1])
        t = t.replace(e, f"{float(e) + 2e-5 * i:.{decimals}f}")
    for theta in thetas:
        t = t.replace(theta, f"{float(theta) * (1 + 0.002 * i):.5f}")
    open(f"{folder}/conf{i:04d}.log", "w").write(t)
PY

bytes=$(cat "$folder"/*.log | wc -c)
times=()
peak=0
for _ in 1 2 3 4 5; do
  /usr/bin/time -f "%e %M" -o "$folder/time" "$cli" thermo "$folder/*.log" >"$folder/out" 2>/dev/null
  read -r seconds kib <"$folder/time"
  times+=("$seconds")
  ((kib > peak)) && peak=$kib
done
median=$(printf '%s\n' "${times[@]}" | sort -g | sed -n 3p)
echo "$count conformer files, $((bytes / 1000000)) MB: median ${median} s over 5 runs, peak ${peak} kB"
grep -o "ensemble of [0-9]* ([^)]*)" "$folder/out" | head -1

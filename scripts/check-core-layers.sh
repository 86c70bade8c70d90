#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The core's folders form layers that point one way: each may include only itself and the
# folders before it in this list; folders quoted together form one layer and may include each
# other. job/ holds what every reader shares (the line source, the read error, the printed
# values); each reader is a layer of its own (ORCA reuses the Gaussian recognisers and
# Estructura, never the reverse); read/ picks a reader for a file. Exits 1 naming every
# include that points upward.
set -euo pipefail
core="${1:-$(dirname "$0")/../src/core}"
layers=(error text chem numeric io job read_log_gaussian "read_orca read_qchem read_psi4 read_molpro" read CK thermo kinetics project report)
status=0
for ((i = 0; i < ${#layers[@]}; i++)); do
  allowed=" ${layers[*]:0:i+1} "
  for folder in ${layers[i]}; do
    while IFS= read -r line; do
      file=${line%%:*}
      target=$(sed -E 's/.*#include "([^/"]+)\/.*/\1/' <<<"$line")
      if [[ $allowed != *" $target "* ]]; then
        echo "$file includes $target/, a layer above $folder/"
        status=1
      fi
    done < <(grep -rHE '^#include "[^/"]+/' "$core/$folder" || true)
  done
done
exit $status

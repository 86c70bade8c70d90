#!/usr/bin/env bash
# The core's folders form layers that point one way: each may include only itself and the
# folders before it in this list. Exits 1 naming every include that points upward.
set -euo pipefail
core="${1:-$(dirname "$0")/../src/core}"
layers=(error text numeric io read_log_gaussian CK thermo kinetics report)
status=0
for ((i = 0; i < ${#layers[@]}; i++)); do
  folder=${layers[i]}
  allowed=" ${layers[*]:0:i+1} "
  while IFS= read -r line; do
    file=${line%%:*}
    target=$(sed -E 's/.*#include "([^/"]+)\/.*/\1/' <<<"$line")
    if [[ $allowed != *" $target "* ]]; then
      echo "$file includes $target/, a layer above $folder/"
      status=1
    fi
  done < <(grep -rHE '^#include "[^/"]+/' "$core/$folder" || true)
done
exit $status

#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The code's guard rails: every C++ file formatted as .clang-format says, and clang-tidy's checks
# (.clang-tidy) clean on the core and kinetra-cli, warnings as errors. Needs a configured build
# folder for its compile_commands.json:
#   scripts/check-lint.sh [BUILD_DIR]    (default build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}

echo "Format (clang-format $(clang-format --version | grep -o '[0-9][0-9.]*' | head -1))"
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror

if [[ ! -f $build/compile_commands.json ]]; then
  echo "no $build/compile_commands.json: configure the build first (make build)" >&2
  exit 2
fi
echo "clang-tidy on src/core and src/cli"
# The compile commands are GCC's: clang-tidy ignores the warning options only GCC knows.
run-clang-tidy -quiet -p "$build" -j "$(nproc)" -extra-arg=-Wno-unknown-warning-option \
  "$(pwd)/src/(core|cli)/.*\.cpp\$" >"$build/clang-tidy.log" 2>&1 || {
  grep -E "(warning|error):" "$build/clang-tidy.log" | sort -u >&2
  echo "clang-tidy found the problems above (whole output: $build/clang-tidy.log)" >&2
  exit 1
}
echo "clang-tidy: clean"

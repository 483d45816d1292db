#!/usr/bin/env bash
# Sets up, builds and starts KeldarChat. A build folder configured before (with tests, say)
# keeps its settings; a new one is made without tests and benchmarks.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -f build/CMakeCache.txt ]; then
  scripts/setup.sh build
else
  scripts/setup.sh build -DKC_TESTS=OFF -DKC_BENCH=OFF
fi
exec build/keldarchat "$@"

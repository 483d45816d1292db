#!/usr/bin/env bash
# Sets up, builds and starts KeldarChat.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh build -DKC_TESTS=OFF -DKC_BENCH=OFF
exec build/keldarchat "$@"

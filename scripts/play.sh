#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it. Extra words go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh runtime
cmake -S . -B build -DQW_BUILD_TESTS=OFF
cmake --build build -j"$(nproc)" --target QuorlinsWar
exec ./build/QuorlinsWar "$@"

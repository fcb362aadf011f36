#!/usr/bin/env bash
# Installs what is missing, builds a Release build under build/ and starts Vellora.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
vellora_install_packages
vellora_build build -DCMAKE_BUILD_TYPE=Release

if [ ! -x build/bin/vellora ]; then
    echo "Built what exists so far; the Vellora program itself is not built yet."
    echo "build/bin/vellora-cli already exports projects to PDF and PNG (see --help)."
    exit 0
fi
exec build/bin/vellora "$@"

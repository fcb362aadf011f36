#!/usr/bin/env bash
# Installs what is missing, builds the release build under build/ and starts Vellora with the
# arguments given (a project file to open, if any).
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
vellora_install_packages
vellora_build release
exec build/bin/vellora "$@"

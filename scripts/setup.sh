#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing.
# Sourced by run.sh and test.sh.

VELLORA_PACKAGES=(cmake g++ make libgtest-dev libbenchmark-dev qt6-base-dev libturbojpeg0-dev
    fonts-liberation2 xvfb xauth poppler-utils qt6-image-formats-plugins xdotool
    desktop-file-utils cups cups-client printer-driver-cups-pdf libjpeg-turbo-progs)

vellora_install_packages() {
    local missing=() pkg
    for pkg in "${VELLORA_PACKAGES[@]}"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$pkg")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        if command -v sudo >/dev/null; then
            sudo=(sudo)
        else
            echo "These packages are missing and there is no sudo: ${missing[*]}" >&2
            return 1
        fi
    fi
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    "${sudo[@]}" apt-get update -qq || return 1
    "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" || return 1
}

# Configures and builds one of the presets of CMakePresets.json: vellora_build PRESET
# (release: build/, sanitize: build-asan/, thread: build-tsan/, developer: build-dev/). ccache is
# used when present.
vellora_build() {
    local preset=$1 launcher=()
    if command -v ccache >/dev/null; then
        launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
    fi
    cmake --preset "$preset" "${launcher[@]}" >/dev/null || return 1
    cmake --build --preset "$preset" -j"$(nproc)"
}

# Shared by scripts/run and scripts/test: the Debian packages Veltrano needs
# and the build. Sourced, not run.

# Everything the program needs to build and run.
VELTRANO_PACKAGES=(g++ cmake ninja-build pkgconf qt6-base-dev qt6-base-dev-tools qt6-charts-dev
    libqt6opengl6-dev qt6-translations-l10n libqt6sql6-odbc unixodbc unixodbc-dev odbcinst
    libsqliteodbc odbc-postgresql libsodium-dev libxlsxwriter-dev zlib1g-dev fonts-dejavu-core
    fonts-liberation2 fonts-wine)
# What the tests need besides.
VELTRANO_TEST_PACKAGES=(xvfb xauth xdotool x11-xserver-utils openbox poppler-utils python3-openpyxl postgresql
    openssl)

VELTRANO_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# Installs those of the given packages that are missing; apt-get runs only
# when something is missing.
install_missing() {
    local missing=() pkg
    for pkg in "$@"; do
        if [[ "$(dpkg-query -W -f='${db:Status-Status}' "$pkg" 2>/dev/null)" != installed ]]; then
            missing+=("$pkg")
        fi
    done
    ((${#missing[@]} == 0)) && return 0
    echo "Instalando paquetes que faltan: ${missing[*]}"
    local sudo=()
    if ((EUID != 0)); then
        if ! command -v sudo >/dev/null; then
            echo "Faltan paquetes (${missing[*]}) y no hay sudo: instálelos como root." >&2
            return 1
        fi
        sudo=(sudo)
    fi
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
}

# build <folder> <build type> [targets...]  (all targets when none is given)
build() {
    local dir="$1" type="$2"
    shift 2
    cmake -S "$VELTRANO_ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type"
    if (($# > 0)); then
        cmake --build "$dir" --target "$@"
    else
        cmake --build "$dir"
    fi
}

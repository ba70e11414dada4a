# Sourced by the scripts in scripts/: installs the Debian packages a step needs,
# only those that are missing, as root or through sudo.

PACKAGES_BUILD=(cmake ninja-build g++ pkg-config zlib1g-dev libpng-dev libfreetype-dev libagg-dev
                libx11-dev libxext-dev juce-modules-source-data
                fonts-dejavu-core fonts-liberation2)  # the editors' fonts and pictures' captions
PACKAGES_TEST=(googletest libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth locales
               libxtst-dev  # XTest: the editor tests click and type as a user would
               clang-format  # the formatting check against the root .clang-format
               ardour)  # ardour: its plug-in scanners check that a real host lists our plug-ins

ensure_packages() {
    local missing=() pkg
    for pkg in "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# A comma-decimal locale, so the tests can show that no text we write follows the host's locale.
ensure_test_locale() {
    locale -a 2>/dev/null | grep -qix 'de_DE.utf8' && return 0
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    if [ -f /etc/locale.gen ] && ! grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen; then
        echo 'de_DE.UTF-8 UTF-8' | "${sudo[@]}" tee -a /etc/locale.gen >/dev/null
    fi
    "${sudo[@]}" locale-gen >/dev/null
}

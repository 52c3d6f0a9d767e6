#!/bin/sh
# Checks what the build needs: cmake and g++ for the engine ("engine", the default), and for the
# test suite ("test") also the 32-bit multilib toolchain and the googletest sources. As root,
# installs what is missing; otherwise names the Debian packages and fails.
set -u

scope=${1:-engine}
case "$scope" in
    engine | test) ;;
    *)
        echo "usage: check-prereqs.sh [engine|test]" >&2
        exit 2
        ;;
esac

missing=""

have_cmake() { command -v cmake >/dev/null 2>&1 && command -v ctest >/dev/null 2>&1; }
have_gxx() { command -v g++ >/dev/null 2>&1; }
have_gtest() { [ -f /usr/src/googletest/CMakeLists.txt ] && [ -d /usr/src/googletest/googletest ]; }
have_m32() {
    have_gxx || return 1
    dir=$(mktemp -d) || return 1
    printf '#include <cstdio>\n#include <thread>\nint main() { std::thread t([] {}); t.join(); std::printf("%%d\\n", (int)sizeof(void*)); return 0; }\n' >"$dir/probe.cpp"
    ok=1
    if g++ -m32 -msse2 -mfpmath=sse -pthread "$dir/probe.cpp" -o "$dir/probe" >/dev/null 2>&1 \
        && [ "$("$dir/probe" 2>/dev/null)" = "4" ]; then
        ok=0
    fi
    rm -rf "$dir"
    return $ok
}

check() {
    missing=""
    have_cmake || missing="$missing cmake"
    have_gxx || missing="$missing g++"
    [ "$scope" = test ] || return 0
    have_m32 || missing="$missing g++-multilib"
    have_gtest || missing="$missing googletest"
}

check
[ -z "$missing" ] && exit 0

uid=$(id -u 2>/dev/null) || uid=1
if [ "$uid" != "0" ]; then
    echo "Missing build prerequisites; install the Debian packages:$missing (e.g. sudo apt-get install$missing)" >&2
    exit 1
fi

echo "Installing missing build prerequisites:$missing"
export DEBIAN_FRONTEND=noninteractive
# An old or empty package list would make the install fail, so refresh it first.
apt-get update -q </dev/null || exit 1
# shellcheck disable=SC2086
apt-get install -y -q --no-install-recommends $missing </dev/null || exit 1

check
if [ -n "$missing" ]; then
    echo "Build prerequisites still missing after installing:$missing" >&2
    exit 1
fi
exit 0

# Sourced by play.sh and test.sh from the source folder: the compiler cache and the optimised build they share, so
# the game is built once whether it is played, tested, or both (CI builds it no third time).

export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/murkhollow-ccache}
# Relative paths in the cache keys let clones in other folders share hits.
export CCACHE_BASEDIR="$(pwd)" CCACHE_NOHASHDIR=1

# The e2e test of the play command is registered only in this folder (tests/CMakeLists.txt), the one it rebuilds.
RELEASE_BUILD_DIR=build

# configure_build <folder> [cmake options...]
# A folder configured with the same options by the same CMake, its cache unchanged since, is left as it is: its build
# runs CMake again by itself when a CMakeLists.txt, a cmake/ file or a folder it globs changes, and a second run with
# nothing changed does no build work at all. A cache changed since (CMake run by hand with other options) is
# configured again; removing the folder's configure-options file forces that too.
configure_build() {
    local dir=$1; shift
    local stamp="$dir/configure-options"
    local options
    options="$(cmake --version | head -n 1) -G Ninja -DMKH_WERROR=ON $*"
    if [[ -f "$dir/build.ninja" && -f "$dir/CMakeCache.txt" && ! "$dir/CMakeCache.txt" -nt "$stamp" &&
        "$(cat "$stamp" 2>/dev/null)" == "$options" ]]; then
        return 0
    fi
    rm -f "$stamp"
    cmake -S . -B "$dir" -G Ninja -DMKH_WERROR=ON "$@" >/dev/null
    echo "$options" > "$stamp"
}

# Optimised as players get it; no debug info, which would only slow the build. Any other option here would make
# play.sh and test.sh configure the folder back and forth and rebuild it each time.
configure_release_build() {
    configure_build "$RELEASE_BUILD_DIR" -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG"
}

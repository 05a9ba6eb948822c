# Sourced by the bench-* scripts. bench_build TARGET... builds the benchmarks named into $build:
# BUILD_DIR when it names an existing build, otherwise an optimised copy configured into BUILD_DIR
# (default build-bench) without the tests. Benchmarks that open windows draw them off the screen
# unless QT_QPA_PLATFORM says otherwise.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${BUILD_DIR:-$root/build-bench}
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}

bench_build() {
    if [[ ! -d "$build" ]]; then
        cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DQUORVEX_TESTS=OFF >/dev/null
    fi
    cmake --build "$build" --target "$@" -j "${JOBS:-$(nproc)}" >/dev/null
}

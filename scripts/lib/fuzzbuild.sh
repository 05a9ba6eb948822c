# Sourced by the fuzz-* scripts. fuzz_build TARGET... builds libFuzzer targets with clang under
# AddressSanitizer and UndefinedBehaviorSanitizer into $build (FUZZ_BUILD_DIR, default
# build-fuzz), installing clang first when it is missing. fuzz_run NAME SECONDS OPTION... runs
# fuzz/NAME's target for that many seconds from the seeds in tests/fuzz-corpus/NAME; what the run
# learns stays in $build/fuzz-corpus/NAME and inputs that break a check are written to
# $build/fuzz-findings/. Any finding ends the run with a failure.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${FUZZ_BUILD_DIR:-$root/build-fuzz}

fuzz_build() {
    bash "$root/scripts/install-deps"
    # libFuzzer and the sanitizer runtimes come in a package clang only recommends.
    local need=()
    command -v clang++ >/dev/null || need+=(clang)
    dpkg -s libclang-rt-14-dev >/dev/null 2>&1 || need+=(libclang-rt-14-dev)
    if ((${#need[@]})); then
        local sudo_cmd=()
        [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
        export DEBIAN_FRONTEND=noninteractive
        "${sudo_cmd[@]}" apt-get update -qq
        "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${need[@]}"
    fi
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
        -DQUORVEX_FUZZ=ON -DQUORVEX_TESTS=OFF >/dev/null
    cmake --build "$build" --target "$@" -j "${JOBS:-$(nproc)}" >/dev/null
}

fuzz_run() {
    local name=$1 seconds=$2
    shift 2
    local corpus="$build/fuzz-corpus/$name"
    local findings="$build/fuzz-findings"
    mkdir -p "$corpus" "$findings"
    export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1}
    export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
    # The first folder takes what the run learns; the seeds, and any folders among the options,
    # are only read.
    "$build/fuzz/$name/fuzz_$name" "$corpus" "$root/tests/fuzz-corpus/$name" \
        -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$findings/$name-" "$@"
}

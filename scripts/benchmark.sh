#!/usr/bin/env bash
# Measures Sorvel-Katakana against a bare Qt main window, as a desktop runs
# them: in an X server (Xvfb) of its own, inside a D-Bus session.
#   - start-up: process start to first window mapped, RUNS runs each (15 by
#     default), the two programs alternating, with medians and their ratio;
#   - peak memory of each (/usr/bin/time -v), median of three runs;
#   - the Google Benchmark of the quiz engine, one question included.
# Not a test: it prints figures, and with --write also puts them into
# docs/PERFORMANCE.md between its "figures" markers.
#
# Usage: bash scripts/benchmark.sh [--write] [RUNS]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-perf"

if [ "${1:-}" = "--measure" ]; then
    # Inside the D-Bus session, with DISPLAY set: the measurements proper.
    runs=$2
    report=$3
    program="$build/app/sorvel-katakana"
    bare="$build/bench/bare_window"
    first_map="$build/bench/first_map"

    median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

    # One run of each first, unmeasured, so both start from a warm file cache.
    "$first_map" "$program" >/dev/null
    "$first_map" "$bare" >/dev/null
    : >"$report.program"
    : >"$report.bare"
    for _ in $(seq "$runs"); do
        "$first_map" "$program" >>"$report.program"
        "$first_map" "$bare" >>"$report.bare"
    done

    peak() {
        # Held a second after the first map, so every window is made and
        # painted; the figure is the larger of the watcher and the program.
        for _ in 1 2 3; do
            /usr/bin/time -v "$first_map" --hold 1000 "$1" 2>&1 >/dev/null |
                awk -F': ' '/Maximum resident set size/ { print $2 }'
        done | median
    }
    program_kb=$(peak "$program")
    bare_kb=$(peak "$bare")

    program_ms=$(median <"$report.program")
    bare_ms=$(median <"$report.bare")
    {
        echo "start-up, process start to first window mapped ($runs runs each, alternating):"
        echo "  sorvel-katakana  median $program_ms ms   runs: $(paste -sd' ' "$report.program")"
        echo "  bare QMainWindow median $bare_ms ms   runs: $(paste -sd' ' "$report.bare")"
        awk -v p="$program_ms" -v b="$bare_ms" 'BEGIN { printf "  ratio %.3f (target: at most 1.15)\n", p / b }'
        echo "peak memory, maximum resident set size (median of 3 runs):"
        awk -v p="$program_kb" -v b="$bare_kb" 'BEGIN {
            printf "  sorvel-katakana  %.1f MB\n  bare QMainWindow %.1f MB\n", p / 1024, b / 1024
            printf "  difference %.1f MB (target: at most 15 MB)\n", (p - b) / 1024 }'
    } >"$report"
    exit 0
fi

write=false
if [ "${1:-}" = "--write" ]; then
    write=true
    shift
fi
runs=${1:-15}

"$root/scripts/setup.sh" run build bench
"$root/scripts/build.sh" "$build" -DSORVEL_BENCHMARKS=ON -DBUILD_TESTING=OFF >/dev/null

work=$(mktemp -d)
xvfb_pid=""
cleanup() {
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1366x768x24 -nolisten tcp -noreset \
    3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 200); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }

(
    export DISPLAY=":$(head -n1 "$work/display")"
    unset WAYLAND_DISPLAY XAUTHORITY QT_QPA_PLATFORM
    export XDG_RUNTIME_DIR="$work/runtime"
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    # The session bus cannot raise its file limit in a container; it says so
    # and carries on.
    dbus-run-session -- bash "$0" --measure "$runs" "$work/startup" 2>&1 |
        { grep -v 'Failed to set fd limit' || true; } >&2
)

"$build/bench/quiz_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
    --benchmark_min_time=0.2 >"$work/quiz" 2>/dev/null

cpu=$(awk -F': ' '/^model name/ { print $2; exit }' /proc/cpuinfo)
qt=$(dpkg-query -W -f='${Version}' qt6-base-dev 2>/dev/null || echo unknown)
{
    echo "Measured $(date -u +%Y-%m-%d) with \`bash scripts/benchmark.sh\`"
    echo "on $(nproc) CPUs ($cpu), Qt $qt, Xvfb 1366x768x24 in a D-Bus session."
    echo
    echo '```'
    cat "$work/startup"
    echo "one question, quiz engine (Google Benchmark, 5 repetitions; target: under 50 us):"
    grep -E '_(median|mean|stddev) ' "$work/quiz" | sed 's/^/  /'
    echo '```'
} >"$work/figures"
cat "$work/figures"

if $write; then
    doc="$root/docs/PERFORMANCE.md"
    awk -v figures="$work/figures" '
        /^<!-- figures: begin -->$/ { print; while ((getline line < figures) > 0) print line; skip = 1; next }
        /^<!-- figures: end -->$/ { skip = 0 }
        !skip { print }' "$doc" >"$work/doc"
    cp "$work/doc" "$doc"
    echo "Figures written to docs/PERFORMANCE.md"
fi

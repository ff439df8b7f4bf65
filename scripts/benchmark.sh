#!/usr/bin/env bash
# Measures Sorvel-Katakana against two bare Qt main windows, one showing a
# line of text and one empty, as a desktop runs them: in an X server (Xvfb)
# of its own, inside a D-Bus session.
#   - start-up: process start to the first window's first painted frame, and
#     to its map, RUNS runs each (15 by default), the three programs
#     alternating, with medians and their ratios;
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
    first_frame="$build/bench/first_frame"
    names=(program label window)
    declare -A binary=(
        [program]="$build/app/sorvel-katakana"
        [label]="$build/bench/bare_label"
        [window]="$build/bench/bare_window"
    )
    declare -A title=(
        [program]="sorvel-katakana        "
        [label]="bare window with a label"
        [window]="bare window, no text   "
    )

    median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
    # Column $2 ("1" mapped, "2" painted) of a runs file, one value a line.
    column() { awk -v c="$2" '{ print $c }' "$1"; }
    runs_of() { column "$1" "$2" | paste -sd' '; }
    # The median of the run-by-run ratios of two runs files, column $3: each
    # pair of runs was taken back to back.
    paired() {
        paste -d' ' <(column "$1" "$3") <(column "$2" "$3") | awk '{ print $1 / $2 }' | median
    }

    # One run of each first, unmeasured, so all start from a warm file cache.
    for name in "${names[@]}"; do
        "$first_frame" "${binary[$name]}" >/dev/null
        : >"$report.$name"
    done
    for _ in $(seq "$runs"); do
        for name in "${names[@]}"; do
            "$first_frame" "${binary[$name]}" >>"$report.$name"
        done
    done

    peak() {
        # Held a second after the first frame, so every window is made and
        # painted; the figure is the larger of the watcher and the program.
        for _ in 1 2 3; do
            /usr/bin/time -v "$first_frame" --hold 1000 "$1" 2>&1 >/dev/null |
                awk -F': ' '/Maximum resident set size/ { print $2 }'
        done | median
    }
    declare -A kb
    for name in "${names[@]}"; do
        kb[$name]=$(peak "${binary[$name]}")
    done

    {
        for c in 2 1; do
            if [ "$c" = 2 ]; then
                echo "start-up, process start to the first window's first painted frame ($runs runs each, alternating):"
            else
                echo "start-up, process start to the first window mapped (the same runs):"
            fi
            for name in "${names[@]}"; do
                echo "  ${title[$name]} median $(column "$report.$name" "$c" | median) ms   runs: $(runs_of "$report.$name" "$c")"
            done
            p=$(column "$report.program" "$c" | median)
            l=$(column "$report.label" "$c" | median)
            w=$(column "$report.window" "$c" | median)
            target=""
            [ "$c" = 2 ] && target=" (target: at most 1.10)"
            awk -v p="$p" -v l="$l" -v r="$(paired "$report.program" "$report.label" "$c")" -v t="$target" \
                'BEGIN { printf "  against the window with a label: ratio of medians %.3f%s, median of paired ratios %.3f\n", p / l, t, r }'
            awk -v p="$p" -v w="$w" -v r="$(paired "$report.program" "$report.window" "$c")" \
                'BEGIN { printf "  against the window with no text: ratio of medians %.3f, median of paired ratios %.3f\n", p / w, r }'
        done
        echo "peak memory, maximum resident set size (median of 3 runs):"
        for name in "${names[@]}"; do
            awk -v t="${title[$name]}" -v k="${kb[$name]}" 'BEGIN { printf "  %s %.1f MB\n", t, k / 1024 }'
        done
        awk -v p="${kb[program]}" -v l="${kb[label]}" -v w="${kb[window]}" 'BEGIN {
            printf "  above the window with a label %.1f MB (target: at most 10 MB), above the window with no text %.1f MB\n", (p - l) / 1024, (p - w) / 1024 }'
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

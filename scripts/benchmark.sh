#!/usr/bin/env bash
# Measures Sorvel-Katakana against two bare Qt main windows, one showing a
# line of text and one empty, as a desktop runs them: in an X server (Xvfb)
# of its own, inside a D-Bus session.
#   - start-up: process start to the first window's first painted frame, and
#     to its map, RUNS runs each (15 by default), the three programs
#     alternating, with medians and their ratios;
#   - peak memory of each (/usr/bin/time -v), median of three runs;
#   - key latency: from a key sent to the X server to the program's drawing
#     in answer, medians, 90th percentiles and maxima, alternating with bare
#     Qt windows that answer the same kind of key: the first key sent at
#     every 10 ms from 0 to 200 ms after the first frame, FIRST_KEY_STARTS
#     program starts (10 by default) for each delay, on the quiet machine and
#     again with a second process keeping one processor busy; and KEY_RUNS
#     runs of two quizzes played (30 by default);
#   - the longest step the main thread takes between the first frame and the
#     last window made, from the program's own marks (SORVEL_STEP_MARKS),
#     quiet and busy;
#   - the Google Benchmark of the quiz engine, one question included;
#   - on four font sets, as learners have them: start-up against the window
#     with a label and against Kanatest (Debian's katakana drill, a GTK
#     program), the longest step, and each first-key delay's 90th
#     percentile and maximum, quiet and busy. "Many faces" is the machine's
#     fonts plus a Japanese learner's (Noto, Noto CJK, IPA, VL Gothic,
#     Symbola, Unifont), unpacked from their packages into the build tree and
#     never installed; "few faces" lists only DejaVu and Liberation; each
#     once more with a rule that rejects Liberation Sans Narrow, as on a
#     distribution that no longer ships it. Each set is a fonts.conf of its
#     own (FONTCONFIG_FILE), with its caches in the build tree.
# Not a test: it prints figures, and with --write also puts them into
# docs/PERFORMANCE.md between its "figures" and "latency" markers.
#
# Usage: bash scripts/benchmark.sh [--write] [RUNS [KEY_RUNS [FIRST_KEY_STARTS [FONT_SET_STARTS]]]]
# FONT_SET_STARTS (3 by default) is the first-key starts for each delay on
# each font set; 0 leaves the font sets out.
# With SORVEL_BENCH_PROGRAM set to another build of the program (an older
# one, say), that one is measured in place of the tree's own.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-perf"
fonts="$build/fonts"

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
# Column $2 ("1" mapped, "2" painted) of a runs file, one value a line.
column() { awk -v c="$2" '{ print $c }' "$1"; }
runs_of() { column "$1" "$2" | paste -sd' '; }
# The median of the run-by-run ratios of two runs files, column $3: each
# pair of runs was taken back to back.
paired() {
    paste -d' ' <(column "$1" "$3") <(column "$2" "$3") | awk '{ print $1 / $2 }' | median
}
# One first-key sample: DELAY PROBE KEY PROGRAM. A run that ends with
# no figure (the program did not start or ended) counts as failed.
first_key() {
    local out
    out=$("$build/bench/latency" first-key --delay "$1" --probe "$2" "$3" "$4" || true)
    echo "first-key-$1 ${out#first-key }" | sed 's/ $/ fail/'
}
easy=120,130,25,17  # the Easy radio button, in the start window
letter=26,24,24,14  # right of the line edit's empty caret, where "x" shows
# A plain busy loop in a process of its own, for the length of a part.
busy=""
start_busy() {
    bash -c 'while :; do :; done' &
    busy=$!
}
stop_busy() {
    if [ -n "$busy" ]; then
        kill "$busy" 2>/dev/null || true
        wait "$busy" 2>/dev/null || true
        busy=""
    fi
}
# One row's samples in a keys file: median, 90th percentile (the
# nearest rank), maximum, how many, how many failed, how many over one
# frame; with "short", only the first three, for a table.
row() {
    awk -v row="$2" -v title="$3" -v short="${4:-}" '
        $1 == row && $2 == "fail" { failed++ }
        $1 == row && $2 != "fail" { v[++n] = $2 }
        END {
            if (n == 0) { printf short ? "  no samples (%d failed)" : "    %s no samples (%d failed)\n", short ? failed : title, failed; exit }
            for (i = 2; i <= n; i++) { x = v[i]; for (j = i - 1; j > 0 && v[j] > x; j--) v[j + 1] = v[j]; v[j + 1] = x }
            median = (n % 2) ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
            rank = int(0.9 * n); if (rank < 0.9 * n) rank++
            over = 0; for (i = 1; i <= n; i++) if (v[i] > 16.7) over++
            if (short) {
                printf "%6.1f %6.1f %6.1f%s", median, v[rank], v[n], failed ? sprintf(" (%d failed)", failed) : ""
                exit
            }
            printf "    %s median %6.1f ms   p90 %6.1f ms   max %6.1f ms   (%d samples, %d failed, %d over 16.7 ms)\n",
                title, median, v[rank], v[n], n, failed + 0, over
        }' "$1"
}
# The longest step of each start, from the marks file $2 of one load $1:
# their median and maximum, in time and in processor time, and the step
# that was longest most often.
longest_steps() {
    awk -v load="$1" '
        $1 == "start" { on = ($2 == load); longest = 0; cpu = 0; name = ""; next }
        !on { next }
        $1 == "step" && $3 > longest { longest = $3; name = $2 }
        $1 == "step" && $4 > cpu { cpu = $4 }
        $1 == "made" {
            v[++n] = longest / 1000; c[n] = cpu / 1000; names[name]++
            if ($2 / 1000 > made) made = $2 / 1000
        }
        END {
            if (n == 0) { print "no marks"; exit }
            for (i = 2; i <= n; i++) { x = v[i]; for (j = i - 1; j > 0 && v[j] > x; j--) v[j + 1] = v[j]; v[j + 1] = x }
            for (i = 2; i <= n; i++) { x = c[i]; for (j = i - 1; j > 0 && c[j] > x; j--) c[j + 1] = c[j]; c[j + 1] = x }
            median = (n % 2) ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
            cmedian = (n % 2) ? c[(n + 1) / 2] : (c[n / 2] + c[n / 2 + 1]) / 2
            for (s in names) if (names[s] > most) { most = names[s]; often = s }
            printf "median %.1f ms, max %.1f ms; processor time median %.1f ms, max %.1f ms (%d starts; longest most often: %s; all made within %.0f ms of the first frame)\n",
                median, v[n], cmedian, c[n], n, often, made
        }' "$2"
}
# The program's own marks: its steps between the first frame and the last
# window made, each of STARTS starts held until all are made (a second and
# a half is long enough on a busy machine too). LOAD STARTS
# MARKS PROGRAM
step_marks() {
    for _ in $(seq "$2"); do
        echo "start $1" >>"$3"
        SORVEL_STEP_MARKS="$3" "$build/bench/first_frame" --hold 1500 "$4" >/dev/null
    done
}

if [ "${1:-}" = "--measure-fonts" ]; then
    # Inside the D-Bus session, with DISPLAY set: the program on each font
    # set, against the window with a label and Kanatest.
    runs=$2
    starts=$3
    report=$4
    first_frame="$build/bench/first_frame"
    program="${SORVEL_BENCH_PROGRAM:-$build/app/sorvel-katakana}"
    label="$build/bench/bare_label"
    kanatest=$(command -v kanatest)
    # Kanatest keeps its settings in the home folder: a throw-away one.
    export HOME="$report.home" XDG_CONFIG_HOME="$report.home/.config"
    mkdir -p "$HOME"
    delays=$(seq 0 10 200)
    trap stop_busy EXIT
    : >"$report"
    for set in few few-without-narrow many many-without-narrow; do
        export FONTCONFIG_FILE="$fonts/$set.conf"
        out="$report.$set"
        for name in program label kanatest; do
            : >"$out.$name"
        done
        for name in program label kanatest; do
            "$first_frame" "${!name}" >/dev/null
        done
        for _ in $(seq "$runs"); do
            for name in program label kanatest; do
                "$first_frame" "${!name}" >>"$out.$name"
            done
        done
        : >"$out.marks"
        : >"$out.keys"
        for load in quiet busy; do
            [ "$load" = busy ] && start_busy
            step_marks "$load" "$starts" "$out.marks" "$program"
            for _ in $(seq "$starts"); do
                for delay in $(shuf -e $delays); do
                    first_key "$delay" "$easy" Tab "$program" | sed "s/^/$load-/" >>"$out.keys"
                done
            done
            stop_busy
        done
        {
            faces=$(fc-list | wc -l)
            echo "font set \"$set\" ($faces faces; sorvel-katakana, $runs start-ups each, alternating; $starts starts for each first-key delay):"
            p=$(column "$out.program" 2 | median)
            l=$(column "$out.label" 2 | median)
            k=$(column "$out.kanatest" 2 | median)
            awk -v p="$p" -v l="$l" -v k="$k" -v rl="$(paired "$out.program" "$out.label" 2)" \
                -v rk="$(paired "$out.program" "$out.kanatest" 2)" -v lk="$(paired "$out.label" "$out.kanatest" 2)" 'BEGIN {
                printf "  first painted frame, medians: sorvel-katakana %.1f ms, bare window with a label %.1f ms, Kanatest %.1f ms\n", p, l, k
                printf "  sorvel-katakana against the label %.3f (paired %.3f), against Kanatest %.3f (paired %.3f); the label against Kanatest %.3f (paired %.3f)\n",
                    p / l, rl, p / k, rk, l / k, lk }'
            for load in quiet busy; do
                echo "  $load, the longest step: $(longest_steps "$load" "$out.marks")"
            done
            echo "  the first key (Tab to Easy), sent that long after the first frame:"
            echo "    after    quiet  median    p90    max     busy  median    p90    max"
            for delay in $delays; do
                printf "    %3d ms         %s          %s\n" "$delay" \
                    "$(row "$out.keys" "quiet-first-key-$delay" "" short)" "$(row "$out.keys" "busy-first-key-$delay" "" short)"
            done
            for load in quiet busy; do
                awk -v l="$load" '$1 ~ "^" l "-first-key-" { $1 = "all" } 1' "$out.keys" >"$out.keys.all"
                row "$out.keys.all" all "$load, all delays:"
            done
        } >>"$report"
    done
    exit 0
fi

if [ "${1:-}" = "--measure" ]; then
    # Inside the D-Bus session, with DISPLAY set: the measurements proper.
    runs=$2
    key_runs=$3
    first_key_starts=$4
    report=$5
    first_frame="$build/bench/first_frame"
    names=(program label window kanatest)
    declare -A binary=(
        [program]="${SORVEL_BENCH_PROGRAM:-$build/app/sorvel-katakana}"
        [label]="$build/bench/bare_label"
        [window]="$build/bench/bare_window"
        [kanatest]="$(command -v kanatest)"
    )
    declare -A title=(
        [program]="sorvel-katakana        "
        [label]="bare window with a label"
        [window]="bare window, no text   "
        [kanatest]="Kanatest (GTK)         "
    )
    # Kanatest keeps its settings in the home folder: a throw-away one.
    export HOME="$report.home" XDG_CONFIG_HOME="$report.home/.config"
    mkdir -p "$HOME"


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
            k=$(column "$report.kanatest" "$c" | median)
            awk -v p="$p" -v k="$k" -v r="$(paired "$report.program" "$report.kanatest" "$c")" \
                'BEGIN { printf "  against Kanatest: ratio of medians %.3f, median of paired ratios %.3f\n", p / k, r }'
        done
        echo "peak memory, maximum resident set size (median of 3 runs):"
        for name in "${names[@]}"; do
            awk -v t="${title[$name]}" -v k="${kb[$name]}" 'BEGIN { printf "  %s %.1f MB\n", t, k / 1024 }'
        done
        awk -v p="${kb[program]}" -v l="${kb[label]}" -v w="${kb[window]}" 'BEGIN {
            printf "  above the window with a label %.1f MB (target: at most 10 MB), above the window with no text %.1f MB\n", (p - l) / 1024, (p - w) / 1024 }'
    } >"$report"

    # Key latency. Each first-key sample is a program start of its own: the
    # program's first key is Tab from Start to Easy, told by the Easy radio
    # button being drawn chosen; the floor's is a letter in its line edit,
    # told by the letter being drawn. Each program run plays two quizzes and
    # is followed by the floors answering as many keys. Every tool run ends within its own
    # deadlines; a key left unanswered is counted as failed, and a quiz
    # stops there.
    latency="$build/bench/latency"
    edit="$build/bench/bare_edit"
    picture="$build/bench/bare_picture"
    keys_program="$report.keys.program"
    keys_floor="$report.keys.floor"
    marks="$report.marks"
    : >"$keys_program"
    : >"$keys_floor"
    delays=$(seq 0 10 200)
    trap stop_busy EXIT
    for load in quiet busy; do
        [ "$load" = busy ] && start_busy
        step_marks "$load" "$first_key_starts" "$marks" "${binary[program]}"
        # The delays in a new order at each round, so that a busy moment of
        # the machine falls on no delay more than on the others.
        for _ in $(seq "$first_key_starts"); do
            for delay in $(shuf -e $delays); do
                first_key "$delay" "$easy" Tab "${binary[program]}" | sed "s/^/$load-/" >>"$keys_program"
                first_key "$delay" "$letter" x "$edit" | sed "s/^/$load-/" >>"$keys_floor"
            done
        done
        stop_busy
    done
    for _ in $(seq "$key_runs"); do
        "$latency" quiz "${binary[program]}" >>"$keys_program" || true
        "$latency" keys echo x 20 "$edit" >>"$keys_floor" || true
        "$latency" keys next Return 20 "$picture" >>"$keys_floor" || true
    done

    program_title="sorvel-katakana                 "
    edit_title="bare line edit, a typed letter  "
    picture_title="bare label, its next picture    "
    {
        echo "key latency, from the key sent to the X server to the drawing that answers it (alternating with the floors; target: p90 at most 16.7 ms):"
        for load in quiet busy; do
            if [ "$load" = quiet ]; then
                echo "  the first key, sent that long after the start window's first frame, on the quiet machine ($first_key_starts program starts for each delay):"
            else
                echo "  the same, with a second process keeping one processor busy:"
            fi
            echo "    after    sorvel-katakana, Tab to Easy     bare line edit, a letter"
            echo "             median    p90    max             median    p90    max"
            for delay in $delays; do
                printf "    %3d ms   %s           %s\n" "$delay" \
                    "$(row "$keys_program" "$load-first-key-$delay" "" short)" \
                    "$(row "$keys_floor" "$load-first-key-$delay" "" short)"
            done
            echo "    all delays:"
            awk -v l="$load" '$1 ~ "^" l "-first-key-" { $1 = "all" } 1' "$keys_program" >"$keys_program.all"
            awk -v l="$load" '$1 ~ "^" l "-first-key-" { $1 = "all" } 1' "$keys_floor" >"$keys_floor.all"
            row "$keys_program.all" all "$program_title"
            row "$keys_floor.all" all "$edit_title"
            echo "    the longest main-thread step from the first frame to the last window made, from the program's marks: $(longest_steps "$load" "$marks")"
        done
        echo "  in the quizzes ($key_runs runs of two quizzes):"
        echo "  a letter echoed in the answer box:"
        row "$keys_program" echo "$program_title"
        row "$keys_floor" echo "$edit_title"
        echo "  a verdict (Enter in the answer box):"
        row "$keys_program" verdict "$program_title"
        row "$keys_floor" echo "$edit_title"
        echo "  the next picture (Enter on Next, the next question drawn):"
        row "$keys_program" next "$program_title"
        row "$keys_floor" next "$picture_title"
        echo "  Enter on Start to the quiz window's first frame, first quiz of a run:"
        row "$keys_program" quiz-window "$program_title"
        echo "  the last Next to the results window's first frame, first results of a run:"
        row "$keys_program" results-window "$program_title"
        echo "  Enter on Start to the quiz window's first frame, second quiz of a run (after Close on the results window):"
        row "$keys_program" quiz-window-later "$program_title"
        echo "  the last Next to the results window's first frame, second quiz of a run:"
        row "$keys_program" results-window-later "$program_title"
    } >"$report.latency"
    exit 0
fi

write=false
if [ "${1:-}" = "--write" ]; then
    write=true
    shift
fi
runs=${1:-15}
key_runs=${2:-30}
first_key_starts=${3:-10}
font_set_starts=${4:-3}
began=$(date +%s)
load_before=$(cut -d' ' -f1-3 /proc/loadavg)

"$root/scripts/setup.sh" run build bench
"$root/scripts/build.sh" "$build" -DSORVEL_BENCHMARKS=ON -DBUILD_TESTING=OFF >/dev/null

# The font sets: a learner's faces fetched as packages and unpacked into the
# build tree, never installed, so the machine's own font set stays as it is.
learner=(
    # Debian's Japanese desktop task and the Noto that GNOME and KDE bring
    fonts-noto-core fonts-noto-extra fonts-noto-ui-core fonts-noto-ui-extra fonts-noto-mono
    fonts-noto-color-emoji fonts-noto-cjk fonts-noto-cjk-extra
    fonts-ipafont-gothic fonts-ipafont-mincho fonts-vlgothic
    # the desktop task's symbols and the Japanese task's fallback face
    fonts-symbola fonts-unifont
)
font_sets() {
    local p dir
    mkdir -p "$fonts/debs" "$fonts/learner" "$fonts/cache"
    for p in "${learner[@]}"; do
        if ! ls "$fonts/debs/${p}"_*.deb >/dev/null 2>&1; then
            (cd "$fonts/debs" && apt-get download -qq "$p")
        fi
    done
    if [ ! -e "$fonts/learner/.unpacked" ]; then
        for p in "$fonts"/debs/*.deb; do
            dpkg-deb -x "$p" "$fonts/learner"
        done
        touch "$fonts/learner/.unpacked"
    fi
    # A fonts.conf of FOLDERS: the desktop's rules (conf.d), those folders
    # and no others; fontconfig writes the caches it lacks into the build
    # tree and reads the machine's own where they are.
    conf() {
        echo '<?xml version="1.0"?>'
        echo '<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">'
        echo '<fontconfig>'
        for dir in "$@"; do
            echo "  <dir>$dir</dir>"
        done
        echo "  <cachedir>$fonts/cache</cachedir>"
        echo "  <cachedir>/var/cache/fontconfig</cachedir>"
        echo '  <include ignore_missing="yes">/etc/fonts/conf.d</include>'
        echo '</fontconfig>'
    }
    without_narrow() {
        echo '<?xml version="1.0"?>'
        echo '<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">'
        echo '<fontconfig>'
        echo "  <include>$fonts/$1.conf</include>"
        echo '  <selectfont><rejectfont><pattern>'
        echo '    <patelt name="family"><string>Liberation Sans Narrow</string></patelt>'
        echo '  </pattern></rejectfont></selectfont>'
        echo '</fontconfig>'
    }
    conf "$fonts/learner/usr/share/fonts" /usr/share/fonts /usr/local/share/fonts >"$fonts/many.conf"
    mapfile -t few < <(fc-list -f '%{family[0]}\t%{file}\n' |
        awk -F'\t' '$1 ~ /^(DejaVu|Liberation)/ { sub("/[^/]*$", "", $2); print $2 }' | sort -u)
    conf "${few[@]}" >"$fonts/few.conf"
    without_narrow many >"$fonts/many-without-narrow.conf"
    without_narrow few >"$fonts/few-without-narrow.conf"
    FONTCONFIG_FILE="$fonts/many.conf" fc-cache "$fonts/learner/usr/share/fonts"
}
[ "$font_set_starts" -gt 0 ] && font_sets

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
    dbus-run-session -- bash "$0" --measure "$runs" "$key_runs" "$first_key_starts" "$work/startup" 2>&1 |
        { grep -v 'Failed to set fd limit' || true; } >&2
    if [ "$font_set_starts" -gt 0 ]; then
        dbus-run-session -- bash "$0" --measure-fonts "$runs" "$font_set_starts" "$work/fonts" 2>&1 |
            { grep -v 'Failed to set fd limit' || true; } >&2
    fi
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
{
    echo "Measured $(date -u +%Y-%m-%d) with \`bash scripts/benchmark.sh\`, in the same X server and session;"
    echo "load average (1, 5, 15 minutes) $load_before at the start, $(cut -d' ' -f1-3 /proc/loadavg) at the end; the whole run took $((($(date +%s) - began + 30) / 60)) minutes."
    echo
    echo '```'
    cat "$work/startup.latency"
    echo '```'
} >"$work/latency"
if [ "$font_set_starts" -gt 0 ]; then
    {
        echo "Measured $(date -u +%Y-%m-%d) with \`bash scripts/benchmark.sh\`, in the same X server."
        echo
        echo '```'
        cat "$work/fonts"
        echo '```'
    } >"$work/fonts.figures"
else
    echo "(font sets not measured)" >"$work/fonts.figures"
fi
cat "$work/figures"
echo
cat "$work/latency"
echo
cat "$work/fonts.figures"

if $write; then
    doc="$root/docs/PERFORMANCE.md"
    awk -v figures="$work/figures" -v latency="$work/latency" -v fonts="$work/fonts.figures" -v measured="$font_set_starts" '
        /^<!-- figures: begin -->$/ { print; while ((getline line < figures) > 0) print line; skip = 1; next }
        /^<!-- latency: begin -->$/ { print; while ((getline line < latency) > 0) print line; skip = 1; next }
        /^<!-- fonts: begin -->$/ && measured > 0 { print; while ((getline line < fonts) > 0) print line; skip = 1; next }
        /^<!-- (figures|latency|fonts): end -->$/ { skip = 0 }
        !skip { print }' "$doc" >"$work/doc"
    cp "$work/doc" "$doc"
    echo "Figures written to docs/PERFORMANCE.md"
fi

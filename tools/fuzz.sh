#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, ASan, UBSan) and runs them all at once for SECONDS
# each (default 60). Fails when a target crashes, leaks, trips a sanitizer or times out; the
# input that did it is kept under build/fuzz/artifacts/. Corpora grow under build/fuzz/corpus/.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
if ! [[ $seconds =~ ^[0-9]+$ ]] || ((seconds < 1)); then
    echo "usage: tools/fuzz.sh [SECONDS]" >&2
    exit 2
fi

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"

build=build/fuzz
mkdir -p "$build/corpus" "$build/artifacts" "$build/logs"

# Seeds of each target beyond its own fuzz/corpus/<target>/: files of the tests and the sample.
declare -A seeds=(
    [sheet_fuzz]="tests/data/acquisition/* sample/data/* tests/data/profile/drives/d/Archiv/VRX/*"
    [ini_reader_fuzz]="tests/data/config/* sample/components/Rotavist/*.ini tests/data/profile/components/Rotavist/*"
    [profile_lookups_fuzz]="tests/data/profile/drives/c/*/* tests/data/profile/text/* sample/drives/c/TalvorVRX/*"
    [profile_text_fuzz]="tests/data/profile/text/*"
    [variables_json_fuzz]="tests/data/variables/* sample/variables.json"
    [language_table_fuzz]="tests/data/components/tables/* tests/data/components/languages/*.json sample/languages/*"
    [simdjson_sax_fuzz]="tests/data/components/tables/* sample/languages/* sample/variables.json tests/data/variables/*"
    [picture_header_fuzz]="tests/data/framework/* tests/data/profile/components/Standard/* sample/components/*/*.gif"
    [broker_payload_fuzz]="tests/data/variables/*"
)
declare -A dictionaries=(
    [sheet_fuzz]=sheet [sheet_cell_fuzz]=sheet_cell [link_text_fuzz]=link_text
    [profile_text_fuzz]=ini [profile_lookups_fuzz]=ini [ini_reader_fuzz]=ini
    [variables_json_fuzz]=json [line_json_fuzz]=json [language_table_fuzz]=json
    [simdjson_sax_fuzz]=json
    [operator_action_fuzz]=operator_action [value_conversion_fuzz]=value_conversion
    [picture_header_fuzz]=picture_header [broker_url_fuzz]=broker_url
    [broker_payload_fuzz]=json [broker_credentials_fuzz]=json [line_check_fuzz]=line_check
)
# A target that keeps one control session across its inputs: the session's bounded state
# changes with every input, which libFuzzer's per-input leak check takes for a leak and answers
# with a scan of the whole heap (15 times the input's own cost). Its leaks are the unit tests'
# under ASan.
declare -A extra=(
    [operator_action_fuzz]="-detect_leaks=0"
)

targets=()
for binary in "$build"/fuzz/*_fuzz; do
    targets+=("$(basename "$binary")")
done

pids=()
for target in "${targets[@]}"; do
    corpus="$build/corpus/$target"
    mkdir -p "$corpus"
    for seed in ${seeds[$target]:-}; do
        [[ -f $seed ]] && cp -n "$seed" "$corpus/" 2>/dev/null || true
    done
    name=${target%_fuzz}
    options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=16384
             -print_final_stats=1 -artifact_prefix="$build/artifacts/$target-")
    dictionary=fuzz/dict/${dictionaries[$target]:-}.dict
    [[ -f $dictionary ]] && options+=(-dict="$dictionary")
    options+=(${extra[$target]:-})
    own=()
    [[ -d fuzz/corpus/$name ]] && own=("fuzz/corpus/$name")
    "$build/fuzz/$target" "${options[@]}" "$corpus" "${own[@]}" >"$build/logs/$target.log" 2>&1 &
    pids+=($!)
done

failed=()
printf '%-24s %12s %10s  %s\n' target executions inputs/s result
for i in "${!targets[@]}"; do
    target=${targets[$i]}
    log="$build/logs/$target.log"
    result=ok
    if ! wait "${pids[$i]}"; then
        result="FAILED, see $log"
        failed+=("$target")
    fi
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
    printf '%-24s %12s %10s  %s\n' "$target" "${runs:-?}" "${rate:-?}" "$result"
done
for target in "${failed[@]}"; do
    echo "--- $target"
    grep -m1 -B2 -A24 -E 'terminate called|==[0-9]+==ERROR|runtime error:|ERROR: libFuzzer' \
        "$build/logs/$target.log" || tail -30 "$build/logs/$target.log"
    grep -E 'Test unit written' "$build/logs/$target.log" || true
done
((${#failed[@]} == 0))

#!/usr/bin/env bash
# Plays seeds of the sample battle with the staff on both sides and the battle audit, a few at a
# time, and prints a table with one row a seed: each side's outcome, the men, vehicles and guns each
# side lost (the sample's only counted vehicles are its tanks), who holds each objective at the end,
# the Axis battalions within 3 km of Vessenford three hours after the division's H-hour for it (a
# battalion counts when two of its companies stand on the map within 3 km), and every figure of the
# audit. Exits 1 when the audit of any seed fails, 2 when a run goes wrong.
#
# Usage: scripts/sample_seeds.sh [COUNT [FIRST]]   COUNT seeds from FIRST (default 10 from 1).
# BUILD names the build tree (default build), JOBS the runs at once (default half the cores).
set -euo pipefail

readonly REPO_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
readonly COUNT="${1:-10}"
readonly FIRST="${2:-1}"
readonly BIN="$(cd "${BUILD:-$REPO_ROOT/build}/bin" && pwd)"
readonly JOBS="${JOBS:-$(( ($(nproc) + 1) / 2 ))}"
# The sample's Vessenford and the division's H-hour for it, 15 May 17:00: the battle starts at 05:00,
# so three hours after H-hour is minute 900.
readonly VESSENFORD_X=11520 VESSENFORD_Y=6580
readonly AFTER_H_HOUR_MINUTES=900
readonly REACH_METRES=3000
readonly AXIS_BATTALIONS=("I/51 Rifles" "II/51 Rifles" "III/51 Rifles" "I/53 Rifles" "II/53 Rifles"
    "III/53 Rifles" "I/60 Rifles" "II/60 Rifles" "III/60 Rifles" "Tank Bn 9 Div")
readonly COMPANIES=("1st Coy" "2nd Coy" "3rd Coy")

WORK="$(mktemp -d)"
readonly WORK
trap 'rm -rf "$WORK"' EXIT

# Plays seed $1 in a folder of its own: the dump pages go to the folder beside the program, so
# each run has its own copy of it.
play_seed() {
    local seed=$1 folder="$WORK/$1"
    mkdir -p "$folder"
    cp "$BIN/run_scenario" "$folder/"
    local data=("$BIN/Scenarios/Sample.crs" --map "$BIN/Maps/Sample.crm" --estab "$BIN/Estabs/Sample.cre"
        --seed "$seed" --staff)
    local status=0
    "$folder/run_scenario" "${data[@]}" --audit >"$folder/battle.txt" 2>"$folder/battle.err" || status=$?
    # A battle played to its outcome whose only complaint is the audit's failed the audit; anything
    # else went wrong. A slow event's warning tells of a busy machine, not of the battle.
    if ((status != 0)) && grep -q '^Outcome: ' "$folder/battle.txt" &&
        [[ "$(grep -vE '^WARNING: .* took [0-9]+ milliseconds to process\.$' "$folder/battle.err")" == \
            "run_scenario: the battle audit failed" ]]; then
        status=audit
    fi
    echo "$status" >"$folder/status"
    local dumps=() battalion company
    for battalion in "${AXIS_BATTALIONS[@]}"; do
        for company in "${COMPANIES[@]}"; do
            dumps+=(--dump-force "$company $battalion")
        done
    done
    "$folder/run_scenario" "${data[@]}" --minutes "$AFTER_H_HOUR_MINUTES" "${dumps[@]}" \
        >"$folder/early.txt" 2>>"$folder/battle.err" || echo 1 >"$folder/status"
}

# The battalions with two companies on the map within reach of Vessenford, from the dump pages.
battalions_near_vessenford() {
    local folder=$1
    cat "$folder"/Dump/*.htm | awk -v x="$VESSENFORD_X" -v y="$VESSENFORD_Y" -v reach="$REACH_METRES" '
        /<h2>Force/ { name = $0; sub(/.*<h2>Force \([0-9]+\) : /, "", name); sub(/<\/h2>.*/, "", name)
                      battalion = name; sub(/^[^ ]+ Coy /, "", battalion); located = 0 }
        /^Location: / && !located { split($2, at, ","); located = 1 }
        # A destroyed force has no rout status on its page.
        /^Rout Status: / { dx = at[1] - x; dy = at[2] - y
                           if (dx * dx + dy * dy <= reach * reach) near[battalion]++ }
        END { count = 0; for (b in near) if (near[b] >= 2) count++; print count }'
}

# The audit's figures as "label=value" words, in the order the audit prints them.
audit_figures() {
    awk '/^audit / && !/^audit (passed|FAILED)$/ {
        line = $0; match(line, /: [0-9]+/); value = substr(line, RSTART + 2, RLENGTH - 2)
        label = "other"
        if (line ~ /forming-up points behind/) label = "fup-behind"
        else if (line ~ /forming-up points beyond/) label = "fup-beyond"
        else if (line ~ /longest recovery/) label = "longest-recovery"
        else if (line ~ /recoveries over/) label = "long-recoveries"
        else if (line ~ /^audit plans with/) label = "bad-plans"
        else if (line ~ /plan-minutes/) label = "bad-plan-minutes"
        else if (line ~ /no end time/) label = "no-end"
        else if (line ~ /map edge/) label = "on-edge"
        else if (line ~ /ahead of all/) label = "hq-ahead"
        else if (line ~ /behind all/) label = "hq-behind"
        else if (line ~ /most task changes/) label = "most-undone"
        else if (line ~ /task changes undone in an hour/) label = "flicker"
        else if (line ~ /most orders/) label = "most-orders"
        else if (line ~ /orders received in an hour/) label = "orders"
        else if (line ~ /idle/) label = "idle"
        else if (line ~ /longest enemies/) label = "longest-unseen"
        else if (line ~ /unseen for over/) label = "unseen"
        else if (line ~ /committing companies/) label = "piecemeal"
        printf "%s=%s ", label, value }' "$1"
}

# One side's outcome, losses or objectives from the run's line of that kind.
side_field() {
    local kind=$1 side=$2 file=$3
    sed -n "s/^$kind: $side: //p" "$file"
}

losses() {
    side_field Losses "$1" "$2" | sed -E 's/^lost ([0-9]+) men, ([0-9]+) vehicles, ([0-9]+) guns.*/\1 \/ \2 \/ \3/'
}

held() {
    side_field Objectives "$1" "$2" | grep -oE '(^|, )[A-Za-z ]+ held \(' | grep -v ' not held' |
        sed -E 's/^, //; s/ held \($//' | paste -sd '+' | sed 's/^$/-/'
}

print_row() {
    local seed=$1 folder="$WORK/$1" figures verdict
    figures=$(audit_figures "$folder/battle.txt")
    verdict=$(grep -oE '^audit (passed|FAILED)$' "$folder/battle.txt" | cut -d' ' -f2 || echo "no audit")
    printf '| %s | %s | %s | %s | %s | %s | %s | %s | %s | %s |\n' "$seed" \
        "$(side_field Outcome Axis "$folder/battle.txt")" "$(side_field Outcome Coalition "$folder/battle.txt")" \
        "$(losses Axis "$folder/battle.txt")" "$(losses Coalition "$folder/battle.txt")" \
        "$(held Axis "$folder/battle.txt")" "$(held Coalition "$folder/battle.txt")" \
        "$(battalions_near_vessenford "$folder")" "$(echo "$figures" | sed -E 's/[a-z-]+=//g; s/ $//; s/ / \/ /g')" \
        "$verdict"
}

export -f play_seed
export BIN WORK AFTER_H_HOUR_MINUTES
seeds=$(seq "$FIRST" $((FIRST + COUNT - 1)))
# The arrays do not pass through the environment: each job rebuilds them from this script.
echo "$seeds" | xargs -P "$JOBS" -I{} bash -c "$(declare -p AXIS_BATTALIONS COMPANIES); play_seed {}"

labels=$(audit_figures "$WORK/$FIRST/battle.txt" | sed -E 's/=[^ ]*//g; s/ $//; s/ / \/ /g')
echo "| seed | Axis | Coalition | Axis lost men / vehicles / guns | Coalition lost men / vehicles / guns |" \
    "Axis holds | Coalition holds | Axis battalions within 3 km of Vessenford at H+3 h | audit: $labels | audit |"
echo "|---|---|---|---|---|---|---|---|---|---|"
failed=0
for seed in $seeds; do
    print_row "$seed"
    case "$(cat "$WORK/$seed/status")" in
    0) ;;
    audit) ((failed = failed > 1 ? failed : 1)) ;;
    *)
        failed=2
        sed "s/^/seed $seed: /" "$WORK/$seed/battle.err" >&2
        ;;
    esac
done
exit "$failed"

#!/usr/bin/env bash
# Crash safety of the stored files: `tallowick-cli selfplay` writes hands and the table file
# exactly as the app's storage unit does; this kills it with SIGKILL at random moments and
# starts it again, COUNT times. After every kill:
#   - every history file in hands/ replays (tallowick-cli replay), and no history file that
#     existed before has gone or changed;
#   - session.json is either the file as it stood before the run or a whole new one that
#     restores;
#   - the directory holds nothing but history files, the folder's lock file and, at most,
#     temporary files left by the kill ("<name>.<16 hex digits>.tmp", which the history listing
#     skips);
#   - the killed run's lock on the folder is gone with it: the next run takes it (a run that
#     finds the folder locked exits with status 1, which fails the test).
#
#   tests/kill/kill_test.sh CLI [COUNT]
#
# COUNT defaults to $TALLOWICK_KILL_COUNT, else 20 (`make test`); use 200 for the full run.
# $TALLOWICK_KILL_SEED fixes the random moments to repeat a failure.
set -u
cli=${1:?path to tallowick-cli}
count=${2:-${TALLOWICK_KILL_COUNT:-20}}
seed=${TALLOWICK_KILL_SEED:-$$}
RANDOM=$seed

work=$(mktemp -d "${TMPDIR:-/tmp}/tallowick-kill.XXXXXX")
trap 'rm -rf "$work"' EXIT
data=$work/data
hands=$data/hands
mkdir -p "$data"
known=$work/known # "checksum  name" of every history file seen so far, each already replayed
: >"$known"

fail() {
    echo "kill test (seed $seed, run $run): $*" >&2
    exit 1
}

run=0
while [ "$run" -lt "$count" ]; do
    run=$((run + 1))
    if [ -f "$data/session.json" ]; then
        cp "$data/session.json" "$work/before.json"
    else
        rm -f "$work/before.json"
    fi

    "$cli" selfplay --data-dir "$data" --players $((2 + RANDOM % 5)) --hands 100000 \
        --seed $((RANDOM + 1)) --level $((RANDOM % 3)) >"$work/out" 2>"$work/err" &
    pid=$!
    sleep "$(printf '0.%03d' $((10 + RANDOM % 390)))"
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    status=$?
    # 137: killed as intended; 0: the table ran out of funded seats first.
    [ "$status" -eq 137 ] || [ "$status" -eq 0 ] \
        || fail "selfplay exited with $status: $(cat "$work/err")"

    # Nothing but history files and temporary files of the atomic writer.
    if [ -d "$hands" ]; then
        stray=$(ls -A "$hands" | grep -Ev '^[0-9]+-[0-9]+-[0-9]{4,}\.json(\.[0-9a-f]{16}\.tmp)?$')
        [ -z "$stray" ] || fail "unexpected files in hands/: $stray"
    fi
    stray=$(ls -A "$data" | grep -Ev '^(hands|tallowick\.lock|session\.json(\.[0-9a-f]{16}\.tmp)?)$')
    [ -z "$stray" ] || fail "unexpected files in the data directory: $stray"

    # Every earlier history file is still there, byte for byte.
    if [ -s "$known" ]; then
        (cd "$hands" && sha1sum --quiet -c "$known") >"$work/check" 2>&1 \
            || fail "an earlier history file was lost or changed: $(cat "$work/check")"
    fi

    # Every new history file replays; then it joins the known ones.
    new=()
    if [ -d "$hands" ]; then
        while IFS= read -r name; do
            new+=("$hands/$name")
        done < <(comm -23 <(ls "$hands" | grep '\.json$' | sort) <(awk '{print $2}' "$known" | sort))
    fi
    if [ ${#new[@]} -gt 0 ]; then
        "$cli" replay "${new[@]}" >"$work/replay" 2>&1 \
            || fail "a history file does not replay: $(grep -v '^ok ' "$work/replay")"
        (cd "$hands" && for f in "${new[@]}"; do sha1sum "$(basename "$f")"; done) >>"$known"
    fi

    # The table file is the previous one, untouched, or a whole new one that restores.
    if [ -f "$data/session.json" ]; then
        if ! { [ -f "$work/before.json" ] && cmp -s "$work/before.json" "$data/session.json"; }; then
            "$cli" replay "$data/session.json" >"$work/replay" 2>&1 \
                || fail "session.json does not restore: $(cat "$work/replay")"
        fi
    elif [ -f "$work/before.json" ]; then
        fail "session.json was deleted"
    fi
done
echo "kill test: $count kills, $(wc -l <"$known") history files, all whole (seed $seed)"

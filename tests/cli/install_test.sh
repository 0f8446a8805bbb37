#!/usr/bin/env bash
# The installed layout finds its own tables: installs the build into a fresh prefix, checks the
# files a desktop needs are there, and plays the strongest computer level with the installed
# tallowick-cli from an empty working directory. Its hands must be the build tree's hands, and
# without the installed tables it must say what is missing.
#
#   tests/cli/install_test.sh CMAKE BUILD_DIR BUILD_CLI
set -u
cmake=${1:?path to cmake}
build=${2:?build directory}
cli=${3:?path to the build tree tallowick-cli}

work=$(mktemp -d "${TMPDIR:-/tmp}/tallowick-install.XXXXXX")
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
mkdir -p "$work/empty"

fail() {
    echo "install test: $*" >&2
    exit 1
}

"$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 \
    || fail "install failed: $(cat "$work/install.log")"

for file in bin/tallowick-cli share/tallowick/data/preflop-equity.bin \
    share/tallowick/data/pushfold.json share/tallowick/data/preflop.json \
    share/applications/tallowick.desktop share/icons/hicolor/256x256/apps/tallowick.png; do
    [ -f "$prefix/$file" ] || fail "missing $file"
done
grep -qx 'Name=Tallowick 德州扑克练习' "$prefix/share/applications/tallowick.desktop" \
    || fail "desktop entry without its name"
grep -qx 'Exec=tallowick' "$prefix/share/applications/tallowick.desktop" \
    || fail "desktop entry without its command"

# Plays 30 hands of the strongest level into $2 with the program $1, from the empty folder.
play() {
    (cd "$work/empty" && env -u TALLOWICK_DATA_DIR "$1" selfplay --data-dir "$2" --seed 5 \
        --level 2 --depth 15 --hands 30 >/dev/null 2>"$2.err") || fail "$1 failed: $(cat "$2.err")"
}

# The hands of a data folder, one line per hand in hand order, without the time of saving.
hands() {
    python3 - "$1/hands" <<'PY'
import json, pathlib, sys
for path in sorted(pathlib.Path(sys.argv[1]).glob("*.json"), key=lambda p: p.name[-9:]):
    record = json.loads(path.read_text(encoding="utf-8"))
    record.pop("saved_at", None)
    print(json.dumps(record, sort_keys=True))
PY
}

play "$cli" "$work/built"
play "$prefix/bin/tallowick-cli" "$work/installed"
[ -s "$work/installed.err" ] && fail "installed program reported: $(cat "$work/installed.err")"
[ "$(hands "$work/built" | wc -l)" -eq 30 ] || fail "the build tree did not store 30 hands"
[ "$(hands "$work/built")" = "$(hands "$work/installed")" ] \
    || fail "the installed program played other hands"
[ -z "$(ls -A "$work/empty")" ] || fail "selfplay wrote into the working directory"

rm "$prefix/share/tallowick/data/pushfold.json"
play "$prefix/bin/tallowick-cli" "$work/bare"
grep -q "$prefix/share/tallowick/data 中没有 pushfold.json" "$work/bare.err" \
    || fail "missing table not reported: $(cat "$work/bare.err")"
echo "install test: ok"

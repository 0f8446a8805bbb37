#!/usr/bin/env bash
# The real program twice on one data folder, in a virtual X display (a headless display would be
# the smoke run, which keeps no folder): the second start finds the folder in use, calls the
# first window to the front and says so; the first keeps the folder. Exit 77 (skipped) without
# xvfb-run.
#
#   tests/app/shell/second_start.sh APP
set -u
app=${1:?path to the tallowick program}
command -v xvfb-run >/dev/null || exit 77
work=$(mktemp -d "${TMPDIR:-/tmp}/tallowick-second.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/data" "$work/run"
chmod 700 "$work/run"

cat >"$work/both.sh" <<SCRIPT
#!/usr/bin/env bash
export XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/run" QT_QPA_PLATFORM=xcb
"$app" >/dev/null 2>"$work/first.err" &
first=\$!
# The lock is taken at start; the window (and its listener) follow once the screens are loaded.
for _ in \$(seq 100); do
    [ -f "$work/data/Tallowick/tallowick.lock" ] && break
    sleep 0.1
done
sleep 3
timeout 10 "$app" >/dev/null 2>"$work/second.err"
kill \$first
wait \$first
SCRIPT
chmod +x "$work/both.sh"
timeout 60 xvfb-run -a "$work/both.sh"

grep -q '数据目录正被另一个 Tallowick 使用，已把它切换到前台。' "$work/second.err" || {
    echo "second start: $(cat "$work/second.err")" >&2
    exit 1
}
echo "second start on a folder in use: said so and called the first window"

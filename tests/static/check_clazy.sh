#!/usr/bin/env bash
# Runs clazy, the Qt-aware checker, over every project source the build compiles (the entries of
# compile_commands.json inside the source tree, generated files in the build tree left out) and
# fails on any finding. The headers those files include are checked with them.
#
# The checks: clazy's level 0 and level 1, which its authors keep for findings that are almost
# always real: functor connects without a context object (the lambda outlives its receiver),
# connects to non-signals, lambdas that capture locals by reference in a connect, containers that
# detach in range loops or on temporaries, data returned from temporaries, QString::arg misuse,
# iterator mix-ups. Left out: non-pod-global-static, a start-up cost check that every GoogleTest
# and benchmark registration trips and that says nothing about correctness here.
# Usage: check_clazy.sh CLAZY_STANDALONE SOURCE_DIR BUILD_DIR
set -euo pipefail
clazy=$1 source=$(realpath "$2") build=$(realpath "$3")
readonly checks=level0,level1,no-non-pod-global-static

mapfile -t files < <(python3 - "$build/compile_commands.json" "$source" "$build" <<'PY'
import json, os, sys
entries, source, build = json.load(open(sys.argv[1])), sys.argv[2], sys.argv[3]
seen = set()
for entry in entries:
    path = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
    if path.startswith(source + "/") and not path.startswith(build + "/") and path not in seen:
        seen.add(path)
        print(path)
PY
)
if [ ${#files[@]} -eq 0 ]; then
    echo "no project sources in $build/compile_commands.json" >&2
    exit 1
fi

log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
printf '%s\n' "${files[@]}" |
    xargs -P "$(nproc)" -n 1 "$clazy" -p "$build" --checks="$checks" >"$log" 2>&1 || status=$?
if [ "$status" -ne 0 ] || grep -qE '(warning|error):' "$log"; then
    grep -vE '^[0-9]+ (warning|error)s? generated\.$' "$log" >&2
    echo "FAIL: clazy ($checks) has findings" >&2
    exit 1
fi
echo "${#files[@]} files checked by clazy ($checks): no findings"

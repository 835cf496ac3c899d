#!/usr/bin/env bash
# Fails when a C++ source of the project differs from what clang-format (the project's
# .clang-format) makes of it, and shows the differences. The sources are every *.h and *.cpp
# that git tracks or would add (new files count before their first commit).
# Usage: check_format.sh CLANG_FORMAT GIT SOURCE_DIR
set -euo pipefail
clang_format=$1 git=$2 source=$3
cd "$source"

mapfile -d '' files < <("$git" ls-files -z --cached --others --exclude-standard -- '*.h' '*.cpp')
existing=()
for f in "${files[@]}"; do [ -f "$f" ] && existing+=("$f"); done
if [ ${#existing[@]} -eq 0 ]; then
    echo "no C++ sources found under $source" >&2
    exit 1
fi

if printf '%s\0' "${existing[@]}" |
    xargs -0 -P "$(nproc)" -n 4 "$clang_format" --dry-run --Werror; then
    echo "${#existing[@]} files formatted as .clang-format asks"
else
    echo "FAIL: run clang-format -i on the files above" >&2
    exit 1
fi

#!/usr/bin/env bash
# Formats the project's C and C++ sources with the committed .clang-format, or
# with --check only reports what would change (exit 1 when anything would).
# Fixtures under tests/data and the firmware templates under images/ keep their
# bytes as they stand, and so do the hand-written task sources in tests/kernel
# that imitate the generator's layout: they are data, not our source.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

list_sources() {
    if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        git ls-files --cached --others --exclude-standard -- '*.c' '*.h' '*.cpp'
    else
        find src tests bench -type f \( -name '*.c' -o -name '*.h' -o -name '*.cpp' \)
    fi | grep -v -e '^tests/data/' -e '^images/' -e '^tests/kernel/hostm[0-9]*\.c$' || true
}

mapfile -t files < <(list_sources)
[ "${#files[@]}" -gt 0 ] || exit 0
if [ "${1:-}" = "--check" ]; then
    exec clang-format --dry-run -Werror "${files[@]}"
fi
exec clang-format -i "${files[@]}"

#!/bin/sh
# usage: moduleexports.sh <nm> <output prefix> <module>... -- <static archive>...
# Writes <prefix>.ld, a linker script that makes the program contain every symbol one of the
# modules (the parts the program opens at their first use) leaves undefined and the archives
# define, and <prefix>.list, the dynamic list that exports exactly those from the program.
# The modules' other undefined symbols come from the shared libraries they link (Qt,
# QScintilla, the C++ run-time).
set -eu
nm=$1
prefix=$2
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
: >"$work/undefined.all"
while [ "$#" -gt 0 ] && [ "$1" != "--" ]; do
    "$nm" -D --undefined-only --format=posix "$1" |
        awk '$2 == "U" { sub(/@.*/, "", $1); print $1 }' >>"$work/undefined.all"
    shift
done
[ "$#" -gt 0 ] && shift
LC_ALL=C sort -u "$work/undefined.all" >"$work/undefined"
# Global symbols (upper-case types but U, and GNU unique ones) of every member.
"$nm" --defined-only --format=posix "$@" 2>/dev/null |
    awk 'NF >= 2 && $2 ~ /^([A-TV-Z]|u)$/ { print $1 }' | LC_ALL=C sort -u >"$work/defined"
LC_ALL=C comm -12 "$work/undefined" "$work/defined" >"$work/needed"
{
    echo "EXTERN("
    sed 's/.*/    "&"/' "$work/needed"
    echo ")"
} >"$prefix.ld.new"
{
    echo "{"
    sed 's/.*/    "&";/' "$work/needed"
    echo "};"
} >"$prefix.list.new"
# Unchanged lists keep their times, so the programs are not linked again for them.
for file in "$prefix.ld" "$prefix.list"; do
    if cmp -s "$file.new" "$file"; then
        rm -f "$file.new"
    else
        mv "$file.new" "$file"
    fi
done

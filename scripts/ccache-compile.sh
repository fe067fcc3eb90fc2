#!/usr/bin/env bash
# The compiler launcher: runs ccache with the compile it is given. A precompiled header is removed
# before it is made again, since ccache takes the one already beside it for an input of the compile
# and would hand a stale header back from its cache after every change of the headers it holds.
output=""
header=false
arguments=("$@")
for ((i = 0; i < ${#arguments[@]}; i++)); do
    case "${arguments[i]}" in
    -o) output=${arguments[i + 1]:-} ;;
    c++-header) header=true ;;
    esac
done
if $header && [[ "$output" == *.gch ]]; then
    rm -f "$output"
fi
exec "$@"

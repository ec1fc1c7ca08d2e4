#!/usr/bin/env bash
# The one-way order of the source folders: every file may include only its own unit and the units below
# it in the order the top README writes down (between the "layers" markers of its "Layout" section, bottom
# first). A unit is a folder, or a sub-folder listed on its own; a file belongs to the longest unit that
# contains it. Quoted includes that name no unit (system and third-party headers) are not checked, nor are
# tests/ and bench/, which may use any unit. Exits 1 naming each offending file, include and rule.
#
#   tools/check-layers.sh [REPO_ROOT]
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"

units=$(awk '/<!-- layers:begin -->/ {on=1; next} /<!-- layers:end -->/ {on=0}
             on && /^\| *[0-9]+ *\|/ { gsub(/`/, "", $0); split($0, c, "|"); u=c[3]; gsub(/[ \/]+$|^ +/, "", u); print u }' README.md)
if [ -z "$units" ]; then
    echo "check-layers: README.md has no unit order between <!-- layers:begin --> and <!-- layers:end -->" >&2
    exit 1
fi
tops=$(for u in $units; do d=${u%%/*}; [ -d "$d" ] && echo "$d"; done | sort -u)

# shellcheck disable=SC2086
find $tops \( -name '*.h' -o -name '*.cpp' -o -name '*.inl' \) -type f -print0 2>/dev/null | sort -z |
    xargs -0 -r grep -Hn '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' /dev/null |
    awk -v order="$units" '
    BEGIN { n = split(order, u, /[ \n]+/); for (i = 1; i <= n; i++) rank[u[i]] = i; bad = 0 }
    function unit_of(path,   best, i) {
        best = ""
        for (i = 1; i <= n; i++)
            if ((index(path, u[i] "/") == 1) && length(u[i]) > length(best)) best = u[i]
        return best
    }
    {
        split($0, p, ":"); file = p[1]; line = p[2]
        match($0, /"[^"]+"/); inc = substr($0, RSTART + 1, RLENGTH - 2)
        from = unit_of(file); to = unit_of(inc)
        if (from == "" || to == "" || from == to) next
        if (rank[to] > rank[from]) {
            printf "%s:%s: includes \"%s\": unit %s (%d) may include only units below it in the README'"'"'s Layout order, and %s is %d\n", file, line, inc, from, rank[from], to, rank[to] > "/dev/stderr"
            bad = 1
        }
    }
    END { exit bad }'

# Region checks of screenshots, one table per screen. Sourced after game_session.sh; counts with pixels.py.
#
# A script declares `declare -A REGIONS` and sets REGIONS[<screen>] to a table, one check a line:
#   <kind> <x0> <y0> <x1> <y1> <op> <count> <what the check proves>
# kind is one of pixel_counts' kinds (screen_checks.sh), or "colours": the number of distinct colours in the box;
# the box runs from (x0, y0) up to (x1, y1) excluded, op is "<" or ">" and count the bound the box's pixels of
# that kind must stay under or above. Blank lines and lines starting with "#" are left out. check_regions <screen>
# checks the grab $WORK/<screen>.png by its table and fails after printing every line's count when a line does not
# hold.

check_regions() {
    local screen=$1 table=${REGIONS[$1]:-}
    [[ -n "$table" ]] || return 0
    local checks failed="" kind x0 y0 x1 y1 op bound what found
    checks=$(grep -v -e '^[[:space:]]*$' -e '^[[:space:]]*#' <<< "$table")
    # Every box of the table counted in one decoding of the grab.
    local -a counts
    mapfile -t counts < <(awk '{ print $1, $2, $3, $4, $5 }' <<< "$checks" |
        "$PYTHON" "$(dirname "${BASH_SOURCE[0]}")/pixels.py" "$WORK/$screen.png" --table)
    local line=0
    while read -r kind x0 y0 x1 y1 op bound what; do
        found=${counts[line]:-}
        line=$((line + 1))
        [[ -n "$found" ]] || fail "$screen: no count for the box of '$what'"
        echo "$screen: $what: $found $kind pixels in ($x0,$y0)-($x1,$y1), expected $op $bound"
        if [[ "$op" == "<" ]]; then
            ((found < bound)) || failed+="$screen: $what ($found $kind pixels, expected < $bound)"$'\n'
        else
            ((found > bound)) || failed+="$screen: $what ($found $kind pixels, expected > $bound)"$'\n'
        fi
    done <<< "$checks"
    [[ -z "$failed" ]] || fail "$failed"
}

# Region checks of screenshots, one table per screen. Sourced after screen_checks.sh; uses its pixel_counts.
#
# A script declares `declare -A REGIONS` and sets REGIONS[<screen>] to a table, one check a line:
#   <kind> <x0> <y0> <x1> <y1> <op> <count> <what the check proves>
# kind is one of pixel_counts' kinds, or "colours": the number of distinct colours in the box; the box runs from (x0, y0) up to (x1, y1) excluded, op is "<" or ">" and
# count the bound the box's pixels of that kind must stay under or above. Blank lines and lines starting with "#"
# are left out. check_regions <screen> checks the grab $WORK/<screen>.png by its table and fails at the first
# line that does not hold, after printing every line's count.

check_regions() {
    local screen=$1 table=${REGIONS[$1]:-}
    [[ -n "$table" ]] || return 0
    local failed="" kind x0 y0 x1 y1 op bound what found
    while read -r kind x0 y0 x1 y1 op bound what; do
        [[ -z "$kind" || "$kind" == \#* ]] && continue
        if [[ "$kind" == colours ]]; then
            found=$(convert "$WORK/$screen.png" -crop "$((x1 - x0))x$((y1 - y0))+$x0+$y0" +repage -unique-colors \
                -format '%w' info:)
        else
            read -r found < <(pixel_counts "$screen" "$kind" "$x0" "$y0" "$x1" "$y1")
        fi
        echo "$screen: $what: $found $kind pixels in ($x0,$y0)-($x1,$y1), expected $op $bound"
        if [[ "$op" == "<" ]]; then
            ((found < bound)) || failed+="$screen: $what ($found $kind pixels, expected < $bound)"$'\n'
        else
            ((found > bound)) || failed+="$screen: $what ($found $kind pixels, expected > $bound)"$'\n'
        fi
    done <<< "$table"
    [[ -z "$failed" ]] || fail "$failed"
}

#!/usr/bin/env bash
# Runs scripts/install-deps.sh as a user without root rights, with stand-ins for dpkg-query (which reports one
# package as missing), apt-get and sudo, and checks what it does:
#   - without sudo on PATH: it fails, names the one apt-get line a root user must run, and runs nothing;
#   - with sudo: it installs the missing package, and only that one, through sudo;
#   - with nothing missing: it does nothing and says nothing.
# Run as root, the script is started as the user "nobody"; run as another user, as that user.
# Usage: install_deps.sh SOURCE_DIR
set -euo pipefail
SOURCE=$1

WORK=$(mktemp -d /tmp/murkhollow-install-deps-XXXXXX)
trap 'rm -rf "$WORK"' EXIT
chmod 755 "$WORK"
cp "$SOURCE/scripts/install-deps.sh" "$WORK/install-deps.sh"
chmod 755 "$WORK/install-deps.sh"
mkdir -m 777 "$WORK/calls"

# Every command of the system except sudo, so that a missing command shows up as "command not found".
mkdir "$WORK/system"
for folder in /usr/local/bin /usr/bin /bin /usr/sbin /sbin; do
    [[ -d $folder && ! -L $folder ]] || continue
    # Names an earlier folder already gave are refused, as PATH would find that one first.
    ln -s "$folder"/* "$WORK/system/" 2>/dev/null || true
done
rm -f "$WORK/system/sudo"

# dpkg-query -W -f=FORMAT PACKAGE...: every package is installed except those named in $WORK/missing, which dpkg
# does not know (it says so on stderr and fails, as the real one does).
mkdir "$WORK/stubs"
cat > "$WORK/stubs/dpkg-query" <<STUB
#!/bin/bash
format='\${Package}\n'
status=0
missing=\$'\\n'\$(<"$WORK/missing")\$'\\n'
for argument in "\$@"; do
    case \$argument in
        -W) ;;
        -f=*) format=\${argument#-f=} ;;
        -*) echo "dpkg-query stand-in: unexpected option \$argument" >&2; exit 2 ;;
        *)
            if [[ \$missing == *\$'\\n'"\$argument"\$'\\n'* ]]; then
                echo "dpkg-query: no packages found matching \$argument" >&2
                status=1
            else
                line=\${format//'\${Package}'/\$argument}
                printf '%b' "\${line//'\${Status}'/install ok installed}"
            fi
            ;;
    esac
done
exit \$status
STUB
cat > "$WORK/stubs/apt-get" <<STUB
#!/bin/bash
echo "apt-get \$* (user \$(id -u), DEBIAN_FRONTEND=\${DEBIAN_FRONTEND:-})" >> "$WORK/calls/log"
STUB
mkdir "$WORK/sudo"
cat > "$WORK/sudo/sudo" <<STUB
#!/bin/bash
echo "sudo \$*" >> "$WORK/calls/log"
exec "\$@"
STUB
chmod 755 "$WORK"/stubs/* "$WORK/sudo/sudo"

AS_USER=()
if [[ $(id -u) -eq 0 ]]; then
    command -v setpriv >/dev/null || { echo "skipped: setpriv is not installed"; exit 77; }
    AS_USER=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi

fail=0
expect() {
    if ! eval "$2"; then
        echo "FAIL: $CASE: $1" >&2
        fail=1
    fi
}

# run_case NAME MISSING_PACKAGES EXTRA_PATH: runs the script; leaves its exit status, its output and the commands it
# ran in STATUS, OUTPUT and CALLS.
run_case() {
    CASE=$1
    printf '%s\n' $2 > "$WORK/missing"
    : > "$WORK/calls/log"
    chmod 666 "$WORK/calls/log"
    local path="$WORK/stubs:$WORK/system"
    [[ -z $3 ]] || path="$3:$path"
    STATUS=0
    OUTPUT=$(cd "$WORK" && "${AS_USER[@]}" env -i "PATH=$path" HOME="$WORK" bash ./install-deps.sh 2>&1) || STATUS=$?
    CALLS=$(cat "$WORK/calls/log")
}

run_case "no sudo" "libtcod-dev" ""
expect "exits non-zero" '[[ $STATUS -ne 0 ]]'
expect "prints the apt-get line of the missing package" \
    '[[ $OUTPUT == *"apt-get install -y --no-install-recommends libtcod-dev"$'"'"'\n'"'"'* ]]'
expect "says what it needs" '[[ $OUTPUT == *"needs root rights"* ]]'
expect "no command is missing" '[[ $OUTPUT != *"command not found"* && $OUTPUT != *"No such file"* ]]'
expect "runs no apt-get" '[[ -z $CALLS ]]'
[[ $fail -eq 0 ]] || echo "$OUTPUT" >&2

run_case "sudo" "libtcod-dev xdotool" "$WORK/sudo"
expect "exits 0" '[[ $STATUS -eq 0 ]]'
INSTALL="sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends libtcod-dev xdotool"
expect "installs the missing packages through sudo, non-interactively" '[[ $CALLS == *"$INSTALL"* ]]'
expect "apt-get runs once to update, once to install" '[[ $(grep -c "^apt-get" <<<"$CALLS") -eq 2 ]]'
[[ $fail -eq 0 ]] || echo "$OUTPUT"$'\n'"$CALLS" >&2

run_case "nothing missing" "" ""
expect "exits 0" '[[ $STATUS -eq 0 ]]'
expect "says nothing" '[[ -z $OUTPUT ]]'
expect "runs no apt-get" '[[ -z $CALLS ]]'

if [[ $fail -ne 0 ]]; then
    exit 1
fi
echo "install-deps.sh: all cases passed"

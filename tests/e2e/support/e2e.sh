# Sourced first by an e2e script, with the script's own arguments:
#   source "$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/support/e2e.sh" "$@"
# Sets GAME (the game binary, $1) and SOURCE (the source folder, $2, this folder by default) as whole paths, since
# the scripts change folders, and HERE (the scripts' folder), and sources the helpers of this folder.
GAME=$(realpath "$1")
SOURCE=$(realpath "${2:-.}")
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
for helper in game_session screen_checks content_root window_frames region_checks fixture_run virtual_pad; do
    source "$HERE/support/$helper.sh"
done
unset helper

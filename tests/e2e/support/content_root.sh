# Sourced by the scripts that run the game, or the content checker, on test content.
#
# lay_content_root <fixture folder> <source folder> <new folder>: makes <new folder>/GameResources, a copy of the
# source folder's GameResources/ with the fixture's files laid over it (a fixture holds only the files that differ).
# The game reads GameResources/ from its working folder: started in <new folder>, it plays the fixture's content.
lay_content_root() {
    local fixture=$1 source=$2 root=$3
    [[ -d "$fixture" ]] || { echo "no fixture folder $fixture" >&2; return 1; }
    [[ -d "$source/GameResources" ]] || { echo "no GameResources/ in $source" >&2; return 1; }
    mkdir -p "$root"
    cp -R "$source/GameResources" "$root/"
    cp -R "$fixture/." "$root/GameResources/"
}

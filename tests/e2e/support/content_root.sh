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

# lay_keeper_content_root <source folder> <new folder>: makes <new folder>/GameResources, a copy of the source
# folder's GameResources/ whose entrance room holds a shopkeeper on the tile right of its start object, which is
# where a new run puts the hero. With its countdown run out, the keeper restocks as the hero first meets it.
# Returns 1 when the room could not be given the keeper.
lay_keeper_content_root() {
    local source=$1 root=$2
    mkdir -p "$root"
    cp -R "$source/GameResources" "$root/"
    local rooms="$root/GameResources/database/dungeon_rooms_db.xml"
    "${PYTHON:-python3}" - "$rooms" <<'PY' || return 1
import re, sys
path = sys.argv[1]
text = open(path, encoding="utf-8").read()
room = re.search(r'<room name="entrance"[^>]*>.*?</room>', text, re.S)
start = re.search(r'<object name="DungeonStart" type="custom" tx="(\d+)" ty="(\d+)"', room.group(0))
x, y = int(start.group(1)) + 1, int(start.group(2))
keeper = ('  <object name="shopkeeper" type="entity" tx="%d" ty="%d">\n'
          '      <property name="turns_to_restock" value="0"/>\n    </object>\n  </room>') % (x, y)
patched = room.group(0).replace("</room>", keeper)
open(path, "w", encoding="utf-8").write(text[:room.start()] + patched + text[room.end():])
PY
    grep -q '<object name="shopkeeper" type="entity"' "$rooms"
}

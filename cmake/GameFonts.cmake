# The font descriptions in GameResources/fonts name their faces by file; the faces come from Debian font packages
# (scripts/install-deps.sh) and are copied in next to them here, so the game and the tests find them the same way.
# The copies are git-ignored; the licence notices beside them are not.
set(MKH_FONT_FACES
    "fonts-dejavu-core|/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf|dejavusans.ttf"
    "fonts-dejavu-core|/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf|dejavusansmono.ttf"
    "fonts-dotgothic16|/usr/share/fonts/truetype/dotgothic16/DotGothic16-Regular.ttf|dotgothic16.ttf")

foreach(entry ${MKH_FONT_FACES})
    string(REPLACE "|" ";" parts "${entry}")
    list(GET parts 0 package)
    list(GET parts 1 source)
    list(GET parts 2 target)
    if(NOT EXISTS "${source}")
        message(FATAL_ERROR "Font face ${source} is missing: install the Debian package ${package} "
                            "(scripts/install-deps.sh installs everything the build needs).")
    endif()
    # configure_file copies only on change and re-runs the configure when the package updates the face.
    configure_file("${source}" "${PROJECT_SOURCE_DIR}/GameResources/fonts/${target}" COPYONLY)
endforeach()

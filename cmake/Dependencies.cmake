# Every third-party library comes from Debian's -dev packages (scripts/install-deps.sh).
find_package(PkgConfig REQUIRED)
find_package(SDL2 CONFIG REQUIRED)
find_package(OpenGL REQUIRED)
find_package(GLEW REQUIRED)
find_package(OpenAL REQUIRED)
find_package(Freetype REQUIRED)
find_package(tinyxml2 CONFIG REQUIRED)
find_package(utf8cpp CONFIG REQUIRED)
pkg_check_modules(VORBISFILE REQUIRED IMPORTED_TARGET vorbisfile)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)

find_path(INIPARSER_INCLUDE_DIR iniparser/iniparser.h REQUIRED)
find_library(INIPARSER_LIBRARY iniparser REQUIRED)
add_library(iniparser_external UNKNOWN IMPORTED)
set_target_properties(iniparser_external PROPERTIES
    IMPORTED_LOCATION ${INIPARSER_LIBRARY}
    INTERFACE_INCLUDE_DIRECTORIES ${INIPARSER_INCLUDE_DIR})

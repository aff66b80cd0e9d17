# cmake -DVERSION=1.6 -DSOURCE_DIR=tree -P version_uses.cmake: fails when a
# place that states the version by hand does not state the project's: the
# README's package names and the latest entry of the Debian changelog. The
# two-variant screen's title ("andomizer 1.5") is the screen's own fixed
# text, the same in every release, and is held by the screen tests instead.
file(STRINGS ${SOURCE_DIR}/debian/changelog debian_entry LIMIT_COUNT 1)
string(REGEX MATCH "^kesk-randomizer \\(([0-9.]+)-([0-9]+)\\)" debian_version "${debian_entry}")
if(NOT CMAKE_MATCH_1 STREQUAL VERSION)
  message(FATAL_ERROR "the latest entry of debian/changelog is not for version ${VERSION}: ${debian_entry}")
endif()
set(debian_revision ${CMAKE_MATCH_2})

file(READ ${SOURCE_DIR}/README.md readme)
string(REPLACE "." "" version_digits ${VERSION})
foreach(package KRAND${version_digits}.ZIP kesk-randomizer-${VERSION}-windows.zip
        kesk-randomizer_${VERSION}-${debian_revision}_ kesk-randomizer-dos_${VERSION}-${debian_revision}_all.deb)
  string(FIND "${readme}" "${package}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "README.md does not name the package ${package}")
  endif()
endforeach()

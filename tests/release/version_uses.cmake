# cmake -DVERSION=1.5 -DSOURCE_DIR=tree -P version_uses.cmake: fails when a
# place that states the version by hand does not state the project's: the
# title of the two-variant screen and the README's package names.
file(READ ${SOURCE_DIR}/randomizer/screen_layout.cpp layout)
string(FIND "${layout}" "text(\"andomizer ${VERSION}\")" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the two-variant title in randomizer/screen_layout.cpp does not show version ${VERSION}")
endif()

file(READ ${SOURCE_DIR}/README.md readme)
string(REPLACE "." "" version_digits ${VERSION})
foreach(package KRAND${version_digits}.ZIP kesk-randomizer-${VERSION}-windows.zip kesk-randomizer_${VERSION}-1_)
  string(FIND "${readme}" "${package}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "README.md does not name the package ${package}")
  endif()
endforeach()

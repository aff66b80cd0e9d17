# The release packages, all in RANDOMIZER_RELEASE_DIR, by default
# ${CMAKE_BINARY_DIR}/release (scripts/release makes every one):
#   dos_package      KRANDnn.ZIP, for players, and
#   freedos_package  KESKRAND.ZIP, for FreeDOS (cmake/DosPackages.cmake)
#   windows_package  kesk-randomizer-VERSION-windows.zip: randomizer.exe,
#                    README.TXT and LICENSE.TXT (in a Windows build)
#   package          the Debian package, by CPack, with stripped programs
set(RANDOMIZER_RELEASE_DIR ${CMAKE_BINARY_DIR}/release CACHE PATH "Where the release packages are made")
set(RELEASE_DIR ${RANDOMIZER_RELEASE_DIR})
set(RELEASE_NAME kesk-randomizer)
set(RELEASE_TEXT_COLUMNS 78)
set(FILE_ID_COLUMNS 45)
set(FILE_ID_LINES 10)

# release_text(output source columns [lines]): the text of the tree at
# source, with the version put in and CR LF line ends, checked against the
# widths that DOS viewers show.
function(release_text output source columns)
  set(line_limit)
  if(ARGC GREATER 3)
    set(line_limit -DMAX_LINES=${ARGV3})
  endif()
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DSOURCE=${source} -DDESTINATION=${output} -DVERSION=${PROJECT_VERSION}
            -DMAX_COLUMNS=${columns} ${line_limit} -P ${PROJECT_SOURCE_DIR}/cmake/DosText.cmake
    DEPENDS ${source} ${PROJECT_SOURCE_DIR}/cmake/DosText.cmake
    VERBATIM)
endfunction()

# release_zip(target platform files...): a ZIP of the given files, which
# lie in ${RELEASE_DIR}/platform/, stored under their names alone.
function(release_zip target platform)
  set(archive ${RELEASE_DIR}/${RELEASE_NAME}-${PROJECT_VERSION}-${platform}.zip)
  set(stage ${RELEASE_DIR}/${platform})
  set(staged)
  foreach(file IN LISTS ARGN)
    list(APPEND staged ${stage}/${file})
  endforeach()
  add_custom_command(OUTPUT ${archive}
    COMMAND ${CMAKE_COMMAND} -E rm -f ${archive}
    COMMAND ${CMAKE_COMMAND} -E tar cf ${archive} --format=zip ${ARGN}
    WORKING_DIRECTORY ${stage}
    DEPENDS ${staged}
    COMMENT "Packing ${archive}"
    VERBATIM)
  add_custom_target(${target} DEPENDS ${archive})
endfunction()

# The texts every ZIP holds: its README.TXT and the licence.
function(release_texts platform)
  set(stage ${RELEASE_DIR}/${platform})
  file(MAKE_DIRECTORY ${stage})
  release_text(${stage}/README.TXT ${PROJECT_SOURCE_DIR}/dist/${platform}/README.TXT ${RELEASE_TEXT_COLUMNS})
  release_text(${stage}/LICENSE.TXT ${PROJECT_SOURCE_DIR}/LICENSE ${RELEASE_TEXT_COLUMNS})
endfunction()

if(WIN32)
  if(TARGET randomizer)
    release_texts(windows)
    set(program ${RELEASE_DIR}/windows/randomizer.exe)
    add_custom_command(OUTPUT ${program}
      COMMAND ${CMAKE_STRIP} --strip-all -o ${program} $<TARGET_FILE:randomizer>
      DEPENDS randomizer
      VERBATIM)
    release_zip(windows_package windows randomizer.exe README.TXT LICENSE.TXT)
  endif()
  return()
endif()

if(TARGET randomiz_com)
  include(${PROJECT_SOURCE_DIR}/cmake/DosPackages.cmake)
endif()

# The Debian package: the programs, their manual pages, the DOS program in
# share/randomizer/, the copyright file in Debian's machine-readable form
# and the changelog, and lintian's overrides for what is so on purpose.
set(DEBIAN_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/${RELEASE_NAME})
set(DEBIAN_RELEASE 1)
configure_file(${PROJECT_SOURCE_DIR}/dist/debian/changelog.in ${RELEASE_DIR}/debian/changelog.Debian @ONLY)
add_custom_command(OUTPUT ${RELEASE_DIR}/debian/changelog.Debian.gz
  COMMAND gzip -9nkf ${RELEASE_DIR}/debian/changelog.Debian
  DEPENDS ${RELEASE_DIR}/debian/changelog.Debian
  VERBATIM)
add_custom_target(debian_changelog ALL DEPENDS ${RELEASE_DIR}/debian/changelog.Debian.gz)
install(FILES ${PROJECT_SOURCE_DIR}/dist/debian/copyright ${RELEASE_DIR}/debian/changelog.Debian.gz
  DESTINATION ${DEBIAN_DOC_DIR})
install(FILES ${PROJECT_SOURCE_DIR}/dist/debian/lintian-overrides
  DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME ${RELEASE_NAME})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${RELEASE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Kesk ENEMY Randomizer authors")
set(CPACK_PACKAGE_CONTACT "The Kesk ENEMY Randomizer authors <randomizer@kesk.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "rotate a game's kenemy.dat among prepared versions")
set(CPACK_PACKAGE_DESCRIPTION
  "Before each game, randomizer swaps one of two to four prepared versions of\n"
  "the game's data file kenemy.dat into place, drawn at random from the time\n"
  "of day, and keeps the previous one as kenemy.bak. It carries out the file\n"
  "work through doscmd, a small DOS-style command interpreter. The same\n"
  "utility for DOS and DOSBox, RANDOMIZ.COM, is in /usr/share/randomizer.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_DIRECTORY ${RELEASE_DIR})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${DEBIAN_RELEASE})
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)

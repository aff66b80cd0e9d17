# The release packages, all in RANDOMIZER_RELEASE_DIR, by default
# ${CMAKE_BINARY_DIR}/release (scripts/release makes every one):
#   dos_package      KRANDnn.ZIP, for players, and
#   freedos_package  KESKRAND.ZIP, for FreeDOS (cmake/DosPackages.cmake)
#   windows_package  kesk-randomizer-VERSION-windows.zip: randomizer.exe,
#                    README.TXT and LICENSE.TXT (in a Windows build)
# The Debian packages come from the source package in debian/, not from here.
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


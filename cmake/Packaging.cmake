# The release packages, all in RANDOMIZER_RELEASE_DIR, by default
# ${CMAKE_BINARY_DIR}/release (scripts/release makes every one):
#   dos_package      KRANDnn.ZIP, for players, and
#   freedos_package  KESKRAND.ZIP, for FreeDOS (cmake/DosPackages.cmake)
#   windows_package  kesk-randomizer-VERSION-windows.zip: randomizer.exe,
#                    RANDOMIZ.TXT and RANDLIC.TXT (in a Windows build)
# The Debian packages come from the source package in debian/, not from here.
set(RANDOMIZER_RELEASE_DIR ${CMAKE_BINARY_DIR}/release CACHE PATH "Where the release packages are made")
set(RANDOMIZER_RELEASE_SITE "not set: scripts/release --site URL names the download site"
  CACHE STRING "The download site of the release, which the packages' descriptions name")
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
# lie in ${RELEASE_DIR}/platform/, stored under their names alone, packed by
# cmake/DosZip.cmake with fixed modes and every member dated at
# SOURCE_DATE_EPOCH (as the configuration found it) or, without it, at the
# start of 1980, so that the time and umask of a build leave no trace.
function(release_zip target platform)
  set(archive ${RELEASE_DIR}/${RELEASE_NAME}-${PROJECT_VERSION}-${platform}.zip)
  set(stage ${RELEASE_DIR}/${platform})
  set(epoch 315532800)
  if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(epoch $ENV{SOURCE_DATE_EPOCH})
  endif()
  set(staged)
  foreach(file IN LISTS ARGN)
    list(APPEND staged ${stage}/${file})
  endforeach()
  add_custom_command(OUTPUT ${archive}
    COMMAND ${CMAKE_COMMAND} -DSTAGE=${stage} -DARCHIVE=${archive} -DEPOCH=${epoch} "-DMEMBERS=${ARGN}"
            -P ${PROJECT_SOURCE_DIR}/cmake/DosZip.cmake
    DEPENDS ${staged} ${PROJECT_SOURCE_DIR}/cmake/DosZip.cmake
    COMMENT "Packing ${archive}"
    VERBATIM)
  add_custom_target(${target} DEPENDS ${archive})
endfunction()

# The texts every ZIP holds: its README.TXT as RANDOMIZ.TXT and the licence as
# RANDLIC.TXT, named for the program as the DOS package's are, since the ZIP
# may be unpacked into a game's folder beside the game's own README.TXT and
# LICENSE.TXT.
function(release_texts platform)
  set(stage ${RELEASE_DIR}/${platform})
  file(MAKE_DIRECTORY ${stage})
  release_text(${stage}/RANDOMIZ.TXT ${PROJECT_SOURCE_DIR}/dist/${platform}/README.TXT ${RELEASE_TEXT_COLUMNS})
  release_text(${stage}/RANDLIC.TXT ${PROJECT_SOURCE_DIR}/LICENSE ${RELEASE_TEXT_COLUMNS})
endfunction()

if(WIN32)
  if(TARGET randomizer)
    # The PE header's TimeDateStamp is not the link's time (the linker puts
    # SOURCE_DATE_EPOCH there when it is set, zero otherwise): the program's
    # bytes do not change with the time of the build.
    target_link_options(randomizer PRIVATE -Wl,--no-insert-timestamp)
    release_texts(windows)
    set(program ${RELEASE_DIR}/windows/randomizer.exe)
    add_custom_command(OUTPUT ${program}
      COMMAND ${CMAKE_STRIP} --strip-all -o ${program} $<TARGET_FILE:randomizer>
      DEPENDS randomizer
      VERBATIM)
    release_zip(windows_package windows randomizer.exe RANDOMIZ.TXT RANDLIC.TXT)
  endif()
  return()
endif()

if(TARGET randomiz_com)
  include(${PROJECT_SOURCE_DIR}/cmake/DosPackages.cmake)
endif()


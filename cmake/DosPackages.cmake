# The DOS packages, in ${RELEASE_DIR} under names that DOS can store:
#   dos_package      KRANDnn.ZIP (nn: the version without its dot), for a
#                    player to unpack into the game's folder: RANDOMIZ.COM,
#                    RANDPLAY.BAT, RANDBOX.CNF, RANDOMIZ.TXT (dist/dos's
#                    README.TXT), RANDCHG.TXT and RANDLIC.TXT, with
#                    dist/dos/ZIPNOTE.TXT as the archive's comment
#   freedos_package  KESKRAND.ZIP, laid out for FreeDOS's package tools:
#                    APPINFO\KESKRAND.LSM, BIN\RANDOMIZ.COM,
#                    DOC\KESKRAND\ (README.TXT, CHANGES.TXT, LICENSE.TXT) and
#                    SOURCE\KESKRAND\SOURCES.ZIP, the release's source tree
# A game folder holds files of its own, such as README.TXT, FILE_ID.DIZ,
# LICENSE.TXT, PLAY.BAT or dosbox.conf: every file of the package for
# players is named for this program, so that unpacking it there replaces
# nothing but an older copy of its own files. It carries no FILE_ID.DIZ,
# which would replace the game's; the description that archive sites list
# is the ZIP's comment instead. The FreeDOS package keeps to its own folders
# but for BIN\RANDOMIZ.COM. Texts are DOS text (printable ASCII, CR LF).
# Both ZIPs are packed by cmake/DosZip.cmake with every member dated at the
# release, so that two builds of one tree give the same bytes. The changes
# come from the tree's CHANGES.
set(DOS_PACKAGE_NAME KESKRAND)
set(DOS_PACKAGE_HOME_PAGE "${RANDOMIZER_RELEASE_SITE}")
set(DOS_PACKAGE_AUTHORS "The Kesk ENEMY Randomizer authors")

find_program(ZIP_EXECUTABLE zip)
if(NOT ZIP_EXECUTABLE)
  message(STATUS "Info-ZIP zip not found: the DOS packages are left out")
  return()
endif()

# release_epoch(result): the time that every member of the DOS packages
# carries, in seconds since 1970: SOURCE_DATE_EPOCH when the environment
# sets it, otherwise the time of the newest entry of debian/changelog, the
# date that the Debian source package gives its upstream tarball too; empty
# without either.
function(release_epoch result)
  if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(${result} $ENV{SOURCE_DATE_EPOCH} PARENT_SCOPE)
    return()
  endif()
  set(changelog ${PROJECT_SOURCE_DIR}/debian/changelog)
  set(${result} "" PARENT_SCOPE)
  if(NOT EXISTS ${changelog})
    return()
  endif()
  file(STRINGS ${changelog} trailers REGEX "^ -- .*>  ")
  list(GET trailers 0 trailer)
  string(REGEX REPLACE "^ -- .*>  " "" date "${trailer}")
  execute_process(COMMAND date -u -d "${date}" +%s
    OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  set(${result} ${epoch} PARENT_SCOPE)
endfunction()

# dos_zip(target archive stage members... [MSDOS_ENTRIES] [COMMENT text]
#         [DEPENDS ...]): the members, paths below stage, packed into archive
# by cmake/DosZip.cmake, with MSDOS_ENTRIES as made on MS-DOS, and with the
# text file after COMMENT as the archive's comment. Further dependencies of
# the packing, such as targets, follow the keyword DEPENDS.
function(dos_zip target archive stage)
  cmake_parse_arguments(PARSE_ARGV 3 zip "MSDOS_ENTRIES" "COMMENT" "DEPENDS")
  set(members ${zip_UNPARSED_ARGUMENTS})
  list(TRANSFORM members PREPEND ${stage}/ OUTPUT_VARIABLE staged)
  add_custom_command(OUTPUT ${archive}
    COMMAND ${CMAKE_COMMAND} -DSTAGE=${stage} -DARCHIVE=${archive} -DEPOCH=${RELEASE_EPOCH}
            "-DMEMBERS=${members}" -DMSDOS_ENTRIES=${zip_MSDOS_ENTRIES} -DCOMMENT=${zip_COMMENT}
            -P ${PROJECT_SOURCE_DIR}/cmake/DosZip.cmake
    DEPENDS ${staged} ${zip_COMMENT} ${zip_DEPENDS} ${PROJECT_SOURCE_DIR}/cmake/DosZip.cmake
    COMMENT "Packing ${archive}"
    VERBATIM)
  add_custom_target(${target} DEPENDS ${archive})
endfunction()

# stage_dos_program(destination): a copy of the built RANDOMIZ.COM.
function(stage_dos_program destination)
  add_custom_command(OUTPUT ${destination}
    COMMAND ${CMAKE_COMMAND} -E copy ${DOS_PROGRAM_DIR}/RANDOMIZ.COM ${destination}
    DEPENDS randomiz_com ${DOS_PROGRAM_DIR}/RANDOMIZ.COM
    VERBATIM)
endfunction()

# stage_changes(stage name result): the tree's CHANGES as the text name in
# stage, and name in result, when the tree has one.
function(stage_changes stage name result)
  set(${result} "" PARENT_SCOPE)
  if(EXISTS ${PROJECT_SOURCE_DIR}/CHANGES)
    release_text(${stage}/${name} ${PROJECT_SOURCE_DIR}/CHANGES ${RELEASE_TEXT_COLUMNS})
    set(${result} ${name} PARENT_SCOPE)
  endif()
endfunction()

release_epoch(RELEASE_EPOCH)
if(RELEASE_EPOCH STREQUAL "")
  message(STATUS "Neither SOURCE_DATE_EPOCH nor debian/changelog dates the DOS packages: they are left out")
  return()
endif()
execute_process(COMMAND date -u -d @${RELEASE_EPOCH} +%Y-%m-%d
  OUTPUT_VARIABLE RELEASE_DAY OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
string(REPLACE "." "" version_digits ${PROJECT_VERSION})
string(LENGTH "KRAND${version_digits}" name_length)
if(name_length GREATER 8)
  message(FATAL_ERROR "KRAND${version_digits}.ZIP is no 8.3 name: shorten the prefix of the package for players")
endif()
set(DOS_PLAYER_ZIP ${RELEASE_DIR}/KRAND${version_digits}.ZIP)
set(FREEDOS_ZIP ${RELEASE_DIR}/${DOS_PACKAGE_NAME}.ZIP)

# The package for players. Its comment is made outside the stage.
set(stage ${RELEASE_DIR}/dos)
set(dist ${PROJECT_SOURCE_DIR}/dist/dos)
file(MAKE_DIRECTORY ${stage})
release_text(${stage}/RANDOMIZ.TXT ${dist}/README.TXT ${RELEASE_TEXT_COLUMNS})
release_text(${stage}/RANDLIC.TXT ${PROJECT_SOURCE_DIR}/LICENSE ${RELEASE_TEXT_COLUMNS})
release_text(${stage}/RANDPLAY.BAT ${dist}/RANDPLAY.BAT ${RELEASE_TEXT_COLUMNS})
release_text(${stage}/RANDBOX.CNF ${dist}/RANDBOX.CNF ${RELEASE_TEXT_COLUMNS})
release_text(${CMAKE_CURRENT_BINARY_DIR}/KRAND-COMMENT.TXT ${dist}/ZIPNOTE.TXT ${FILE_ID_COLUMNS} ${FILE_ID_LINES})
stage_changes(${stage} RANDCHG.TXT changes)
stage_dos_program(${stage}/RANDOMIZ.COM)
dos_zip(dos_package ${DOS_PLAYER_ZIP} ${stage}
  RANDOMIZ.COM RANDPLAY.BAT RANDBOX.CNF RANDOMIZ.TXT ${changes} RANDLIC.TXT
  COMMENT ${CMAKE_CURRENT_BINARY_DIR}/KRAND-COMMENT.TXT)

# The FreeDOS package. Its sources are the tree as committed at HEAD, as
# git archives it (dated at the commit), so a release is made from a
# commit; outside a git checkout there is no FreeDOS package.
# A tree unpacked inside another checkout is no checkout of its own.
find_package(Git QUIET)
if(GIT_FOUND)
  execute_process(COMMAND ${GIT_EXECUTABLE} -C ${PROJECT_SOURCE_DIR} rev-parse --show-toplevel
    OUTPUT_VARIABLE checkout OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  file(REAL_PATH "${PROJECT_SOURCE_DIR}" source_dir)
endif()
if(NOT GIT_FOUND OR NOT checkout STREQUAL source_dir)
  message(STATUS "Not a git checkout: the FreeDOS package, which holds the sources, is left out")
  return()
endif()

set(stage ${RELEASE_DIR}/freedos)
set(documents DOC/${DOS_PACKAGE_NAME})
set(sources SOURCE/${DOS_PACKAGE_NAME}/SOURCES.ZIP)
file(MAKE_DIRECTORY ${stage}/APPINFO ${stage}/BIN ${stage}/${documents} ${stage}/SOURCE/${DOS_PACKAGE_NAME})
configure_file(${PROJECT_SOURCE_DIR}/dist/freedos/KESKRAND.LSM ${CMAKE_CURRENT_BINARY_DIR}/KESKRAND.LSM @ONLY)
release_text(${stage}/APPINFO/${DOS_PACKAGE_NAME}.LSM ${CMAKE_CURRENT_BINARY_DIR}/KESKRAND.LSM ${RELEASE_TEXT_COLUMNS})
release_text(${stage}/${documents}/README.TXT ${PROJECT_SOURCE_DIR}/dist/dos/README.TXT ${RELEASE_TEXT_COLUMNS})
release_text(${stage}/${documents}/LICENSE.TXT ${PROJECT_SOURCE_DIR}/LICENSE ${RELEASE_TEXT_COLUMNS})
stage_changes(${stage}/${documents} CHANGES.TXT changes)
list(TRANSFORM changes PREPEND ${documents}/)
stage_dos_program(${stage}/BIN/RANDOMIZ.COM)
# git archive runs on every build, and the copy replaces the staged file
# only when HEAD's tree has changed. The zone fixes the archive's DOS times.
add_custom_target(freedos_sources
  COMMAND ${CMAKE_COMMAND} -E env TZ=UTC
          ${GIT_EXECUTABLE} -C ${PROJECT_SOURCE_DIR} archive --format=zip -o ${stage}/${sources}.new HEAD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${stage}/${sources}.new ${stage}/${sources}
  COMMAND ${CMAKE_COMMAND} -E rm ${stage}/${sources}.new
  BYPRODUCTS ${stage}/${sources}
  VERBATIM)
dos_zip(freedos_package ${FREEDOS_ZIP} ${stage}
  APPINFO/${DOS_PACKAGE_NAME}.LSM BIN/RANDOMIZ.COM ${documents}/README.TXT ${changes}
  ${documents}/LICENSE.TXT ${sources}
  MSDOS_ENTRIES DEPENDS freedos_sources)

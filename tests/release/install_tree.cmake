# cmake -DBUILD_DIR=build -DPREFIX=folder -DEXPECTED=a;b -P install_tree.cmake:
# installs the build into a scratch prefix and fails unless it holds exactly
# the expected files, so that no packaging file of one distribution lands
# in every installation.
# The installation writes its list of files over the build's; the list of
# the user's own installation is kept, for uninstalling.
set(manifest ${BUILD_DIR}/install_manifest.txt)
set(kept_manifest)
if(EXISTS ${manifest})
  file(READ ${manifest} kept_manifest)
endif()
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
  RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT kept_manifest STREQUAL "")
  file(WRITE ${manifest} "${kept_manifest}")
else()
  file(REMOVE ${manifest})
endif()
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install ${BUILD_DIR} --prefix ${PREFIX} failed: ${status}")
endif()
file(GLOB_RECURSE installed RELATIVE ${PREFIX} ${PREFIX}/*)
list(SORT installed)
list(SORT EXPECTED)
if(NOT installed STREQUAL EXPECTED)
  string(REPLACE ";" "\n  " installed "${installed}")
  message(FATAL_ERROR "the installation holds\n  ${installed}\nnot only the programs, their manual pages and the DOS program")
endif()
file(REMOVE_RECURSE ${PREFIX})

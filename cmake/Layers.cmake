# The layers in the build. scripts/check-layers runs before anything of ours
# is compiled (every library of a layer depends on it), so that an include
# that runs up or across the layers, or an upward seam defined outside the
# folder its header names, fails the build as it fails scripts/test.
#
# Each library links only the libraries of the layers below it:
#
#   randomizer (each program)     its back-end, the core, the programs' texts
#   hosted_program_texts          randomizer_core, platform_hosted
#   randomizer_core(_dos)         contracts (the machine is the program's choice)
#   platform_posix, _windows      platform_hosted
#   platform_hosted_video         platform_hosted
#   platform_hosted, _sim, _dos   contracts
#   contracts                     nothing
#
# The layers' libraries are object libraries, which CMake links into a
# target only where the target names them itself: so each program and test
# still names every library whose objects it takes, and the links between
# the libraries carry what each may see (their usage requirements), not
# their objects. The calls up (the seams of base/process_upcalls.h,
# platform/upcalls.h, platform/hosted/system_upcalls.h and
# platform/hosted/program_upcalls.h) are resolved when a program is linked,
# and the hosted program's link then checks that its objects call up the
# layers through those seams alone (scripts/check-link-layers): a call up
# around them, declared by hand, fails the build too.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_Interpreter_FOUND)
  add_custom_target(layers
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/scripts/check-layers ${PROJECT_SOURCE_DIR}
    COMMENT "Checking the layers (scripts/check-layers)"
    VERBATIM)
else()
  message(STATUS "Python 3 not found: the build does not check the layers (scripts/check-layers)")
  add_custom_target(layers)
endif()

# The ground floor: the contracts of contracts/, headers alone for the
# layers (contracts/sources.cmake lists the POSIX part's sources).
add_library(contracts INTERFACE)
target_include_directories(contracts INTERFACE ${PROJECT_SOURCE_DIR})

# layer_library(target BELOW library...): target stands on the libraries
# named, and is built after the check of the layers.
function(layer_library target)
  cmake_parse_arguments(PARSE_ARGV 1 layer "" "" "BELOW")
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "STATIC_LIBRARY")
    # A static library would take the objects of an object library it
    # links into its archive: it passes them on to its users instead.
    target_link_libraries(${target} INTERFACE ${layer_BELOW})
  else()
    target_link_libraries(${target} PUBLIC ${layer_BELOW})
  endif()
  add_dependencies(${target} layers)
endfunction()

# check_program_layers(target): after each link of the hosted program
# target, the calls of its libraries' objects are held to the seams. The
# layers from the top down; the program's own entry point calls only down.
function(check_program_layers target)
  if(NOT Python3_Interpreter_FOUND OR NOT CMAKE_NM)
    return()
  endif()
  if(WIN32)
    set(system_back_end platform_windows)
  else()
    set(system_back_end platform_posix)
  endif()
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/scripts/check-link-layers ${CMAKE_NM}
      --layer programs $<TARGET_OBJECTS:hosted_program_texts>
      --layer core $<TARGET_OBJECTS:randomizer_core>
      --layer ${system_back_end} $<TARGET_OBJECTS:${system_back_end}>
      --layer platform_hosted_video $<TARGET_OBJECTS:platform_hosted_video>
      --layer platform_hosted $<TARGET_OBJECTS:platform_hosted>
    COMMAND_EXPAND_LISTS VERBATIM)
endfunction()

# The core (randomizer/, process/, console/, random/, base/) is written once and
# compiled twice: for the build machine, where it runs on the simulated PC and
# on a POSIX terminal, and in the DOS configuration (cmake/DosConfiguration.cmake).
# Both builds refuse exceptions and RTTI, so neither can come to depend on them.
add_library(randomizer_core OBJECT)
target_include_directories(randomizer_core PUBLIC ${PROJECT_SOURCE_DIR})
target_compile_options(randomizer_core PRIVATE -fno-exceptions -fno-rtti)
host_target(randomizer_core)

# core_sources(file...): adds sources of the calling folder to every build of the core.
function(core_sources)
  foreach(source IN LISTS ARGN)
    target_sources(randomizer_core PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/${source})
    if(TARGET randomizer_core_dos)
      target_sources(randomizer_core_dos PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/${source})
    endif()
  endforeach()
endfunction()

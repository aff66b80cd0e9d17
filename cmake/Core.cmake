# The core (randomizer/, process/, console/, random/, base/) is written once and
# compiled twice: for the build machine, where it runs on the simulated PC and
# on a POSIX terminal, and in the DOS configuration (cmake/DosConfiguration.cmake).
# Both builds refuse exceptions and RTTI, so neither can come to depend on them.
# The one list of its sources, from the bottom layer up, serves both.
set(CORE_SOURCES
  base/environment.cpp
  base/text.cpp
  console/adapter.cpp
  console/console.cpp
  console/video_memory.cpp
  process/command_line.cpp
  process/command_tail.cpp
  process/critical_error.cpp
  process/file_check.cpp
  process/interrupts.cpp
  process/memory.cpp
  process/program.cpp
  process/startup.cpp
  process/vectors.cpp
  random/float_emulation.cpp
  random/float_unit.cpp
  random/random.cpp
  randomizer/draw.cpp
  randomizer/run_sequence.cpp
  randomizer/screen_layout.cpp)
list(TRANSFORM CORE_SOURCES PREPEND ${PROJECT_SOURCE_DIR}/)

add_library(randomizer_core OBJECT ${CORE_SOURCES})
target_include_directories(randomizer_core PUBLIC ${PROJECT_SOURCE_DIR})
target_compile_options(randomizer_core PRIVATE -fno-exceptions -fno-rtti)
host_target(randomizer_core)
layer_library(randomizer_core BELOW contracts)

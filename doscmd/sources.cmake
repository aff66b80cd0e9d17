# doscmd's sources but its entry point (main.cpp), with contracts/posix/'s, and
# the options they are compiled with: one list for the program, its library
# (doscmd/CMakeLists.txt) and the fuzzer's build (fuzz/CMakeLists.txt).
include(${CMAKE_CURRENT_LIST_DIR}/../contracts/sources.cmake)
set(doscmd_sources
  commands/command_table.cpp
  commands/copy_command.cpp
  commands/del_command.cpp
  commands/if_command.cpp
  commands/line.cpp
  commands/ren_command.cpp
  commands/session_commands.cpp
  commands/type_command.cpp
  files/case_match.cpp
  files/critical.cpp
  files/descriptor.cpp
  files/devices.cpp
  files/entry_changes.cpp
  files/exclusive_rename.cpp
  files/file_failure.cpp
  files/leftovers.cpp
  files/linux_calls.cpp
  files/look_up.cpp
  files/name_parts.cpp
  files/names.cpp
  files/one_spelling.cpp
  files/open.cpp
  files/signals.cpp
  files/status.cpp
  files/temporary.cpp
  files/transfer.cpp
  line/condition.cpp
  line/line_reader.cpp
  line/parser.cpp
  line/redirect.cpp
  line/words.cpp
  text/show.cpp
  text/text.cpp)
list(TRANSFORM doscmd_sources PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
list(APPEND doscmd_sources ${contracts_posix_sources})
set(doscmd_language_options
  -nostdinc++ -fno-exceptions -fno-rtti -fno-asynchronous-unwind-tables -fno-threadsafe-statics)

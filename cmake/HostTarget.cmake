# Flags shared by every target that runs on the build machine.
function(host_target target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(RANDOMIZER_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
    # The runtime linked in, so that a program run under a preloaded library
    # (faketime) still has it first.
    target_link_options(${target} PRIVATE -fsanitize=address,undefined -static-libasan)
  endif()
endfunction()

# Programs that users run start quickly when nothing is left for a loader
# to do: on POSIX systems they are linked statically, C library and all; on
# Windows the C++ runtime is linked in. The sanitizers need a dynamic
# program, so their build stays as it is.
function(host_program target)
  host_target(${target})
  if(RANDOMIZER_SANITIZE)
    return()
  endif()
  if(WIN32)
    target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc)
  else()
    # --gc-sections drops the code that nothing calls, most of the C++
    # library's locale machinery among it: half the program's text, and
    # fewer pages for the system to map in at start and to take down at
    # exit.
    target_link_options(${target} PRIVATE -static-pie -Wl,--gc-sections)
  endif()
endfunction()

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

# Programs that users run start quickly when the C++ runtime is linked in;
# the C library stays dynamic, so that faketime can still reach the clock.
function(host_program target)
  host_target(${target})
  if(NOT RANDOMIZER_SANITIZE)
    target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc)
  endif()
endfunction()

# The DOS configuration: real-mode code for a 386 or later, freestanding, with
# x87 floating point. Every build compiles the core this way, so that a
# dependency on the hosted library breaks the build at once.
#
# The options for size: RANDOMIZ.COM must stay within 8 KiB. The objects
# carry GCC's intermediate code (-flto), and the program is optimised as one
# unit when it is linked (platform/dos/CMakeLists.txt), so that functions
# used once are placed inline and unused ones dropped across the files.
set(DOS_SIZE_OPTIONS
  -Oz -flto
  # Stack slots addressed through ESP, and EBP free for values.
  -fomit-frame-pointer
  # A stored integer or a single comes back in registers, not through memory.
  -freg-struct-return
  # Tables and arrays aligned as their types need, without padding.
  -malign-data=abi
  # GCC takes the stack as 8-aligned on entry, and so no frame is realigned
  # for a 64-bit value; it is 4-aligned, which real mode never faults on.
  -mincoming-stack-boundary=3
  # Optimisations that make the 16-bit code longer here (-fwrapv forgoes
  # those that assume no signed overflow), each found by building with and
  # without it; together they save some 200 bytes.
  -fno-expensive-optimizations -fno-move-loop-stores -fno-if-conversion -fno-ipa-modref
  -fno-caller-saves -fno-ipa-reference -fno-move-loop-invariants -fno-shrink-wrap
  -fno-tree-reassoc -fno-aggressive-loop-optimizations -fwrapv -fweb)
# What a distribution or a user's CXXFLAGS may bring, switched off: the
# program has no C library to report a smashed stack, no shadow stack, no
# guard page, no position independence and no sanitizer run-time in real
# mode, and most of these options are refused for 16-bit code. CMake puts a
# target's options after CMAKE_CXX_FLAGS, so these come last and win.
set(DOS_HARDENING_OFF_OPTIONS
  -fno-stack-protector -fcf-protection=none -fno-stack-clash-protection -fstack-check=no
  -U_FORTIFY_SOURCE -U_GLIBCXX_ASSERTIONS -fno-pic -fno-pie -fplt
  -fno-sanitize=all -fno-sanitize-coverage=trace-pc,trace-cmp -fno-profile-generate
  -fno-profile-arcs -fno-test-coverage -fno-instrument-functions
  -ftrivial-auto-var-init=uninitialized -fzero-call-used-regs=skip
  -fno-exceptions -fno-rtti -fno-asynchronous-unwind-tables -fno-unwind-tables
  -fno-split-stack -fno-trapv -momit-leaf-frame-pointer -mno-mmx -mno-sse
  -fno-fat-lto-objects)
set(DOS_COMPILE_OPTIONS
  -m16 -march=i386 -mtune=i386 -mfpmath=387 -mregparm=3 -mpreferred-stack-boundary=2
  -ffreestanding -nostdlib -fno-threadsafe-statics
  ${DOS_HARDENING_OFF_OPTIONS} ${DOS_SIZE_OPTIONS} -Wall -Wextra)
# The link runs the compiler driver with the same options, which completes
# the optimisation; the start-up and the entries in assembly join as they are.
set(DOS_LINK_OPTIONS ${DOS_COMPILE_OPTIONS} -nostartfiles -static -no-pie
  -Wl,--build-id=none -Wl,--no-warn-execstack -Wl,--no-warn-rwx-segments)

if(RANDOMIZER_DOS AND RANDOMIZER_SANITIZE)
  set(RANDOMIZER_DOS OFF)
endif()

# --coverage and -pg are the two that no later option undoes: they would
# call a run-time the DOS program does not have.
string(TOUPPER "${CMAKE_BUILD_TYPE}" _build_type)
if(RANDOMIZER_DOS AND " ${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${_build_type}} " MATCHES " (--coverage|-pg) ")
  message(WARNING "The compiler flags hold ${CMAKE_MATCH_1}, which cannot be switched off for 16-bit "
                  "freestanding code: the DOS parts are left out.")
  set(RANDOMIZER_DOS OFF)
endif()

if(RANDOMIZER_DOS)
  include(CheckCXXSourceCompiles)
  list(JOIN DOS_COMPILE_OPTIONS " " _dos_flags)
  set(CMAKE_REQUIRED_FLAGS "${_dos_flags}")
  set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
  check_cxx_source_compiles("int main() { volatile double x = 1.5; return static_cast<int>(x * 2); }" DOS_COMPILER_WORKS)
  unset(CMAKE_REQUIRED_FLAGS)
  unset(CMAKE_TRY_COMPILE_TARGET_TYPE)
  if(NOT DOS_COMPILER_WORKS)
    message(WARNING "This compiler cannot produce 16-bit real-mode code: the DOS parts are left out.")
    set(RANDOMIZER_DOS OFF)
  endif()
endif()

if(RANDOMIZER_DOS)
  add_library(randomizer_core_dos OBJECT ${CORE_SOURCES})
  target_include_directories(randomizer_core_dos PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(randomizer_core_dos PRIVATE ${DOS_COMPILE_OPTIONS})
  target_compile_definitions(randomizer_core_dos PRIVATE RANDOMIZER_DOS_BUILD=1)
  layer_library(randomizer_core_dos BELOW contracts)
endif()

# compile_commands.json, for clang tools, holds the host build's commands
# alone. The DOS configuration's options are GCC's (-m16 with -mregparm, the
# -fno-... of the size list) and clang refuses them; every core file stands
# once, with the options of randomizer_core. The targets built with
# DOS_COMPILE_OPTIONS are found when the whole project has been configured.
function(keep_dos_objects_out_of_compile_commands directory)
  get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(options ${target} COMPILE_OPTIONS)
    if("${options}" MATCHES "-m16")
      set_target_properties(${target} PROPERTIES EXPORT_COMPILE_COMMANDS OFF)
    endif()
  endforeach()
  get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory IN LISTS subdirectories)
    keep_dos_objects_out_of_compile_commands(${subdirectory})
  endforeach()
endfunction()
if(RANDOMIZER_DOS)
  cmake_language(DEFER CALL keep_dos_objects_out_of_compile_commands ${PROJECT_SOURCE_DIR})
endif()

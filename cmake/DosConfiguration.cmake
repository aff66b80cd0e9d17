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
set(DOS_COMPILE_OPTIONS
  -m16 -march=i386 -mno-sse -mfpmath=387 -mregparm=3 -mpreferred-stack-boundary=2
  -ffreestanding -nostdlib -fno-exceptions -fno-rtti
  -fno-pic -fno-pie -fno-asynchronous-unwind-tables -fno-threadsafe-statics
  ${DOS_SIZE_OPTIONS} -Wall -Wextra)
# The link runs the compiler driver with the same options, which completes
# the optimisation; the start-up and the entries in assembly join as they are.
set(DOS_LINK_OPTIONS ${DOS_COMPILE_OPTIONS} -nostartfiles -static -no-pie
  -Wl,--build-id=none -Wl,--no-warn-execstack -Wl,--no-warn-rwx-segments)

if(RANDOMIZER_DOS AND RANDOMIZER_SANITIZE)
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
  add_library(randomizer_core_dos OBJECT)
  target_include_directories(randomizer_core_dos PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(randomizer_core_dos PRIVATE ${DOS_COMPILE_OPTIONS})
  target_compile_definitions(randomizer_core_dos PRIVATE RANDOMIZER_DOS_BUILD=1)
endif()

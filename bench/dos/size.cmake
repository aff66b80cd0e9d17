# cmake -DPROGRAM=path/RANDOMIZ.COM -DNM=nm -P size.cmake:
# prints the program's size on disk against the aim, its extent in memory
# (from its map file) and the bytes of code and constants that each part
# contributes, largest first. The program is optimised as one unit when it is linked, so
# a function placed inline counts with the part that calls it; the start-up
# and the entries in assembly are counted from the map, the compiled code
# from the symbols of the linked image (PROGRAM.elf), grouped by namespace.
# Last it fails when the file is larger than the ceiling that CEILING
# (size-ceiling beside this script) records.
set(target_bytes 8192)

file(SIZE ${PROGRAM} file_bytes)
if(file_bytes LESS_EQUAL target_bytes)
  math(EXPR spare "${target_bytes} - ${file_bytes}")
  message("${PROGRAM}: ${file_bytes} bytes on disk, within the aim of ${target_bytes} (${spare} to spare)")
else()
  math(EXPR excess "${file_bytes} - ${target_bytes}")
  message("${PROGRAM}: ${file_bytes} bytes on disk, ${excess} over the aim of ${target_bytes}")
endif()

set(contributions "")
# add_bytes(part bytes): counts bytes towards a part.
macro(add_bytes part bytes)
  if(DEFINED size_of_${part})
    math(EXPR size_of_${part} "${size_of_${part}} + ${bytes}")
  else()
    set(size_of_${part} ${bytes})
    list(APPEND contributions ${part})
  endif()
endmacro()

file(STRINGS ${PROGRAM}.map map_lines)
foreach(line IN LISTS map_lines)
  if(line MATCHES "^ +0x([0-9a-f]+) +program_end = \\.")
    math(EXPR end_offset "0x${CMAKE_MATCH_1}" OUTPUT_FORMAT DECIMAL)
    math(EXPR memory_bytes "${end_offset} - 0x100")
    message("in memory from 100h: ${memory_bytes} bytes with variables and the 1,024-byte stack, ${end_offset} with the PSP")
  elseif(line MATCHES "^ \\.(startup|text|rodata|data)[^ ]* +0x[0-9a-f]+ +0x([0-9a-f]+) +.*/([^/]+)\\.S\\.o$")
    math(EXPR bytes "0x${CMAKE_MATCH_2}" OUTPUT_FORMAT DECIMAL)
    add_bytes(${CMAKE_MATCH_3} ${bytes})
  endif()
endforeach()

execute_process(COMMAND ${NM} --print-size --demangle ${PROGRAM}.elf
  OUTPUT_VARIABLE symbols COMMAND_ERROR_IS_FATAL ANY)
string(REPLACE "\n" ";" symbol_lines "${symbols}")
foreach(line IN LISTS symbol_lines)
  if(line MATCHES "^[0-9a-f]+ ([0-9a-f]+) [tTdDrR] ([^:( ]+)")
    math(EXPR bytes "0x${CMAKE_MATCH_1}" OUTPUT_FORMAT DECIMAL)
    add_bytes(${CMAKE_MATCH_2} ${bytes})
  endif()
endforeach()

set(counted 0)
foreach(part IN LISTS contributions)
  math(EXPR counted "${counted} + ${size_of_${part}}")
endforeach()
math(EXPR rest "${file_bytes} - ${counted}")
add_bytes("strings and alignment" ${rest})

set(rows "")
foreach(part IN LISTS contributions)
  string(LENGTH "${size_of_${part}}" digits)
  math(EXPR padding "6 - ${digits}")
  string(REPEAT "0" ${padding} zeros)
  list(APPEND rows "${zeros}${size_of_${part}} ${part}")
endforeach()
list(SORT rows ORDER DESCENDING)
message("code and constants by part:")
foreach(row IN LISTS rows)
  string(REGEX REPLACE "^0*([0-9]+) (.*)$" "\\1;\\2" fields "${row}")
  list(GET fields 0 bytes)
  list(GET fields 1 part)
  string(LENGTH "${bytes}" digits)
  math(EXPR padding "7 - ${digits}")
  string(REPEAT " " ${padding} indent)
  message("${indent}${bytes}  ${part}")
endforeach()

file(STRINGS ${CEILING} ceiling_lines REGEX "^[0-9]+$")
list(LENGTH ceiling_lines ceiling_count)
if(NOT ceiling_count EQUAL 1)
  message(FATAL_ERROR "${CEILING} holds no single number of bytes")
endif()
list(GET ceiling_lines 0 ceiling_bytes)
if(file_bytes GREATER ceiling_bytes)
  math(EXPR growth "${file_bytes} - ${ceiling_bytes}")
  message(FATAL_ERROR "${PROGRAM} has grown ${growth} bytes past its ceiling of ${ceiling_bytes} "
    "(${CEILING}): make it smaller, or raise the ceiling in a change that says why")
endif()
message("within its ceiling of ${ceiling_bytes} bytes")

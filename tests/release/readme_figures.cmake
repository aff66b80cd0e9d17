# cmake -DREADME=README.md -DPROGRAM=RANDOMIZ.COM -P readme_figures.cmake:
# fails when the README's sentence "`RANDOMIZ.COM` is N bytes on disk" does
# not give the built program's size to the byte, or when the README does not
# state the utility's speed ratio ("N times faster") with the day it was
# measured ("measured on YYYY-MM-DD").
file(READ ${README} readme)
file(SIZE ${PROGRAM} size)

if(NOT readme MATCHES "`RANDOMIZ\\.COM` is ([0-9,]+) bytes on disk")
  message(FATAL_ERROR "${README} does not say \"`RANDOMIZ.COM` is N bytes on disk\"")
endif()
string(REPLACE "," "" stated ${CMAKE_MATCH_1})
if(NOT stated EQUAL size)
  message(FATAL_ERROR "${README} says RANDOMIZ.COM is ${CMAKE_MATCH_1} bytes; the built one is ${size}")
endif()

if(NOT readme MATCHES "[0-9]\\.?[0-9]* times faster")
  message(FATAL_ERROR "${README} does not state the utility's speed ratio (\"N times faster\")")
endif()
if(NOT readme MATCHES "[Mm]easured on [0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]")
  message(FATAL_ERROR "${README} does not say when the figures were measured (\"measured on YYYY-MM-DD\")")
endif()

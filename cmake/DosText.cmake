# Turns a text of the tree into a file for a DOS or Windows package:
#   cmake -DSOURCE=in -DDESTINATION=out -DVERSION=1.5 -DMAX_COLUMNS=78
#         [-DMAX_LINES=10] -P cmake/DosText.cmake
# It puts the version in place of @PROJECT_VERSION@ and its digits alone,
# as the name of the package for players has them, in place of
# @VERSION_DIGITS@; refuses a byte outside printable ASCII, a line wider
# than MAX_COLUMNS and more than MAX_LINES lines; and writes the text with
# CR LF line ends.
file(READ ${SOURCE} text)
set(PROJECT_VERSION ${VERSION})
string(REPLACE "." "" VERSION_DIGITS ${VERSION})
string(CONFIGURE "${text}" text @ONLY)

if(text MATCHES "[^\n -~]")
  message(FATAL_ERROR "${SOURCE} holds a byte outside printable ASCII")
endif()
math(EXPR too_wide "${MAX_COLUMNS} + 1")
string(REPEAT "[^\n]" ${too_wide} too_wide_line)
if(text MATCHES "${too_wide_line}")
  message(FATAL_ERROR "${SOURCE} has a line wider than ${MAX_COLUMNS} columns")
endif()
if(DEFINED MAX_LINES)
  string(REGEX MATCHALL "\n" line_ends "${text}")
  list(LENGTH line_ends line_count)
  if(line_count GREATER MAX_LINES)
    message(FATAL_ERROR "${SOURCE} has ${line_count} lines, more than ${MAX_LINES}")
  endif()
endif()

string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${DESTINATION} "${text}")

# cmake -DMAN=man -DPAGE=page.1 -P man_page.cmake: fails when man warns
# about the page, or when a section that every page of ours has is missing.
set(sections SYNOPSIS DESCRIPTION OPTIONS ENVIRONMENT FILES "EXIT STATUS" EXAMPLES "SEE ALSO")

execute_process(COMMAND ${MAN} --warnings -l ${PAGE}
  OUTPUT_QUIET ERROR_VARIABLE warnings RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
  message(FATAL_ERROR "man --warnings -l ${PAGE} (status ${status}):\n${warnings}")
endif()

file(READ ${PAGE} page)
foreach(section IN LISTS sections)
  string(FIND "${page}" "\n.SH ${section}\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${PAGE} has no section ${section}")
  endif()
endforeach()

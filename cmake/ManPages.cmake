# The manual pages: man/*.1.in with the project's version put in, then
# gzipped beside themselves as Debian keeps them (no name or time stamp in
# the gzip header, so that two builds make the same file).
set(MAN_PAGE_DIR ${CMAKE_BINARY_DIR}/man)
set(man_page_archives)
foreach(page randomizer doscmd)
  set(page_file ${MAN_PAGE_DIR}/${page}.1)
  configure_file(${PROJECT_SOURCE_DIR}/man/${page}.1.in ${page_file} @ONLY)
  add_custom_command(OUTPUT ${page_file}.gz
    COMMAND gzip -9nkf ${page_file}
    DEPENDS ${page_file}
    COMMENT "Compressing the manual page ${page}.1"
    VERBATIM)
  list(APPEND man_page_archives ${page_file}.gz)
endforeach()
add_custom_target(man_pages ALL DEPENDS ${man_page_archives})
install(FILES ${man_page_archives} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

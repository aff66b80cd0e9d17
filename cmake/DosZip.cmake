# Packs files into a ZIP whose bytes depend on their contents alone:
#   cmake -DSTAGE=dir -DARCHIVE=out.zip -DEPOCH=seconds -DMEMBERS="A.TXT;BIN/B.COM"
#         [-DMSDOS_ENTRIES=ON] [-DCOMMENT=text.txt] -P cmake/DosZip.cmake
# Each member is copied out of STAGE, given the mode 644 and the time EPOCH
# (seconds since 1970, in UTC), and stored in sorted order with Info-ZIP's
# zip at its best compression, without directory entries or the extra
# fields of Unix owners and times, so that the date, owner, umask and time
# zone of a build leave no trace. With MSDOS_ENTRIES the entries are marked
# as made on MS-DOS, with DOS attributes and names, as FreeDOS packages are
# made (zip -k). With COMMENT the archive carries that text as its comment,
# which unzip shows and file lists read, with CR LF between its lines. The
# staged files themselves keep their times, for the build's own bookkeeping.
set(scratch ${ARCHIVE}.members)
file(REMOVE_RECURSE ${scratch})
file(REMOVE ${ARCHIVE})
list(SORT MEMBERS)
foreach(member IN LISTS MEMBERS)
  get_filename_component(folder ${scratch}/${member} DIRECTORY)
  file(MAKE_DIRECTORY ${folder})
  file(COPY_FILE ${STAGE}/${member} ${scratch}/${member})
  file(CHMOD ${scratch}/${member} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endforeach()

set(ENV{TZ} UTC)
execute_process(COMMAND touch -d @${EPOCH} ${MEMBERS}
  WORKING_DIRECTORY ${scratch} COMMAND_ERROR_IS_FATAL ANY)
set(options -X -D -9 -q)
if(MSDOS_ENTRIES)
  list(APPEND options -k)
endif()
set(comment_input)
if(COMMENT)
  # zip reads the comment with LF line ends and stores CR LF.
  file(READ ${COMMENT} comment)
  string(REPLACE "\r\n" "\n" comment "${comment}")
  file(WRITE ${scratch}.comment "${comment}")
  list(APPEND options -z)
  set(comment_input INPUT_FILE ${scratch}.comment)
endif()
execute_process(COMMAND zip ${options} ${ARCHIVE} ${MEMBERS}
  WORKING_DIRECTORY ${scratch} ${comment_input} COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE ${scratch}.comment)
file(REMOVE_RECURSE ${scratch})

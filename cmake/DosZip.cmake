# Packs files into a ZIP whose bytes depend on their contents alone:
#   cmake -DSTAGE=dir -DARCHIVE=out.zip -DEPOCH=seconds -DMEMBERS="A.TXT;BIN/B.COM"
#         [-DMSDOS_ENTRIES=ON] -P cmake/DosZip.cmake
# Each member is copied out of STAGE, given the mode 644 and the time EPOCH
# (seconds since 1970, in UTC), and stored in sorted order with Info-ZIP's
# zip at its best compression, without directory entries or the extra
# fields of Unix owners and times, so that the date, owner, umask and time
# zone of a build leave no trace. With MSDOS_ENTRIES the entries are marked
# as made on MS-DOS, with DOS attributes and names, as FreeDOS packages are
# made (zip -k). The staged files themselves keep their times, for the
# build's own bookkeeping.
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
execute_process(COMMAND zip ${options} ${ARCHIVE} ${MEMBERS}
  WORKING_DIRECTORY ${scratch} COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE_RECURSE ${scratch})

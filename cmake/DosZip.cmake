# Packs files into a ZIP whose bytes depend on their contents alone:
#   cmake -DSTAGE=dir -DARCHIVE=out.zip -DEPOCH=seconds -DMEMBERS="A.TXT;BIN/B.COM"
#         -P cmake/DosZip.cmake
# Each member is copied out of STAGE, given the mode 644 and the time EPOCH
# (seconds since 1970, in UTC), and stored in sorted order with Info-ZIP's
# zip without directory entries or the extra fields of Unix owners and
# times, so that the date, owner, umask and time zone of a build leave no
# trace. The staged files themselves keep their times, for the build's own
# bookkeeping.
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
execute_process(COMMAND zip -X -D -q ${ARCHIVE} ${MEMBERS}
  WORKING_DIRECTORY ${scratch} COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE_RECURSE ${scratch})

# Runs inside cpack before the package is made: gzip -9n the manual page and the changelog of the
# staged install, as Debian wants them (no name or time stamp, so the package is reproducible).
file(GLOB_RECURSE docs
     ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/share/man/man6/plinkora.6
     ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/share/doc/plinkora/changelog)
foreach(doc IN LISTS docs)
  execute_process(COMMAND gzip -9nf ${doc} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "cannot compress ${doc}")
  endif()
endforeach()

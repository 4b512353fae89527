# cmake -DFROM=DIR -DTO=DIR -P copy_pack.cmake: copies the files of a generated asset pack (the
# plain files at the top of the pack directory, not the build system's own files beside them).
file(GLOB entries LIST_DIRECTORIES false "${FROM}/*")
set(files)
foreach(entry ${entries})
  if(NOT entry MATCHES "\\.cmake$")
    list(APPEND files "${entry}")
  endif()
endforeach()
file(MAKE_DIRECTORY "${TO}")
file(COPY ${files} DESTINATION "${TO}")

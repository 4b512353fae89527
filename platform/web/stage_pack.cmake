# Copies the regular files at the top of the pack folder PACK into STAGE (made afresh): the pack
# without the build files its generator leaves beside it, and without the ETC1 companions of the
# backgrounds (NAME.pkm): WebGL 1 draws the PNGs.
file(REMOVE_RECURSE ${STAGE})
file(MAKE_DIRECTORY ${STAGE})
file(GLOB entries LIST_DIRECTORIES false RELATIVE ${PACK} ${PACK}/*)
foreach(name ${entries})
  if(name MATCHES "\\.cmake$" OR name MATCHES "^\\." OR name MATCHES "\\.pkm$")
    continue()
  endif()
  file(COPY ${PACK}/${name} DESTINATION ${STAGE})
endforeach()

# Writes FILE.gz (gzip -9) and FILE.br (brotli, best) beside every file of
# the folder SITE, for static hosts that send a compressed copy to browsers
# that take one. A copy is made again only when its file is newer; a copy
# that would be no smaller than its file (a PNG, say) is not kept.
#   cmake -DSITE=DIR -DGZIP=PROGRAM -DBROTLI=PROGRAM -P compress_site.cmake

file(GLOB_RECURSE files LIST_DIRECTORIES false "${SITE}/*")
foreach(file IN LISTS files)
  if(file MATCHES "\\.(gz|br)$")
    # a copy whose file is gone goes too
    string(REGEX REPLACE "\\.(gz|br)$" "" original "${file}")
    if(NOT EXISTS "${original}")
      file(REMOVE "${file}")
    endif()
    continue()
  endif()
  file(SIZE "${file}" size)
  foreach(kind IN ITEMS gz br)
    set(copy "${file}.${kind}")
    if(EXISTS "${copy}" AND NOT "${file}" IS_NEWER_THAN "${copy}")
      continue()
    endif()
    if(kind STREQUAL "gz")
      execute_process(COMMAND "${GZIP}" -9 -n -c "${file}" OUTPUT_FILE "${copy}" RESULT_VARIABLE failed)
    else()
      execute_process(COMMAND "${BROTLI}" -q 11 -c "${file}" OUTPUT_FILE "${copy}" RESULT_VARIABLE failed)
    endif()
    if(failed)
      file(REMOVE "${copy}")
      message(FATAL_ERROR "cannot compress ${file} (${kind}): ${failed}")
    endif()
    file(SIZE "${copy}" copy_size)
    if(copy_size GREATER_EQUAL size)
      file(REMOVE "${copy}")
    endif()
  endforeach()
endforeach()

# Writes the offline worker: sw.js from its template, with the site's files
# and the SHA-256 of each, and a hash of them all as the name of its cache.
#   cmake -DTEMPLATE=sw.js -DSITE=dir -DFILES="a;b" -DOUT=dir/sw.js -P make_worker.cmake
set(hashes "")
set(listed "")
foreach(file IN LISTS FILES)
  file(SHA256 "${SITE}/${file}" hash)
  string(APPEND hashes "${hash}")
  if(listed)
    string(APPEND listed ", ")
  endif()
  string(APPEND listed "\"${file}\": \"${hash}\"")
endforeach()
string(SHA256 build_hash "${hashes}")
string(SUBSTRING "${build_hash}" 0 16 BC_BUILD_HASH)
set(BC_CACHED_FILES "${listed}")
configure_file("${TEMPLATE}" "${OUT}" @ONLY)

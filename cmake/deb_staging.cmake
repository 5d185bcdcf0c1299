# Run by CPack once the files are installed in its staging folder, before the
# Debian package is made of them: drops the compiler's notes from the
# binaries, compresses the manual pages and writes the copyright file and the
# changelog into /usr/share/doc/<package>.

set(root ${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX})
set(doc ${root}/share/doc/${CPACK_PACKAGE_NAME})
if(NOT IS_DIRECTORY ${root})
  message(FATAL_ERROR "bulls-cows: no staged files in ${root}")
endif()

# Runs a command; a failure stops the package with one line.
function(run_checked)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_QUIET)
  if(NOT status EQUAL 0)
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "bulls-cows: '${command}' failed: ${status}")
  endif()
endfunction()

# The binaries are stripped already; like Debian's own packages, they drop
# the compiler's notes too.
file(GLOB_RECURSE files LIST_DIRECTORIES false ${root}/*)
foreach(file IN LISTS files)
  file(READ ${file} magic LIMIT 4 HEX)
  if(magic STREQUAL "7f454c46")
    run_checked(strip --remove-section=.comment --remove-section=.note ${file})
  endif()
endforeach()

# Manual pages are shipped gzipped, without a name or time in the header.
file(GLOB_RECURSE pages ${root}/share/man/man*/*.[1-9])
foreach(page IN LISTS pages)
  run_checked(gzip -9nf ${page})
endforeach()

# The copyright file in Debian's machine-readable format, with the licence
# text from LICENSE (its body indented, blank lines as " .").
file(READ ${CPACK_BC_LICENSE_FILE} license)
if(NOT license MATCHES "^[^\n]*\n\nCopyright \\(c\\) ([^\n]*)\n\n")
  message(FATAL_ERROR "bulls-cows: ${CPACK_BC_LICENSE_FILE} does not begin with its title and copyright line")
endif()
set(holder ${CMAKE_MATCH_1})
string(LENGTH "${CMAKE_MATCH_0}" head)
string(SUBSTRING "${license}" ${head} -1 license)
string(STRIP "${license}" license)
string(REPLACE "\n\n" "\n.\n" license "${license}")
string(REPLACE "\n" "\n " license " ${license}")
file(MAKE_DIRECTORY ${doc})
file(WRITE ${doc}/copyright
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: ${CPACK_PACKAGE_NAME}
Source: ${CPACK_DEBIAN_PACKAGE_HOMEPAGE}

Files: *
Copyright: ${holder}
License: Expat

Files: data/*.metainfo.xml
Copyright: ${holder}
License: CC0-1.0
 On Debian systems, the complete text of the CC0 1.0 Universal licence can
 be found in /usr/share/common-licenses/CC0-1.0.

License: Expat
${license}
")

# The changelog: one entry per release of the metainfo, newest first.
file(READ ${CPACK_BC_METAINFO} metainfo)
string(REGEX MATCHALL "<release version=\"[^\"]+\" date=\"[^\"]+\"" releases "${metainfo}")
if(NOT releases)
  message(FATAL_ERROR "bulls-cows: no release in ${CPACK_BC_METAINFO}")
endif()
set(changelog "")
foreach(release IN LISTS releases)
  string(REGEX MATCH "version=\"([^\"]+)\" date=\"([^\"]+)\"" _ "${release}")
  set(version ${CMAKE_MATCH_1})
  execute_process(COMMAND date -u -R -d "${CMAKE_MATCH_2}"
                  OUTPUT_VARIABLE when OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "bulls-cows: bad release date '${CMAKE_MATCH_2}' in ${CPACK_BC_METAINFO}")
  endif()
  string(APPEND changelog
"${CPACK_PACKAGE_NAME} (${version}) unstable; urgency=medium

  * Release ${version}.

 -- ${CPACK_DEBIAN_PACKAGE_MAINTAINER}  ${when}

")
endforeach()
string(REGEX REPLACE "\n\n$" "\n" changelog "${changelog}")
file(WRITE ${doc}/changelog "${changelog}")
run_checked(gzip -9nf ${doc}/changelog)

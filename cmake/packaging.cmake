# The Debian package, built by `make deb` (cpack in build-deb/, a release build of its own):
# exactly what `cmake --install` lays out under /usr, its dependencies worked
# out by dpkg-shlibdeps from the binaries, and what Debian asks of every
# package added in the staging folder by deb_staging.cmake (the manual pages
# compressed, the copyright file, the changelog).

set(BC_DEB_MAINTAINER "The bulls-cows developers <maintainers@bulls-cows.example.org>"
    CACHE STRING "Maintainer field of the Debian package")
set(BC_METAINFO ${PROJECT_SOURCE_DIR}/data/org.example.bulls_cows.metainfo.xml)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "number-guessing duel with the computer, in Russian")
set(CPACK_PACKAGE_DESCRIPTION
    "Быки и коровы: a faithful port of a 1998 DOS game, all its texts in Russian.
You and the computer each hold a number of four different digits and try to
find the other's; a guess is scored in bulls (a right digit in the right
place) and cows (a right digit in another place). Pick a level of 9, 7 or 4
turns, call the coin toss and take turns.
.
The game plays in a window (SDL2, pixel-exact 640x480 at any whole scale), in
any terminal of at least 80x25 (also over SSH), or headless from a key script.")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${BC_DEB_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://bulls-cows.example.org/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# What deb_staging.cmake reads (CPack passes every CPACK_ variable on).
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/deb_staging.cmake)
set(CPACK_BC_LICENSE_FILE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_BC_METAINFO ${BC_METAINFO})

include(CPack)

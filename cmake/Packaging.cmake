# The Debian package (CPack's DEB generator): `cpack -G DEB` in a build tree, or
# scripts/package.sh, which builds the Release tree first. Its dependencies on shared libraries
# come from dpkg-shlibdeps; the Qt plug-ins the programs load at run time (the SQLite driver, the
# window system) are named here, since no linker sees them.
include(GNUInstallDirs)

set(TIDEWELL_MAINTAINER "Tidewell Marine Software <support@tidewell-pms.example>")
string(TIMESTAMP TIDEWELL_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file(${PROJECT_SOURCE_DIR}/data/debian/changelog.in
               ${CMAKE_BINARY_DIR}/package/changelog @ONLY)
add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/package/changelog.gz
    COMMAND ${CMAKE_COMMAND} -DINPUT=${CMAKE_BINARY_DIR}/package/changelog
            -DOUTPUT=${CMAKE_BINARY_DIR}/package/changelog.gz
            -P ${PROJECT_SOURCE_DIR}/cmake/Gzip.cmake
    DEPENDS ${CMAKE_BINARY_DIR}/package/changelog ${PROJECT_SOURCE_DIR}/cmake/Gzip.cmake
    VERBATIM)
add_custom_target(tidewell_package_docs ALL DEPENDS ${CMAKE_BINARY_DIR}/package/changelog.gz)
install(FILES ${PROJECT_SOURCE_DIR}/data/debian/copyright ${CMAKE_BINARY_DIR}/package/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tidewell)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tidewell)
set(CPACK_PACKAGE_VENDOR "Tidewell Marine Software")
set(CPACK_PACKAGE_CONTACT "${TIDEWELL_MAINTAINER}")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "planned maintenance for one ship")
set(CPACK_PACKAGE_DESCRIPTION
    "Tidewell keeps the maintenance register of one ship: the tree of its
machinery and equipment, the jobs planned on it by calendar or by running
hours, their sign-outs and history, running-hour counters, spare parts with
stock and suppliers, users with rights, printed reports, backups and a
packed copy sent ashore by FTP.

The package holds the desktop program tidewell, the command line
tidewell-cli, the user manual and a ship equipment classification list.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TIDEWELL_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://tidewell-pms.example/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite, qt6-qpa-plugins")
# Opening the manual and links goes through the desktop's opener; reports use DejaVu fonts.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, fonts-dejavu-core")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)

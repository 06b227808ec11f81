# The read-only files of the program, built beside the programs so that a build tree runs as an
# installation does (the program looks for them beside itself first): the classification file,
# the user manual, the icons, the manual pages and the AppStream description.
set(TIDEWELL_ICON_SIZES 16 22 24 32 48 64 128 256)
set(TIDEWELL_HOMEPAGE "https://tidewell-pms.example/")

configure_file(${PROJECT_SOURCE_DIR}/data/c.dat ${CMAKE_CURRENT_BINARY_DIR}/c.dat COPYONLY)

# The manual: its chapters in the order of their file names, with the screenshots they show.
file(GLOB TIDEWELL_MANUAL_CHAPTERS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/manual/*.md)
list(SORT TIDEWELL_MANUAL_CHAPTERS)
file(GLOB TIDEWELL_MANUAL_IMAGES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/images/*.png)
add_custom_command(
    OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/TidewellManual.pdf
    COMMAND make_manual --out ${CMAKE_CURRENT_BINARY_DIR}/TidewellManual.pdf
            --title "Tidewell ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR} user manual"
            ${TIDEWELL_MANUAL_CHAPTERS}
    DEPENDS make_manual ${TIDEWELL_MANUAL_CHAPTERS} ${TIDEWELL_MANUAL_IMAGES}
    COMMENT "Rendering the user manual"
    VERBATIM)

# The icon theme's sizes, rendered from the one drawing.
set(TIDEWELL_ICON_PNGS)
foreach(size IN LISTS TIDEWELL_ICON_SIZES)
    list(APPEND TIDEWELL_ICON_PNGS
         ${CMAKE_CURRENT_BINARY_DIR}/icons/hicolor/${size}x${size}/apps/tidewell.png)
endforeach()
add_custom_command(
    OUTPUT ${TIDEWELL_ICON_PNGS}
    COMMAND render_icon ${PROJECT_SOURCE_DIR}/data/icons/tidewell.svg
            ${CMAKE_CURRENT_BINARY_DIR}/icons/hicolor ${TIDEWELL_ICON_SIZES}
    DEPENDS render_icon ${PROJECT_SOURCE_DIR}/data/icons/tidewell.svg
    COMMENT "Rendering the icon"
    VERBATIM)

# tidewell-cli(1) from the command's own usage text; tidewell(1) as written.
add_custom_command(
    OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/man/tidewell-cli.1.gz
    COMMAND ${CMAKE_COMMAND} -DCLI=$<TARGET_FILE:tidewell-cli> -DVERSION=${PROJECT_VERSION}
            -DOUTPUT=${CMAKE_CURRENT_BINARY_DIR}/man/tidewell-cli.1
            -P ${PROJECT_SOURCE_DIR}/cmake/ManPage.cmake
    COMMAND ${CMAKE_COMMAND} -DINPUT=${CMAKE_CURRENT_BINARY_DIR}/man/tidewell-cli.1
            -DOUTPUT=${CMAKE_CURRENT_BINARY_DIR}/man/tidewell-cli.1.gz
            -P ${PROJECT_SOURCE_DIR}/cmake/Gzip.cmake
    DEPENDS tidewell-cli ${PROJECT_SOURCE_DIR}/cmake/ManPage.cmake
            ${PROJECT_SOURCE_DIR}/cmake/Gzip.cmake
    COMMENT "Writing the manual page tidewell-cli(1)"
    VERBATIM)
add_custom_command(
    OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/man/tidewell.1.gz
    COMMAND ${CMAKE_COMMAND} -DINPUT=${PROJECT_SOURCE_DIR}/data/tidewell.1
            -DOUTPUT=${CMAKE_CURRENT_BINARY_DIR}/man/tidewell.1.gz
            -P ${PROJECT_SOURCE_DIR}/cmake/Gzip.cmake
    DEPENDS ${PROJECT_SOURCE_DIR}/data/tidewell.1 ${PROJECT_SOURCE_DIR}/cmake/Gzip.cmake
    VERBATIM)

string(TIMESTAMP TIDEWELL_RELEASE_DATE "%Y-%m-%d" UTC) # honours SOURCE_DATE_EPOCH
configure_file(${PROJECT_SOURCE_DIR}/data/tidewell.metainfo.xml.in
               ${CMAKE_CURRENT_BINARY_DIR}/tidewell.metainfo.xml @ONLY)

add_custom_target(tidewell_program_files ALL
    DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/TidewellManual.pdf ${TIDEWELL_ICON_PNGS}
            ${CMAKE_CURRENT_BINARY_DIR}/man/tidewell-cli.1.gz
            ${CMAKE_CURRENT_BINARY_DIR}/man/tidewell.1.gz)

# The installation: programs in bin, their read-only files in share/tidewell, the desktop's
# entry, icons and description where desktops look for them.
include(GNUInstallDirs)
install(TARGETS tidewell tidewell-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The command line's reports and sending, run by tidewell-cli: a helper, not a command of its own.
install(TARGETS tidewell-cli-full RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/tidewell)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/c.dat ${CMAKE_CURRENT_BINARY_DIR}/TidewellManual.pdf
        DESTINATION ${CMAKE_INSTALL_DATADIR}/tidewell)
install(FILES ${PROJECT_SOURCE_DIR}/data/tidewell.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/tidewell.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/icons/hicolor
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${PROJECT_SOURCE_DIR}/data/icons/tidewell.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/man/tidewell-cli.1.gz
              ${CMAKE_CURRENT_BINARY_DIR}/man/tidewell.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# What `cmake --install build --prefix P` puts where, and the packages (CPack) made from it:
#   P/bin/wobblecrash
#   P/share/wobblecrash/content/            the content root of the build tree (authored + generated)
#   P/share/applications/<id>.desktop
#   P/share/icons/hicolor/{64x64,128x128,256x256}/apps/<id>.png, scalable/apps/<id>.svg
#   P/share/metainfo/<id>.metainfo.xml      AppStream
# The executable finds content and icon relative to itself (app/InstallLayout.h), so any prefix works.
include(GNUInstallDirs)

install(TARGETS wobblecrash RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY "${CMAKE_BINARY_DIR}/content/" DESTINATION "${CMAKE_INSTALL_DATADIR}/wobblecrash/content")
install(DIRECTORY "${CMAKE_BINARY_DIR}/icons/hicolor" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons")
install(FILES "${CMAKE_SOURCE_DIR}/dist/${WC_APP_ID}.svg"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps")
install(FILES "${CMAKE_SOURCE_DIR}/dist/${WC_APP_ID}.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
configure_file("${CMAKE_SOURCE_DIR}/dist/${WC_APP_ID}.metainfo.xml.in"
               "${CMAKE_BINARY_DIR}/dist/${WC_APP_ID}.metainfo.xml" @ONLY)
install(FILES "${CMAKE_BINARY_DIR}/dist/${WC_APP_ID}.metainfo.xml" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")

# Packages: cpack --config build/CPackConfig.cmake -G DEB (or TGZ). The .deb's dependencies are worked out
# by dpkg-shlibdeps from the libraries the executable links (Debian's dpkg-dev).
set(CPACK_PACKAGE_NAME "wobblecrash")
set(CPACK_PACKAGE_VENDOR "The Wobblecrash developers")
set(CPACK_PACKAGE_CONTACT "The Wobblecrash developers <games@wobblecrash.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_HOMEPAGE_URL "${PROJECT_HOMEPAGE_URL}")
# The .deb's extended description (the summary is its first line), as the metainfo words it.
set(CPACK_PACKAGE_DESCRIPTION "Wobblecrash is a small physics game: drag the platform along the bottom of the \
arena, bounce balls off it into the wobbling ragdoll figures, win money and go on to the next level.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY "wobblecrash")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR "DEB;TGZ")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Read at run time, not linked: the font the UI draws with (added to the shlibdeps list).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
# Not linked, but needed at run time: the GL driver (Mesa) the window opens through libepoxy.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
# No CPACK_PACKAGING_INSTALL_PREFIX: each generator keeps its own default, /usr for the .deb and the top of
# the archive for the .tgz (wobblecrash-<version>-Linux/bin/wobblecrash, .../share/...), which unpacks and runs
# anywhere; a /usr set here would nest the archive's tree one level deeper for nothing.
include(CPack)

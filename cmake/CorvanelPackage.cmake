# Desktop integration (desktop entry, icons, AppStream metainfo) and the Debian package.
# `cpack --config build/CPackConfig.cmake -G DEB` (run in build/) writes corvanel_VERSION_ARCH.deb.
include(GNUInstallDirs)

set(CORVANEL_APP_ID org.corvanel.Corvanel)
install(FILES data/${CORVANEL_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES data/${CORVANEL_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES data/icons/corvanel.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 16 32 48 64 128 256)
  install(FILES data/icons/corvanel-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME corvanel.png)
endforeach()

set(CPACK_PACKAGE_NAME corvanel)
set(CPACK_PACKAGE_VENDOR Corvanel)
set(CPACK_PACKAGE_CONTACT "Corvanel developers <corvanel@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Batch renamer for files and folders with a Chinese user interface")
set(CPACK_PACKAGE_DESCRIPTION
  "Loads the names of a folder tree into a list, narrows them with an input filter, previews new\n names from a rule and renames; also sets attributes, file times and MP3 tags, and undoes the\n last run. corvanel is the window, corvanel-cli the same engine on the command line.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the programs link come from dpkg-shlibdeps; the list below is what they load
# at run time: the window system and image plugins, the audio backend and its decoders, a
# General MIDI sound font for background music, Qt's own Chinese translations and a font
# with Chinese glyphs.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "qt6-qpa-plugins, libqt6svg6, libqt6multimedia6, gstreamer1.0-plugins-base, gstreamer1.0-plugins-good, fluid-soundfont-gm | sf2-soundfont-gm, qt6-translations-l10n, fonts-wqy-microhei | fonts-noto-cjk, shared-mime-info, dbus")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, systemd")
set(CPACK_GENERATOR DEB)
include(CPack)

if(CORVANEL_BUILD_TESTS)
  find_program(DESKTOP_FILE_VALIDATE desktop-file-validate REQUIRED)
  find_program(APPSTREAMCLI appstreamcli REQUIRED)
  add_test(NAME desktop_entry_valid
    COMMAND ${DESKTOP_FILE_VALIDATE} ${PROJECT_SOURCE_DIR}/data/${CORVANEL_APP_ID}.desktop)
  add_test(NAME metainfo_valid
    COMMAND ${APPSTREAMCLI} validate --no-net ${PROJECT_SOURCE_DIR}/data/${CORVANEL_APP_ID}.metainfo.xml)
endif()

# What `cmake --install` puts where, and the Debian package built from it by CPack.

install(FILES resources/desktop/quelmar.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size 48 128)
  install(FILES resources/desktop/quelmar-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME quelmar.png)
endforeach()
install(FILES resources/desktop/quelmar.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES resources/config/agps.conf DESTINATION ${CMAKE_INSTALL_DATADIR}/quelmar)
install(FILES doc/quelmar.1 doc/quelmar-receiver.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quelmar)
set(CPACK_PACKAGE_VENDOR "Quelmar developers")
set(CPACK_PACKAGE_CONTACT "Quelmar developers <maintainers@users.noreply.c-seed-77d752bb.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "utility for MTK GPS receivers on a serial port")
set(CPACK_PACKAGE_DESCRIPTION "Shows an MTK GPS receiver's live state from its NMEA output (time, position, speed, PDOP, fix mode, sky plot, signal bars, the raw sentences), configures it with PMTK commands, keeps its assisted-GPS (EPO) data current, records the NMEA stream and estimates the link's load. Comes with a virtual receiver for trying it without hardware.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time by the assisted-GPS download, so the library scan cannot see it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libcurl4")
set(CPACK_STRIP_FILES ON)
include(CPack)

# What `cmake --install` puts where; debian/ packages the same files.

# The README's first paragraph, on one line: the software centres' description (debian/control
# carries the same words, as scripts/install-smoke checks).
file(STRINGS README.md readme_lines)
set(readme_paragraph "")
foreach(line IN LISTS readme_lines)
  if(line MATCHES "^#" OR (line STREQUAL "" AND readme_paragraph STREQUAL ""))
    continue()
  elseif(line STREQUAL "")
    break()
  endif()
  string(APPEND readme_paragraph " ${line}")
endforeach()
string(STRIP "${readme_paragraph}" QUELMAR_README_PARAGRAPH)

# The component ID and the home page of the metainfo name a placeholder domain until the project
# has one of its own.
set(QUELMAR_APP_ID example.quelmar.Quelmar)
set(QUELMAR_HOMEPAGE https://quelmar.example)
string(REPLACE "&" "&amp;" QUELMAR_DESCRIPTION "${QUELMAR_README_PARAGRAPH}")
string(REPLACE "<" "&lt;" QUELMAR_DESCRIPTION "${QUELMAR_DESCRIPTION}")
set(metainfo ${CMAKE_CURRENT_BINARY_DIR}/${QUELMAR_APP_ID}.metainfo.xml)
configure_file(resources/desktop/quelmar.metainfo.xml.in ${metainfo} @ONLY)
install(FILES ${metainfo} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

install(FILES resources/desktop/quelmar.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size 16 24 32 48 64 128 256)
  install(FILES resources/desktop/quelmar-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME quelmar.png)
endforeach()
install(FILES resources/desktop/quelmar.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES resources/config/agps.conf DESTINATION ${CMAKE_INSTALL_DATADIR}/quelmar)
install(FILES doc/quelmar-ctl.schema.json DESTINATION ${CMAKE_INSTALL_DATADIR}/quelmar)
foreach(page quelmar.1 quelmar-ctl.1 quelmar-receiver.1)
  configure_file(doc/${page}.in ${PROJECT_BINARY_DIR}/doc/${page} @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/doc/${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

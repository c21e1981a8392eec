# The packages users install, made by `cpack` in a build tree into its
# packages/ directory: from the windows preset a ZIP of kolorvik.exe and the
# README, from the linux preset a Debian package with the desktop entry, the
# AppStream metainfo and the icon. The install rules beside each program say
# what goes in. No licence is named anywhere: none has been chosen yet.
if(NOT TARGET kolorvik)
  return()  # no program built here (no GTK 3), so nothing to package
endif()

set(CPACK_PACKAGE_NAME kolorvik)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Kolorvik developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "colour codes for display panel programming")
# Lines of at most 80 characters: dpkg shows them as they are.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Kolorvik shows one colour three ways at once, in three editable code\n"
  "fields: the call form RGB( 127, 127, 127), a 24-bit literal &H7F7F7F and\n"
  "a 16-bit literal &H7BEF in 5-6-5 packing. The colour is set with three\n"
  "sliders, by typing into any code field, by choosing one of 1181 named\n"
  "colours, or by sampling the screen pixel under the pointer.")
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_SYSTEM_NAME win64)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Kolorvik developers <kolorvik@kolorvik.org>")
  set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  # Depends from the libraries the binary really links (dpkg-shlibdeps).
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # A native package carries its changelog, and a manual page for the
  # binary; both compressed fully and without a time stamp.
  foreach(page changelog kolorvik.1)
    add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${page}.gz
      COMMAND gzip -9nc ${CMAKE_CURRENT_SOURCE_DIR}/data/${page} > ${CMAKE_BINARY_DIR}/${page}.gz
      DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/data/${page} VERBATIM)
  endforeach()
  add_custom_target(kolorvik_package_docs ALL
    DEPENDS ${CMAKE_BINARY_DIR}/changelog.gz ${CMAKE_BINARY_DIR}/kolorvik.1.gz)
  include(GNUInstallDirs)
  install(FILES ${CMAKE_BINARY_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
  install(FILES ${CMAKE_BINARY_DIR}/kolorvik.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

include(CPack)

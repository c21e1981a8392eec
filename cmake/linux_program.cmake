# The native Linux program: the GTK 3 toolkit backend and the screen sampling
# of X11 or, in a Wayland session, of the desktop portal (through GIO, which
# GTK brings) under the program logic. Skipped, with a note, where GTK 3 is
# not installed.
find_package(PkgConfig QUIET)
if(PkgConfig_FOUND)
  pkg_check_modules(KOLORVIK_GTK QUIET IMPORTED_TARGET gtk+-3.0 x11 xrandr)
endif()
if(NOT KOLORVIK_GTK_FOUND)
  message(STATUS "GTK 3 / X11 development files not found (Debian: libgtk-3-dev): "
                 "the native kolorvik program is not built")
  return()
endif()

add_executable(kolorvik app/main_linux.cpp ui/toolkit_gtk.cpp ui/toolkit_gtk_x11.cpp
  sampler/screen_x11.cpp sampler/screen_linux_portal.cpp)
target_link_libraries(kolorvik PRIVATE kolorvik_logic PkgConfig::KOLORVIK_GTK)
kolorvik_warnings(kolorvik)
# The C++ runtime linked in: loading and relocating the shared one costs about
# 4 % of the start-up and 1 MB of memory, for the little of it in use.
target_link_options(kolorvik PRIVATE -static-libstdc++ -static-libgcc)
# The distribution's usual hardening, on everything that goes into the
# program: fortified library calls (they need the optimiser, so not in a
# Debug build), the stack protector, and full RELRO with immediate binding.
foreach(target kolorvik kolorvik_logic kolorvik_core kolorvik_table)
  target_compile_definitions(${target} PRIVATE $<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
  target_compile_options(${target} PRIVATE -fstack-protector-strong)
endforeach()
target_link_options(kolorvik PRIVATE -Wl,-z,relro,-z,now)

include(GNUInstallDirs)
install(TARGETS kolorvik RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES data/org.kolorvik.Kolorvik.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES data/org.kolorvik.Kolorvik.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES data/org.kolorvik.Kolorvik.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

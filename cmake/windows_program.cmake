# kolorvik.exe: the Win32 program, one statically linked GUI executable that
# imports only system DLLs.
enable_language(RC)

add_executable(kolorvik WIN32
  app/main_win32.cpp
  app/kolorvik.rc
  ui/toolkit_win32.cpp
  ui/accessible_win32.cpp
  sampler/screen_win32.cpp)
target_link_libraries(kolorvik PRIVATE kolorvik_logic comctl32 gdi32 user32 uuid)
# windres finds the manifest beside the resource script.
target_include_directories(kolorvik PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/app)
target_compile_definitions(kolorvik PRIVATE
  KOLORVIK_VERSION_MAJOR=${PROJECT_VERSION_MAJOR}
  KOLORVIK_VERSION_MINOR=${PROJECT_VERSION_MINOR}
  KOLORVIK_VERSION_PATCH=${PROJECT_VERSION_PATCH})
set_source_files_properties(app/kolorvik.rc PROPERTIES
  OBJECT_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/app/kolorvik.manifest)
# No symbols: the debug information of the static C++ runtime alone would
# double the size of the file users get.
target_link_options(kolorvik PRIVATE -s)
kolorvik_warnings(kolorvik)

# The end-to-end driver that works kolorvik.exe from outside, as a user would.
if(KOLORVIK_TESTS)
  add_subdirectory(tests/e2e/wine)
endif()

# What the ZIP holds (cmake/packaging.cmake): the program and the README as
# a text file, side by side.
install(TARGETS kolorvik RUNTIME DESTINATION .)
install(FILES README.md DESTINATION . RENAME README.txt)

# Cross build for 64-bit Windows with Debian's mingw-w64 (posix thread model,
# which GoogleTest needs for std::mutex). Everything links statically, so the
# .exe needs no DLL beside it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(KOLORVIK_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${KOLORVIK_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KOLORVIK_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${KOLORVIK_MINGW}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${KOLORVIK_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
# CTest runs the Windows test binaries through Wine (environment set by the
# test script: private prefix, no debug output).
set(CMAKE_CROSSCOMPILING_EMULATOR wine)

# Writes the numbers the page's scripts share with the C++ side into a small
# script of their own: every enum with fixed values and every constexpr
# integer of the headers and files named in SOURCES (relative to SOURCE_DIR),
# as KolorvikNumbers.<Enum>.<Member> and KolorvikNumbers.<kConstant>.
# Run with cmake -DSOURCE_DIR=... -DSOURCES=a;b -DOUTPUT=... -P web_numbers.cmake.
cmake_minimum_required(VERSION 3.25)
set(lines "")
foreach(source IN LISTS SOURCES)
  file(READ ${SOURCE_DIR}/${source} text)
  # Comments go first: they may hold words that look like members. Each
  # semicolon ends a line, so that none is read as a list's separator.
  string(REGEX REPLACE "//[^\n]*" "" text "${text}")
  string(REPLACE ";" "\n" text "${text}")
  string(REGEX MATCHALL "enum (class )?[A-Za-z0-9_]+ : u?int32_t {[^}]*}" enums "${text}")
  foreach(enum IN LISTS enums)
    string(REGEX REPLACE "^enum (class )?([A-Za-z0-9_]+) .*" "\\2" name "${enum}")
    string(REGEX MATCHALL "[A-Za-z0-9_]+ = -?[0-9]+" members "${enum}")
    list(TRANSFORM members REPLACE " = " ": ")
    list(JOIN members ", " members)
    list(APPEND lines "  ${name}: Object.freeze({ ${members} }),")
  endforeach()
  string(REGEX MATCHALL "constexpr u?int32_t k[A-Za-z0-9_]+ = [0-9]+\n" constants "${text}")
  foreach(constant IN LISTS constants)
    string(REGEX REPLACE "^constexpr u?int32_t (k[A-Za-z0-9_]+) = ([0-9]+)\n$" "  \\1: \\2," line "${constant}")
    list(APPEND lines "${line}")
  endforeach()
endforeach()
list(JOIN lines "\n" body)
list(JOIN SOURCES ", " from)
file(WRITE ${OUTPUT}.new "// Made by cmake/web_numbers.cmake from ${from}: the numbers the page\n"
  "// shares with the program.\nvar KolorvikNumbers = Object.freeze({\n${body}\n});\n")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)

# Writes the page into PAGE_DIR from the files built or copied into STAGE:
# every file that index.html loads gets a name that carries a hash of its
# content (kolorvik.<hash>.wasm), written into index.html and the manifest, so
# that a browser can keep such a file as long as it likes and a reload can
# never join files of two builds. index.html and the worker keep their names:
# they are what a visit asks for first. The style sheet and kolorvik.js are
# written into index.html. The policy in index.html allows its inline scripts
# and its style by their hashes, taken once the names are in. Files of
# earlier builds are removed, so that the folder holds this build alone.
# usage: cmake -DSTAGE=build/web/program -DPAGE_DIR=build/web/page -P cmake/page_files.cmake
cmake_minimum_required(VERSION 3.25)

# Base64 of a hex string, as a content security policy writes a hash.
function(kolorvik_base64_of_hex hex out)
  set(alphabet "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/")
  string(LENGTH "${hex}" length)
  set(result "")
  set(at 0)
  while(at LESS length)
    string(SUBSTRING "${hex}" ${at} 6 group)  # three bytes, fewer at the end
    string(LENGTH "${group}" digits)
    string(SUBSTRING "${group}000000" 0 6 group)
    math(EXPR value "0x${group}")
    math(EXPR shown "(${digits} * 4 + 5) / 6")  # characters the bytes fill
    foreach(shift 18 12 6 0)
      if(shown GREATER 0)
        math(EXPR index "(${value} >> ${shift}) & 63")
        string(SUBSTRING "${alphabet}" ${index} 1 character)
        string(APPEND result "${character}")
      else()
        string(APPEND result "=")
      endif()
      math(EXPR shown "${shown} - 1")
    endforeach()
    math(EXPR at "${at} + 6")
  endwhile()
  set(${out} "${result}" PARENT_SCOPE)
endfunction()

# The SHA-256 of a text as a content security policy writes it.
function(kolorvik_policy_hash text out)
  string(SHA256 hash "${text}")
  kolorvik_base64_of_hex(${hash} hash)
  set(${out} "${hash}" PARENT_SCOPE)
endfunction()

file(MAKE_DIRECTORY ${PAGE_DIR})
set(written index.html service-worker.js)
set(names "")  # pairs: the name in the sources, the name served

# Copied under its hashed name; name -> served name in ${out}.
function(kolorvik_hashed stage_file name)
  file(SHA256 ${stage_file} hash)
  string(SUBSTRING ${hash} 0 16 hash)
  string(REGEX REPLACE "^([^.]+)\\.(.+)$" "\\1.${hash}.\\2" served ${name})
  file(COPY_FILE ${stage_file} ${PAGE_DIR}/${served} ONLY_IF_DIFFERENT)
  set(written ${written} ${served} PARENT_SCOPE)
  set(names ${names} ${name} ${served} PARENT_SCOPE)
endfunction()

function(kolorvik_named text out)
  set(pairs ${names})
  while(pairs)
    list(POP_FRONT pairs name served)
    string(REPLACE "@${name}@" "${served}" text "${text}")
  endwhile()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The manifest names the icons, so they come first and it after them.
foreach(name kolorvik.wasm kolorvik.svg kolorvik-192.png kolorvik-512.png)
  kolorvik_hashed(${STAGE}/${name} ${name})
endforeach()
file(READ ${STAGE}/kolorvik.webmanifest manifest)
kolorvik_named("${manifest}" manifest)
file(WRITE ${STAGE}/kolorvik.webmanifest.named "${manifest}")
kolorvik_hashed(${STAGE}/kolorvik.webmanifest.named kolorvik.webmanifest)

# The style sheet and the program's script go into index.html, so that the
# first frame needs no fetch but the module's, which index.html starts at once.
file(READ ${STAGE}/index.html html)
kolorvik_named("${html}" html)
file(READ ${STAGE}/kolorvik.css style)
file(READ ${STAGE}/kolorvik.js program)
# Written into the page, the script must not end its element early or turn
# the parser's reading of what follows.
string(TOLOWER "${program}" lowered)
foreach(breaking "</script" "<script" "<!--")
  string(FIND "${lowered}" "${breaking}" found)
  if(NOT found EQUAL -1)
    message(FATAL_ERROR "kolorvik.js holds \"${breaking}\" and cannot be written into index.html")
  endif()
endforeach()

# The hash of what stands between the first ${open} and its ${close}, as the policy writes it.
function(kolorvik_inline_hash html open close out)
  string(FIND "${html}" "${open}" start)
  string(FIND "${html}" "${close}" end)
  string(LENGTH "${open}" skip)
  math(EXPR start "${start} + ${skip}")
  math(EXPR length "${end} - ${start}")
  string(SUBSTRING "${html}" ${start} ${length} inline)
  kolorvik_policy_hash("${inline}" hash)
  set(${out} "${hash}" PARENT_SCOPE)
endfunction()
# The style and the program go in last: nothing is replaced inside them.
kolorvik_inline_hash("${html}" "<script>" "</script>" script_hash)
kolorvik_policy_hash("${style}" style_hash)
kolorvik_policy_hash("${program}" program_hash)
string(REPLACE "@INLINE_SCRIPT_HASH@" "${script_hash}" html "${html}")
string(REPLACE "@INLINE_STYLE_HASH@" "${style_hash}" html "${html}")
string(REPLACE "@PROGRAM_SCRIPT_HASH@" "${program_hash}" html "${html}")
string(REPLACE "@kolorvik.css:inline@" "${style}" html "${html}")
string(REPLACE "@kolorvik.js:inline@" "${program}" html "${html}")
# Written only when it changes, so that an unchanged page keeps its time.
set(before "")
if(EXISTS ${PAGE_DIR}/index.html)
  file(READ ${PAGE_DIR}/index.html before)
endif()
if(NOT before STREQUAL html)
  file(WRITE ${PAGE_DIR}/index.html "${html}")
endif()

file(GLOB present RELATIVE ${PAGE_DIR} ${PAGE_DIR}/*)
foreach(name IN LISTS present)
  if(NOT name IN_LIST written)
    file(REMOVE_RECURSE ${PAGE_DIR}/${name})
  endif()
endforeach()

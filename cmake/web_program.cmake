# The program as a WebAssembly page: the DOM toolkit backend and the page's
# screen under the program logic, served from build/web/page as plain static
# files (index.html, the page's style, kolorvik.js with the page's scripts,
# kolorvik.wasm, the icons, the web app manifest and the service worker that
# keeps them offline). They are made in build/web/program and copied into the
# page's folder under names that carry their content's hash; that folder holds
# the page alone, so that serving it shows nothing of the build.
set(stage_dir ${CMAKE_BINARY_DIR}/program)
set(page_dir ${CMAKE_BINARY_DIR}/page)
add_executable(kolorvik app/main_web.cpp ui/toolkit_web.cpp sampler/screen_web.cpp)
target_link_libraries(kolorvik PRIVATE kolorvik_logic)
kolorvik_warnings(kolorvik)
set_target_properties(kolorvik PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${stage_dir})
# -O3 rather than -Os: the browser compiles each function on its first call,
# on the page's own thread, so start-up pays per function called; inlined
# into fewer, larger ones the program starts sooner, for a few KB more.
foreach(target kolorvik_core kolorvik_table kolorvik_logic kolorvik)
  target_compile_options(${target} PRIVATE -O3 -fno-exceptions -fno-rtti)
endforeach()
# ASYNCIFY lets the loop's 100 ms wait and the modal box yield to the browser.
# Only the wait and the box ever suspend, and neither is reached through a
# function pointer (the handlers never wait), so indirect calls stay plain.
target_link_options(kolorvik PRIVATE
  -O3
  -sASYNCIFY
  -sASYNCIFY_IGNORE_INDIRECT=1
  -sENVIRONMENT=web
  -sFILESYSTEM=0
  -sMALLOC=emmalloc
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free
  -sEXPORTED_RUNTIME_METHODS=[]
  -sINCOMING_MODULE_JS_API=[onAbort,print,printErr,instantiateWasm]
  -sTEXTDECODER=2
  -sSUPPORT_ERRNO=0)
# The numbers the page's scripts share with the C++ side, written from the
# headers (and toolkit_web.cpp's message kinds) rather than copied by hand.
set(number_sources ui/toolkit.h ui/toolkit_backend.h ui/toolkit_web.cpp)
set(page_numbers ${CMAKE_BINARY_DIR}/page_numbers.js)
add_custom_command(OUTPUT ${page_numbers}
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_CURRENT_SOURCE_DIR} "-DSOURCES=${number_sources}"
          -DOUTPUT=${page_numbers} -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/web_numbers.cmake
  DEPENDS ${number_sources} cmake/web_numbers.cmake
  VERBATIM)
add_custom_target(kolorvik_page_numbers DEPENDS ${page_numbers})
add_dependencies(kolorvik kolorvik_page_numbers)
# The page's own scripts go ahead of the runtime, in the same file and in this
# order (no optimizer touches them): one script to fetch and run before the
# program starts.
set(page_scripts web/loader.js web/toolkit.js web/screen.js web/offline.js)
list(TRANSFORM page_scripts PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
list(PREPEND page_scripts ${page_numbers})
foreach(script IN LISTS page_scripts)
  target_link_options(kolorvik PRIVATE "SHELL:--extern-pre-js ${script}")
endforeach()
set_target_properties(kolorvik PROPERTIES LINK_DEPENDS "${page_scripts}")
# The optimizer that emscripten runs under node needs Debian's acorn.
set_target_properties(kolorvik PROPERTIES CXX_LINKER_LAUNCHER "${CMAKE_COMMAND};-E;env;NODE_PATH=/usr/share/nodejs")

# The page's own files beside the program (configure_file follows edits).
configure_file(web/index.html ${stage_dir}/index.html COPYONLY)
configure_file(web/kolorvik.css ${stage_dir}/kolorvik.css COPYONLY)
configure_file(data/org.kolorvik.Kolorvik.svg ${stage_dir}/kolorvik.svg COPYONLY)  # the favicon
configure_file(web/kolorvik.webmanifest ${stage_dir}/kolorvik.webmanifest COPYONLY)

# The icon as the PNGs that installing the page wants (192 and 512 pixels).
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
set(page_icons "")
foreach(size 192 512)
  set(icon ${stage_dir}/kolorvik-${size}.png)
  add_custom_command(OUTPUT ${icon}
    COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${icon} ${CMAKE_CURRENT_SOURCE_DIR}/data/org.kolorvik.Kolorvik.svg
    DEPENDS data/org.kolorvik.Kolorvik.svg VERBATIM)
  list(APPEND page_icons ${icon})
endforeach()

# The page under its hashed names, then its service worker, written last: its
# version is a hash of all the files of the page, so it follows the program,
# the page and the icons alike.
set(worker ${page_dir}/service-worker.js)
add_custom_command(OUTPUT ${worker}
  COMMAND ${CMAKE_COMMAND} -DSTAGE=${stage_dir} -DPAGE_DIR=${page_dir}
          -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/page_files.cmake
  COMMAND ${CMAKE_COMMAND} -DPAGE_DIR=${page_dir} -DWORKER=${CMAKE_CURRENT_SOURCE_DIR}/web/service-worker.js
          -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/page_worker.cmake
  DEPENDS kolorvik ${page_icons} web/service-worker.js cmake/page_files.cmake cmake/page_worker.cmake
          ${stage_dir}/index.html ${stage_dir}/kolorvik.css ${stage_dir}/kolorvik.svg
          ${stage_dir}/kolorvik.webmanifest
  VERBATIM)
add_custom_target(kolorvik_page ALL DEPENDS ${worker})

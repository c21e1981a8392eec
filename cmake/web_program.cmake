# The program as a WebAssembly page: the DOM toolkit backend and the page's
# screen under the program logic, served from build/web as plain static files
# (index.html, the page's style, kolorvik.js with the page's scripts and
# kolorvik.wasm).
add_executable(kolorvik app/main_web.cpp ui/toolkit_web.cpp sampler/screen_web.cpp)
target_link_libraries(kolorvik PRIVATE kolorvik_logic)
kolorvik_warnings(kolorvik)
set_target_properties(kolorvik PROPERTIES SUFFIX ".js")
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
  -sEXIT_RUNTIME=1
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free
  -sEXPORTED_RUNTIME_METHODS=[]
  -sINCOMING_MODULE_JS_API=[onExit,onAbort,print,printErr,instantiateWasm]
  -sTEXTDECODER=2
  -sSUPPORT_ERRNO=0)
# The page's own scripts go ahead of the runtime, in the same file and in this
# order (no optimizer touches them): one script to fetch and run before the
# program starts.
set(page_scripts web/loader.js web/toolkit.js web/screen.js)
list(TRANSFORM page_scripts PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
foreach(script IN LISTS page_scripts)
  target_link_options(kolorvik PRIVATE "SHELL:--extern-pre-js ${script}")
endforeach()
set_target_properties(kolorvik PROPERTIES LINK_DEPENDS "${page_scripts}")
# The optimizer that emscripten runs under node needs Debian's acorn.
set_target_properties(kolorvik PROPERTIES CXX_LINKER_LAUNCHER "${CMAKE_COMMAND};-E;env;NODE_PATH=/usr/share/nodejs")

# The page itself, copied beside the program (configure_file follows edits).
foreach(file index.html kolorvik.css)
  configure_file(web/${file} ${CMAKE_BINARY_DIR}/${file} COPYONLY)
endforeach()

# Writes the page's service worker into PAGE_DIR from the template WORKER:
# the files it keeps for use offline and their version, a hash of the content
# of each and of the worker itself, so that any change to the page is a new
# version and nothing else is.
# usage: cmake -DPAGE_DIR=build/web/page -DWORKER=web/service-worker.js -P cmake/page_worker.cmake
set(files index.html kolorvik.css kolorvik.js kolorvik.wasm kolorvik.svg kolorvik-192.png kolorvik-512.png
    kolorvik.webmanifest)
file(SHA256 ${WORKER} content)
set(all "service-worker.js ${content}\n")
foreach(name IN LISTS files)
  file(SHA256 ${PAGE_DIR}/${name} content)
  string(APPEND all "${name} ${content}\n")
endforeach()
string(SHA256 version "${all}")
string(SUBSTRING ${version} 0 16 PAGE_VERSION)
list(JOIN files " " PAGE_FILES)
configure_file(${WORKER} ${PAGE_DIR}/service-worker.js @ONLY)

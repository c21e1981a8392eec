# Writes the page's service worker into PAGE_DIR from the template WORKER:
# the files it keeps for use offline (every file of the folder, which holds
# one build of the page) and their version, a hash of the content of each and
# of the worker itself, so that any change to the page is a new version, a
# return to an earlier build too, and nothing else is.
# usage: cmake -DPAGE_DIR=build/web/page -DWORKER=web/service-worker.js -P cmake/page_worker.cmake
file(GLOB files RELATIVE ${PAGE_DIR} ${PAGE_DIR}/*)
list(REMOVE_ITEM files service-worker.js)
list(SORT files)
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

# Run after the web program links (cmake -P): copies the page's own files (PAGE_DIR: the
# manifest, the icons) and the page's start script beside index.html in OUT_DIR, and writes the
# service worker with the list of every file of the build and a version made of their contents,
# so that a changed build is a new cache and an unchanged one is the same.
#   OUT_DIR  the web build's folder      PAGE_DIR  the page's own files (may be empty)
#   START    the page's start script     WORKER    the service worker's template
foreach(var OUT_DIR START WORKER)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "web_offline.cmake: ${var} is not set")
  endif()
endforeach()

configure_file(${START} ${OUT_DIR}/start.js COPYONLY)
set(files index.html index.js index.wasm index.data start.js)
if(PAGE_DIR)
  file(GLOB_RECURSE page_files RELATIVE ${PAGE_DIR} ${PAGE_DIR}/*)
  foreach(file ${page_files})
    configure_file(${PAGE_DIR}/${file} ${OUT_DIR}/${file} COPYONLY)
    list(APPEND files ${file})
  endforeach()
endif()

list(SORT files)
set(listed "")
set(hashes "")
foreach(file ${files})
  if(NOT EXISTS ${OUT_DIR}/${file})
    message(FATAL_ERROR "web_offline.cmake: ${OUT_DIR}/${file} is missing")
  endif()
  if(file MATCHES "[ '\"\\]")
    message(FATAL_ERROR "web_offline.cmake: ${file}: the service worker's list takes no spaces, "
                        "quotes or backslashes in file names")
  endif()
  file(SHA256 ${OUT_DIR}/${file} hash)
  string(APPEND hashes "${file} ${hash}\n")
  if(listed)
    string(APPEND listed " ")
  endif()
  string(APPEND listed "${file}")
endforeach()
string(SHA256 version "${hashes}")
string(SUBSTRING ${version} 0 16 OVERHEAT_BUILD_VERSION)
set(OVERHEAT_BUILD_FILES ${listed})
configure_file(${WORKER} ${OUT_DIR}/service-worker.js @ONLY)

# The libraries of the web build, from the prefix scripts/setup-web fills (WEB_DEPS, default
# build-web-deps/). Only that prefix and Emscripten's own system headers reach em++: a host
# header would compile for the wrong machine.
set(OVERHEAT_WEB_DEPS "${CMAKE_SOURCE_DIR}/build-web-deps" CACHE PATH
    "Libraries built for WebAssembly by scripts/setup-web")
if(NOT EXISTS ${OVERHEAT_WEB_DEPS}/lib/libsqlite3.a OR
   NOT EXISTS ${OVERHEAT_WEB_DEPS}/lib/libBulletDynamics.a)
  message(FATAL_ERROR "the web build's libraries are missing from ${OVERHEAT_WEB_DEPS}: "
                      "run scripts/setup-web first")
endif()

# The game's frame on a phone's CPU: optimised for speed, with WebAssembly's SIMD (which every
# browser that has WebGL2 and WebAssembly's exceptions runs). The code a frame does not run
# (reading scene files and saves, the services, the sound device, the page's events) is optimised
# for size: a phone downloads the program before it can play.
# Those browsers also convert floats to integers without trapping (else each conversion is a
# range check and a branch), extend signs and copy memory in one instruction each; the program
# is optimised as a whole at the link (with Bullet, built the same way by scripts/setup-web), so
# that the physics' small functions are inlined into the game's calls and the cold modules'
# unused code is dropped. None of these changes a result: the browser tests compare the page's
# races with the desktop's.
set(OVERHEAT_WEB_CODE_FLAGS "-msimd128 -mnontrapping-fptoint -msign-ext -mbulk-memory -flto")
set(CMAKE_C_FLAGS_RELEASE "-O3 -DNDEBUG ${OVERHEAT_WEB_CODE_FLAGS}")
set(CMAKE_CXX_FLAGS_RELEASE "-O3 -DNDEBUG ${OVERHEAT_WEB_CODE_FLAGS}")
set(CMAKE_EXE_LINKER_FLAGS_RELEASE "-O3 ${OVERHEAT_WEB_CODE_FLAGS}")
function(overheat_web_cold_code)
  foreach(module engine_data engine_storage engine_services engine_audio engine_platform)
    target_compile_options(${module} PRIVATE -Os)
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL overheat_web_cold_code)

# Exceptions carry a bad scene file's message to the page instead of aborting. WebAssembly's own
# exceptions cost nothing until one is thrown; Emscripten's older ones sent every call that might
# unwind through JavaScript, which made the game's frame several times slower than natively.
add_compile_options(-fwasm-exceptions)
# libc++ 13 has coroutines only under std::experimental, which our coroutine header takes.
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fwasm-exceptions)

set(GLM_INCLUDE ${OVERHEAT_WEB_DEPS}/include CACHE PATH "GLM headers for the web build" FORCE)

add_library(SQLite::SQLite3 STATIC IMPORTED)
set_target_properties(SQLite::SQLite3 PROPERTIES
  IMPORTED_LOCATION ${OVERHEAT_WEB_DEPS}/lib/libsqlite3.a
  INTERFACE_INCLUDE_DIRECTORIES ${OVERHEAT_WEB_DEPS}/include)

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES ${OVERHEAT_WEB_DEPS}/include)

# Bullet's libraries in link order (each needs the ones after it).
add_library(overheat_web_bullet INTERFACE)
target_include_directories(overheat_web_bullet SYSTEM INTERFACE ${OVERHEAT_WEB_DEPS}/include/bullet)
foreach(lib BulletSoftBody BulletDynamics BulletCollision LinearMath)
  target_link_libraries(overheat_web_bullet INTERFACE ${OVERHEAT_WEB_DEPS}/lib/lib${lib}.a)
endforeach()

add_library(overheat_web_stb INTERFACE)
target_include_directories(overheat_web_stb SYSTEM INTERFACE ${OVERHEAT_WEB_DEPS}/include/stb)

# The program as a page: index.html with the .js and .wasm beside it, and the assets and the
# fonts the game uses packed into index.data at the paths the native build finds them (the fonts
# cut down to the glyphs the game draws: fonts/, made by tools/web_fonts.py). The files of
# `page_dir` (the manifest, the icons) go beside them, and a service worker that caches them all
# for play with no network (web_offline.cmake).
function(overheat_web_program target page_dir)
  set(shell ${CMAKE_SOURCE_DIR}/engine/platform/web/shell.html)
  set(page ${CMAKE_SOURCE_DIR}/engine/platform/web/web_page.js)
  set(fonts_dir ${CMAKE_SOURCE_DIR}/engine/platform/web/fonts)
  set(packed "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets")
  foreach(font dejavu/DejaVuSans.ttf dejavu/DejaVuSans-Bold.ttf
               font-awesome/fontawesome-webfont.ttf)
    get_filename_component(file ${font} NAME)
    list(APPEND packed
         "SHELL:--preload-file ${fonts_dir}/${file}@/usr/share/fonts/truetype/${font}")
  endforeach()
  set(start ${CMAKE_SOURCE_DIR}/engine/platform/web/web_start.js)
  set(worker ${CMAKE_SOURCE_DIR}/engine/platform/web/service_worker.js)
  file(GLOB_RECURSE page_files ${page_dir}/*)
  file(GLOB font_files ${fonts_dir}/*.ttf)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME index SUFFIX .html
    LINK_DEPENDS "${shell};${page};${start};${worker};${page_files};${font_files}")
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DOUT_DIR=$<TARGET_FILE_DIR:${target}> -DPAGE_DIR=${page_dir}
            -DSTART=${start} -DWORKER=${worker}
            -P ${CMAKE_SOURCE_DIR}/engine/platform/web/web_offline.cmake
    VERBATIM)
  target_link_options(${target} PRIVATE
    ${packed}
    --shell-file ${shell}
    --pre-js ${page}
    -sMINIFY_HTML=0
    -sENVIRONMENT=web
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=67108864
    -sMIN_WEBGL_VERSION=2
    -sMAX_WEBGL_VERSION=2
    -sFETCH=1
    -sEXIT_RUNTIME=0
    -sEXPORTED_RUNTIME_METHODS=FS
    -sFORCE_FILESYSTEM=1
    -lidbfs.js
    -lopenal)
endfunction()

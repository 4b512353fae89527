# The browser build (emcmake cmake -S . -B build-web; tools/build-web.sh does it): the engine, the
# game and platform/web, compiled by emscripten. No emscripten port is used (they download at build
# time): GL ES 2 is WebGL through emscripten's own headers, and platform/web gives the image, text,
# XML, inflate, sound, settings and HTTP services with what the browser brings. Tests,
# benchmarks, fuzzers, the asset generator and the other platforms are native only; the asset
# pack comes from the native build (PM_WEB_PACK).
include(cmake/Warnings.cmake)

set(PM_WEB_PACK "${CMAKE_SOURCE_DIR}/build/assets" CACHE PATH
    "The generated asset pack the page ships (the native build's assets folder)")

# nlohmann/json is header-only: the system's copy is used through a folder that holds only it, so
# that no other system header is seen by the browser build.
set(pm_web_json_dir ${CMAKE_BINARY_DIR}/json-include)
file(MAKE_DIRECTORY ${pm_web_json_dir})
if(NOT EXISTS ${pm_web_json_dir}/nlohmann)
  file(CREATE_LINK /usr/include/nlohmann ${pm_web_json_dir}/nlohmann SYMBOLIC)
endif()
add_library(nlohmann_json INTERFACE)
target_include_directories(nlohmann_json SYSTEM INTERFACE ${pm_web_json_dir})
add_library(nlohmann_json::nlohmann_json ALIAS nlohmann_json)

# The floors, from the bottom up, as in the native build.
add_subdirectory(engine)
add_subdirectory(app)
add_subdirectory(widgets)
add_subdirectory(menus)
add_subdirectory(levels)
add_subdirectory(game)
add_subdirectory(platform/web)

# Debian packages the project builds on; tools/install-deps.sh installs them.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(PNG REQUIRED)
find_package(ZLIB REQUIRED)
find_package(Freetype REQUIRED)
find_package(CURL REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(GTest REQUIRED)
pkg_check_modules(PUGIXML REQUIRED IMPORTED_TARGET pugixml)
pkg_check_modules(HARFBUZZ REQUIRED IMPORTED_TARGET harfbuzz)
pkg_check_modules(GLESV2 REQUIRED IMPORTED_TARGET glesv2)
pkg_check_modules(EGL REQUIRED IMPORTED_TARGET egl)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
# ETC1 encoding for the asset generator (android-libetc1-dev, which keeps its library in an
# "android" folder of the library directory, outside the loader's path: the build's RPATH finds it).
# Its amd64 and arm64 packages cannot be installed together, so a cross build goes without: its
# pack is written by the build machine's generator (PM_HOST_ASSETGEN) anyway.
find_path(ETC1_INCLUDE_DIR android/ETC1/etc1.h)
find_library(ETC1_LIBRARY ETC1 PATH_SUFFIXES ${CMAKE_LIBRARY_ARCHITECTURE}/android android)
if(ETC1_INCLUDE_DIR AND ETC1_LIBRARY)
  add_library(ETC1::ETC1 UNKNOWN IMPORTED)
  set_target_properties(ETC1::ETC1 PROPERTIES IMPORTED_LOCATION ${ETC1_LIBRARY}
                        INTERFACE_INCLUDE_DIRECTORIES ${ETC1_INCLUDE_DIR})
elseif(NOT CMAKE_CROSSCOMPILING)
  message(FATAL_ERROR "libETC1 not found: install android-libetc1-dev (tools/install-deps.sh)")
else()
  message(STATUS "libETC1 not found for the target: its asset generator writes no ETC1 companions")
endif()
if(PM_BENCH)
  find_package(benchmark REQUIRED)
endif()
find_package(JNI)

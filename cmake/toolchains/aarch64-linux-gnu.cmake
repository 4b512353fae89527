# Cross build for 64-bit ARM Linux (the phones' CPU) with Debian's cross toolchain
# (crossbuild-essential-arm64) and the :arm64 development packages. Programs and tests run under
# qemu-user, so CTest runs the test programs as usual:
#   cmake -S . -B build-arm64 -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/aarch64-linux-gnu.cmake \
#         -DPM_HOST_ASSETGEN=build/assetgen
# The asset generator and the tools it drives (Festival, sox, lame) run on the build machine:
# PM_HOST_ASSETGEN names a generator built for it (tools/test-arm64.sh passes the host build's).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(PM_CROSS_TRIPLE aarch64-linux-gnu)

set(CMAKE_C_COMPILER ${PM_CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${PM_CROSS_TRIPLE}-g++)
# GCC's arm64 note that a std::pair argument is passed as GCC 10.1 changed it to matters only when
# linking objects of older compilers; everything here is built by one.
set(CMAKE_CXX_FLAGS_INIT -Wno-psabi)

# Debian's multiarch layout: the target's libraries in /usr/lib/aarch64-linux-gnu, read through the
# target's pkg-config; the headers beside the host's in /usr/include.
set(CMAKE_LIBRARY_ARCHITECTURE ${PM_CROSS_TRIPLE})
set(PKG_CONFIG_EXECUTABLE ${PM_CROSS_TRIPLE}-pkg-config CACHE FILEPATH "pkg-config of the target")

# Test programs (and gtest_discover_tests) run through the user-mode emulator. Its prefix is the
# root: the programs' loader, C library and the rest come from the :arm64 packages'
# /lib/aarch64-linux-gnu, all of one glibc. (The cross toolchain's /usr/aarch64-linux-gnu holds a
# loader of another glibc build than the multiarch libc.so.6 it would then load, and with that
# mix every pthread_create hangs.)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L /)

# Where `cmake --install` puts the desktop player, and the Debian package that cpack makes of it
# (cd build && cpack, or tools/test-package.sh). Debian's layout for games:
#   /usr/games/pellowmarn                          the player
#   /usr/share/games/pellowmarn/assets/            the generated pack
#   /usr/share/applications/pellowmarn.desktop     the menu entry
#   /usr/share/icons/hicolor/NxN/apps/pellowmarn.png   the icon, drawn by assetgen
#   /usr/share/man/man6/pellowmarn.6.gz            the manual page
#   /usr/share/doc/pellowmarn/                     copyright and changelog
# The player finds its pack from its own directory (a path relative to the install prefix compiled
# in), so the installed tree also runs where it was unpacked. The settings stay in the user's
# config folder (~/.config/pellowmarn).
set(PM_INSTALL_GAMES_DIR games)
set(PM_INSTALL_DATA_DIR share/games/pellowmarn)
file(RELATIVE_PATH PM_INSTALLED_ASSETS_FROM_PROGRAM /prefix/${PM_INSTALL_GAMES_DIR}
     /prefix/${PM_INSTALL_DATA_DIR}/assets)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pellowmarn)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Pellow Marn")
set(CPACK_PACKAGE_CONTACT "Pellow Marn developers <dev@pellowmarn.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "children's farm game with fourteen touch mini-games")
# (cpack puts the summary above as the first line.)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Pellow Marn follows a farmer through one day on the farm: waking him, catching\n"
    "eggs, growing carrots, shearing a sheep, milking the cow and more, up to\n"
    "putting him to bed. Each mini-game is played with the mouse as one finger;\n"
    "Ctrl or Shift adds a second finger for pinching.")
string(REPLACE ";" "" CPACK_DEBIAN_PACKAGE_DESCRIPTION "${CPACK_DEBIAN_PACKAGE_DESCRIPTION}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Beside the libraries dpkg-shlibdeps finds: the pack's font, which is DejaVu Sans under the game's
# own name (the package links it to Debian's copy), and EGL with Mesa's driver, which SDL opens at
# run time for the GL ES context.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libegl1")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://pellowmarn.example/")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# Files and directories 0644 / 0755 whatever the umask of the build.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
    GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_ARCHIVE_TYPE gnutar)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)

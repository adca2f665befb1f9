# The Debian package: cpack -G DEB in a build tree of the program.
set(CPACK_PACKAGE_NAME plotiks)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Плотикс developers")
set(CPACK_PACKAGE_CONTACT "The Плотикс developers <developers@plotiks.org>")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://plotiks.org/")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "function plotter with extremum and crossing search")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Plotiks (Плотикс) draws functions of x on a square plot with a unit grid.\n"
  "Formulas are kept in a list and the ticked ones are drawn, and the plot is\n"
  "panned and zoomed with the mouse. On an interval chosen with the mouse it\n"
  "finds the maximum and the minimum of a function and the crossings of two\n"
  "curves. The interface is in Russian.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)

# Only the program's own files, stripped, in directories that are 0755
# whatever the umask of the build.
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The dependencies come from the libraries the program links: Qt's widgets,
# SVG and print support among them (scripts/test.sh checks those three).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The Wayland platform plugin and Qt's own Russian texts are separate
# packages; the program runs without them.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, qt6-translations-l10n")

include(CPack)

# "make package": a Debian package of the installed program. Its dependencies
# on shared libraries come from dpkg-shlibdeps; what the program loads
# without linking it (Qt's plugins, fonts) is named.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarnivo)
set(CPACK_PACKAGE_VENDOR Orvane)
set(TARNIVO_PACKAGE_CONTACT "Orvane <tarnivo@orvane.invalid>" CACHE STRING
  "Maintainer of the Debian package")
set(CPACK_PACKAGE_CONTACT ${TARNIVO_PACKAGE_CONTACT})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "measuring on pictures, plans and photographs")
# The long description; the summary above is its first line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"Tarnivo measures on pictures. Open a photograph, a scanned plan or a
drawing, tell the program how many pixels make a real length, and place
measurements with single clicks: distances drawn as dimension lines,
inclined distances, total paths, polygon areas, rectangles, ellipses, angles
and text labels. Work is saved as a project file that embeds the picture.

The package holds the program, its menu entry, the file type of its
projects, and tarnivo-export, which opens a project or a picture without a
window and writes what it holds.")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The tool icons are SVG drawings, read through the SVG plugins of libqt6svg6.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6, fonts-dejavu-core, qt6-image-formats-plugins")
# Qt's own dialogs in the interface's language; the menu, file type and icon
# caches of the desktop.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
  "qt6-translations-l10n, shared-mime-info, desktop-file-utils, hicolor-icon-theme")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)

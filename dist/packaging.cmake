# The Debian package: `cpack -G DEB` in the build folder, or scripts/package,
# makes wxlm-remote_<version>_<arch>.deb with the three programs, the
# simulated Camera Link library, the desktop entry, the file type and the
# icon. An operator installs it with `apt install ./wxlm-remote_*.deb`.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME wxlm-remote)
set(CPACK_PACKAGE_VENDOR Corvala)
# The maintainer is a cache setting of dist/CMakeLists.txt.
set(CPACK_PACKAGE_CONTACT "${WXLM_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Remote control of the WX-LM730, WX-LM410 and WX-LM260 colour cameras")
# The long description; the summary above becomes its first line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Reads, changes and writes every setting of the cameras over their serial
control channel, through a PC serial port or the serial port of a Camera Link
frame grabber, and keeps sets of settings in files.

wxlm-remote is the desktop program, wxlm-cli the same core for scripts, and
wxlm-camsim a simulated camera on a pseudo-terminal; the simulated camera as
a Camera Link serial library is /usr/lib/wxlm-remote/libclsersim.so. The
Python module wxlm gives scripts the same core as wxlm-cli.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the programs link are found by dpkg-shlibdeps. Qt loads its
# display plugins at run time, so those are named here; the Japanese
# windows want a font with kana and kanji.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-ipafont-gothic")
# The Python module loads only into the Python it was built for. It is
# recommended, not required: the programs themselves need no Python, and a
# newer system Python must not keep them from being installed.
if(WXLM_PYTHON_DEPENDS)
    string(APPEND CPACK_DEBIAN_PACKAGE_RECOMMENDS ", ${WXLM_PYTHON_DEPENDS}")
endif()
set(CPACK_STRIP_FILES ON)
# Stripping keeps the compiler's notes, which Debian's own packages drop.
set(CPACK_WXLM_OBJCOPY "${CMAKE_OBJCOPY}")
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/deb_drop_notes.cmake)
# CPack gives every package with a library under /usr/lib maintainer scripts
# that run ldconfig. The simulated library lies in a private folder where
# the loader never looks, and is opened by its path, so the scripts are taken
# out again once the package is made.
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/deb_drop_ldconfig.cmake)
include(CPack)

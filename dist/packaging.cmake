# The Debian packages: `cpack -G DEB` in the build folder, or
# scripts/package, makes one package of each install component
# (dist/components.cmake), named <package>_<version>_<arch>.deb:
#   wxlm-tools    wxlm-cli, the simulated camera wxlm-camsim and the same
#                 camera as a Camera Link serial library
#   python3-wxlm  the Python module wxlm and its types
#   wxlm-remote   the desktop program with its menu entry, file type and icon
# Only wxlm-remote needs Qt. An operator installs them with
# `apt install ./wxlm-remote_*.deb ./wxlm-tools_*.deb`.
set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL ${WXLM_COMPONENTS})
# One package for each component, none for files outside them.
set(CPACK_COMPONENTS_GROUPING IGNORE)
set(CPACK_PACKAGE_NAME wxlm-remote)
set(CPACK_PACKAGE_VENDOR Corvala)
# The maintainer is a cache setting of dist/CMakeLists.txt.
set(CPACK_PACKAGE_CONTACT "${WXLM_MAINTAINER}")
# All three come from one source, whose changelog each carries.
set(CPACK_DEBIAN_PACKAGE_SOURCE wxlm-remote)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the programs and the module link are found by
# dpkg-shlibdeps, for each package from its own files.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Before this version one package wxlm-remote held everything; the tools
# and the module take their files over from it when it is upgraded.
set(split_from "wxlm-remote (<< ${PROJECT_VERSION}~)")

# Each description's first line is its summary.
set(CPACK_DEBIAN_TOOLS_PACKAGE_NAME ${WXLM_PACKAGE_tools})
set(CPACK_DEBIAN_TOOLS_PACKAGE_SECTION science)
set(CPACK_DEBIAN_TOOLS_PACKAGE_REPLACES "${split_from}")
set(CPACK_DEBIAN_TOOLS_PACKAGE_BREAKS "${split_from}")
set(CPACK_DEBIAN_TOOLS_DESCRIPTION
    "Command-line remote control and simulator of WX-LM colour cameras
Reads, changes and writes every setting of the WX-LM730, WX-LM410 and
WX-LM260 colour cameras over their serial control channel, through a PC
serial port or the serial port of a Camera Link frame grabber, and keeps
sets of settings in files.

wxlm-cli does it from the command line and from scripts. wxlm-camsim is a
simulated camera on a pseudo-terminal, and the same simulated camera as a
Camera Link serial library is /usr/lib/wxlm-remote/libclsersim.so, for
trying the programs and scripts without a camera.")

set(CPACK_DEBIAN_PYTHON_PACKAGE_NAME ${WXLM_PACKAGE_python})
set(CPACK_DEBIAN_PYTHON_PACKAGE_SECTION python)
set(CPACK_DEBIAN_PYTHON_PACKAGE_REPLACES "${split_from}")
set(CPACK_DEBIAN_PYTHON_PACKAGE_BREAKS "${split_from}")
set(CPACK_DEBIAN_PYTHON_DESCRIPTION
    "Python module for the remote control of WX-LM colour cameras
The module wxlm gives test and production-line scripts the core of
wxlm-cli: it reads, changes and writes the settings of the WX-LM730,
WX-LM410 and WX-LM260 colour cameras over a serial port or a Camera Link
serial library. Its types are in the stub package wxlm-stubs, where type
checkers find them.")
# The module loads only into the Python it was built for.
set(CPACK_DEBIAN_PYTHON_PACKAGE_DEPENDS "${WXLM_PYTHON_DEPENDS}")
# The simulated camera lets a script be tried without a camera.
set(CPACK_DEBIAN_PYTHON_PACKAGE_SUGGESTS ${WXLM_PACKAGE_tools})

set(CPACK_DEBIAN_REMOTE_PACKAGE_NAME ${WXLM_PACKAGE_remote})
set(CPACK_DEBIAN_REMOTE_PACKAGE_SECTION science)
set(CPACK_DEBIAN_REMOTE_DESCRIPTION
    "Remote control of the WX-LM730, WX-LM410 and WX-LM260 colour cameras
The desktop program wxlm-remote reads, changes and writes every setting of
the cameras over their serial control channel, through a PC serial port or
the serial port of a Camera Link frame grabber, on a form laid out like
the camera's own settings, and keeps sets of settings in files.")
# Qt loads its display plugins at run time, so those are named here. The
# Japanese windows want a font with kana and kanji; the tools package
# brings the simulated camera the program can be tried on.
set(CPACK_DEBIAN_REMOTE_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_REMOTE_PACKAGE_RECOMMENDS "fonts-ipafont-gothic, ${WXLM_PACKAGE_tools}")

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

# The Debian packages, each made from the install component of its name
# here: the command-line tool with the simulated camera, the Python module,
# and the desktop program, the only one of them that needs Qt.
set(WXLM_PACKAGE_tools wxlm-tools)
set(WXLM_PACKAGE_python python3-wxlm)
set(WXLM_PACKAGE_remote wxlm-remote)
set(WXLM_COMPONENTS tools)
if(WXLM_PYTHON)
    list(APPEND WXLM_COMPONENTS python)
endif()
if(WXLM_GUI)
    list(APPEND WXLM_COMPONENTS remote)
endif()

# CPack runs this once the package is made: unpacks it, takes out the
# postinst and postrm that only run ldconfig, and packs it again. The files,
# their owners, modes and checksums stay as CPack made them.
find_program(DPKG_DEB dpkg-deb REQUIRED)
foreach(package IN LISTS CPACK_PACKAGE_FILES)
    set(tree "${package}.tree")
    file(REMOVE_RECURSE "${tree}")
    execute_process(COMMAND "${DPKG_DEB}" --raw-extract "${package}" "${tree}"
                    RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "dpkg-deb could not unpack ${package}")
    endif()
    foreach(script postinst postrm)
        set(path "${tree}/DEBIAN/${script}")
        if(EXISTS "${path}")
            file(READ "${path}" text)
            # Only a script CPack wrote for ldconfig alone goes.
            string(REGEX REPLACE "#[^\n]*|set -e|if \\[ \"\\$1\" = \"[a-z]+\" \\]; then|fi|ldconfig|[ \t\n]"
                                 "" rest "${text}")
            if(rest STREQUAL "")
                file(REMOVE "${path}")
            endif()
        endif()
    endforeach()
    execute_process(COMMAND "${DPKG_DEB}" --root-owner-group --build "${tree}" "${package}"
                    OUTPUT_QUIET RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "dpkg-deb could not pack ${package} again")
    endif()
    file(REMOVE_RECURSE "${tree}")
endforeach()

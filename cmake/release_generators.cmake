# Read by cpack once for each generator (CPACK_PROJECT_CONFIG_FILE).
set(release_name ${CPACK_PACKAGE_NAME}-${CPACK_PACKAGE_VERSION})
if(CPACK_GENERATOR STREQUAL "ZIP")
    # ZephyrDesk-<version>-<arch>.zip holding the folder ZephyrDesk (the archive's
    # top folder would be named as the file).
    set(CPACK_PACKAGE_FILE_NAME ${release_name}-${CPACK_ZEPHYR_ARCH})
    set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
    set(CPACK_PACKAGING_INSTALL_PREFIX /${CPACK_PACKAGE_NAME})
elseif(CPACK_GENERATOR STREQUAL "NSIS")
    # The shipped installer is ZephyrDesk-<version>-setup.exe; the x86-64 one says so.
    if(CPACK_ZEPHYR_ARCH STREQUAL "x86")
        set(CPACK_PACKAGE_FILE_NAME ${release_name}-setup)
    else()
        set(CPACK_PACKAGE_FILE_NAME ${release_name}-${CPACK_ZEPHYR_ARCH}-setup)
    endif()
endif()

# The release: the program's version, the files it ships and the two packages CPack
# makes of them, a portable ZIP (the program alone in a folder "ZephyrDesk") and an
# NSIS installer. scripts/package.sh builds them.

# The version is the project's (project() at the top). ZEPHYR_VERSION_OVERRIDE gives a
# single configure another one, as the installer's tests do for an update; it is not
# kept, so the next configure is back at the project's.
set(ZEPHYR_VERSION ${PROJECT_VERSION})
if(ZEPHYR_VERSION_OVERRIDE)
    set(ZEPHYR_VERSION ${ZEPHYR_VERSION_OVERRIDE})
endif()
unset(ZEPHYR_VERSION_OVERRIDE CACHE)
if(NOT ZEPHYR_VERSION MATCHES "^([0-9]+)\\.([0-9]+)\\.([0-9]+)$")
    message(FATAL_ERROR "the version '${ZEPHYR_VERSION}' is not MAJOR.MINOR.PATCH")
endif()
# As definitions rather than a generated header: windres reports no included files,
# so only a changed command line makes the resources compile again.
set_property(SOURCE resources/zephyrdesk.rc resources/zephyrdesk-watchdog.rc APPEND PROPERTY COMPILE_DEFINITIONS
    ZEPHYR_VERSION_MAJOR=${CMAKE_MATCH_1} ZEPHYR_VERSION_MINOR=${CMAKE_MATCH_2} ZEPHYR_VERSION_PATCH=${CMAKE_MATCH_3})

# The program and its watchdog are the release's files; its library is made beside them
# at run time.
install(TARGETS zephyrdesk zephyrdesk-watchdog RUNTIME DESTINATION .
        PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# Packaging needs only those files, not the tests.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    # Built where 32-bit Windows programs cannot run, for the installer's tests.
    set(CPACK_ZEPHYR_ARCH x64)
    set(CPACK_ZEPHYR_NSIS_TARGET amd64-unicode)
    set(CPACK_ZEPHYR_PROGRAM_FILES "$PROGRAMFILES64")
else()
    # The shipped program: "Program Files (x86)" on 64-bit Windows.
    set(CPACK_ZEPHYR_ARCH x86)
    set(CPACK_ZEPHYR_NSIS_TARGET x86-unicode)
    set(CPACK_ZEPHYR_PROGRAM_FILES "$PROGRAMFILES")
endif()

set(CPACK_PACKAGE_NAME ZephyrDesk)
set(CPACK_PACKAGE_VENDOR ZephyrDesk)
set(CPACK_PACKAGE_VERSION ${ZEPHYR_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Video wallpaper for the Windows desktop")
set(CPACK_PACKAGE_INSTALL_DIRECTORY ZephyrDesk)
set(CPACK_GENERATOR ZIP NSIS)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/release)
# Per generator: the file names and the archive's folder.
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/release_generators.cmake)

# The installer: our own script in place of CPack's default one (cmake/nsis/NSIS.template.in).
set(CPACK_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR}/nsis)
set(CPACK_NSIS_COMPRESSOR "/SOLID lzma")
set(CPACK_ZEPHYR_NSIS_DIR ${CMAKE_CURRENT_LIST_DIR}/nsis)
set(CPACK_ZEPHYR_ICON ${CMAKE_SOURCE_DIR}/resources/zephyrdesk.ico)

include(CPack)

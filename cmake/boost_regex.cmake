# Boost.Regex, header-only since Boost 1.76, from Debian's libboost1.81-dev.
#
# The cross builds must not search /usr/include: its Linux headers would stand in
# for mingw-w64's. So every build reaches Boost through a folder of its own that
# holds nothing but a "boost" link to the installed headers.

set(ZEPHYR_BOOST_HEADERS /usr/include/boost CACHE PATH "The Boost headers' own folder, the one named boost (regex.hpp inside)")
if(NOT EXISTS ${ZEPHYR_BOOST_HEADERS}/regex.hpp)
    message(FATAL_ERROR "Boost.Regex headers not found in ${ZEPHYR_BOOST_HEADERS}: run scripts/install-deps.sh")
endif()

set(ZEPHYR_BOOST_INCLUDE_DIR ${CMAKE_BINARY_DIR}/boost-include)
file(MAKE_DIRECTORY ${ZEPHYR_BOOST_INCLUDE_DIR})
file(CREATE_LINK ${ZEPHYR_BOOST_HEADERS} ${ZEPHYR_BOOST_INCLUDE_DIR}/boost RESULT linked SYMBOLIC)
if(NOT linked EQUAL 0)
    # No right to make links (Windows without developer mode): the folder above the
    # headers, which there holds no system headers that could stand in for mingw-w64's.
    get_filename_component(ZEPHYR_BOOST_INCLUDE_DIR ${ZEPHYR_BOOST_HEADERS} DIRECTORY)
endif()

add_library(boost_regex_headers INTERFACE)
# SYSTEM: Boost's own warnings are not ours to fix.
target_include_directories(boost_regex_headers SYSTEM INTERFACE ${ZEPHYR_BOOST_INCLUDE_DIR})
# Standalone: Boost.Regex without the rest of Boost (no Boost.Config or
# Boost.Exception), the same way on every platform.
target_compile_definitions(boost_regex_headers INTERFACE BOOST_REGEX_STANDALONE
    # Boost gives up on a search after max(N * S * S, min(N * N, this)) steps, for a
    # subject of N characters and an expression of S: its own cap (100 million)
    # lets a hopeless search on a mid-sized text run for seconds.
    BOOST_REGEX_MAX_STATE_COUNT=10000000)

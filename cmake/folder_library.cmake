# One static library per source folder, seeing only the folders it links.
#
#   zephyr_folder_library(<folder> [DEPENDS <targets>...] [SYSTEM_LIBS <libs>...]
#                         [PUBLIC_HEADERS <headers>...])
#
# makes zephyr_<folder> from src/<folder>/*.cpp. Headers are included as
# "<folder>/<file>.h" and are found through an include root of the folder's own, which
# only the folder itself and the targets that link it (directly or through others) see:
# an include against the direction of dependence does not compile. With PUBLIC_HEADERS
# the other folders see just those headers; the folder's own files see all of them.
#
# The roots hold symbolic links into src/. Where the host cannot make them (Windows
# without the right to), every folder sees src/ and the direction is not checked there.

function(zephyr_folder_library folder)
    cmake_parse_arguments(ARG "" "" "DEPENDS;SYSTEM_LIBS;PUBLIC_HEADERS" ${ARGN})
    set(target zephyr_${folder})
    set(source_dir ${CMAKE_SOURCE_DIR}/src/${folder})
    file(GLOB sources CONFIGURE_DEPENDS ${source_dir}/*.cpp)
    add_library(${target} STATIC ${sources})
    target_link_libraries(${target} PUBLIC ${ARG_DEPENDS} ${ARG_SYSTEM_LIBS})

    set(public_root ${CMAKE_BINARY_DIR}/include/${folder})
    set(own_root ${CMAKE_BINARY_DIR}/include/${folder}-own)
    file(REMOVE_RECURSE ${public_root} ${own_root})
    if(ARG_PUBLIC_HEADERS)
        set(link_root ${own_root})
    else()
        set(link_root ${public_root})
    endif()
    file(MAKE_DIRECTORY ${link_root})
    file(CREATE_LINK ${source_dir} ${link_root}/${folder} RESULT linked SYMBOLIC)
    if(NOT linked EQUAL 0)
        target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR}/src)
        return()
    endif()
    if(ARG_PUBLIC_HEADERS)
        file(MAKE_DIRECTORY ${public_root}/${folder})
        foreach(header IN LISTS ARG_PUBLIC_HEADERS)
            file(CREATE_LINK ${source_dir}/${header} ${public_root}/${folder}/${header} SYMBOLIC)
        endforeach()
        target_include_directories(${target} PUBLIC ${public_root} PRIVATE ${own_root})
    else()
        target_include_directories(${target} PUBLIC ${public_root})
    endif()
endfunction()

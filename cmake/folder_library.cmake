# One static library per source folder, seeing only the folders it links.
#
#   zephyr_folder_library(<folder> [DEPENDS <targets>...] [PRIVATE_DEPENDS <targets>...]
#                         [SYSTEM_LIBS <libs>...] [PUBLIC_HEADERS <headers>...])
#
# makes zephyr_<folder> from src/<folder>/*.cpp. Headers are included as
# "<folder>/<file>.h" and are found through an include root of the folder's own, which
# only the folder itself and the targets that link it (directly or through others) see:
# an include against the direction of dependence does not compile. With PUBLIC_HEADERS
# the other folders see just those headers; the folder's own files see all of them.
#
# A folder may hold folders of its own, each a library of its own with the same rule
# inside: "engine/outputs" makes zephyr_engine_outputs from src/engine/outputs/*.cpp,
# included as "engine/outputs/<file>.h". The folder above links them as PRIVATE_DEPENDS:
# it sees them and its dependants do not, so that its PUBLIC_HEADERS stay all they see
# (such a folder names its PUBLIC_HEADERS: without them its dependants would see the whole
# folder, the folders inside included).
#
# The roots hold symbolic links into src/. Where the host cannot make them (Windows
# without the right to), every folder sees src/ and the direction is not checked there.

function(zephyr_folder_library folder)
    cmake_parse_arguments(ARG "" "" "DEPENDS;PRIVATE_DEPENDS;SYSTEM_LIBS;PUBLIC_HEADERS" ${ARGN})
    string(REPLACE "/" "_" name ${folder})
    set(target zephyr_${name})
    set(source_dir ${CMAKE_SOURCE_DIR}/src/${folder})
    file(GLOB sources CONFIGURE_DEPENDS ${source_dir}/*.cpp)
    add_library(${target} STATIC ${sources})
    target_link_libraries(${target} PUBLIC ${ARG_DEPENDS} ${ARG_SYSTEM_LIBS} PRIVATE ${ARG_PRIVATE_DEPENDS})

    set(public_root ${CMAKE_BINARY_DIR}/include/${name})
    set(own_root ${CMAKE_BINARY_DIR}/include/${name}-own)
    file(REMOVE_RECURSE ${public_root} ${own_root})
    if(ARG_PUBLIC_HEADERS)
        set(link_root ${own_root})
    else()
        set(link_root ${public_root})
    endif()
    get_filename_component(link_parent ${link_root}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${link_parent})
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

# veltrano_platform_library(<folder> [LIBS <targets...>])
#
# Declares veltrano_<folder> from the sources of src/platform/<folder> (called
# from that folder's own CMakeLists.txt), linking only the given libraries,
# and records it so that veltrano_app links it.
function(veltrano_platform_library folder)
    cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp
         ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    add_library(veltrano_${folder} STATIC ${sources})
    target_include_directories(veltrano_${folder} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(veltrano_${folder} PUBLIC ${ARG_LIBS})
    set_property(GLOBAL APPEND PROPERTY VELTRANO_PLATFORM_LIBRARIES veltrano_${folder})
endfunction()

# Every library that <target> links, directly or through others, as far as
# CMake knows them (targets and imported targets; plain file names are kept
# as they are).
function(_veltrano_collect_links target out)
    set(seen ${${out}})
    set(queue ${target})
    while(queue)
        list(POP_FRONT queue current)
        if(NOT TARGET ${current})
            continue()
        endif()
        get_target_property(type ${current} TYPE)
        set(links)
        if(NOT type STREQUAL "INTERFACE_LIBRARY")
            get_target_property(direct ${current} LINK_LIBRARIES)
            if(direct)
                list(APPEND links ${direct})
            endif()
        endif()
        get_target_property(iface ${current} INTERFACE_LINK_LIBRARIES)
        if(iface)
            list(APPEND links ${iface})
        endif()
        foreach(link ${links})
            # $<LINK_ONLY:X> and the like still link X.
            string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
            if(link MATCHES "^\\$<" OR link IN_LIST seen)
                continue()
            endif()
            list(APPEND seen ${link})
            list(APPEND queue ${link})
        endforeach()
    endwhile()
    set(${out} ${seen} PARENT_SCOPE)
endfunction()

# veltrano_forbid_links(<target> <forbidden targets...>)
#
# Fails the configuration when <target> links any of the forbidden libraries,
# directly or through another library: the layering rule "the data rules and
# the db library never link Widgets" is checked at every cmake run.
function(veltrano_forbid_links target)
    set(found)
    _veltrano_collect_links(${target} found)
    foreach(forbidden ${ARGN})
        if(forbidden IN_LIST found)
            message(FATAL_ERROR
                "${target} no debe enlazar ${forbidden}: ${target} enlaza ${found}")
        endif()
    endforeach()
endfunction()

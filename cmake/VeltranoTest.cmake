# veltrano_add_test(<name> SOURCES <files...> [LIBS <targets...>] [NODB])
#
# Builds one QtTest executable. A database-facing test (the default) is
# registered twice, once per backend: <name>_sqlite and <name>_postgres. The
# test support library reads VELTRANO_TEST_BACKEND to know which one to set up;
# the PostgreSQL variant skips itself unless scripts/test started a server.
function(veltrano_add_test name)
    cmake_parse_arguments(ARG "NODB" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE veltrano_test_support ${ARG_LIBS})
    set(env "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8")
    if(ARG_NODB)
        add_test(NAME ${name} COMMAND ${name})
        set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 600)
    else()
        foreach(backend sqlite postgres)
            add_test(NAME ${name}_${backend} COMMAND ${name})
            set_tests_properties(${name}_${backend} PROPERTIES
                ENVIRONMENT "${env};VELTRANO_TEST_BACKEND=${backend}" TIMEOUT 900)
        endforeach()
    endif()
endfunction()

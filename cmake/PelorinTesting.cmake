# pelorin_add_test(<area> SOURCES <files...> [LIBS <targets...>] [LABELS <labels...>])
# Builds one test executable per area (test_<area>), registers its cases with CTest and tells
# the tests where the shared corpus and the staged tree are. Those folders reach the tests through
# their environment (tests/support/TestPaths.h), never through compile definitions, so the objects
# of two source trees are the same and share the compiler cache.
include(GoogleTest)

function(pelorin_add_test area)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
    set(target test_${area})
    add_executable(${target} ${ARG_SOURCES})
    pelorin_target_defaults(${target})
    target_link_libraries(${target} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main
        GTest::gmock)
    target_include_directories(${target} PRIVATE "${CMAKE_SOURCE_DIR}/tests")
    # gtest_discover_tests runs the executable through its emulator, both when it lists the
    # cases and when CTest runs one; "cmake -E env" sets the folders for both.
    set(with_folders "${CMAKE_COMMAND}" -E env
        "PELORIN_CORPUS_DIR=${PELORIN_CORPUS_DIR}"
        "PELORIN_STAGE_DIR=${PELORIN_STAGE_DIR}"
        "PELORIN_TEST_SOURCE_DIR=${CMAKE_CURRENT_SOURCE_DIR}")
    set_target_properties(${target} PROPERTIES CROSSCOMPILING_EMULATOR "${with_folders}")
    set(labels ${area} ${ARG_LABELS})
    if(NOT ARG_LABELS)
        list(APPEND labels unit)
    endif()
    gtest_discover_tests(${target}
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 60
        PROPERTIES LABELS "${labels}")
endfunction()

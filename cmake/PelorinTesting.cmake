# pelorin_add_test(<area> SOURCES <files...> [LIBS <targets...>] [LABELS <labels...>])
# Builds one test executable per area (test_<area>), registers its suites with CTest and tells
# the tests where the shared corpus and the staged tree are. Those folders reach the tests through
# their environment (tests/support/TestPaths.h), never through compile definitions, so the objects
# of two source trees are the same and share the compiler cache.
function(pelorin_add_test area)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
    pelorin_add_test_program(${area} SOURCES ${ARG_SOURCES} LIBS ${ARG_LIBS})
    set(labels ${area} ${ARG_LABELS})
    if(NOT ARG_LABELS)
        list(APPEND labels unit)
    endif()
    pelorin_add_suite_tests(test_${area} "${labels}")
endfunction()

# Registers the suites of a test program with CTest when CTest runs (PelorinSuiteTests.cmake),
# so that a program built again lists its suites again.
function(pelorin_add_suite_tests target labels)
    get_target_property(emulator ${target} CROSSCOMPILING_EMULATOR)
    set(base "${CMAKE_CURRENT_BINARY_DIR}/${target}")
    set(script "${CMAKE_SOURCE_DIR}/cmake/PelorinSuiteTests.cmake")
    string(CONCAT content
        "set(executable [==[$<TARGET_FILE:${target}>]==])\n"
        "set(list_file [==[${base}_suites.cmake]==])\n"
        "if(NOT EXISTS \"\${executable}\")\n"
        "  add_test([==[${target}_NOT_BUILT]==] [==[${target}_NOT_BUILT]==])\n"
        "  return()\n"
        "endif()\n"
        "if(NOT EXISTS \"\${list_file}\" OR\n"
        "   NOT \"\${list_file}\" IS_NEWER_THAN \"\${executable}\" OR\n"
        "   NOT \"\${list_file}\" IS_NEWER_THAN [==[${script}]==])\n"
        "  include([==[${script}]==])\n"
        "  pelorin_register_suites(\"\${executable}\" \"\${list_file}\" [==[${labels}]==]\n"
        "    [==[${emulator}]==])\n"
        "endif()\n"
        "include(\"\${list_file}\")\n")
    file(GENERATE OUTPUT "${base}_include.cmake" CONTENT "${content}")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${base}_include.cmake")
endfunction()

# The executable test_<area>, run with the corpus and staged-tree folders in its environment.
function(pelorin_add_test_program area)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    set(target test_${area})
    add_executable(${target} ${ARG_SOURCES})
    pelorin_target_defaults(${target})
    target_link_libraries(${target} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main
        GTest::gmock)
    pelorin_precompiles(${target} precompiles)
    if(precompiles)
        target_precompile_headers(${target} PRIVATE <gtest/gtest.h>)
    endif()
    target_include_directories(${target} PRIVATE "${CMAKE_SOURCE_DIR}/tests")
    # Every program carries the leak suppressions of the system libraries: any test that opens a
    # project may leave a worker thread winding down at exit (tests/support/LeakSuppressions.cpp).
    target_sources(${target} PRIVATE "${CMAKE_SOURCE_DIR}/tests/support/LeakSuppressions.cpp")
    # A program of the interface starts its application as the application does
    # (tests/ui/TestMain.cpp).
    if("pelorin::ui" IN_LIST ARG_LIBS)
        target_compile_definitions(${target} PRIVATE PELORIN_TEST_INTERFACE)
    endif()
    # A test program's own code (its cases and fixtures) is optimised at -O1 in an optimised build:
    # a unity batch of test sources then compiles in one half to two thirds of its time at -O2,
    # and the code it tests, in the libraries it links, keeps the build type's optimisation.
    target_compile_options(${target} PRIVATE $<$<CONFIG:RelWithDebInfo,Release,MinSizeRel>:-O1>)
    # CTest runs the executable through its emulator, both when it lists the suites and when it
    # runs one; "cmake -E env" sets the folders for both.
    set(with_folders "${CMAKE_COMMAND}" -E env
        "PELORIN_CORPUS_DIR=${PELORIN_CORPUS_DIR}"
        "PELORIN_STAGE_DIR=${PELORIN_STAGE_DIR}"
        "PELORIN_TEST_SOURCE_DIR=${CMAKE_CURRENT_SOURCE_DIR}")
    set_target_properties(${target} PROPERTIES CROSSCOMPILING_EMULATOR "${with_folders}")
endfunction()

# pelorin_add_corpus_sweep(<area> SOURCES <files...> [LIBS <targets...>] [UNDER <folder>])
# A sweep runs one test program over every PDF of the shared corpus. Starting a test program
# under the sanitizers costs more than most corpus files take, so the sweep is registered as one
# CTest test per corpus folder (large folders in parts of at most 100 files, through GoogleTest's
# own sharding), named "<area>/<folder>" or "<area>/<folder>/<part>", rather than one per file.
# Each file is still its own GoogleTest case, so a failing file is named in the test's output.
# The cases are named "<folder>_<file stem>" (tests/engine_corpus/CorpusFiles.h). With UNDER,
# only the files below that folder of the corpus are swept.
function(pelorin_add_corpus_sweep area)
    cmake_parse_arguments(ARG "" "UNDER" "SOURCES;LIBS" ${ARGN})
    pelorin_add_test_program(${area} SOURCES ${ARG_SOURCES} LIBS ${ARG_LIBS})
    set(root "${PELORIN_CORPUS_DIR}")
    if(ARG_UNDER)
        set(root "${PELORIN_CORPUS_DIR}/${ARG_UNDER}")
    endif()
    file(GLOB_RECURSE files LIST_DIRECTORIES false "${root}/*.pdf")
    set(folders "")
    foreach(file IN LISTS files)
        get_filename_component(folder "${file}" DIRECTORY)
        get_filename_component(folder "${folder}" NAME)
        list(APPEND folders "${folder}")
    endforeach()
    set(counted ${folders})
    list(REMOVE_DUPLICATES folders)
    foreach(folder IN LISTS folders)
        set(in_folder ${counted})
        list(FILTER in_folder INCLUDE REGEX "^${folder}$")
        list(LENGTH in_folder count)
        math(EXPR parts "(${count} + 99) / 100")
        string(MAKE_C_IDENTIFIER "${folder}" prefix)
        pelorin_add_sweep_tests(${area} "${folder}" "*/${prefix}_*" ${parts})
    endforeach()
endfunction()

function(pelorin_add_sweep_tests area folder filter parts)
    foreach(index RANGE 1 ${parts})
        set(name "${area}/${folder}")
        set(environment "")
        if(parts GREATER 1)
            string(APPEND name "/${index}")
            math(EXPR shard "${index} - 1")
            set(environment "GTEST_TOTAL_SHARDS=${parts};GTEST_SHARD_INDEX=${shard}")
        endif()
        add_test(NAME "${name}" COMMAND test_${area} "--gtest_filter=${filter}")
        # A filter that matches no case would pass silently.
        set_tests_properties("${name}" PROPERTIES LABELS "${area};corpus"
            ENVIRONMENT "${environment}" FAIL_REGULAR_EXPRESSION "Running 0 tests")
    endforeach()
endfunction()

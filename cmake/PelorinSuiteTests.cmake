# Registers the GoogleTest suites of one test program as CTest tests, run by CTest before the
# tests (the program's include file calls pelorin_register_suites when the program is newer than
# the list it wrote last). One CTest test runs a whole suite, or a part of at most
# PELORIN_CASES_PER_TEST cases of a large suite through GoogleTest's sharding, named
# "<suite>" or "<suite>/<part>": every test program starts under the sanitizers' runtime, which
# costs more than most single cases take, so one process per case would spend about a fifth of
# the test run starting programs. A failing case is still named in the test's output.
set(PELORIN_CASES_PER_TEST 40)

# pelorin_register_suites(<executable> <list file> <labels> <emulator...>)
function(pelorin_register_suites executable list_file labels)
    set(emulator ${ARGN})
    execute_process(COMMAND ${emulator} "${executable}" --gtest_list_tests
        OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE result TIMEOUT 60)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${executable} could not list its tests (${result}):\n${errors}")
    endif()
    string(REPLACE ";" "\\;" listing "${listing}")
    string(REPLACE "\n" ";" lines "${listing}")
    set(suites "")
    foreach(line IN LISTS lines)
        if(line MATCHES "^([^ #][^ ]*)\\.")
            set(suite "${CMAKE_MATCH_1}")
            list(APPEND suites "${suite}")
            set(count_${suite} 0)
        elseif(line MATCHES "^  [^ ]" AND suites)
            math(EXPR count_${suite} "${count_${suite}} + 1")
        endif()
    endforeach()
    set(content "")
    string(REPLACE ";" "]==] [==[" command "${emulator};${executable}")
    foreach(suite IN LISTS suites)
        math(EXPR parts "(${count_${suite}} + ${PELORIN_CASES_PER_TEST} - 1) / ${PELORIN_CASES_PER_TEST}")
        foreach(index RANGE 1 ${parts})
            set(name "${suite}")
            set(environment "")
            if(parts GREATER 1)
                string(APPEND name "/${index}")
                math(EXPR shard "${index} - 1")
                set(environment "GTEST_TOTAL_SHARDS=${parts};GTEST_SHARD_INDEX=${shard}")
            endif()
            string(APPEND content
                "add_test([==[${name}]==] [==[${command}]==] [==[--gtest_filter=${suite}.*]==])\n"
                "set_tests_properties([==[${name}]==] PROPERTIES LABELS [==[${labels}]==]"
                " ENVIRONMENT [==[${environment}]==]"
                " FAIL_REGULAR_EXPRESSION [==[Running 0 tests]==])\n")
        endforeach()
    endforeach()
    file(WRITE "${list_file}" "${content}")
endfunction()

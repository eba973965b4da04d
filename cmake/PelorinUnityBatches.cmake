# Unity batches that follow the central header. A unity build (CMAKE_UNITY_BUILD) compiles a
# batch again when any one of its sources depends on a changed header, and it batches a target's
# sources in the order the target lists them. The engine's inspection of a PDF is the record most
# of the application reads, so the sources of a shipped library or program that include it,
# directly or through other headers of ours, are listed first and share as few batches as they
# can: a change to the inspection then compiles those batches again, not nearly every batch of
# the target. The number of batches, and so the cost of a build from scratch, stays the same.
# The order is worked out when CMake configures. Test programs keep the order they list: their
# batches compile at -O1 without the sanitizers, and their sources often share helper names
# (`Case`, `golden`) that a new neighbour in a batch would clash with.
set(PELORIN_UNITY_CENTRAL_HEADER "${CMAKE_SOURCE_DIR}/core/model/PDFInspection.h")

# pelorin_unity_order(<target>): lists the target's sources that reach the central header first,
# each group in its original order. Only the order changes, never the set of sources.
function(pelorin_unity_order target)
    if(NOT CMAKE_UNITY_BUILD)
        return()
    endif()
    get_target_property(sources ${target} SOURCES)
    get_target_property(folder ${target} SOURCE_DIR)
    set(first "")
    set(rest "")
    foreach(source IN LISTS sources)
        get_filename_component(path "${source}" ABSOLUTE BASE_DIR "${folder}")
        pelorin_reaches_central_header("${path}" reaches)
        if(reaches)
            list(APPEND first "${source}")
        else()
            list(APPEND rest "${source}")
        endif()
    endforeach()
    set_property(TARGET ${target} PROPERTY SOURCES ${first} ${rest})
endfunction()

# pelorin_reaches_central_header(<file> <result>): whether the file is the central header or
# includes it through our own headers. A quoted include names a file beside the including file,
# below the source tree or below tests/, searched in that order as the compiler does; anything
# else (generated or third-party) is not followed. Answers are kept for the whole configuration,
# so each header is read once. The answer only orders the batches: were it wrong, the build would
# be slower, never wrong.
function(pelorin_reaches_central_header file result)
    string(MAKE_C_IDENTIFIER "${file}" key)
    get_property(known GLOBAL PROPERTY "PELORIN_REACHES_${key}" SET)
    if(known)
        get_property(answer GLOBAL PROPERTY "PELORIN_REACHES_${key}")
        set(${result} ${answer} PARENT_SCOPE)
        return()
    endif()
    set(answer OFF)
    if(file STREQUAL PELORIN_UNITY_CENTRAL_HEADER)
        set(answer ON)
    elseif(EXISTS "${file}" AND NOT IS_DIRECTORY "${file}")
        # An include cycle ends here: a header still being read counts as not reaching.
        set_property(GLOBAL PROPERTY "PELORIN_REACHES_${key}" OFF)
        get_filename_component(beside "${file}" DIRECTORY)
        file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
        foreach(line IN LISTS includes)
            string(REGEX REPLACE "^[^\"]*\"([^\"]+)\".*$" "\\1" name "${line}")
            foreach(base IN ITEMS "${beside}" "${CMAKE_SOURCE_DIR}" "${CMAKE_SOURCE_DIR}/tests")
                if(EXISTS "${base}/${name}")
                    get_filename_component(included "${base}/${name}" ABSOLUTE)
                    pelorin_reaches_central_header("${included}" answer)
                    break()
                endif()
            endforeach()
            if(answer)
                break()
            endif()
        endforeach()
    endif()
    set_property(GLOBAL PROPERTY "PELORIN_REACHES_${key}" ${answer})
    set(${result} ${answer} PARENT_SCOPE)
endfunction()

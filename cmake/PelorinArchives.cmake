# Static archives for the programs that start once per job.
#
# The engine and the validator start for every document operation, and almost all of their
# start-up is the dynamic loader mapping, relocating and binding shared libraries. Linked from
# the static archives Debian ships, a library costs no file to map and no symbol lookups: its
# calls are bound when the program is linked. A program opts in with pelorin_link_archives();
# everything else (the application, whose Qt loads ICU itself, and the tests) keeps the shared
# libraries. An archive is only offered for a library that no shared library such a program
# still loads brings in again, so no program ever holds two copies of one library.

set(pelorin_archives_wanted "$<BOOL:$<TARGET_PROPERTY:PELORIN_LINK_ARCHIVES>>")

# pelorin_offer_archives(<imported target> [WITH <library>...]): for a program that links
# archives, each shared library of the imported target becomes its static archive where one is
# installed next to it, followed by the libraries the archives need (WITH), which the shared
# libraries named themselves. The target's headers and definitions stay as they are.
function(pelorin_offer_archives target)
    cmake_parse_arguments(ARG "" "" "WITH" ${ARGN})
    get_target_property(libraries ${target} INTERFACE_LINK_LIBRARIES)
    set(chosen)
    set(archived)
    foreach(library IN LISTS libraries)
        string(REGEX REPLACE "\\.so$" ".a" archive "${library}")
        if(NOT archive STREQUAL library AND EXISTS "${archive}")
            list(APPEND chosen "$<IF:${pelorin_archives_wanted},${archive},${library}>")
            list(APPEND archived "${archive}")
        else()
            list(APPEND chosen "${library}")
        endif()
    endforeach()
    # An archive's needs come after it on the link line, and a linker reads each archive once:
    # a library with archives of its own is named by its archives' line, not by its target.
    foreach(dependency IN LISTS ARG_WITH)
        if(TARGET ${dependency})
            get_target_property(dependency_line ${dependency} PELORIN_ARCHIVE_LINE)
        endif()
        if(NOT TARGET ${dependency} OR NOT dependency_line)
            set(dependency_line "${dependency}")
        endif()
        list(APPEND archived ${dependency_line})
        foreach(item IN LISTS dependency_line)
            list(APPEND chosen "$<${pelorin_archives_wanted}:${item}>")
        endforeach()
    endforeach()
    set_property(TARGET ${target} PROPERTY INTERFACE_LINK_LIBRARIES "${chosen}")
    set_property(TARGET ${target} PROPERTY PELORIN_ARCHIVE_LINE "${archived}")
endfunction()

# pelorin_link_archives(<program>): links the program with the archives offered above, and
# with the registry of qpdf crypto that keeps qpdf's GnuTLS back end out of it.
function(pelorin_link_archives program)
    set_property(TARGET ${program} PROPERTY PELORIN_LINK_ARCHIVES ON)
    target_link_libraries(${program} PRIVATE pelorin_qpdf_crypto_provider)
endfunction()

# Compiler settings applied to every target of our own. Third-party headers come in through
# imported targets as system headers, so these warnings only ever fire on our code.

add_library(pelorin_warnings INTERFACE)
target_compile_options(pelorin_warnings INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wold-style-cast)
if(PELORIN_WARNINGS_AS_ERRORS)
    target_compile_options(pelorin_warnings INTERFACE -Werror)
endif()
# A unity build (CMAKE_UNITY_BUILD, the ci preset) includes the sources of a batch into one file.
# GCC then warns about a class of one source that holds a type of its anonymous namespace as it
# would for such a class in a header, and about a local that has the name of something at
# namespace scope in another source of the batch; there the unity build checks only locals that
# shadow locals. The builds without unity batches check both in full.
if(CMAKE_UNITY_BUILD)
    target_compile_options(pelorin_warnings INTERFACE
        -Wno-subobject-linkage -Wno-shadow -Wshadow=local)
endif()

# AddressSanitizer and UndefinedBehaviorSanitizer, for the targets PELORIN_SANITIZE names.
set(PELORIN_SANITIZE_CHOICES off programs all)
if(NOT PELORIN_SANITIZE IN_LIST PELORIN_SANITIZE_CHOICES)
    message(FATAL_ERROR "PELORIN_SANITIZE must be one of: ${PELORIN_SANITIZE_CHOICES}")
endif()
set_property(CACHE PELORIN_SANITIZE PROPERTY STRINGS ${PELORIN_SANITIZE_CHOICES})

# pelorin_target_defaults(<target> [SHIPPED]): applies our warnings to a target of ours, and the
# sanitizers when PELORIN_SANITIZE asks for them: "all" sanitises every target, "programs" only
# the targets marked SHIPPED (the programs a user installs and the libraries they are made of).
# Whatever links a sanitised library links the sanitizers' runtime with it. A target of at least
# three translation units (pelorin_precompiles) compiles the heavy headers its libraries bring
# once, as its precompiled header (PelorinPrecompiled.h, named as written so that the generated
# header is the same in every source tree and the compiler cache shares it).
function(pelorin_target_defaults target)
    cmake_parse_arguments(ARG "SHIPPED" "" "" ${ARGN})
    target_link_libraries(${target} PRIVATE pelorin_warnings)
    target_include_directories(${target} PRIVATE "${CMAKE_SOURCE_DIR}")
    if(ARG_SHIPPED)
        pelorin_unity_order(${target})
    endif()
    pelorin_precompiles(${target} precompiles)
    if(precompiles)
        target_precompile_headers(${target} PRIVATE [["cmake/PelorinPrecompiled.h"]])
    endif()
    if(PELORIN_SANITIZE STREQUAL "all" OR (PELORIN_SANITIZE STREQUAL "programs" AND ARG_SHIPPED))
        target_compile_options(${target} PRIVATE
            -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
        target_link_options(${target} PUBLIC -fsanitize=address,undefined)
    endif()
endfunction()

# pelorin_precompiles(<target> <result>): whether the target compiles enough translation units
# (its sources, or its unity batches in a unity build) for a precompiled header to pay. Making
# one costs more than parsing the headers once or twice, so a target of one or two units parses
# them itself.
function(pelorin_precompiles target result)
    get_target_property(sources ${target} SOURCES)
    list(FILTER sources INCLUDE REGEX "\\.(cpp|cxx|cc)$")
    list(LENGTH sources units)
    if(CMAKE_UNITY_BUILD)
        set(batch "${CMAKE_UNITY_BUILD_BATCH_SIZE}")
        if(batch GREATER 0)
            math(EXPR units "(${units} + ${batch} - 1) / ${batch}")
        else()
            set(units 1)
        endif()
    endif()
    if(units GREATER 2)
        set(${result} ON PARENT_SCOPE)
    else()
        set(${result} OFF PARENT_SCOPE)
    endif()
endfunction()

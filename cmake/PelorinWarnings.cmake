# Compiler settings applied to every target of our own. Third-party headers come in through
# imported targets as system headers, so these warnings only ever fire on our code.

add_library(pelorin_warnings INTERFACE)
target_compile_options(pelorin_warnings INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wold-style-cast)
if(PELORIN_WARNINGS_AS_ERRORS)
    target_compile_options(pelorin_warnings INTERFACE -Werror)
endif()

if(PELORIN_SANITIZE)
    set(_pelorin_sanitizers -fsanitize=address,undefined -fno-sanitize-recover=undefined
        -fno-omit-frame-pointer)
    add_compile_options(${_pelorin_sanitizers})
    add_link_options(-fsanitize=address,undefined)
endif()

# Applies our warnings to a target of ours.
function(pelorin_target_defaults target)
    target_link_libraries(${target} PRIVATE pelorin_warnings)
endfunction()

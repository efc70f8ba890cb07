# Project code compiles warning-free; third-party headers come in as system headers.
function(orvik_warnings target)
    if(MSVC)
        target_compile_options(${target} PRIVATE /W4 $<$<BOOL:${ORVIK_WERROR}>:/WX>)
    else()
        target_compile_options(${target} PRIVATE
            -Wall -Wextra -Wpedantic -Wold-style-cast -Wnon-virtual-dtor
            $<$<BOOL:${ORVIK_WERROR}>:-Werror>)
    endif()
endfunction()

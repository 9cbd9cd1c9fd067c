# Warnings for our own targets; CI turns them into errors.
function(tidewick_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local>
    -Wno-unused-parameter -Wno-missing-field-initializers)
  if(TIDEWICK_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

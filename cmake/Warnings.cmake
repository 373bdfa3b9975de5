# Warnings for our own targets only; JUCE's sources are compiled without them.
# CI's plain stage turns them into errors, so a warning never lands; the sanitizer
# and fuzz builds keep them as warnings (their compilers warn about other things).
option(TARNELLO_WARNINGS_AS_ERRORS "Treat warnings in our own code as errors" OFF)

function(tarnello_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow -Wnon-virtual-dtor
                                           -Wno-unused-parameter)
  if(TARNELLO_WARNINGS_AS_ERRORS)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

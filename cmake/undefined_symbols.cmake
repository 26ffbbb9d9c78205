cmake_minimum_required(VERSION 3.21)
# Writes OUTPUT, the linker's options for a program that the shared LIBRARY
# calls into: for each symbol the library needs and leaves undefined (read
# with NM; not the weak ones it can do without), but those bound to a
# version, which only system libraries define, the program
# takes the symbol's code from the platform's archives even where it does not
# call it itself (-u), and exports it. What the program does not define (the
# library's own dependencies) stays out of both. OUTPUT is replaced only when
# it changes, so that the program is linked again only then.
execute_process(COMMAND ${NM} --dynamic --undefined-only --format=posix ${LIBRARY}
                RESULT_VARIABLE status OUTPUT_VARIABLE symbols ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cannot read the symbols of ${LIBRARY}: ${errors}")
endif()
string(REGEX MATCHALL "[^\n]+" lines "${symbols}")
set(options "")
foreach(line IN LISTS lines)
  string(REGEX REPLACE " .*$" "" name "${line}")
  if(line MATCHES "^[^ ]+ U" AND NOT name MATCHES "@")
    string(APPEND options "-u ${name}\n--export-dynamic-symbol=${name}\n")
  endif()
endforeach()
file(WRITE ${OUTPUT}.new "${options}")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)

# What the package and embedding tests share: commands that must succeed, texts that must
# match.

# run_checked([OUTPUT var] [WORKING_DIRECTORY dir] COMMAND ...): fails the test, showing the
# command's output, when the command does not end with 0.
function(run_checked)
    cmake_parse_arguments(PARSE_ARGV 0 arg "" "OUTPUT;WORKING_DIRECTORY" "COMMAND")
    if(NOT arg_WORKING_DIRECTORY)
        set(arg_WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    endif()
    execute_process(COMMAND ${arg_COMMAND} WORKING_DIRECTORY ${arg_WORKING_DIRECTORY}
                    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT status EQUAL 0)
        list(JOIN arg_COMMAND " " shown)
        message(FATAL_ERROR "'${shown}' ended with ${status}:\n${out}\n${err}")
    endif()
    if(arg_OUTPUT)
        set(${arg_OUTPUT} "${out}" PARENT_SCOPE)
    endif()
endfunction()

function(expect_match text pattern what)
    if(NOT text MATCHES "${pattern}")
        message(FATAL_ERROR "${what}: '${text}' does not match '${pattern}'")
    endif()
endfunction()

function(expect_no_match text pattern what)
    if(text MATCHES "${pattern}")
        message(FATAL_ERROR "${what}: '${text}' matches '${pattern}'")
    endif()
endfunction()

# The program as built: QScintilla is not among the libraries it needs at start, and every
# symbol the code view module takes from the program is there (the module preloaded with
# every symbol bound at once, the program started and quit after its window shows).
# usage: cmake -DPROGRAM=<corvane> -DMODULE=<corvane-codeview.so> -P programlink.cmake
execute_process(COMMAND readelf -d "${PROGRAM}" OUTPUT_VARIABLE dynamic RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "readelf failed on ${PROGRAM}")
endif()
if(dynamic MATCHES "qscintilla")
    message(FATAL_ERROR "the program needs QScintilla at start:\n${dynamic}")
endif()
execute_process(
    COMMAND "${CMAKE_COMMAND}" -E env LD_BIND_NOW=1 "LD_PRELOAD=${MODULE}"
            "ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0" "${PROGRAM}" --quit-after-show
    OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE status TIMEOUT 60)
if(NOT status EQUAL 0 OR errors MATCHES "symbol lookup error|undefined symbol")
    message(FATAL_ERROR "the program with the module bound at once: ${status}\n${output}${errors}")
endif()

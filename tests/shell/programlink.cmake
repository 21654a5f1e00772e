# The program as built: neither QScintilla nor Qt SerialPort nor Qt Network is among the
# libraries it needs at start, and every symbol the modules take from the program is there
# (the modules preloaded with every symbol bound at once, the program started and quit after
# its window shows).
# usage: cmake -DPROGRAM=<corvane> -DMODULES=<module>:<module>... -P programlink.cmake
execute_process(COMMAND readelf -d "${PROGRAM}" OUTPUT_VARIABLE dynamic RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "readelf failed on ${PROGRAM}")
endif()
foreach(library qscintilla Qt6SerialPort Qt6Network)
    if(dynamic MATCHES "${library}")
        message(FATAL_ERROR "the program needs ${library} at start:\n${dynamic}")
    endif()
endforeach()
execute_process(
    COMMAND "${CMAKE_COMMAND}" -E env LD_BIND_NOW=1 "LD_PRELOAD=${MODULES}"
            "ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0" "${PROGRAM}" --quit-after-show
    OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE status TIMEOUT 60)
if(NOT status EQUAL 0 OR errors MATCHES "symbol lookup error|undefined symbol")
    message(FATAL_ERROR "the program with the modules bound at once: ${status}\n${output}${errors}")
endif()

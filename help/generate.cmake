# Runs qhelpgenerator and fails on any warning: it skips a missing page with
# a warning and still reports success, which would ship a manual with holes.
execute_process(COMMAND "${GENERATOR}" "${PROJECT_FILE}" -o "${OUTPUT}"
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
if(NOT result EQUAL 0 OR out MATCHES "Warning" OR err MATCHES "Warning")
    file(REMOVE "${OUTPUT}")
    message(FATAL_ERROR "qhelpgenerator failed (${result}):\n${out}\n${err}")
endif()

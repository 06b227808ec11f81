# Compresses one file as Debian wants manual pages and changelogs: best compression, no name or
# time stamp inside (so that the same input gives the same bytes).
#   cmake -DINPUT=file -DOUTPUT=file.gz -P Gzip.cmake
cmake_minimum_required(VERSION 3.25)
find_program(GZIP gzip REQUIRED)
execute_process(COMMAND ${GZIP} -9 -n -c "${INPUT}" OUTPUT_FILE "${OUTPUT}.tmp" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "gzip ${INPUT} failed: ${rc}")
endif()
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")

# Turns one man page from its scdoc source into roff and a gzip copy of it (the form that is installed):
#   cmake -DSCDOC=scdoc -DGZIP=gzip -DPROJECT_VERSION=1.2.3 -DSOURCE=page.1.scd -DOUTPUT=page.1 -P MakeManPage.cmake
# writes OUTPUT and OUTPUT.gz; @PROJECT_VERSION@ in the source becomes the version. A build step runs it, so
# any failure stops the build.
foreach(variable SCDOC GZIP PROJECT_VERSION SOURCE OUTPUT)
    if(NOT DEFINED ${variable})
        message(FATAL_ERROR "MakeManPage.cmake: ${variable} is not set")
    endif()
endforeach()

configure_file("${SOURCE}" "${OUTPUT}.scd" @ONLY)
execute_process(COMMAND "${SCDOC}" INPUT_FILE "${OUTPUT}.scd" OUTPUT_FILE "${OUTPUT}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    file(REMOVE "${OUTPUT}")
    message(FATAL_ERROR "scdoc failed on ${SOURCE}")
endif()
# -n: no name and no time stamp in the archive, so the same page always makes the same file.
execute_process(COMMAND "${GZIP}" -9 -n -c "${OUTPUT}" OUTPUT_FILE "${OUTPUT}.gz" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    file(REMOVE "${OUTPUT}.gz")
    message(FATAL_ERROR "gzip failed on ${OUTPUT}")
endif()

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
# What groff wants of a man page: options written with minus signs (\-), which are no place to break a line,
# and no raw character beyond ASCII (groff -ww warns of each): the
# letters the pages use become groff's named characters, and any other stops the build until it is added.
file(READ "${OUTPUT}" page)
string(REPLACE "\\fB--" "\\fB\\-\\-" page "${page}")
string(REPLACE "\\fB-" "\\fB\\-" page "${page}")
# The man macros turn hyphenation on at .TH: off in the SYNOPSIS, so that an option or a value stays whole.
string(REPLACE "\n.SH SYNOPSIS\n" "\n.SH SYNOPSIS\n.nh\n" page "${page}")
string(REPLACE "\n.SH DESCRIPTION\n" "\n.hy \\n[HY]\n.SH DESCRIPTION\n" page "${page}")
foreach(pair "Ä;\\[:A]" "Ö;\\[:O]" "Ü;\\[:U]" "ä;\\[:a]" "ö;\\[:o]" "ü;\\[:u]" "ß;\\[ss]" "é;\\['e]"
             "è;\\[`e]" "à;\\[`a]" "ç;\\[,c]" "ñ;\\[~n]" "…;\\[u2026]")
    list(GET pair 0 character)
    list(GET pair 1 named)
    string(REPLACE "${character}" "${named}" page "${page}")
endforeach()
if(page MATCHES "[^\t\n -~]")
    string(REGEX MATCH "[^\n]*[^\t\n -~][^\n]*" line "${page}")
    file(REMOVE "${OUTPUT}")
    message(FATAL_ERROR "${SOURCE}: a character beyond ASCII that cmake/MakeManPage.cmake does not name: ${line}")
endif()
file(WRITE "${OUTPUT}" "${page}")
# -n: no name and no time stamp in the archive, so the same page always makes the same file.
execute_process(COMMAND "${GZIP}" -9 -n -c "${OUTPUT}" OUTPUT_FILE "${OUTPUT}.gz" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    file(REMOVE "${OUTPUT}.gz")
    message(FATAL_ERROR "gzip failed on ${OUTPUT}")
endif()

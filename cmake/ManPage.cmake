# cmake -DPROGRAM=… -DNAME=… -DSUMMARY=… -DVERSION=… -DOUTPUT=….1 -P ManPage.cmake: a manual page
# made from the program's own --help.
execute_process(COMMAND ${PROGRAM} --help OUTPUT_VARIABLE help RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} --help failed: ${result}")
endif()
# The usage line names the program by the path it was started with.
string(REGEX REPLACE "^(Uso|Usage): [^ \n]*" "\\1: ${NAME}" help "${help}")
# roff reads a backslash as an escape and a leading dot or quote as a request.
string(REPLACE "\\" "\\e" help "${help}")
string(REGEX REPLACE "\n([.'])" "\n\\\\&\\1" help "${help}")
string(TOUPPER ${NAME} title)
file(WRITE ${OUTPUT} ".TH ${title} 1 \"\" \"zaq ${VERSION}\" \"ZAQ\"
.SH NAME
${NAME} \\- ${SUMMARY}
.SH DESCRIPTION
.nf
${help}.fi
.SH VEASE TAMBIEN
/usr/share/doc/zaq/README.md.gz
")

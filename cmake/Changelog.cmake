# cmake -DOUTPUT=…/changelog.gz -DVERSION=… -DMAINTAINER=… -DDATE=… -P Changelog.cmake: the
# package's changelog in Debian's format, one entry for the version built, gzip -9n.
get_filename_component(dir ${OUTPUT} DIRECTORY)
file(WRITE ${dir}/changelog "zaq (${VERSION}) bookworm; urgency=medium

  * ZAQ ${VERSION}: the version README.md describes.

 -- ${MAINTAINER}  ${DATE}
")
execute_process(COMMAND gzip -9nf ${dir}/changelog RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "gzip ${dir}/changelog failed")
endif()

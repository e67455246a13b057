# The Debian package (scripts/package.sh): CPack's DEB generator over the install rules, with the
# manual pages, the changelog and the copyright Debian asks every package to carry.

set(ZAQ_PACKAGE_MAINTAINER "ZAQ developers <zaq@example.org>"
    CACHE STRING "The package's Maintainer field")

set(zaq_doc_dir ${CMAKE_INSTALL_DATADIR}/doc/zaq)
set(zaq_package_dir ${CMAKE_BINARY_DIR}/package)
set(zaq_man_pages)
set(zaq_docs)

# Debian wants manual pages and documents compressed with gzip -9, without name or time: <name>
# is made in the package directory by the commands given (a copy of `sources` without them), then
# compressed to <name>.gz, which is added to the list named `list`.
function(zaq_compressed list name sources)
    set(file ${zaq_package_dir}/${name})
    set(commands ${ARGN})
    if(NOT commands)
        set(commands COMMAND ${CMAKE_COMMAND} -E copy ${sources} ${file})
    endif()
    add_custom_command(OUTPUT ${file}.gz
                       COMMAND ${CMAKE_COMMAND} -E make_directory ${zaq_package_dir} ${commands}
                       COMMAND gzip -9nf ${file}
                       DEPENDS ${sources} VERBATIM)
    set(${list} ${${list}} ${file}.gz PARENT_SCOPE)
endfunction()

# The manual pages of the programs are made from their own --help, so that they never say other
# than the program; the INDI drivers, started only by indiserver, have pages of their own.
function(zaq_man_page target summary)
    zaq_compressed(zaq_man_pages ${target}.1 "${target};${PROJECT_SOURCE_DIR}/cmake/ManPage.cmake"
        COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
                ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${target}> -DNAME=${target}
                "-DSUMMARY=${summary}" -DVERSION=${PROJECT_VERSION}
                -DOUTPUT=${zaq_package_dir}/${target}.1
                -P ${PROJECT_SOURCE_DIR}/cmake/ManPage.cmake)
    set(zaq_man_pages ${zaq_man_pages} PARENT_SCOPE)
endfunction()
zaq_man_page(zaq "compañero de PC de la estacion meteorologica ZAQ")
zaq_man_page(zaq-station-sim "estacion ZAQ simulada, para pruebas y demostraciones")
zaq_man_page(zaq-camera-sim "servidor de video y camaras IP simulados, para pruebas")
foreach(driver indi_zaq_weather indi_zaq_roof)
    if(TARGET ${driver})
        zaq_compressed(zaq_man_pages ${driver}.1 ${PROJECT_SOURCE_DIR}/data/man/${driver}.1)
    endif()
endforeach()

# A package of its own making (no Debian revision) carries its changelog as changelog.gz, in
# Debian's format: one entry, for the version built.
string(TIMESTAMP zaq_changelog_date "%a, %d %b %Y %H:%M:%S +0000" UTC)
file(WRITE ${CMAKE_BINARY_DIR}/changelog "zaq (${PROJECT_VERSION}) bookworm; urgency=medium

  * ZAQ ${PROJECT_VERSION}: the version README.md describes.

 -- ${ZAQ_PACKAGE_MAINTAINER}  ${zaq_changelog_date}
")
zaq_compressed(zaq_docs changelog ${CMAKE_BINARY_DIR}/changelog)
zaq_compressed(zaq_docs README.md ${PROJECT_SOURCE_DIR}/README.md)

add_custom_target(zaq_package_files ALL DEPENDS ${zaq_man_pages} ${zaq_docs})
install(FILES ${zaq_man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${zaq_docs} data/copyright DESTINATION ${zaq_doc_dir})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zaq)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${ZAQ_PACKAGE_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# What the program starts or loads only when a setting asks for it: the archive's SQLite driver,
# the notifications' apprise and the INDI server are wanted on nearly every observatory PC.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libqt6sql6-sqlite, apprise, indi-bin, mosquitto-clients")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "libqt6sql6-psql, mosquitto, kstars")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "PC companion of the ZAQ observatory weather station")
set(CPACK_PACKAGE_DESCRIPTION
    "ZAQ reads the ZAQ weather station of an amateur astronomical observatory
over a serial line or TCP, shows its readings and the day's extremes,
decides from closing limits whether the roof may open, opens and closes
the roof, keeps logs, data files and a history archive, and serves
observatory software through D-Bus, ASCOM Alpaca, INDI drivers, MQTT and
a web page. Messages and windows are in Spanish.

The package also holds a simulated station and simulated cameras for
trying ZAQ without the hardware, and a systemd user unit to run it as the
user's service.")
include(CPack)

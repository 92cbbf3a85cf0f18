# Run at install time for one package (BAKERY_PACKAGE), where the prefix is known:
# cmake --install --prefix, or /usr when the Debian packages are made. Puts in the
# package's copyright, changelog and manual page and, for the server, its service
# unit and its configuration file, both naming the installed paths.
set(prefix "${CMAKE_INSTALL_PREFIX}")
# As GNUInstallDirs has it: configuration of a /usr installation lives in /etc.
if(prefix STREQUAL "/usr")
  set(sysconfdir "/etc")
else()
  set(sysconfdir "${prefix}/etc")
endif()
# One folder per destination, so an install and a packaging run side by side
# (as the tests do) never write the same file.
string(MD5 destination "$ENV{DESTDIR}${prefix}")
set(work "${BAKERY_WORK_DIR}/${destination}/${BAKERY_PACKAGE}")
file(MAKE_DIRECTORY "${work}")

# Debian's tools want these compressed at the highest level, with no time stamp.
function(install_gzipped source destination)
  get_filename_component(name "${source}" NAME)
  execute_process(COMMAND gzip -9 -n -c "${source}" OUTPUT_FILE "${work}/${name}.gz" RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "gzip could not compress ${source}")
  endif()
  file(INSTALL DESTINATION "${destination}" TYPE FILE
    PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ FILES "${work}/${name}.gz")
endfunction()

configure_file("${BAKERY_DIST_DIR}/deb/changelog" "${work}/changelog" @ONLY)
install_gzipped("${work}/changelog" "${prefix}/share/doc/${BAKERY_PACKAGE}")
file(INSTALL DESTINATION "${prefix}/share/doc/${BAKERY_PACKAGE}" TYPE FILE
  PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ FILES "${BAKERY_DIST_DIR}/deb/copyright")
if(BAKERY_PACKAGE STREQUAL "bakery")
  install_gzipped("${BAKERY_DIST_DIR}/bakery.6" "${prefix}/share/man/man6")
else()
  install_gzipped("${BAKERY_DIST_DIR}/bakery-server.8" "${prefix}/share/man/man8")
endif()

if(BAKERY_PACKAGE STREQUAL "bakery-server")
  set(BAKERY_SERVER_PATH "${prefix}/bin/bakery-server")
  set(BAKERY_SERVER_CONFIG "${sysconfdir}/bakery-server/bakery-server.conf")
  set(BAKERY_ARCHIVES_DIR "${prefix}/share/bakery/archives")
  configure_file("${BAKERY_DIST_DIR}/bakery-server.service" "${work}/bakery-server.service" @ONLY)
  configure_file("${BAKERY_DIST_DIR}/bakery-server.conf" "${work}/bakery-server.conf" @ONLY)
  file(INSTALL DESTINATION "${prefix}/lib/systemd/system" TYPE FILE
    PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
    FILES "${work}/bakery-server.service")
  # The cipher keys are in it: never readable by every user, not even for a moment.
  file(INSTALL DESTINATION "${sysconfdir}/bakery-server" TYPE FILE
    PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ
    FILES "${work}/bakery-server.conf")
  file(INSTALL DESTINATION "${prefix}/share/lintian/overrides" TYPE FILE
    PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
    RENAME bakery-server FILES "${BAKERY_DIST_DIR}/deb/server-lintian-overrides")
endif()

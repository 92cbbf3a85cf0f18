# Files named by the installed paths are written at install time (see
# InstallGenerated.cmake); the rest of the layout is in the main CMakeLists.
set(BAKERY_MAINTAINER "Bakery Dev <dev@bakery.example>" CACHE STRING
  "Maintainer of the Debian packages, as \"Name <address>\"")
foreach(component game server)
  if(component STREQUAL "game")
    set(package bakery)
  else()
    set(package bakery-server)
  endif()
  install(CODE "set(BAKERY_PACKAGE ${package})
set(BAKERY_DIST_DIR \"${CMAKE_SOURCE_DIR}/dist\")
set(BAKERY_WORK_DIR \"${CMAKE_BINARY_DIR}/install-generated\")
set(BAKERY_MAINTAINER \"${BAKERY_MAINTAINER}\")
include(\"${CMAKE_SOURCE_DIR}/dist/InstallGenerated.cmake\")" COMPONENT ${component})
endforeach()

# Two Debian packages made from this build tree by
#   cpack --config build/CPackConfig.cmake -B DIR
# which installs each component into a staging folder under /usr; nothing is
# compiled again.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME bakery)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Bakery Dev")
set(CPACK_PACKAGE_CONTACT "${BAKERY_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_PREFIX /usr)
# The install runs with the prefix /usr itself, so the files written at install
# time name /usr and /etc, not the staging folder.
set(CPACK_SET_DESTDIR ON)
set(CPACK_STRIP_FILES ON)
# Whatever the umask of the one who makes them.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_COMPONENTS_ALL game server)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SOURCE bakery)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

set(CPACK_DEBIAN_GAME_PACKAGE_NAME bakery)
set(CPACK_DEBIAN_GAME_PACKAGE_SECTION games)
set(CPACK_DEBIAN_GAME_DESCRIPTION "management game of running a small bakery
Run a small bakery alone: buy ingredients for the pantry, bake batches in
ovens that take real minutes of play, carry them onto the shop shelves and
serve the customers who queue at the counter. Levels unlock recipes and
stars, and the cash pays for ovens, shelves, snacks and new looks for the
shop.
.
The package holds the game, its content archives and the pictures of its
first screens.")

set(CPACK_DEBIAN_SERVER_PACKAGE_NAME bakery-server)
set(CPACK_DEBIAN_SERVER_PACKAGE_SECTION net)
# The service serves the game's archives from the game package of the same build.
set(CPACK_DEBIAN_SERVER_PACKAGE_DEPENDS "adduser, bakery (= ${PROJECT_VERSION})")
set(CPACK_DEBIAN_SERVER_DESCRIPTION "online services of the Bakery game
The maker's side of the Bakery game as a system service: the content
archives, the splash screen's notifications, the time, redeem codes, the
level report and player accounts, kept in SQLite or PostgreSQL.
.
The service runs as its own system user with its state in
/var/lib/bakery-server; /etc/bakery-server/bakery-server.conf holds its
options and cipher keys.")
set(deb_scripts ${CMAKE_BINARY_DIR}/deb-control)
foreach(script postinst prerm postrm conffiles)
  configure_file(${CMAKE_SOURCE_DIR}/dist/deb/server-${script} ${deb_scripts}/${script} COPYONLY)
  list(APPEND server_control ${deb_scripts}/${script})
endforeach()
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_EXTRA "${server_control}")
include(CPack)

# Makes both packages from this tree, checks them and runs what they install.
find_program(DPKG_DEB dpkg-deb)
# Made from the release build only: a sanitized build is no package to ship.
if(DPKG_DEB AND NOT BAKERY_SANITIZE)
  add_test(NAME DebianPackages COMMAND ${CMAKE_SOURCE_DIR}/dist/package-test ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR})
  set_tests_properties(DebianPackages PROPERTIES TIMEOUT 300)
endif()

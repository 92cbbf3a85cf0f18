# Installs the build into a fresh prefix, runs the installed game headless from there
# on a data folder of its own, and checks that it found its content and left the
# installed tree as it was.
set(root ${BUILD_DIR}/install-test)
set(prefix ${root}/prefix)
file(REMOVE_RECURSE ${root})
file(MAKE_DIRECTORY ${root}/data)

execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc}):\n${out}\n${err}")
endif()

set(expected
  games/bakery bin/bakery-server
  share/bakery/archives/bakery/1/Android/Android
  share/bakery/start-art/backdrop.png share/bakery/start-art/board.png
  share/applications/${IDENTIFIER}.desktop share/metainfo/${IDENTIFIER}.metainfo.xml
  share/man/man6/bakery.6.gz share/man/man8/bakery-server.8.gz
  share/doc/bakery/copyright share/doc/bakery-server/changelog.gz
  lib/systemd/system/bakery-server.service etc/bakery-server/bakery-server.conf
  share/icons/hicolor/scalable/apps/${IDENTIFIER}.svg)
foreach(size 16 22 24 32 48 64 128 256)
  list(APPEND expected share/icons/hicolor/${size}x${size}/apps/${IDENTIFIER}.png)
endforeach()
foreach(f ${expected})
  if(NOT EXISTS ${prefix}/${f})
    file(GLOB_RECURSE have RELATIVE ${prefix} ${prefix}/*)
    message(FATAL_ERROR "the installation has no ${f}; it has:\n${have}")
  endif()
endforeach()

find_program(VALIDATE desktop-file-validate)
if(VALIDATE)
  execute_process(COMMAND ${VALIDATE} ${prefix}/share/applications/${IDENTIFIER}.desktop
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR NOT "${out}${err}" STREQUAL "")
    message(FATAL_ERROR "desktop entry: ${out}${err}")
  endif()
endif()

# The service files name the prefix they were installed into.
file(READ ${prefix}/lib/systemd/system/bakery-server.service unit)
string(FIND "${unit}" "ExecStart=${prefix}/bin/bakery-server --config ${prefix}/etc/bakery-server/bakery-server.conf" found)
file(READ ${prefix}/etc/bakery-server/bakery-server.conf config)
string(FIND "${config}" "archives = ${prefix}/share/bakery/archives" found2)
if(found EQUAL -1 OR found2 EQUAL -1)
  message(FATAL_ERROR "the service files do not name the installed paths:\n${unit}\n${config}")
endif()

file(GLOB_RECURSE before RELATIVE ${prefix} LIST_DIRECTORIES true ${prefix}/*)
# From another folder, with no build tree in reach of the program.
execute_process(COMMAND ${prefix}/games/bakery --headless --data-dir ${root}/data --seed 3
    --script ${SOURCE_DIR}/dist/install-check.txt --screenshot ${root}/installed.png
  WORKING_DIRECTORY ${root}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  file(READ ${root}/data/bakery.log log)
  message(FATAL_ERROR "the installed game failed (${rc}):\n${out}\n${err}\n${log}")
endif()
file(GLOB_RECURSE after RELATIVE ${prefix} LIST_DIRECTORIES true ${prefix}/*)
if(NOT before STREQUAL after)
  message(FATAL_ERROR "the installed tree changed while the game ran:\nbefore: ${before}\nafter: ${after}")
endif()
file(READ ${root}/data/bakery.log log)
string(FIND "${log}" "file://${prefix}/share/bakery/archives" found)
if(found EQUAL -1)
  message(FATAL_ERROR "the game did not read the installed archives:\n${log}")
endif()
# The splash and loading screens found their pictures in the installation too.
foreach(complaint "No start-up pictures" "Missing sprite \"start/")
  string(FIND "${log}" "${complaint}" found)
  if(NOT found EQUAL -1)
    message(FATAL_ERROR "the installed game drew its first screens without their pictures:\n${log}")
  endif()
endforeach()
file(REMOVE_RECURSE ${root})

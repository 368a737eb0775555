# A clean install into a temporary prefix outside the sources runs from another folder.
#   cmake -DBUILD_DIR=... -P install_test.cmake
string(RANDOM LENGTH 10 tag)
set(prefix "/tmp/dulcino-install-${tag}")
file(REMOVE_RECURSE "${prefix}")

function(fail what)
  file(REMOVE_RECURSE "${prefix}")
  message(FATAL_ERROR "${what}")
endfunction()

execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${prefix}"
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT (rc EQUAL 0))
  fail("cmake --install failed: ${err}")
endif()

foreach(f bin/dulcino share/dulcino/scenes/scenes.json share/dulcino/settings.json
          share/applications/dulcino.desktop share/icons/hicolor/scalable/apps/dulcino.svg)
  set(there FALSE)
  if(EXISTS "${prefix}/${f}")
    set(there TRUE)
  endif()
  if(NOT there)
    fail("not installed: ${f}")
  endif()
endforeach()
foreach(n 48 64 128 256 512)
  set(there FALSE)
  if(EXISTS "${prefix}/share/icons/hicolor/${n}x${n}/apps/dulcino.png")
    set(there TRUE)
  endif()
  if(NOT there)
    fail("no ${n} px icon installed")
  endif()
endforeach()

find_program(VALIDATE desktop-file-validate)
if(VALIDATE)
  execute_process(COMMAND "${VALIDATE}" "${prefix}/share/applications/dulcino.desktop"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT (rc EQUAL 0))
  fail("desktop-file-validate: ${out}${err}")
endif()
else()
  message(WARNING "desktop-file-validate is not installed (desktop-file-utils): the entry is not checked")
endif()

file(STRINGS "${prefix}/share/applications/dulcino.desktop" exec REGEX "^Exec=")
if(NOT exec STREQUAL "Exec=${prefix}/bin/dulcino")
  fail("the desktop entry starts ${exec}, not the installed binary")
endif()

file(MAKE_DIRECTORY "${prefix}/elsewhere")
execute_process(COMMAND "${prefix}/bin/dulcino" --version WORKING_DIRECTORY "${prefix}/elsewhere"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out)
if(NOT (rc EQUAL 0))
  fail("--version failed")
endif()
if(NOT (out MATCHES "^dulcino [0-9]+[.][0-9]+"))
  fail("--version printed: ${out}")
endif()

execute_process(COMMAND "${prefix}/bin/dulcino" --headless --frames 300 --trace --data-dir "${prefix}/data"
                WORKING_DIRECTORY "${prefix}/elsewhere" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT (rc EQUAL 0))
  fail("the installed game failed (${rc}): ${err}")
endif()
string(FIND "${out}" "scene MainMenuScene" at)
if(NOT (at GREATER -1))
  fail("the installed game did not reach the main menu in 300 frames: ${out}${err}")
endif()

# Alone, away from any assets, the binary says where it looked instead of reading the sources.
file(MAKE_DIRECTORY "${prefix}/lonely/bin")
file(COPY "${prefix}/bin/dulcino" DESTINATION "${prefix}/lonely/bin")
execute_process(COMMAND "${prefix}/lonely/bin/dulcino" --headless --frames 1 WORKING_DIRECTORY "${prefix}/elsewhere"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT (rc EQUAL 2))
  fail("a binary without assets ran (${rc}): ${out}${err}")
endif()
string(FIND "${err}" "--assets" at)
if(NOT (at GREATER -1))
  fail("no hint at --assets: ${err}")
endif()

file(REMOVE_RECURSE "${prefix}")

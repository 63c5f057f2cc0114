# Installs the build into a fresh prefix, checks the thumbnailer entry and
# runs the installed qzwloader. Once the program installs its MIME type for
# project files, the type that the entry names must be the one the database
# gives *.qzw.
# A prefix of this run's own beside the given name: two copies of the
# suite run from one build folder never install into one place. It goes
# when the test passes; a failed run leaves it to be looked at.
get_filename_component(parent ${PREFIX} DIRECTORY)
file(MAKE_DIRECTORY ${parent})
execute_process(COMMAND mktemp -d ${PREFIX}-XXXXXX OUTPUT_VARIABLE PREFIX OUTPUT_STRIP_TRAILING_WHITESPACE
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT IS_DIRECTORY "${PREFIX}")
  message(FATAL_ERROR "cannot make an install prefix beside ${parent}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed")
endif()
# The thumbnailer is a component of its own, installed as the README says.
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX} --component qzwloader
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed")
endif()
set(entry ${PREFIX}/share/thumbnailers/qzwloader.thumbnailer)
if(NOT EXISTS ${PREFIX}/bin/qzwloader OR NOT EXISTS ${entry})
  message(FATAL_ERROR "bin/qzwloader or share/thumbnailers/qzwloader.thumbnailer not installed")
endif()
file(STRINGS ${entry} lines)
foreach(expected "[Thumbnailer Entry]" "TryExec=qzwloader" "Exec=qzwloader -s %s %i %o")
  list(FIND lines "${expected}" at)
  if(at LESS 0)
    message(FATAL_ERROR "${entry} lacks the line ${expected}")
  endif()
endforeach()
file(STRINGS ${entry} mime REGEX "^MimeType=")
string(REGEX REPLACE "^MimeType=([^;\\]*).*" "\\1" type "${mime}")
if(type STREQUAL "")
  message(FATAL_ERROR "${entry} names no MIME type")
endif()

# The installed copy, found on PATH as the entry's TryExec and Exec find it.
set(ENV{PATH} "${PREFIX}/bin:$ENV{PATH}")
execute_process(COMMAND qzwloader -s 128 ${SAMPLE} ${PREFIX}/sample.png RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT EXISTS ${PREFIX}/sample.png)
  message(FATAL_ERROR "the installed qzwloader did not draw the sample")
endif()

file(GLOB packages ${PREFIX}/share/mime/packages/*.xml)
if(packages)
  find_program(UPDATE_MIME update-mime-database REQUIRED)
  execute_process(COMMAND ${UPDATE_MIME} ${PREFIX}/share/mime RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "update-mime-database failed")
  endif()
  file(STRINGS ${PREFIX}/share/mime/types known)
  list(FIND known "${type}" at)
  if(at LESS 0)
    message(FATAL_ERROR "the MIME type ${type} of the thumbnailer is not in the installed database")
  endif()
  file(STRINGS ${PREFIX}/share/mime/globs2 globs REGEX ":${type}:\\*\\.qzw")
  if(NOT globs)
    message(FATAL_ERROR "the installed database does not give *.qzw the type ${type}")
  endif()
else()
  message(STATUS "no MIME package installed beside qzwloader yet; type ${type} not checked")
endif()
file(REMOVE_RECURSE ${PREFIX})

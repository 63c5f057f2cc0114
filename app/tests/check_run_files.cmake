# The program target alone gives a tree that runs: every file that the build
# puts beside the program for it to read at run time (the script modules'
# texts, the resources, the demonstration projects and figures, the
# documentation's sample, the grid's start scripts) is built by the target
# vialtro, which is all that `make run` and `make build-run` build. The
# build tool is asked for the graph of the target; a file of the tree that
# is not in it would be missing from such a tree.
#   -DBUILD_DIR=<build tree> -DBIN_DIR=<its program folder> -DNINJA=<ninja>

# The graph of the target holds every file it builds, through the utility
# targets it depends on too.
execute_process(COMMAND ${NINJA} -C ${BUILD_DIR} -t graph vialtro
  OUTPUT_VARIABLE graph RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "ninja could not give the graph of vialtro: ${err}")
endif()
string(REGEX MATCHALL "label=\"[^\"]*\"" labels "${graph}")
set(built "")
foreach(label ${labels})
  string(REGEX REPLACE "^label=\"(.*)\"$" "\\1" f "${label}")
  if(NOT IS_ABSOLUTE "${f}")
    set(f "${BUILD_DIR}/${f}")
  endif()
  get_filename_component(f "${f}" ABSOLUTE)
  list(APPEND built "${f}")
endforeach()

# The program's read-only files in the tree, by the folders it reads them from.
file(GLOB_RECURSE run_files LIST_DIRECTORIES false
  "${BIN_DIR}/Script/Lib/*" "${BIN_DIR}/Resources/Common/FormFigures/*"
  "${BIN_DIR}/Resources/Common/WelcomeScreen/*" "${BIN_DIR}/Resources/EL/*" "${BIN_DIR}/Resources/EN/*"
  "${BIN_DIR}/Resources/Common/i18n.alf" "${BIN_DIR}/Resources/Common/Kestomar.pat"
  "${BIN_DIR}/Resources/Common/ResourcesS1.dat" "${BIN_DIR}/Resources/Common/ResourcesS2.dat"
  "${BIN_DIR}/Resources/Common/*.dxf" "${BIN_DIR}/Documentation/*/Samples/*"
  "${BIN_DIR}/Development/VideoGrid/Scripts/*")
# Files of these folders that the program itself writes while it runs.
list(FILTER run_files EXCLUDE REGEX "/Cache/|\\.tmp$|ProgramIcons")
set(expected System.txt VialtroRoot.txt InpRoundRoad_Demo.Qzw Demo1.qzw Intersections.qzw i18n.alf
  Kestomar.pat DxfTemplate.dxf clientinit.txt)
set(missing "")
foreach(f ${run_files})
  get_filename_component(f "${f}" ABSOLUTE)
  list(FIND built "${f}" at)
  if(at LESS 0)
    list(APPEND missing "${f}")
  endif()
  get_filename_component(name "${f}" NAME)
  list(REMOVE_ITEM expected "${name}")
endforeach()
if(expected)
  message(FATAL_ERROR "the tree holds none of ${expected}: build everything before this test")
endif()
if(missing)
  string(REPLACE ";" "\n  " missing "${missing}")
  message(FATAL_ERROR "the target vialtro does not build these files the program reads:\n  ${missing}")
endif()
list(LENGTH run_files count)
message(STATUS "all ${count} run-time files are built with vialtro")

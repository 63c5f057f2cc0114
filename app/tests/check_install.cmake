# Installs the build into a fresh prefix as the README's install line does
# and starts the installed program as a new user (an empty HOME) with an
# English locale, on the English sample project: it must find its translation table,
# hatch patterns and script library in share/vialtro/, choose English, open
# the sample, start its script console (which runs a first statement on the
# library), log no localisation error, and write only into the user's
# folders. The files installed are those the program target builds (the
# test vialtro_run_files), so a tree that only `make run` built installs
# the same way.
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
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX} RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed")
endif()
foreach(f bin/vialtro share/vialtro/Resources/Common/i18n.alf share/vialtro/Resources/Common/Kestomar.pat
          share/vialtro/Resources/Common/ResourcesS1.dat share/vialtro/Resources/Common/ResourcesS2.dat
          share/vialtro/Resources/Common/FormFigures/InpRoundRoad_Demo.Qzw
          share/vialtro/Resources/Common/WelcomeScreen/Demo1.qzw share/vialtro/Resources/Common/WelcomeScreen/Demo2.qzw
          share/vialtro/Resources/Common/WelcomeScreen/NiceRoad.qzw share/vialtro/Resources/Common/WelcomeScreen/MountainRoad.qzw
          share/vialtro/Resources/EL/WelcomeScreen/Intersections.qzw share/vialtro/Resources/EN/WelcomeScreen/Intersections.qzw
          share/vialtro/Script/Lib/Core/System.txt share/vialtro/Script/Lib/Core/Math.txt
          share/vialtro/Script/Lib/Core/Strings.txt share/vialtro/Script/Lib/Core/Geometry.txt
          share/vialtro/Script/Lib/Core/IO.txt
          share/vialtro/Script/Lib/Vialtro/VialtroRoot.txt share/vialtro/Script/Lib/Vialtro/VialtroGraphics.txt
          share/vialtro/Script/Lib/Vialtro/VialtroTerrain.txt share/vialtro/Script/Lib/Vialtro/VialtroHorizontal.txt
          share/vialtro/Script/Lib/Vialtro/VialtroAttach.txt share/vialtro/Script/Lib/Vialtro/VialtroView.txt
          share/vialtro/Script/Lib/Vialtro/VialtroDesign.txt share/vialtro/Script/Lib/Vialtro/VialtroRoad.txt
          share/vialtro/Library/EL/CrossSections/Default.KST share/vialtro/Library/EL/CrossSections/Default.KDR
          share/vialtro/Library/EN/CrossSections/Default.KST share/vialtro/Library/EN/CrossSections/Default.KDR
          share/vialtro/Library/EL/CrossSections/Default.KTE share/vialtro/Library/EL/CrossSections/Default.KTD
          share/vialtro/Library/EN/CrossSections/Default.KTE share/vialtro/Library/EN/CrossSections/Default.KTD
          share/vialtro/Documentation/EL/Samples/Sample.qzw share/vialtro/Documentation/EN/Samples/Sample.qzw
          share/applications/vialtro.desktop share/mime/packages/vialtro.xml
          share/icons/hicolor/scalable/apps/vialtro.svg)
  if(NOT EXISTS ${PREFIX}/${f})
    message(FATAL_ERROR "${f} not installed")
  endif()
endforeach()
file(STRINGS ${PREFIX}/share/applications/vialtro.desktop exec REGEX "^Exec=")
if(NOT exec STREQUAL "Exec=vialtro %F")
  message(FATAL_ERROR "the desktop entry starts '${exec}'")
endif()

set(home ${PREFIX}/home)
file(MAKE_DIRECTORY ${home} ${PREFIX}/runtime)
file(CHMOD ${PREFIX}/runtime DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
file(COPY ${SAMPLE} DESTINATION ${home})
get_filename_component(sample_name ${SAMPLE} NAME)
# The test reaches no server: the automatic version check is off.
file(WRITE "${home}/.local/share/Kestomar Vialtro/Vialtro.ini" "[Startup Settings]\r\nAutomatic Version Check=0\r\n")
# The driver has the program quit through its normal exit, writing its
# settings, as soon as it runs with the project open; the time limit only
# ends a program that never gets there.
if(NOT DRIVER)
  message(FATAL_ERROR "the install test needs its driver (DRIVER)")
endif()
set(first_run ASAN_OPTIONS=detect_leaks=0:verify_asan_link_order=0 LD_PRELOAD=${DRIVER}
  VIALTRO_DRIVE_QUIT_WHEN_OPEN=1 timeout --preserve-status -s TERM 300)
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env --unset=XDG_DATA_HOME --unset=XDG_CONFIG_HOME --unset=XDG_CACHE_HOME
    --unset=LC_ALL --unset=LC_MESSAGES --unset=LANGUAGE
    HOME=${home} LANG=en_US.UTF-8 XDG_RUNTIME_DIR=${PREFIX}/runtime QT_QPA_PLATFORM=offscreen
    ${first_run} ${PREFIX}/bin/vialtro ${home}/${sample_name}
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the installed program ended with ${rc}")
endif()
set(data "${home}/.local/share/Kestomar Vialtro")
set(log "${data}/VialtroLog.txt")
if(NOT EXISTS "${log}")
  message(FATAL_ERROR "no log in ${data}")
endif()
file(READ "${log}" text)
# The script console starts a session on the installed script library: a
# library the copy cannot find is logged as the console's failure.
foreach(bad "Failed to read localization data" "I18N not initialized" "Start-up failed" "Script console:")
  string(FIND "${text}" "${bad}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "the log holds '${bad}':\n${text}")
  endif()
endforeach()
foreach(good "Initializing I18N done" "Loaded ${home}/${sample_name}" "Application running")
  string(FIND "${text}" "${good}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the log lacks '${good}':\n${text}")
  endif()
endforeach()
# The default libraries of new cross-section sets reached the user's
# library folder.
foreach(f EN/CrossSections/Default.KST EN/CrossSections/Default.KDR EN/CrossSections/Default.KTE
          EN/CrossSections/Default.KTD)
  if(NOT EXISTS "${data}/Library/${f}")
    message(FATAL_ERROR "the default library ${f} is not in the user's library folder")
  endif()
endforeach()
# So did the start page's example projects, to the user's documentation
# folder, where its Examples list finds them.
if(NOT EXISTS "${data}/Documentation/EN/Samples/Sample.qzw")
  message(FATAL_ERROR "the example project is not in the user's documentation folder")
endif()
file(STRINGS "${data}/Vialtro.ini" language REGEX "^Language=")
if(NOT language STREQUAL "Language=EN")
  message(FATAL_ERROR "the installed program chose '${language}', not English")
endif()
# The installed copy shows its 3D window and exports the scene to OBJ, from
# the 3D packs it ships (the user's folder has none): the driver, loaded
# into the installed program, chooses View > 3D and the 3D window's
# File > Export to OBJ as a user does, types the file's name, and writes
# down every message shown. assimp reads the model back.
set(obj ${home}/model/sample.obj)
set(said ${home}/model/said.txt)
file(MAKE_DIRECTORY ${home}/model)
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env --unset=XDG_DATA_HOME --unset=XDG_CONFIG_HOME --unset=XDG_CACHE_HOME
    --unset=LC_ALL --unset=LC_MESSAGES --unset=LANGUAGE
    HOME=${home} LANG=en_US.UTF-8 XDG_RUNTIME_DIR=${PREFIX}/runtime QT_QPA_PLATFORM=offscreen
    ASAN_OPTIONS=detect_leaks=0:verify_asan_link_order=0 LD_PRELOAD=${DRIVER}
    VIALTRO_DRIVE_OBJ=${obj} VIALTRO_DRIVE_SAID=${said} VIALTRO_DRIVE_DONE=${home}/model/done.txt
    VIALTRO_DRIVE_SECONDS=400
    timeout --preserve-status -s TERM 420 ${PREFIX}/bin/vialtro ${home}/${sample_name}
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the installed program exporting the OBJ ended with ${rc}")
endif()
if(EXISTS ${said})
  file(READ ${said} shown)
  message(FATAL_ERROR "the installed program said, exporting the OBJ:\n${shown}")
endif()
if(NOT EXISTS ${obj})
  message(FATAL_ERROR "the installed program wrote no OBJ")
endif()
foreach(f ResourcesS1.dat ResourcesS2.dat)
  if(EXISTS "${data}/Resources/Common/${f}")
    message(FATAL_ERROR "the installed program copied ${f} into the user's folder")
  endif()
endforeach()
execute_process(COMMAND assimp info ${obj} OUTPUT_VARIABLE info RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "assimp cannot read the OBJ:\n${info}")
endif()
string(REGEX MATCH "Meshes: +([0-9]+)" m "${info}")
set(meshes ${CMAKE_MATCH_1})
string(REGEX MATCH "Vertices: +([0-9]+)" m "${info}")
set(vertices ${CMAKE_MATCH_1})
string(REGEX MATCH "Faces: +([0-9]+)" m "${info}")
set(faces ${CMAKE_MATCH_1})
# The sample's terrain alone is thousands of triangles. Every face is a
# triangle or a quad, its corners shared or not: between half a vertex
# and four a face.
if(NOT faces MATCHES "^[0-9]+$")
  set(faces 0)
endif()
math(EXPR least "${faces} / 2")
math(EXPR most "${faces} * 4")
# The 3D window opens on the sample's road built on its terrain: the
# road's surface is a mesh of its own beside the clipped terrain's.
string(FIND "${info}" "terrain (mesh" terrain)
string(FIND "${info}" "road (mesh" road)
if(NOT meshes GREATER 1 OR terrain EQUAL -1 OR road EQUAL -1 OR NOT faces GREATER 1000 OR vertices LESS least
   OR vertices GREATER most)
  message(FATAL_ERROR "the OBJ holds ${meshes} meshes, ${vertices} vertices, ${faces} faces:\n${info}")
endif()
file(READ ${home}/model/done.txt done)
message(STATUS "the installed copy's OBJ: ${meshes} meshes, ${vertices} vertices, ${faces} faces; ${done}")
# Nothing was written beside the program.
file(GLOB_RECURSE written RELATIVE ${PREFIX} ${PREFIX}/bin/* ${PREFIX}/share/vialtro/*)
list(REMOVE_ITEM written bin/vialtro bin/qzwloader share/vialtro/Resources/Common/i18n.alf
  share/vialtro/Resources/Common/Kestomar.pat share/vialtro/Resources/Common/ResourcesS1.dat
  share/vialtro/Resources/Common/ResourcesS2.dat
  share/vialtro/Resources/Common/FormFigures/InpRoundRoad_Demo.Qzw
  share/vialtro/Resources/Common/WelcomeScreen/Demo1.qzw share/vialtro/Resources/Common/WelcomeScreen/Demo2.qzw
  share/vialtro/Resources/Common/WelcomeScreen/NiceRoad.qzw share/vialtro/Resources/Common/WelcomeScreen/MountainRoad.qzw
  share/vialtro/Resources/EL/WelcomeScreen/Intersections.qzw share/vialtro/Resources/EN/WelcomeScreen/Intersections.qzw
  share/vialtro/Script/Lib/Core/System.txt share/vialtro/Script/Lib/Core/Math.txt
  share/vialtro/Script/Lib/Core/Strings.txt share/vialtro/Script/Lib/Core/Geometry.txt
  share/vialtro/Script/Lib/Core/IO.txt
  share/vialtro/Script/Lib/Vialtro/VialtroRoot.txt share/vialtro/Script/Lib/Vialtro/VialtroGraphics.txt
  share/vialtro/Script/Lib/Vialtro/VialtroTerrain.txt share/vialtro/Script/Lib/Vialtro/VialtroHorizontal.txt
  share/vialtro/Script/Lib/Vialtro/VialtroAttach.txt share/vialtro/Script/Lib/Vialtro/VialtroView.txt
  share/vialtro/Script/Lib/Vialtro/VialtroDesign.txt share/vialtro/Script/Lib/Vialtro/VialtroRoad.txt
  share/vialtro/Resources/Common/DxfTemplate.dxf share/vialtro/Resources/Common/DxfTemplate2007.dxf
  share/vialtro/Library/EL/CrossSections/Default.KST share/vialtro/Library/EL/CrossSections/Default.KDR
  share/vialtro/Library/EN/CrossSections/Default.KST share/vialtro/Library/EN/CrossSections/Default.KDR
  share/vialtro/Library/EL/CrossSections/Default.KTE share/vialtro/Library/EL/CrossSections/Default.KTD
  share/vialtro/Library/EN/CrossSections/Default.KTE share/vialtro/Library/EN/CrossSections/Default.KTD
  share/vialtro/Documentation/EL/Samples/Sample.qzw share/vialtro/Documentation/EN/Samples/Sample.qzw)
if(written)
  message(FATAL_ERROR "the program wrote into its installation: ${written}")
endif()
file(REMOVE_RECURSE ${PREFIX})

# Helpers that every folder uses to declare its library, its tests,
# its fuzz targets and its benchmarks.
#
#   vialtro_library(<name> [QT] [DEPS <targets>...])
#     A library vialtro_<name> from the *.cpp files of the current folder:
#     static, or shared with VIALTRO_SHARED_LIBS (the test builds, whose few
#     hundred test, fuzz and benchmark programs would otherwise each carry a
#     copy of everything below them). With QT, automoc is on and Qt 6 Widgets
#     is linked.
#   vialtro_tests(<name> [QT] [DEPS <targets>...] [FIRST <regex>])
#     A GoogleTest program vialtro_<name>_tests from tests/*.cpp, linked with
#     vialtro_<name>; each of its test suites is a test of ctest (see
#     vialtro_test_suites); the suites whose names match FIRST, the long
#     ones, start before the others.

# Precompiled headers: the standard headers for the libraries of the model,
# with Qt's for the libraries on Qt, and with GoogleTest's for the tests. A
# header is precompiled once for each kind of target, by a small target of its
# own, and every target of that kind reuses it: a precompiled header serves
# only compiles with the options it was made with (optimisation, sanitizers,
# position independence), which every target of one kind shares. Only the
# headers of the system go in, which never change with the sources.
option(VIALTRO_PCH "Precompile the standard, Qt and GoogleTest headers" ON)
set(VIALTRO_PCH_STD
  <algorithm> <array> <charconv> <cmath> <cstdint> <cstdio> <cstdlib> <cstring> <filesystem> <fstream>
  <functional> <limits> <map> <memory> <numbers> <optional> <set> <span> <stdexcept> <string>
  <string_view> <system_error> <unordered_map> <utility> <vector>)
set(VIALTRO_PCH_QT
  <QAction> <QApplication> <QButtonGroup> <QCheckBox> <QComboBox> <QDialog> <QDialogButtonBox>
  <QFileDialog> <QFormLayout> <QGridLayout> <QGroupBox> <QHBoxLayout> <QHeaderView> <QImage> <QKeyEvent>
  <QLabel> <QLineEdit> <QListWidget> <QMenu> <QMenuBar> <QMouseEvent> <QPainter> <QPixmap> <QPushButton>
  <QRadioButton> <QScrollArea> <QSpinBox> <QStyle> <QTabWidget> <QTableWidget> <QTimer> <QToolBar>
  <QToolButton> <QTreeWidget> <QVBoxLayout> <QWidget>)
set(VIALTRO_PCH_TEST <gtest/gtest.h> <gmock/gmock.h>)

# The test, fuzz-replay and benchmark programs of a sanitizer build compile
# their own sources without optimisation: they only drive the libraries, which
# keep theirs, and the benchmarks are never timed in such a build.
if(VIALTRO_SANITIZE AND NOT VIALTRO_FUZZ)
  set(VIALTRO_PROGRAM_OPTIONS -O0)
else()
  set(VIALTRO_PROGRAM_OPTIONS)
endif()

# vialtro_precompiled_header_donors()
#   Makes the targets that precompile the headers of each kind, in the top
#   folder: model and qt, with the tests also test and qt_test.
function(vialtro_precompiled_header_donors)
  if(NOT VIALTRO_PCH)
    return()
  endif()
  set(kinds model qt)
  if(VIALTRO_BUILD_TESTS)
    list(APPEND kinds test qt_test)
  endif()
  if(VIALTRO_OPTIMISED_LIBRARIES)
    list(APPEND kinds model_optimised)
  endif()
  foreach(kind IN LISTS kinds)
    set(donor vialtro_pch_${kind})
    add_library(${donor} OBJECT ${PROJECT_SOURCE_DIR}/cmake/pch_donor.cpp)
    if(kind STREQUAL "model_optimised")
      target_compile_options(${donor} PRIVATE ${VIALTRO_OPTIMISED_OPTIONS})
    endif()
    set(headers ${VIALTRO_PCH_STD})
    if(kind MATCHES "qt")
      find_package(Qt6 REQUIRED COMPONENTS Widgets)
      target_link_libraries(${donor} PRIVATE Qt6::Widgets)
      list(APPEND headers ${VIALTRO_PCH_QT})
    endif()
    if(kind MATCHES "test")
      target_link_libraries(${donor} PRIVATE GTest::gmock GTest::gtest)
      target_compile_options(${donor} PRIVATE ${VIALTRO_PROGRAM_OPTIONS})
      list(APPEND headers ${VIALTRO_PCH_TEST})
      if(kind STREQUAL "qt_test")
        find_package(Qt6 REQUIRED COMPONENTS Test)
        target_link_libraries(${donor} PRIVATE Qt6::Test)
        list(APPEND headers <QTest>)
      else()
        # Like the programs that reuse it: position-independent executable code.
        set_target_properties(${donor} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
        target_compile_options(${donor} PRIVATE -fPIE)
      endif()
    endif()
    target_precompile_headers(${donor} PRIVATE ${headers})
    # The header is made from its sources alone, never beside its old bytes
    # (see cmake/fresh_output.sh), so that every clone takes the same bytes
    # from the compile cache and so finds the objects compiled with them.
    if(CMAKE_CXX_COMPILER_LAUNCHER)
      set_target_properties(${donor} PROPERTIES CXX_COMPILER_LAUNCHER
        "/bin/sh;${PROJECT_SOURCE_DIR}/cmake/fresh_output.sh;${CMAKE_CXX_COMPILER_LAUNCHER}")
    endif()
  endforeach()
endfunction()

# vialtro_precompiled_headers(<target> <kind>)
#   The target reuses the precompiled headers of its kind.
function(vialtro_precompiled_headers target kind)
  if(TARGET vialtro_pch_${kind})
    target_precompile_headers(${target} REUSE_FROM vialtro_pch_${kind})
  endif()
endfunction()

# vialtro_path_definitions(<target> <NAME> <path> [<NAME> <path>]...)
#   Defines each NAME in the target's sources as the text of its path, a file
#   or folder of the source or build tree (a relative path is one in the build
#   tree), relative to the build tree's top folder; the program works in that
#   folder wherever it is started, as ctest runs it. So no object holds the
#   path of the checkout, and a clone in another folder compiles the same
#   objects and shares the compile cache. The programs of libFuzzer, started
#   on corpus folders named relative to where they start, get absolute paths.
function(vialtro_path_definitions target)
  set(absolute OFF)
  if(VIALTRO_FUZZ AND target MATCHES "^fuzz_")
    set(absolute ON)
  endif()
  set(args ${ARGN})
  while(args)
    list(POP_FRONT args name path)
    if(path MATCHES "^\\$<")
      set(relative "$<PATH:RELATIVE_PATH,${path},${CMAKE_BINARY_DIR}>")
      if(absolute)
        set(relative "${path}")
      endif()
    elseif(IS_ABSOLUTE "${path}")
      file(RELATIVE_PATH relative ${CMAKE_BINARY_DIR} ${path})
      if(relative STREQUAL "")
        set(relative ".")
      endif()
      if(absolute)
        set(relative "${path}")
      elseif(path MATCHES "/$" AND NOT relative MATCHES "/$")
        string(APPEND relative "/")
      endif()
    else()
      set(relative "${path}")
      if(absolute)
        set(relative "${CMAKE_BINARY_DIR}/${path}")
      endif()
    endif()
    target_compile_definitions(${target} PRIVATE "${name}=\"${relative}\"")
  endwhile()
  if(NOT absolute)
    target_link_libraries(${target} PRIVATE vialtro_build_tree_folder)
  endif()
endfunction()
# The start-up step of those programs that moves into the build tree's top folder.
add_library(vialtro_build_tree_folder OBJECT ${PROJECT_SOURCE_DIR}/cmake/build_tree_folder.cpp)

# VIALTRO_OPTIMISED_LIBRARIES: folders' libraries (their names without the
# vialtro_ prefix, plain model code only) compiled with
# VIALTRO_OPTIMISED_OPTIONS after the build type's own flags. The fuzz
# build, unoptimised otherwise, so optimises its largest model libraries: an
# unoptimised object under the sanitizers is about three times an optimised
# one, and these few hold a quarter of the build's objects, while
# optimising the whole build would cost twice its processor time.
set(VIALTRO_OPTIMISED_LIBRARIES "" CACHE STRING
  "Libraries (names without vialtro_, model code) compiled with VIALTRO_OPTIMISED_OPTIONS")
set(VIALTRO_OPTIMISED_OPTIONS -O1 CACHE STRING
  "The options of the libraries of VIALTRO_OPTIMISED_LIBRARIES")

function(vialtro_library name)
  cmake_parse_arguments(ARG "QT" "" "DEPS;SOURCES" ${ARGN})
  set(optimised OFF)
  if(name IN_LIST VIALTRO_OPTIMISED_LIBRARIES)
    if(ARG_QT)
      message(FATAL_ERROR "VIALTRO_OPTIMISED_LIBRARIES names vialtro_${name}, a library of windows")
    endif()
    set(optimised ON)
  endif()
  if(ARG_SOURCES)
    set(sources ${ARG_SOURCES})
  else()
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  vialtro_unity_sources(sources vialtro_${name} ${VIALTRO_LIBRARY_BATCH} STRICT ${sources})
  if(VIALTRO_SHARED_LIBS)
    add_library(vialtro_${name} SHARED ${sources})
    # Every symbol stays visible as in the static build, and no export macro
    # is defined, so the objects compile exactly as in the static build.
    set_target_properties(vialtro_${name} PROPERTIES DEFINE_SYMBOL "")
    # An installation of such a build carries its libraries beside it.
    install(TARGETS vialtro_${name} LIBRARY DESTINATION lib/vialtro COMPONENT vialtro)
  else()
    add_library(vialtro_${name} STATIC ${sources})
  endif()
  target_include_directories(vialtro_${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(vialtro_${name} PUBLIC ${ARG_DEPS})
  if(ARG_QT)
    find_package(Qt6 REQUIRED COMPONENTS Widgets)
    set_target_properties(vialtro_${name} PROPERTIES AUTOMOC ON)
    target_link_libraries(vialtro_${name} PUBLIC Qt6::Widgets)
    vialtro_precompiled_headers(vialtro_${name} qt)
  elseif(optimised)
    target_compile_options(vialtro_${name} PRIVATE ${VIALTRO_OPTIMISED_OPTIONS})
    vialtro_precompiled_headers(vialtro_${name} model_optimised)
  else()
    vialtro_precompiled_headers(vialtro_${name} model)
  endif()
endfunction()

# The libraries and the test programs compile their sources in batches,
# each batch one translation unit that includes its sources
# (scripts/batches.py): the compile of a source is mostly the headers it
# shares with its neighbours. A library's batches hold up to
# VIALTRO_LIBRARY_BATCH sources, a test program's up to VIALTRO_TEST_BATCH;
# every build that is tested or shipped (dev, ci, release) compiles the same
# batches, so the objects tested are the ones shipped; the fuzz build packs
# its libraries in larger batches (fewer copies of the headers' inline code
# to compile and instrument). The sources of one batch share one
# file scope; sources that define the same name at file scope go to
# different batches, but a name of one source must not hide or clash with a
# name of a header that another source includes after it. In a library, a
# source that leaves a using-directive of a namespace other than vialtro and
# polyra, or a macro, in effect at its end goes last in its batch. A source
# compiles alone when it has the property SKIP_UNITY_BUILD_INCLUSION or
# options, definitions or include folders of its own (set them before the
# library is declared), when automoc must see it (a Q_OBJECT of its own), or
# when it lies outside the source tree. The batches are packed when the
# build is configured: after a source gains a name that another one defines
# too, configure again (cmake --preset ci).
# Found once here: finding it in every call runs the interpreter a few times.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(VIALTRO_LIBRARY_BATCH 8 CACHE STRING
  "How many sources of a library compile as one translation unit (1: each alone)")
# A test program's batches are larger: its sources share GoogleTest's, Qt's
# and the fixtures' inline code, compiled once in a batch (24 test sources
# compile in about two thirds of the time that batches of 8 take).
set(VIALTRO_TEST_BATCH 24 CACHE STRING
  "How many test sources compile as one translation unit (1: each alone)")

# vialtro_unity_sources(<out-var> <target> <size> [STRICT] <sources>...)
function(vialtro_unity_sources out target size)
  set(sources ${ARGN})
  set(options)
  if(sources AND "${ARGV3}" STREQUAL "STRICT")
    list(POP_FRONT sources)
    set(options --strict --cache ${CMAKE_BINARY_DIR}/CMakeFiles/source_batches_headers.json)
  endif()
  set(alone)
  set(batched)
  foreach(source IN LISTS sources)
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} NORMALIZE)
    set(own_settings OFF)
    foreach(property SKIP_UNITY_BUILD_INCLUSION COMPILE_OPTIONS COMPILE_DEFINITIONS COMPILE_FLAGS
                     INCLUDE_DIRECTORIES)
      get_source_file_property(value ${source} ${property})
      if(value)
        set(own_settings ON)
      endif()
    endforeach()
    set(moc)
    if(EXISTS ${source})
      file(STRINGS ${source} moc REGEX "Q_OBJECT|#include \".*\\.moc\"")
    endif()
    cmake_path(IS_PREFIX PROJECT_SOURCE_DIR ${source} NORMALIZE inside)
    if(size LESS 2 OR own_settings OR moc OR NOT inside OR NOT source MATCHES "\\.cpp$")
      list(APPEND alone ${source})
    else()
      list(APPEND batched ${source})
      # automoc finds the headers to run moc on by the names of the target's
      # sources (foo.h and foo_p.h beside foo.cpp); a batched source is no
      # longer one of them, so its headers are named to it instead.
      string(REGEX REPLACE "\\.cpp$" "" stem ${source})
      foreach(header ${stem}.h ${stem}_p.h)
        if(EXISTS ${header})
          list(APPEND alone ${header})
        endif()
      endforeach()
    endif()
  endforeach()
  set(units)
  # A batch of one source would only add a file.
  list(LENGTH batched count)
  if(count EQUAL 1)
    list(APPEND alone ${batched})
    set(batched)
  endif()
  if(batched)
    execute_process(COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/scripts/batches.py ${options}
      ${size} ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_BINARY_DIR}/${target}_batches ${batched}
      OUTPUT_VARIABLE units RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "The sources of ${target} could not be packed into batches")
    endif()
    # GCC's warning is for a header that several translation units include;
    # a batch's sources are each included by that batch alone.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      set_source_files_properties(${units} PROPERTIES COMPILE_OPTIONS -Wno-subobject-linkage)
    endif()
  endif()
  set(${out} ${units} ${alone} PARENT_SCOPE)
endfunction()

function(vialtro_tests name)
  if(NOT VIALTRO_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "QT" "FIRST;SPLIT" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(NOT sources)
    return()
  endif()
  vialtro_unity_sources(sources vialtro_${name}_tests ${VIALTRO_TEST_BATCH} ${sources})
  add_executable(vialtro_${name}_tests ${sources})
  if(ARG_QT)
    # Widget tests get a main that makes the application object first.
    if(NOT TARGET vialtro_qt_test_main)
      find_package(Qt6 REQUIRED COMPONENTS Widgets)
      add_library(vialtro_qt_test_main STATIC ${PROJECT_SOURCE_DIR}/cmake/qt_test_main.cpp)
      target_link_libraries(vialtro_qt_test_main PUBLIC Qt6::Widgets GTest::gtest vialtro_core vialtro_platform)
    endif()
    target_link_libraries(vialtro_${name}_tests PRIVATE vialtro_${name} ${ARG_DEPS} GTest::gmock vialtro_qt_test_main)
  else()
    if(NOT TARGET vialtro_test_main)
      add_library(vialtro_test_main STATIC ${PROJECT_SOURCE_DIR}/cmake/test_main.cpp)
      target_include_directories(vialtro_test_main PRIVATE ${PROJECT_SOURCE_DIR})
      target_link_libraries(vialtro_test_main PUBLIC GTest::gtest vialtro_platform)
    endif()
    target_link_libraries(vialtro_${name}_tests PRIVATE vialtro_${name} ${ARG_DEPS} GTest::gmock vialtro_test_main)
  endif()
  vialtro_path_definitions(vialtro_${name}_tests
    VIALTRO_TEST_DATA ${CMAKE_CURRENT_SOURCE_DIR}/tests/data
    VIALTRO_BINARY_DIR ${CMAKE_BINARY_DIR})
  target_compile_options(vialtro_${name}_tests PRIVATE ${VIALTRO_PROGRAM_OPTIONS})
  if(ARG_QT)
    find_package(Qt6 REQUIRED COMPONENTS Widgets Test)
    set_target_properties(vialtro_${name}_tests PROPERTIES AUTOMOC ON)
    target_link_libraries(vialtro_${name}_tests PRIVATE Qt6::Widgets Qt6::Test)
    vialtro_precompiled_headers(vialtro_${name}_tests qt_test)
  else()
    vialtro_precompiled_headers(vialtro_${name}_tests test)
  endif()
  vialtro_test_suites(vialtro_${name}_tests ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=1"
    FIRST "${ARG_FIRST}" SPLIT "${ARG_SPLIT}")
endfunction()

# vialtro_test_suites(<target> [ENVIRONMENT <list>] [FIRST <regex>] [SPLIT <regex>])
#   Each test suite of the GoogleTest program <target> becomes a test of
#   ctest, named after the suite, that runs the suite's tests in one process
#   in the top folder of the build tree. ctest lists the program's tests when
#   the program (or the script that writes the list) is newer than its list. A process for each single test would
#   spend most of its time starting: the sanitizers and the shared libraries
#   cost a test program about 0.3 s of processor time before its first test.
#   One test runs as `bin/<program> --gtest_filter=<suite>.<test>`. The
#   suites whose names match FIRST get a high cost, so that a parallel ctest
#   starts them first, before it has timed any test: a long suite started
#   last ends the run long after the others. The suites whose names match
#   SPLIT (long tables) run in shards, each a test of its own.
function(vialtro_test_suites target)
  cmake_parse_arguments(ARG "" "FIRST;SPLIT" "ENVIRONMENT" ${ARGN})
  set(base "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites")
  set(environment "")
  foreach(variable IN LISTS ARG_ENVIRONMENT)
    string(APPEND environment " [==[${variable}]==]")
  endforeach()
  file(GENERATE OUTPUT "${base}_include.cmake" CONTENT
"if(EXISTS [==[$<TARGET_FILE:${target}>]==])
  if(NOT EXISTS [==[${base}.cmake]==] OR
     NOT [==[${base}.cmake]==] IS_NEWER_THAN [==[$<TARGET_FILE:${target}>]==] OR
     NOT [==[${base}.cmake]==] IS_NEWER_THAN \"\${CMAKE_CURRENT_LIST_FILE}\" OR
     NOT [==[${base}.cmake]==] IS_NEWER_THAN [==[${PROJECT_SOURCE_DIR}/cmake/gtest_suites.cmake]==])
    include([==[${PROJECT_SOURCE_DIR}/cmake/gtest_suites.cmake]==])
    vialtro_write_test_suites(PROGRAM [==[$<TARGET_FILE:${target}>]==]
      WORKING_DIRECTORY [==[${CMAKE_BINARY_DIR}]==]
      ENVIRONMENT${environment}
      FIRST [==[${ARG_FIRST}]==]
      SPLIT [==[${ARG_SPLIT}]==]
      OUTPUT [==[${base}.cmake]==])
  endif()
  include([==[${base}.cmake]==])
else()
  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${base}_include.cmake")
endfunction()

# vialtro_fuzz_target(<name> <source> DEPS <targets>...)
#   With VIALTRO_FUZZ a libFuzzer program; otherwise a program that replays
#   every file of fuzz/corpus/<name>/ through the same entry point, run as a
#   test so that CI replays the whole corpus.
function(vialtro_fuzz_target name source)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  add_executable(fuzz_${name} ${source})
  add_dependencies(vialtro_fuzz_targets fuzz_${name})
  target_link_libraries(fuzz_${name} PRIVATE ${ARG_DEPS})
  target_compile_options(fuzz_${name} PRIVATE ${VIALTRO_PROGRAM_OPTIONS})
  if(VIALTRO_FUZZ)
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  else()
    target_link_libraries(fuzz_${name} PRIVATE vialtro_fuzz_replay)
    if(VIALTRO_BUILD_TESTS)
      add_test(NAME fuzz_replay_${name}
        COMMAND fuzz_${name} ${PROJECT_SOURCE_DIR}/fuzz/corpus/${name})
    endif()
  endif()
endfunction()

# vialtro_benchmark(<name> <sources>... DEPS <targets>...)
function(vialtro_benchmark name)
  if(NOT VIALTRO_BUILD_BENCH)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(bench_${name} ${ARG_UNPARSED_ARGUMENTS})
  target_link_libraries(bench_${name} PRIVATE ${ARG_DEPS} benchmark::benchmark_main)
  target_compile_options(bench_${name} PRIVATE ${VIALTRO_PROGRAM_OPTIONS})
  # Nor is a benchmark run in a sanitizer build, which only shows that it
  # builds: its own sources go uninstrumented (the libraries it links keep
  # their checks, and it links the sanitizers' runtime as they need).
  if(VIALTRO_SANITIZE)
    target_compile_options(bench_${name} PRIVATE -fno-sanitize=all)
  endif()
  # A benchmark is measured, not debugged: linked without the libraries'
  # debug information (its symbols stay, for a profiler), it is a fifteenth
  # of the size, and the hundred of them fit on a small disk.
  target_link_options(bench_${name} PRIVATE -Wl,--strip-debug)
  # `make bench` builds the target benchmarks: every bench_ program.
  if(NOT TARGET benchmarks)
    add_custom_target(benchmarks)
  endif()
  add_dependencies(benchmarks bench_${name})
endfunction()

# The repository's sample project of a language: samples/Sample.qzw made in
# Greek (EL), samples/Sample_<lang>.qzw in the others.
function(vialtro_sample_project lang out)
  if(lang STREQUAL "EL")
    set(${out} ${PROJECT_SOURCE_DIR}/samples/Sample.qzw PARENT_SCOPE)
  else()
    set(${out} ${PROJECT_SOURCE_DIR}/samples/Sample_${lang}.qzw PARENT_SCOPE)
  endif()
endfunction()

# Helpers that every folder uses to declare its library, its tests,
# its fuzz targets and its benchmarks.
#
#   vialtro_library(<name> [QT] [DEPS <targets>...])
#     A library vialtro_<name> from the *.cpp files of the current folder:
#     static, or shared with VIALTRO_SHARED_LIBS (the test builds, whose few
#     hundred test, fuzz and benchmark programs would otherwise each carry a
#     copy of everything below them). With QT, automoc is on and Qt 6 Widgets
#     is linked.
#   vialtro_tests(<name> [QT] [DEPS <targets>...])
#     A GoogleTest program vialtro_<name>_tests from tests/*.cpp, linked with
#     vialtro_<name>; its tests are found by gtest_discover_tests.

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

function(vialtro_library name)
  cmake_parse_arguments(ARG "QT" "" "DEPS;SOURCES" ${ARGN})
  if(ARG_SOURCES)
    set(sources ${ARG_SOURCES})
  else()
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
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
  endif()
endfunction()

function(vialtro_tests name)
  if(NOT VIALTRO_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "QT" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(vialtro_${name}_tests ${sources})
  if(ARG_QT)
    # Widget tests get a main that makes the application object first.
    if(NOT TARGET vialtro_qt_test_main)
      find_package(Qt6 REQUIRED COMPONENTS Widgets)
      add_library(vialtro_qt_test_main STATIC ${PROJECT_SOURCE_DIR}/cmake/qt_test_main.cpp)
      target_link_libraries(vialtro_qt_test_main PUBLIC Qt6::Widgets GTest::gtest vialtro_core)
    endif()
    target_link_libraries(vialtro_${name}_tests PRIVATE vialtro_${name} ${ARG_DEPS} GTest::gmock vialtro_qt_test_main)
  else()
    target_link_libraries(vialtro_${name}_tests PRIVATE vialtro_${name} ${ARG_DEPS} GTest::gmock GTest::gtest_main)
  endif()
  vialtro_path_definitions(vialtro_${name}_tests
    VIALTRO_TEST_DATA ${CMAKE_CURRENT_SOURCE_DIR}/tests/data
    VIALTRO_BINARY_DIR ${CMAKE_BINARY_DIR})
  if(ARG_QT)
    find_package(Qt6 REQUIRED COMPONENTS Widgets Test)
    set_target_properties(vialtro_${name}_tests PROPERTIES AUTOMOC ON)
    target_link_libraries(vialtro_${name}_tests PRIVATE Qt6::Widgets Qt6::Test)
  endif()
  gtest_discover_tests(vialtro_${name}_tests
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=1")
endfunction()

# vialtro_fuzz_target(<name> <source> DEPS <targets>...)
#   With VIALTRO_FUZZ a libFuzzer program; otherwise a program that replays
#   every file of fuzz/corpus/<name>/ through the same entry point, run as a
#   test so that CI replays the whole corpus.
function(vialtro_fuzz_target name source)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  add_executable(fuzz_${name} ${source})
  target_link_libraries(fuzz_${name} PRIVATE ${ARG_DEPS})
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
  # `make bench` builds the target benchmarks: every bench_ program.
  if(NOT TARGET benchmarks)
    add_custom_target(benchmarks)
  endif()
  add_dependencies(benchmarks bench_${name})
endfunction()

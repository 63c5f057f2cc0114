# Run by ctest before it runs the tests (see vialtro_test_suites): lists the
# tests of a GoogleTest program and writes one ctest test for each of its
# test suites, which runs the suite's tests in one process
# (--gtest_filter=<suite>.*). Disabled tests and suites are left out, as the
# program itself leaves them out.
#
#   vialtro_write_test_suites(PROGRAM <file> WORKING_DIRECTORY <folder>
#                             ENVIRONMENT <list> [FIRST <regex>] OUTPUT <file>)
function(vialtro_write_test_suites)
  cmake_parse_arguments(ARG "" "PROGRAM;WORKING_DIRECTORY;OUTPUT;FIRST" "ENVIRONMENT" ${ARGN})
  execute_process(COMMAND "${ARG_PROGRAM}" --gtest_list_tests
    WORKING_DIRECTORY "${ARG_WORKING_DIRECTORY}"
    TIMEOUT 60
    OUTPUT_VARIABLE listing
    ERROR_VARIABLE errors
    RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${ARG_PROGRAM} could not list its tests (${result}):\n${listing}${errors}")
  endif()
  string(REPLACE ";" "\\;" listing "${listing}")
  string(REPLACE "\n" ";" lines "${listing}")
  set(suites)
  set(suite "")
  foreach(line IN LISTS lines)
    # "Suite.  # TypeParam = ..." opens a suite; "  Test  # GetParam() = ..."
    # is one of its tests.
    string(REGEX REPLACE " *#.*$" "" line "${line}")
    if(line MATCHES "^([^ ].*)\\.$")
      set(suite "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^  ([^ ]+)$" AND NOT suite STREQUAL "")
      set(test "${CMAKE_MATCH_1}")
      if(NOT test MATCHES "^DISABLED_" AND NOT suite MATCHES "(^|/)DISABLED_")
        list(APPEND suites "${suite}")
      endif()
    endif()
  endforeach()
  list(REMOVE_DUPLICATES suites)
  set(content "")
  foreach(suite IN LISTS suites)
    string(APPEND content
      "add_test([==[${suite}]==] [==[${ARG_PROGRAM}]==] [==[--gtest_filter=${suite}.*]==])\n"
      "set_tests_properties([==[${suite}]==] PROPERTIES WORKING_DIRECTORY [==[${ARG_WORKING_DIRECTORY}]==]"
      " ENVIRONMENT [==[${ARG_ENVIRONMENT}]==])\n")
    if(DEFINED ARG_FIRST AND NOT "${ARG_FIRST}" STREQUAL "" AND suite MATCHES "${ARG_FIRST}")
      string(APPEND content "set_tests_properties([==[${suite}]==] PROPERTIES COST 1000000)\n")
    endif()
  endforeach()
  file(WRITE "${ARG_OUTPUT}" "${content}")
endfunction()

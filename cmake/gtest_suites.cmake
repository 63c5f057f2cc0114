# Run by ctest before it runs the tests (see vialtro_test_suites): lists the
# tests of a GoogleTest program and writes one ctest test for each of its
# test suites, which runs the suite's tests in one process
# (--gtest_filter=<suite>.*). Disabled tests and suites are left out, as the
# program itself leaves them out. A suite whose name matches SPLIT (a table
# whose rows each start the program) runs as shards of at most SHARD_TESTS
# tests, each a ctest test of its own named <suite>-<k>of<n> and run through
# GoogleTest's own sharding (GTEST_TOTAL_SHARDS, GTEST_SHARD_INDEX), so that
# no one process sets the length of the whole run.
#
#   vialtro_write_test_suites(PROGRAM <file> WORKING_DIRECTORY <folder>
#                             ENVIRONMENT <list> [FIRST <regex>] [SPLIT <regex>]
#                             [SHARD_TESTS <n>] OUTPUT <file>)
function(vialtro_write_test_suites)
  cmake_parse_arguments(ARG "" "PROGRAM;WORKING_DIRECTORY;OUTPUT;FIRST;SPLIT;SHARD_TESTS" "ENVIRONMENT" ${ARGN})
  if(NOT ARG_SHARD_TESTS)
    set(ARG_SHARD_TESTS 12)
  endif()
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
        # The number of tests of each suite, for the shards.
        string(MAKE_C_IDENTIFIER "${suite}" key)
        if(NOT DEFINED count_${key})
          set(count_${key} 0)
        endif()
        math(EXPR count_${key} "${count_${key}} + 1")
      endif()
    endif()
  endforeach()
  list(REMOVE_DUPLICATES suites)
  set(content "")
  foreach(suite IN LISTS suites)
    set(first FALSE)
    if(DEFINED ARG_FIRST AND NOT "${ARG_FIRST}" STREQUAL "" AND suite MATCHES "${ARG_FIRST}")
      set(first TRUE)
    endif()
    string(MAKE_C_IDENTIFIER "${suite}" key)
    set(shards 1)
    if(DEFINED ARG_SPLIT AND NOT "${ARG_SPLIT}" STREQUAL "" AND suite MATCHES "${ARG_SPLIT}")
      math(EXPR shards "(${count_${key}} + ${ARG_SHARD_TESTS} - 1) / ${ARG_SHARD_TESTS}")
    endif()
    if(shards LESS_EQUAL 1)
      string(APPEND content
        "add_test([==[${suite}]==] [==[${ARG_PROGRAM}]==] [==[--gtest_filter=${suite}.*]==])\n"
        "set_tests_properties([==[${suite}]==] PROPERTIES WORKING_DIRECTORY [==[${ARG_WORKING_DIRECTORY}]==]"
        " ENVIRONMENT [==[${ARG_ENVIRONMENT}]==])\n")
      if(first)
        string(APPEND content "set_tests_properties([==[${suite}]==] PROPERTIES COST 1000000)\n")
      endif()
      continue()
    endif()
    # A split suite's shards are long ones: they start first.
    math(EXPR last "${shards} - 1")
    foreach(index RANGE ${last})
      math(EXPR number "${index} + 1")
      set(name "${suite}-${number}of${shards}")
      string(APPEND content
        "add_test([==[${name}]==] [==[${ARG_PROGRAM}]==] [==[--gtest_filter=${suite}.*]==])\n"
        "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY [==[${ARG_WORKING_DIRECTORY}]==]"
        " ENVIRONMENT [==[${ARG_ENVIRONMENT};GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${index}]==]"
        " COST 1000000)\n")
    endforeach()
  endforeach()
  file(WRITE "${ARG_OUTPUT}" "${content}")
endfunction()

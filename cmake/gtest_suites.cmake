# Run by ctest before it runs the tests (see vialtro_test_suites): lists the
# tests of a GoogleTest program and writes one ctest test for each of its
# test suites, which runs the suite's tests in one process
# (--gtest_filter=<suite>.*). Disabled tests and suites are left out, as the
# program itself leaves them out. A suite whose name matches SPLIT (a table
# whose rows each start the program) runs as shards of at most SHARD_TESTS
# tests, each a ctest test of its own named <suite>-<k>of<n> that runs a run
# of the suite's tests named in its filter (the tests of one row of a table
# together), so that no one process sets the length of the whole run.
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
        # The suite's tests by their row (a parameter's name follows the
        # last /), then by name: the shards of a table take its rows in
        # that order, so that the tests of one row run in one process.
        string(REGEX MATCH "[^/]*$" row "${test}")
        list(APPEND tests_${key} "${row}/${test}")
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
    # A split suite's shards are long ones: they start first. Each runs a
    # run of the suite's tests in row order, the rows of a table that share
    # their set-up (a process opens a row's project once) together.
    list(SORT tests_${key})
    math(EXPR last "${shards} - 1")
    foreach(index RANGE ${last})
      math(EXPR number "${index} + 1")
      math(EXPR from "${index} * ${count_${key}} / ${shards}")
      math(EXPR to "${number} * ${count_${key}} / ${shards} - 1")
      set(filter "")
      foreach(at RANGE ${from} ${to})
        list(GET tests_${key} ${at} entry)
        string(FIND "${entry}" "/" slash)
        math(EXPR slash "${slash} + 1")
        string(SUBSTRING "${entry}" ${slash} -1 test)
        if(filter STREQUAL "")
          set(filter "${suite}.${test}")
        else()
          string(APPEND filter ":${suite}.${test}")
        endif()
      endforeach()
      set(name "${suite}-${number}of${shards}")
      string(APPEND content
        "add_test([==[${name}]==] [==[${ARG_PROGRAM}]==] [==[--gtest_filter=${filter}]==])\n"
        "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY [==[${ARG_WORKING_DIRECTORY}]==]"
        " ENVIRONMENT [==[${ARG_ENVIRONMENT}]==] COST 1000000)\n")
    endforeach()
  endforeach()
  file(WRITE "${ARG_OUTPUT}" "${content}")
endfunction()

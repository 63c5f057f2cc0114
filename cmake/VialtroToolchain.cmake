# Compiler flags, ccache, mold and the sanitizers.

# ccache, set up so that a build of this checkout and one of another clone
# of it in any other folder share the cache (the working tree's build and
# CI's fresh clone on the same machine): paths under the checkout reach the
# compiler relative to its root (base_dir), the working directory is not
# hashed, and -ffile-prefix-map below keeps the checkout's path out of the
# objects. The precompiled headers need the pch sloppiness. The cache holds
# at least VIALTRO_CCACHE_SIZE, which is room for the dev, ci and release
# builds together; a larger size of the user's configuration is kept.
find_program(VIALTRO_CCACHE ccache)
find_program(VIALTRO_ENV env)
set(VIALTRO_CCACHE_SIZE 25 CACHE STRING "The least size of the compile cache, in GB")
if(VIALTRO_CCACHE AND VIALTRO_ENV)
  # ccache hashes the locale variables (they set the language of the
  # compiler's messages), so a shell with another locale would miss every
  # entry: the compiler always runs under C.UTF-8 with the others unset,
  # whatever the shell that started the build has.
  set(ccache_env -u LC_ALL -u LC_CTYPE -u LC_MESSAGES LANG=C.UTF-8
    CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=1
    CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime)
  execute_process(COMMAND ${VIALTRO_CCACHE} --get-config max_size
    OUTPUT_VARIABLE ccache_size OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  set(ccache_gb 0)
  if(ccache_size MATCHES "^([0-9.]+) *([kKMGT]?)i?B?$")
    set(ccache_gb ${CMAKE_MATCH_1})
    if(CMAKE_MATCH_2 STREQUAL "T")
      math(EXPR ccache_gb "${CMAKE_MATCH_1} * 1024" OUTPUT_FORMAT DECIMAL)
    elseif(NOT CMAKE_MATCH_2 STREQUAL "G")
      set(ccache_gb 0)
    endif()
  endif()
  # 0 is no limit at all.
  if(NOT ccache_size STREQUAL "0" AND ccache_gb LESS VIALTRO_CCACHE_SIZE)
    list(APPEND ccache_env CCACHE_MAXSIZE=${VIALTRO_CCACHE_SIZE}G)
  endif()
  set(CMAKE_C_COMPILER_LAUNCHER ${VIALTRO_ENV} ${ccache_env} ${VIALTRO_CCACHE})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${VIALTRO_ENV} ${ccache_env} ${VIALTRO_CCACHE})
endif()

find_program(VIALTRO_MOLD mold)
if(VIALTRO_MOLD)
  include(CheckLinkerFlag)
  check_linker_flag(CXX "-fuse-ld=mold" VIALTRO_HAS_MOLD)
  if(VIALTRO_HAS_MOLD)
    add_link_options(-fuse-ld=mold)
  endif()
endif()

add_compile_options(-Wall -Wextra -Wno-unused-parameter)
# A class declared struct in one place and class in another.
add_compile_options(-Wmismatched-tags)
# The test builds keep the project's own code free of warnings (the headers of
# the system and of outside libraries are not ours and warn nothing).
option(VIALTRO_WERROR "Warnings in the project's own code are errors" OFF)
if(VIALTRO_WERROR)
  add_compile_options(-Werror)
endif()
# clang's precompiled headers named through the driver's -include, as
# GCC's are (clang takes <header>.pch beside the header it includes), and
# made without the time in them: CMake's own options for clang pass the
# header's path behind -Xclang, where ccache cannot make it relative to
# base_dir, so that a clone in another folder missed every object of the
# fuzz build. The header's text, and that of every header it includes, goes
# into the precompiled header: clang's refers to the header by the path it
# was made from, and one that a clone took from the cache named the folder
# of the build that put it there, so that every compile of the clone failed
# ("could not find file ... referenced by AST file") once that folder was
# gone.
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  set(CMAKE_CXX_COMPILE_OPTIONS_USE_PCH -include <PCH_HEADER>)
  set(CMAKE_CXX_COMPILE_OPTIONS_CREATE_PCH -Xclang -emit-pch -Xclang -fno-pch-timestamp
    -Xclang -fmodules-embed-all-files -include <PCH_HEADER> -x c++-header)
endif()
# No object holds the path of the checkout (__FILE__, the debug information),
# so that the same source gives the same object in every clone.
add_compile_options(-ffile-prefix-map=${CMAKE_SOURCE_DIR}/=)

if(VIALTRO_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  # GCC's checks of every pointer used for null and for its alignment were
  # most of what the undefined-behaviour checks cost to compile (a batch of
  # model code took 2.4 times as long as under AddressSanitizer alone, 1.8
  # times without these two) and a part of their cost to run. A null pointer
  # read or written through still stops the test under AddressSanitizer,
  # with its stack. Misaligned data comes from the bytes of files: clang's
  # build (every fuzz target and every corpus it replays in the tests, the
  # readers of the outside formats and of the project's file) keeps both
  # checks.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options(-fno-sanitize=null,alignment)
  endif()
endif()

if(VIALTRO_FUZZ AND NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "VIALTRO_FUZZ needs clang")
endif()
if(VIALTRO_FUZZ)
  # Everything is instrumented for coverage; only the fuzz programs link the fuzzer main.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

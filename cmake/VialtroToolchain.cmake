# Compiler flags, ccache, mold and the sanitizers.

find_program(VIALTRO_CCACHE ccache)
if(VIALTRO_CCACHE)
  set(CMAKE_C_COMPILER_LAUNCHER ${VIALTRO_CCACHE})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${VIALTRO_CCACHE})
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

if(VIALTRO_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

if(VIALTRO_FUZZ AND NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "VIALTRO_FUZZ needs clang")
endif()
if(VIALTRO_FUZZ)
  # Everything is instrumented for coverage; only the fuzz programs link the fuzzer main.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

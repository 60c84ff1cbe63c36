# The fuzzing build: every library instrumented for libFuzzer's coverage
# and checked by the address and undefined-behaviour sanitizers (clang's
# undefined group includes float-cast-overflow). Only the fuzz targets
# link libFuzzer's main; the programs are not built by tools/fuzz.sh.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "KALVO_FUZZ needs clang++: configure with -DCMAKE_CXX_COMPILER=clang++")
endif()
add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all
                    -fno-omit-frame-pointer -g)
add_link_options(-fsanitize=address,undefined)

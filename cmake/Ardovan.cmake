# Build conventions shared by every component: warnings, sanitizers, and the
# helpers that declare tests, fuzz targets and benchmarks.

set(ARDOVAN_WARNINGS -Wall -Wextra -Wpedantic -Wnon-virtual-dtor)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # gcc 12 reports a false -Wrestrict on "literal" + std::string at -O3.
  list(APPEND ARDOVAN_WARNINGS -Wshadow=local -Wno-restrict)
else()
  list(APPEND ARDOVAN_WARNINGS -Wshadow-uncaptured-local)
endif()
if(ARDOVAN_WERROR)
  list(APPEND ARDOVAN_WARNINGS -Werror)
endif()

if(ARDOVAN_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

if(ARDOVAN_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "ARDOVAN_FUZZ needs clang (libFuzzer)")
  endif()
  add_compile_options(-fsanitize=address,undefined,fuzzer-no-link
                      -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# Applies the project's warning set to one of our own targets.
function(ardovan_warnings target)
  target_compile_options(${target} PRIVATE ${ARDOVAN_WARNINGS})
endfunction()

# Adds every child folder (one or two levels deep) of `root` that has a
# CMakeLists.txt, so that components can add their tests, fuzzers and
# benchmarks without touching a shared list.
function(ardovan_add_subdirectories root)
  file(GLOB lists CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/${root}/*/CMakeLists.txt
       ${CMAKE_SOURCE_DIR}/${root}/*/*/CMakeLists.txt)
  list(SORT lists)
  foreach(list ${lists})
    get_filename_component(dir ${list} DIRECTORY)
    add_subdirectory(${dir})
  endforeach()
endfunction()

# ardovan_add_test(NAME name SOURCES ... LIBS ... [ENVIRONMENT VAR=value ...])
# A GoogleTest program; each test case becomes a CTest test.
function(ardovan_add_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS;ENVIRONMENT" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  ardovan_warnings(${T_NAME})
  target_compile_definitions(${T_NAME} PRIVATE
      ARDOVAN_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
      ARDOVAN_BINARY_DIR="${CMAKE_BINARY_DIR}")
  # Tests stay headless even where a display is there; a test that wants the
  # display says so for the programs it starts.
  gtest_discover_tests(${T_NAME}
      DISCOVERY_TIMEOUT 60
      PROPERTIES ENVIRONMENT "${T_ENVIRONMENT}"
                 ENVIRONMENT_MODIFICATION "ARDOVAN_HEADLESS=set:1"
                 TIMEOUT 300)
endfunction()

# ardovan_add_fuzzer(NAME name SOURCE file LIBS ... [CORPUS dir])
# With ARDOVAN_FUZZ the target is a libFuzzer program in <build>/fuzzers.
# Otherwise it is linked with a replay driver and runs every file of its
# corpus once as a CTest test, so that the seeds and fixed crashes stay fixed.
function(ardovan_add_fuzzer)
  cmake_parse_arguments(F "" "NAME;SOURCE;CORPUS" "LIBS" ${ARGN})
  if(NOT F_CORPUS)
    set(F_CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/${F_NAME})
  endif()
  set(exe fuzz_${F_NAME})
  if(ARDOVAN_FUZZ)
    add_executable(${exe} ${F_SOURCE})
    target_link_options(${exe} PRIVATE -fsanitize=fuzzer)
  else()
    add_executable(${exe} ${F_SOURCE} ${CMAKE_SOURCE_DIR}/fuzz/replay_main.cpp)
    add_test(NAME fuzz_replay.${F_NAME} COMMAND ${exe} ${F_CORPUS})
    set_tests_properties(fuzz_replay.${F_NAME} PROPERTIES TIMEOUT 300)
  endif()
  target_link_libraries(${exe} PRIVATE ${F_LIBS})
  ardovan_warnings(${exe})
  set_target_properties(${exe} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzzers)
  set_property(GLOBAL APPEND PROPERTY ARDOVAN_FUZZERS "${exe}|${F_CORPUS}")
endfunction()

# ardovan_add_bench(NAME name SOURCES ... LIBS ...)
function(ardovan_add_bench)
  cmake_parse_arguments(B "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${B_NAME} ${B_SOURCES})
  target_link_libraries(${B_NAME} PRIVATE ${B_LIBS} benchmark::benchmark)
  ardovan_warnings(${B_NAME})
  set_target_properties(${B_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()

# Writes <build>/fuzzers.txt: one "program|corpus folder" line per fuzz target,
# read by scripts/fuzz.
function(ardovan_write_fuzzer_list)
  get_property(fuzzers GLOBAL PROPERTY ARDOVAN_FUZZERS)
  string(REPLACE ";" "\n" text "${fuzzers}")
  file(WRITE ${CMAKE_BINARY_DIR}/fuzzers.txt "${text}\n")
endfunction()

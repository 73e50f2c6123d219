# Build helpers shared by every subsystem folder.
#
#   zandrel_core_library(<name> SOURCES ... [DEPS ...])   toolkit-free static library
#   zandrel_qt_library(<name> SOURCES ... [DEPS ...])     Qt static library (skipped in core-only builds)
#   zandrel_core_test(<name> SOURCES ... [DEPS ...])      GoogleTest program, ctest label "core"
#   zandrel_qt_test(<name> SOURCES ... [DEPS ...])        Qt Test program, ctest label "gui", offscreen
#   zandrel_benchmark(<name> SOURCES ... [DEPS ...])      Google Benchmark program in build/bench
#   zandrel_qt_benchmark(<name> SOURCES ... [DEPS ...])   the same with a Qt application
#   zandrel_program(<name> SOURCES ... [DEPS ...])        program in the program directory build/bin
#                                                         (installed whole, see Install.cmake)
#   zandrel_fuzz_target(<name> SOURCES ... [DEPS ...])    libFuzzer target in build/fuzz-bin

set(ZANDREL_PROGRAM_DIR ${CMAKE_BINARY_DIR}/bin)
set(ZANDREL_TEST_DIR ${CMAKE_BINARY_DIR}/tests-bin)
set(ZANDREL_BENCH_DIR ${CMAKE_BINARY_DIR}/bench-bin)
file(MAKE_DIRECTORY ${ZANDREL_PROGRAM_DIR})

set(ZANDREL_WARNINGS -Wall -Wextra)
set(ZANDREL_SANITIZE_FLAGS -fsanitize=address,undefined -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined)
if(ZANDREL_SANITIZE OR ZANDREL_FUZZ)
  add_compile_options(${ZANDREL_SANITIZE_FLAGS})
  add_link_options(${ZANDREL_SANITIZE_FLAGS})
endif()
if(ZANDREL_FUZZ)
  # Every library is instrumented for coverage; only the targets link the fuzzer's main.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

function(_zandrel_common target)
  target_compile_options(${target} PRIVATE ${ZANDREL_WARNINGS})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
endfunction()

function(zandrel_core_library name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  _zandrel_common(${name})
  target_link_libraries(${name} PUBLIC ${A_DEPS})
endfunction()

function(zandrel_qt_library name)
  if(ZANDREL_CORE_ONLY)
    return()
  endif()
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  _zandrel_common(${name})
  target_link_libraries(${name} PUBLIC Qt6::Widgets Qt6::PrintSupport Qt6::Network ${A_DEPS})
endfunction()

function(_zandrel_test_props name label)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${ZANDREL_TEST_DIR})
  set(home ${CMAKE_BINARY_DIR}/test-home/${name})
  file(MAKE_DIRECTORY ${home})
  # A temporary folder of its own, since a starting editor deletes the autosave copies there
  # that its settings do not name; short, since the editor's channel socket lives below it.
  string(SHA1 build_hash ${CMAKE_BINARY_DIR})
  string(SUBSTRING ${build_hash} 0 8 build_hash)
  set(tmp /tmp/zt-${build_hash}/${name})
  file(MAKE_DIRECTORY ${tmp})
  set_tests_properties(${name} PROPERTIES LABELS ${label}
    ENVIRONMENT "ZANDREL_CONFIG_HOME=${home};ZANDREL_DATA_HOME=${home}/data;TMPDIR=${tmp};QT_QPA_PLATFORM=offscreen;QTEST_DISABLE_STACK_DUMP=1;ZANDREL_PROGRAM_DIR=${ZANDREL_PROGRAM_DIR};ZANDREL_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()

function(zandrel_core_test name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  _zandrel_common(${name})
  target_link_libraries(${name} PRIVATE ${A_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  add_test(NAME ${name} COMMAND ${name})
  _zandrel_test_props(${name} core)
endfunction()

function(zandrel_qt_test name)
  if(ZANDREL_CORE_ONLY)
    return()
  endif()
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  _zandrel_common(${name})
  target_link_libraries(${name} PRIVATE ${A_DEPS} Qt6::Test Qt6::Widgets)
  add_test(NAME ${name} COMMAND ${name})
  _zandrel_test_props(${name} gui)
endfunction()

function(zandrel_benchmark name)
  if(NOT ZANDREL_BENCH)
    return()
  endif()
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  _zandrel_common(${name})
  target_link_libraries(${name} PRIVATE ${A_DEPS} benchmark::benchmark)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${ZANDREL_BENCH_DIR})
endfunction()

# A benchmark that needs a Qt application: the shared main makes one, offscreen.
function(zandrel_qt_benchmark name)
  if(NOT ZANDREL_BENCH OR ZANDREL_CORE_ONLY)
    return()
  endif()
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  zandrel_benchmark(${name} SOURCES ${A_SOURCES} ${PROJECT_SOURCE_DIR}/bench/QtBenchMain.cpp
                    DEPS ${A_DEPS})
endfunction()

function(zandrel_program name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  _zandrel_common(${name})
  target_link_libraries(${name} PRIVATE ${A_DEPS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${ZANDREL_PROGRAM_DIR})
endfunction()

set(ZANDREL_FUZZ_DIR ${CMAKE_BINARY_DIR}/fuzz-bin)

function(zandrel_fuzz_target name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  _zandrel_common(${name})
  target_link_libraries(${name} PRIVATE ${A_DEPS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${ZANDREL_FUZZ_DIR})
endfunction()

# Sources are gathered per subsystem folder, so a new file needs no edit here.

set(ULMAR_CORE_DIRS foundation rules game notation gamefile)
set(ULMAR_QT_DIRS platform graphics settings)
set(ULMAR_UI_DIRS app frame dialogs)

include(${PROJECT_SOURCE_DIR}/tools/textstore/TextStore.cmake)

function(ulmar_sources out)
  set(files)
  foreach(dir IN LISTS ARGN)
    file(GLOB found CONFIGURE_DEPENDS
      ${PROJECT_SOURCE_DIR}/src/${dir}/*.cpp
      ${PROJECT_SOURCE_DIR}/src/${dir}/*.h)
    list(APPEND files ${found})
  endforeach()
  list(REMOVE_ITEM files ${PROJECT_SOURCE_DIR}/src/app/main.cpp)
  set(${out} ${files} PARENT_SCOPE)
endfunction()

function(ulmar_test_sources out dir)
  file(GLOB found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${dir}/*.cpp)
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# Qt tests run off screen with a settings folder of their own.
# A test program under CTest with a home of its own; extra arguments are more
# environment settings, and the name suffix tells such a run apart.
function(ulmar_add_test target size)
  set(options ${ARGN})
  list(POP_FRONT options suffix)
  set(name ${target}${suffix})
  add_test(NAME ${name} COMMAND ${target})
  set(home ${CMAKE_CURRENT_BINARY_DIR}/testhome/${name})
  file(MAKE_DIRECTORY ${home}/config ${home}/runtime ${home}/data)
  set_tests_properties(${name} PROPERTIES
    LABELS "n${size}"
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;XDG_CONFIG_HOME=${home}/config;XDG_CONFIG_DIRS=${home}/config;XDG_RUNTIME_DIR=${home}/runtime;XDG_DATA_HOME=${home}/data;ULMAR_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data;${options}")
endfunction()

function(ulmar_build size)
  set(defs BOARD_N=${size} ULMAR_BUILD_NAME="Ulmar${size}" ULMAR_VERSION="18")

  ulmar_sources(core_src ${ULMAR_CORE_DIRS})
  add_library(ulmar_core${size} STATIC ${core_src})
  target_include_directories(ulmar_core${size} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_compile_definitions(ulmar_core${size} PUBLIC ${defs})
  target_link_libraries(ulmar_core${size} PUBLIC PkgConfig::NETTLE ZLIB::ZLIB)

  set(program_libs ulmar_core${size})
  if(ULMAR_GUI)
    ulmar_sources(qt_src ${ULMAR_QT_DIRS})
    if(qt_src)
      add_library(ulmar_qt${size} STATIC ${qt_src})
      set_target_properties(ulmar_qt${size} PROPERTIES AUTOMOC ON)
      target_link_libraries(ulmar_qt${size} PUBLIC ulmar_core${size} Qt6::Core Qt6::Gui Qt6::Widgets GIF::GIF)
      set(program_libs ulmar_qt${size})
    endif()
    ulmar_sources(ui_src ${ULMAR_UI_DIRS})
    if(ui_src)
      add_library(ulmar_ui${size} STATIC ${ui_src})
      set_target_properties(ulmar_ui${size} PROPERTIES AUTOMOC ON)
      target_link_libraries(ulmar_ui${size} PUBLIC ${program_libs} Qt6::Widgets)
      set(program_libs ulmar_ui${size})
    endif()
  endif()

  # The program is a Qt Widgets program: without the Qt parts only the core and its benches are built.
  if(ULMAR_GUI AND ULMAR_PROGRAMS)
    add_executable(Ulmar${size} ${PROJECT_SOURCE_DIR}/src/app/main.cpp)
    target_link_libraries(Ulmar${size} PRIVATE ${program_libs})
    set_target_properties(Ulmar${size} PROPERTIES AUTOMOC ON)
  endif()

  if(ULMAR_TESTS)
    set(test_dirs ${ULMAR_CORE_DIRS})
    if(ULMAR_GUI)
      list(APPEND test_dirs ${ULMAR_QT_DIRS} ${ULMAR_UI_DIRS})
    endif()
    foreach(dir IN LISTS test_dirs)
      ulmar_test_sources(test_src ${dir})
      if(NOT test_src)
        continue()
      endif()
      set(target test_${dir}_${size})
      add_executable(${target} ${test_src})
      target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
      # The core's tests link the core alone: no Qt to compile against or link.
      set(test_libs ${program_libs})
      if(dir IN_LIST ULMAR_CORE_DIRS)
        set(test_libs ulmar_core${size})
      endif()
      target_link_libraries(${target} PRIVATE ${test_libs} GTest::gtest GTest::gmock GTest::gtest_main)
      # The test framework (and Qt where the folder uses it) is parsed once per program, not once per file.
      set(pch <gmock/gmock.h> <gtest/gtest.h> <string> <vector> <filesystem>)
      if(dir IN_LIST ULMAR_QT_DIRS OR dir IN_LIST ULMAR_UI_DIRS)
        list(APPEND pch <QtWidgets>)
      endif()
      target_precompile_headers(${target} PRIVATE ${pch})
      if(ULMAR_GUI AND NOT dir IN_LIST ULMAR_CORE_DIRS)
        set_target_properties(${target} PROPERTIES AUTOMOC ON)
      endif()
      ulmar_add_test(${target} ${size})
      if(dir STREQUAL "frame")
        # The window once more on a screen of two device pixels per pixel.
        ulmar_add_test(${target} ${size} _hidpi QT_SCALE_FACTOR=2)
      endif()
    endforeach()
  endif()

  if(ULMAR_BENCH)
    file(GLOB bench_src CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/bench/*.cpp)
    if(NOT ULMAR_GUI)
      list(FILTER bench_src EXCLUDE REGEX "/frame_bench\\.cpp$") # the main window needs Qt
    endif()
    if(bench_src)
      find_package(benchmark REQUIRED)
      add_executable(bench_${size} ${bench_src})
      target_include_directories(bench_${size} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
      target_link_libraries(bench_${size} PRIVATE ${program_libs} benchmark::benchmark_main)
    endif()
    # Programs with a main of their own that measure and print one figure a line.
    file(GLOB scale_src CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/bench/scale/*.cpp)
    if(scale_src)
      add_executable(collection_scale_${size} ${scale_src})
      target_include_directories(collection_scale_${size} PRIVATE ${PROJECT_SOURCE_DIR}/bench ${PROJECT_SOURCE_DIR}/tests)
      target_link_libraries(collection_scale_${size} PRIVATE ulmar_core${size})
    endif()
  endif()

  ulmar_text_store(${size})
endfunction()

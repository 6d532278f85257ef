# Sources are gathered per subsystem folder, so a new file needs no edit here.
#
# Code that needs the board size is built once per size (ulmar_core<n>, ulmar_gui<n>,
# test_<group>_<n>); the rest once for all three programs (ulmar_core, ulmar_gui,
# test_<group>). cmake/SizeDependence.cmake tells the two apart from the includes.

set(ULMAR_CORE_DIRS foundation rules game notation gamefile)
set(ULMAR_GUI_DIRS platform graphics settings app frame dialogs)
# The test programs: one group of folders each. The window tests run a second time
# on a screen of two device pixels per pixel.
set(ULMAR_TEST_GROUPS core gui frame)
set(ULMAR_TEST_DIRS_core ${ULMAR_CORE_DIRS})
set(ULMAR_TEST_DIRS_gui platform graphics settings dialogs)
set(ULMAR_TEST_DIRS_frame frame)

include(${PROJECT_SOURCE_DIR}/cmake/SizeDependence.cmake)
include(${PROJECT_SOURCE_DIR}/tools/textstore/TextStore.cmake)

# The .cpp files of the given folders below `root` (src or tests).
function(ulmar_sources out root)
  set(files)
  foreach(dir IN LISTS ARGN)
    file(GLOB found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${root}/${dir}/*.cpp)
    list(APPEND files ${found})
  endforeach()
  # main has a target of its own; the build identity is built into each program.
  list(REMOVE_ITEM files ${PROJECT_SOURCE_DIR}/src/app/main.cpp
                         ${PROJECT_SOURCE_DIR}/src/foundation/build_identity.cpp)
  set(${out} ${files} PARENT_SCOPE)
endfunction()

ulmar_scan_includes()
ulmar_sources(core_src src ${ULMAR_CORE_DIRS})
ulmar_split_by_size(ULMAR_CORE_SIZED ULMAR_CORE_SHARED ${core_src})
ulmar_sources(gui_src src ${ULMAR_GUI_DIRS})
ulmar_split_by_size(ULMAR_GUI_SIZED ULMAR_GUI_SHARED ${gui_src})
foreach(group IN LISTS ULMAR_TEST_GROUPS)
  ulmar_sources(test_src tests ${ULMAR_TEST_DIRS_${group}})
  ulmar_split_by_size(ULMAR_TEST_SIZED_${group} ULMAR_TEST_SHARED_${group} ${test_src})
endforeach()

# Several sources of a target compiled as one translation unit: the headers (Qt's
# above all) are read once per batch instead of once per file. A batch holds files
# of one folder only, so that one subsystem's file-local names never meet another's.
function(ulmar_unity target)
  if(NOT ULMAR_UNITY)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  set(folders)
  foreach(source IN LISTS sources)
    if(source MATCHES "\\.cpp$" AND NOT source MATCHES "^\\$<")
      get_filename_component(folder ${source} DIRECTORY)
      list(APPEND folders ${folder})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES folders)
  foreach(folder IN LISTS folders)
    set(count 0)
    foreach(source IN LISTS sources)
      get_filename_component(here ${source} DIRECTORY)
      if(source MATCHES "\\.cpp$" AND here STREQUAL folder)
        math(EXPR batch "${count} / ${ULMAR_UNITY_BATCH}")
        get_filename_component(name ${folder} NAME)
        get_filename_component(above ${folder} DIRECTORY)
        get_filename_component(above ${above} NAME)
        set_source_files_properties(${source} PROPERTIES UNITY_GROUP "${above}_${name}_${batch}")
        math(EXPR count "${count} + 1")
      endif()
    endforeach()
  endforeach()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
endfunction()

# A test program under CTest with a home of its own, emptied before each run;
# extra arguments are more environment settings, and the name suffix tells such a
# run apart.
function(ulmar_add_test target label)
  set(options ${ARGN})
  list(POP_FRONT options suffix)
  set(name ${target}${suffix})
  set(home ${CMAKE_CURRENT_BINARY_DIR}/testhome/${name})
  add_test(NAME ${name} COMMAND sh ${PROJECT_SOURCE_DIR}/cmake/fresh_test_home.sh ${home} $<TARGET_FILE:${target}>)
  set_tests_properties(${name} PROPERTIES
    LABELS "${label}"
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;XDG_CONFIG_HOME=${home}/config;XDG_CONFIG_DIRS=${home}/config;XDG_RUNTIME_DIR=${home}/runtime;XDG_DATA_HOME=${home}/data;ULMAR_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data;${options}")
endfunction()

# One test program: SOURCES compiled against LIBRARY. A size-free program names the
# per-size library it links with as LINK_ONLY: its code is linked in, but none of
# its settings (the board size above all) reach the program's sources.
function(ulmar_test_program target group label)
  cmake_parse_arguments(PARSE_ARGV 3 arg "" "LIBRARY;LINK_ONLY;SIZE" "SOURCES")
  add_executable(${target} ${arg_SOURCES})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${target} PRIVATE ${arg_LIBRARY} GTest::gtest GTest::gmock GTest::gtest_main)
  target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/tree_checks.cpp)
  if(arg_LINK_ONLY)
    target_link_libraries(${target} PRIVATE $<LINK_ONLY:${arg_LINK_ONLY}>)
    target_sources(${target} PRIVATE $<TARGET_OBJECTS:ulmar_identity${arg_SIZE}>)
  endif()
  # The test framework (and Qt outside the core) is parsed once per program, not once per batch.
  set(pch <gmock/gmock.h> <gtest/gtest.h> <string> <vector> <filesystem>)
  if(NOT group STREQUAL "core")
    list(APPEND pch <QtWidgets>)
    set_target_properties(${target} PROPERTIES AUTOMOC ON)
  endif()
  target_precompile_headers(${target} PRIVATE ${pch})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    # GCC 12, optimising, judges std::string wrongly where the tests build strings:
    # it warns of overflows and bounds inside libstdc++'s char_traits.h that cannot
    # happen. The program's own code keeps both warnings.
    target_compile_options(${target} PRIVATE -Wno-stringop-overflow -Wno-array-bounds)
  endif()
  if(group STREQUAL "gui")
    target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/qt_environment.cpp)
  endif()
  ulmar_unity(${target})
  ulmar_add_test(${target} ${label})
  if(group STREQUAL "frame")
    ulmar_add_test(${target} ${label} _hidpi QT_SCALE_FACTOR=2)
  endif()
  # The window's fit to the screen once more on the small screens a player may have (the
  # tests of the fit are in the sized programs).
  if(group STREQUAL "frame" AND NOT arg_LINK_ONLY)
    foreach(screen 800x600 1024x600 1024x600_2x 1366x768)
      ulmar_add_test(${target} ${label} _screen_${screen}
        "QT_QPA_PLATFORM=offscreen:configfile=${PROJECT_SOURCE_DIR}/tests/data/screen_${screen}.json"
        "GTEST_FILTER=*WholeBoard*:*NeverCut*:*ClearedBackground*:*FirstStartPlaces*:*LargerThanTheScreen*:*InsideItsFrame*:*FileDialogs*")
    endforeach()
  endif()
endfunction()

# The test program of each group's size-free tests, built once. Such a test sees
# nothing of the board size, yet what it calls may be built per size: it links
# the libraries of the first size.
function(ulmar_shared_tests)
  list(GET ULMAR_BOARD_SIZES 0 size)
  foreach(group IN LISTS ULMAR_TEST_GROUPS)
    if(NOT ULMAR_TEST_SHARED_${group} OR (NOT group STREQUAL "core" AND NOT ULMAR_GUI))
      continue()
    endif()
    set(library ulmar_core)
    if(NOT group STREQUAL "core")
      set(library ulmar_gui)
    endif()
    ulmar_test_program(test_${group} ${group} shared LIBRARY ${library} LINK_ONLY ${library}${size} SIZE ${size}
                       SOURCES ${ULMAR_TEST_SHARED_${group}})
  endforeach()
endfunction()

# The program's name, version and enciphered texts: one small object library per
# size, built into every program of that size.
function(ulmar_build_identity size)
  add_library(ulmar_identity${size} OBJECT ${PROJECT_SOURCE_DIR}/src/foundation/build_identity.cpp)
  target_include_directories(ulmar_identity${size} PRIVATE ${PROJECT_SOURCE_DIR}/src)
  target_compile_definitions(ulmar_identity${size} PRIVATE ULMAR_BUILD_NAME="Ulmar${size}" ULMAR_VERSION="${PROJECT_VERSION_MAJOR}")
  ulmar_text_store(${size})
endfunction()

# What needs no board size: built once.
function(ulmar_build_shared)
  add_library(ulmar_core STATIC ${ULMAR_CORE_SHARED})
  target_include_directories(ulmar_core PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(ulmar_core PUBLIC PkgConfig::NETTLE ZLIB::ZLIB)
  ulmar_unity(ulmar_core)

  if(ULMAR_GUI)
    add_library(ulmar_gui STATIC ${ULMAR_GUI_SHARED})
    set_target_properties(ulmar_gui PROPERTIES AUTOMOC ON)
    target_link_libraries(ulmar_gui PUBLIC ulmar_core Qt6::Core Qt6::Gui Qt6::Widgets GIF::GIF Fontconfig::Fontconfig)
    ulmar_unity(ulmar_gui)
  endif()

endfunction()

function(ulmar_build size)
  set(defs BOARD_N=${size})

  add_library(ulmar_core${size} STATIC ${ULMAR_CORE_SIZED})
  target_compile_definitions(ulmar_core${size} PUBLIC ${defs})
  target_link_libraries(ulmar_core${size} PUBLIC ulmar_core)
  # Every program of this size takes the identity's objects as its own sources.
  target_sources(ulmar_core${size} INTERFACE $<TARGET_OBJECTS:ulmar_identity${size}>)
  ulmar_unity(ulmar_core${size})

  set(program_lib ulmar_core${size})
  if(ULMAR_GUI)
    add_library(ulmar_gui${size} STATIC ${ULMAR_GUI_SIZED})
    set_target_properties(ulmar_gui${size} PROPERTIES AUTOMOC ON)
    target_link_libraries(ulmar_gui${size} PUBLIC ulmar_core${size} ulmar_gui)
    ulmar_unity(ulmar_gui${size})
    set(program_lib ulmar_gui${size})
  endif()

  # The program is a Qt Widgets program: without the Qt parts only the core and its benches are built.
  if(ULMAR_GUI AND ULMAR_PROGRAMS)
    add_executable(Ulmar${size} ${PROJECT_SOURCE_DIR}/src/app/main.cpp)
    target_link_libraries(Ulmar${size} PRIVATE ${program_lib})
    set_target_properties(Ulmar${size} PROPERTIES AUTOMOC ON)
    add_dependencies(Ulmar${size} ulmar_manual) # F1 finds ulmar.pdf beside the program
  endif()

  if(ULMAR_TESTS)
    foreach(group IN LISTS ULMAR_TEST_GROUPS)
      if(NOT ULMAR_TEST_SIZED_${group} OR (NOT group STREQUAL "core" AND NOT ULMAR_GUI))
        continue()
      endif()
      # The core's tests link the core alone: no Qt to compile against or link.
      set(library ${program_lib})
      if(group STREQUAL "core")
        set(library ulmar_core${size})
      endif()
      ulmar_test_program(test_${group}_${size} ${group} n${size} LIBRARY ${library} SOURCES ${ULMAR_TEST_SIZED_${group}})
    endforeach()
    # The text store tests read every entry back against the plain texts.
    if(TARGET test_core_${size})
      target_compile_definitions(test_core_${size} PRIVATE
        ULMAR_TEXT_STORE_PLAIN="${CMAKE_CURRENT_BINARY_DIR}/textstore/text_store_plain${size}.txt")
    endif()
  endif()

  if(ULMAR_BENCH)
    file(GLOB bench_src CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/bench/*.cpp)
    if(NOT ULMAR_GUI)
      list(FILTER bench_src EXCLUDE REGEX "/(frame|long_comment)_bench\\.cpp$") # the main window needs Qt
    endif()
    if(bench_src)
      find_package(benchmark REQUIRED)
      add_executable(bench_${size} ${bench_src})
      target_include_directories(bench_${size} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
      target_link_libraries(bench_${size} PRIVATE ${program_lib} benchmark::benchmark_main)
    endif()
    # Programs with a main of their own that measure and print one figure a line.
    file(GLOB scale_src CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/bench/scale/*.cpp)
    if(scale_src)
      add_executable(collection_scale_${size} ${scale_src})
      target_include_directories(collection_scale_${size} PRIVATE ${PROJECT_SOURCE_DIR}/bench ${PROJECT_SOURCE_DIR}/tests)
      target_link_libraries(collection_scale_${size} PRIVATE ulmar_core${size})
    endif()
  endif()
endfunction()

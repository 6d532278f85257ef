# Sorts sources into those that need the board size and those that do not.
#
# A file needs the size when it names one of the per-program macros, or includes
# (directly or through other headers of the tree) a file that does; such a file is
# built once per board size. Every other file is built once for all three programs.
# A file sorted as size-free that comes to include the size fails to compile with a
# message that says so (foundation/board_size.h): run cmake again.

set(ULMAR_SIZE_MARKERS "BOARD_N|ULMAR_BUILD_NAME|ULMAR_VERSION|ULMAR_TEXT_STORE_PLAIN")

# The files of the tree that may be included, read once per configure.
function(ulmar_scan_includes)
  file(GLOB_RECURSE scanned CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/src/*.h ${PROJECT_SOURCE_DIR}/src/*.cpp
    ${PROJECT_SOURCE_DIR}/tests/*.h ${PROJECT_SOURCE_DIR}/tests/*.cpp)
  set(search_dirs ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  foreach(file IN LISTS scanned)
    file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"|${ULMAR_SIZE_MARKERS}")
    get_filename_component(here ${file} DIRECTORY)
    set(includes)
    set(marked FALSE)
    foreach(line IN LISTS lines)
      if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\"")
        set(name ${CMAKE_MATCH_1})
        foreach(dir IN ITEMS ${here} ${search_dirs})
          if(EXISTS ${dir}/${name})
            get_filename_component(found ${dir}/${name} ABSOLUTE)
            list(APPEND includes ${found})
            break()
          endif()
        endforeach()
      elseif(line MATCHES "${ULMAR_SIZE_MARKERS}")
        set(marked TRUE)
      endif()
    endforeach()
    set_property(GLOBAL PROPERTY ulmar_includes_${file} "${includes}")
    set_property(GLOBAL PROPERTY ulmar_sized_${file} ${marked})
  endforeach()

  # Spread the need of the size to every includer until nothing changes.
  set(changed TRUE)
  while(changed)
    set(changed FALSE)
    foreach(file IN LISTS scanned)
      get_property(marked GLOBAL PROPERTY ulmar_sized_${file})
      if(marked)
        continue()
      endif()
      get_property(includes GLOBAL PROPERTY ulmar_includes_${file})
      foreach(included IN LISTS includes)
        get_property(marked GLOBAL PROPERTY ulmar_sized_${included})
        if(marked)
          set_property(GLOBAL PROPERTY ulmar_sized_${file} TRUE)
          set(changed TRUE)
          break()
        endif()
      endforeach()
    endforeach()
  endwhile()
endfunction()

# Splits the given files into <sized> (built once per board size) and <shared>.
function(ulmar_split_by_size sized_out shared_out)
  set(with)
  set(without)
  foreach(file IN LISTS ARGN)
    get_property(marked GLOBAL PROPERTY ulmar_sized_${file})
    if(marked)
      list(APPEND with ${file})
    else()
      list(APPEND without ${file})
    endif()
  endforeach()
  set(${sized_out} ${with} PARENT_SCOPE)
  set(${shared_out} ${without} PARENT_SCOPE)
endfunction()

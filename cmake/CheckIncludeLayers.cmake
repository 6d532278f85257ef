# Fails when a source includes a header of a folder above its own. The folders
# from the bottom up: a file may include its own folder's headers and those of
# the folders below it, never one above.
#
#   cmake -DSOURCE_ROOT=<the folder that holds the subsystem folders> -P CheckIncludeLayers.cmake

set(layers foundation rules game notation gamefile platform graphics settings dialogs frame app)

if(NOT IS_DIRECTORY "${SOURCE_ROOT}")
  message(FATAL_ERROR "no source folder '${SOURCE_ROOT}'")
endif()

file(GLOB_RECURSE files RELATIVE ${SOURCE_ROOT} ${SOURCE_ROOT}/*.h ${SOURCE_ROOT}/*.cpp)
list(SORT files)
set(faults)
foreach(file IN LISTS files)
  string(REGEX MATCH "^[^/]+" folder "${file}")
  list(FIND layers "${folder}" rank)
  if(rank LESS 0)
    list(APPEND faults "${file}: the folder '${folder}' has no place among the layers")
    continue()
  endif()
  file(STRINGS ${SOURCE_ROOT}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"/]+/")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"/]+)/.*$" "\\1" included "${line}")
    list(FIND layers "${included}" includedRank)
    if(includedRank LESS 0 OR includedRank GREATER rank)
      string(STRIP "${line}" line)
      list(APPEND faults "${file}: ${line} reaches from ${folder} into ${included}")
    endif()
  endforeach()
endforeach()

list(LENGTH files count)
if(faults)
  list(JOIN faults "\n  " text)
  list(JOIN layers " < " order)
  message(FATAL_ERROR "includes against the layers (${order}):\n  ${text}")
endif()
message(STATUS "${count} files, every include from its own folder or one below")

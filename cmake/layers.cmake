# SPDX-License-Identifier: MIT
# The layers of src/ as libraries, drawn from the include graph in
# src/layers.txt. Each layer's library holds the .cpp files of its folder,
# links the libraries of the layers its line names, and is compiled against
# a view of src/ that shows only its own folder and what it may reach
# through the graph: an include from a layer above, or of a part it may not
# see, does not compile. scripts/check-includes.sh checks every include
# against the same file.

# The graph: MAGCIRCUIT_SEES_<folder> lists what the folder may include, and
# MAGCIRCUIT_LAYERS the folders that have a line.
set(MAGCIRCUIT_LAYERS "")
file(STRINGS ${PROJECT_SOURCE_DIR}/src/layers.txt graph_lines REGEX "^[^#]*:")
foreach(line IN LISTS graph_lines)
  string(REGEX REPLACE ":.*" "" folder "${line}")
  string(REGEX REPLACE "^[^:]*:" "" entries "${line}")
  separate_arguments(entries UNIX_COMMAND "${entries}")
  set(MAGCIRCUIT_SEES_${folder} ${entries})
  list(APPEND MAGCIRCUIT_LAYERS ${folder})
endforeach()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/layers.txt)

# What FOLDER may reach: the folders and headers of its line, those of
# their lines in turn, and the headers that a header reached includes.
function(magcircuit_reach out folder)
  set(reached "")
  set(queue ${MAGCIRCUIT_SEES_${folder}})
  while(queue)
    list(POP_FRONT queue item)
    if(item IN_LIST reached)
      continue()
    endif()
    list(APPEND reached ${item})
    if(item MATCHES "\\.h$")
      file(STRINGS ${PROJECT_SOURCE_DIR}/src/${item} includes REGEX "^#include \"")
      foreach(include IN LISTS includes)
        string(REGEX REPLACE "^#include \"([^\"]*)\".*" "\\1" header "${include}")
        if(EXISTS ${PROJECT_SOURCE_DIR}/src/${header})
          list(APPEND queue ${header})
        endif()
      endforeach()
    else()
      list(APPEND queue ${MAGCIRCUIT_SEES_${item}})
    endif()
  endwhile()
  set(${out} ${reached} PARENT_SCOPE)
endfunction()

# A view of src/ for TARGET: links, in the build folder, to the headers of
# each folder or header named (a folder's own headers only, not its
# subfolders'), with the generated headers of those folders beside them.
function(magcircuit_view target)
  set(view ${PROJECT_BINARY_DIR}/views/${target})
  file(REMOVE_RECURSE ${view})
  foreach(seen IN LISTS ARGN)
    if(seen MATCHES "\\.h$")
      set(headers ${PROJECT_SOURCE_DIR}/src/${seen})
    else()
      file(GLOB headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${seen}/*.h)
      file(GLOB generated ${PROJECT_BINARY_DIR}/generated/${seen}/*.h)
      list(APPEND headers ${generated})
    endif()
    foreach(header IN LISTS headers)
      if(seen MATCHES "\\.h$")
        set(link ${view}/${seen})
      else()
        get_filename_component(name ${header} NAME)
        set(link ${view}/${seen}/${name})
      endif()
      if(NOT EXISTS ${link})
        get_filename_component(folder ${link} DIRECTORY)
        file(MAKE_DIRECTORY ${folder})
        file(CREATE_LINK ${header} ${link} SYMBOLIC)
      endif()
    endforeach()
  endforeach()
  target_include_directories(${target} PRIVATE ${view})
endfunction()

# TARGET compiled against the view of FOLDER: the folder and what it may reach.
function(magcircuit_layer_view target folder)
  magcircuit_reach(reached ${folder})
  magcircuit_view(${target} ${folder} ${reached})
endfunction()

# magcircuit_layer(TARGET FOLDER [SOURCES files...] [LINKS libraries...])
# A layer's library from src/FOLDER/*.cpp, or from the SOURCES named. It
# links the libraries already made for the folders of its line (a backend
# is made after main, which joins it to the program itself) and the LINKS
# named; the first library made from a folder is the folder's.
function(magcircuit_layer target folder)
  cmake_parse_arguments(PARSE_ARGV 2 layer "" "" "SOURCES;LINKS")
  if(NOT folder IN_LIST MAGCIRCUIT_LAYERS)
    message(FATAL_ERROR "src/${folder} has no line in src/layers.txt")
  endif()
  if(layer_SOURCES)
    set(sources ${layer_SOURCES})
  else()
    file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${folder}/*.cpp)
  endif()
  add_library(${target} STATIC ${sources})
  magcircuit_layer_view(${target} ${folder})
  foreach(entry IN LISTS MAGCIRCUIT_SEES_${folder})
    get_property(library GLOBAL PROPERTY MAGCIRCUIT_LIBRARY_${entry})
    if(library)
      target_link_libraries(${target} PUBLIC ${library})
    endif()
  endforeach()
  target_link_libraries(${target} PUBLIC ${layer_LINKS})
  get_property(known GLOBAL PROPERTY MAGCIRCUIT_LIBRARY_${folder} SET)
  if(NOT known)
    set_property(GLOBAL PROPERTY MAGCIRCUIT_LIBRARY_${folder} ${target})
  endif()
endfunction()

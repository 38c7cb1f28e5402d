# SPDX-License-Identifier: MIT
# The layers of src/ as libraries. Each layer's library holds the .cpp files
# of its folder, links the layer below it, and is compiled against a view of
# src/ that shows only its own folder and the folders (or single headers) it
# may include: an include from a layer above, or of a part it may not see,
# does not compile. scripts/check-includes.sh states the same rules.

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
      get_filename_component(folder ${link} DIRECTORY)
      file(MAKE_DIRECTORY ${folder})
      file(CREATE_LINK ${header} ${link} SYMBOLIC)
    endforeach()
  endforeach()
  target_include_directories(${target} PRIVATE ${view})
endfunction()

# magcircuit_layer(TARGET FOLDER [SOURCES files...] SEES folders-or-headers...
#                  LINKS libraries...)
# A layer's library from src/FOLDER/*.cpp, or from the SOURCES named.
function(magcircuit_layer target folder)
  cmake_parse_arguments(PARSE_ARGV 2 layer "" "" "SOURCES;SEES;LINKS")
  if(layer_SOURCES)
    set(sources ${layer_SOURCES})
  else()
    file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${folder}/*.cpp)
  endif()
  add_library(${target} STATIC ${sources})
  magcircuit_view(${target} ${folder} ${layer_SEES})
  target_link_libraries(${target} PUBLIC ${layer_LINKS})
endfunction()

# What of screen/ the terminal parts and the backends see: the cells, the
# attributes, the blink, the code page, the keys and the Terminal interface.
set(MAGCIRCUIT_BACKEND_SCREEN screen/cells.h screen/attr.h screen/blink.h screen/cp866.h
    screen/key.h screen/terminal.h)

# SPDX-License-Identifier: MIT
# Debian's header-only libraries, the same headers in the Linux, Windows and
# browser builds. A cross build may not see /usr/include itself (the host's
# C library headers would shadow the target's), so each library's folder is
# linked into a folder of the build tree that holds nothing else.
set(MAGCIRCUIT_SYSTEM_HEADERS ${PROJECT_BINARY_DIR}/system-headers)

# magcircuit_header_library(TARGET FOLDER PACKAGE): an interface library
# whose users include <FOLDER/...> from /usr/include/FOLDER (Debian's
# PACKAGE, named in the message when it is missing).
function(magcircuit_header_library target folder package)
  set(source /usr/include/${folder})
  if(NOT IS_DIRECTORY ${source})
    message(FATAL_ERROR "${source} is missing: install Debian's ${package} "
                        "(bash scripts/install-deps.sh build)")
  endif()
  file(MAKE_DIRECTORY ${MAGCIRCUIT_SYSTEM_HEADERS})
  if(NOT EXISTS ${MAGCIRCUIT_SYSTEM_HEADERS}/${folder})
    file(CREATE_LINK ${source} ${MAGCIRCUIT_SYSTEM_HEADERS}/${folder} SYMBOLIC)
  endif()
  add_library(${target} INTERFACE)
  target_include_directories(${target} SYSTEM INTERFACE ${MAGCIRCUIT_SYSTEM_HEADERS})
endfunction()

# Numbers read back correctly rounded (the checker's and the entry's).
magcircuit_header_library(magcircuit_fast_float fast_float libfast-float-dev)
# TOML for the variant files a teacher writes.
magcircuit_header_library(magcircuit_toml toml++ libtomlplusplus-dev)

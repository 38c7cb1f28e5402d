# SPDX-License-Identifier: MIT
# magcircuit.exe's version resource and manifest, from the project's version
# and the licence's copyright line, so Explorer, an IT department's
# inventory and `magcircuit --version` tell the same. windres writes no time
# into them: one commit gives the same bytes.
enable_language(RC)
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE MAGCIRCUIT_COPYRIGHT REGEX "^Copyright " LIMIT_COUNT 1)
if(NOT MAGCIRCUIT_COPYRIGHT)
  message(FATAL_ERROR "LICENSE has no Copyright line for the version resource")
endif()
string(REGEX REPLACE "^Copyright \\(c\\) [0-9]+ " "" MAGCIRCUIT_MAKERS "${MAGCIRCUIT_COPYRIGHT}")
set(MAGCIRCUIT_DESCRIPTION "magcircuit - magnetic circuit analysis by successive approximations")
# Windows numbers a version in four parts: 1.4 is 1.4.0.0.
string(REPLACE "." ";" version_parts "${PROJECT_VERSION}.0.0.0")
list(SUBLIST version_parts 0 4 version_parts)
list(JOIN version_parts "," MAGCIRCUIT_FILE_VERSION_COMMAS)
list(JOIN version_parts "." MAGCIRCUIT_FILE_VERSION_DOTS)
set(resources ${PROJECT_BINARY_DIR}/generated/windows)
set(MAGCIRCUIT_MANIFEST ${resources}/magcircuit.manifest)
configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/magcircuit.manifest.in ${MAGCIRCUIT_MANIFEST} @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/magcircuit.rc.in ${resources}/magcircuit.rc @ONLY)
target_sources(magcircuit PRIVATE ${resources}/magcircuit.rc)
# The manifest is read when the resources are compiled.
set_source_files_properties(${resources}/magcircuit.rc PROPERTIES OBJECT_DEPENDS ${MAGCIRCUIT_MANIFEST})

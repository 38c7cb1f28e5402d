# SPDX-License-Identifier: MIT
# make windows: the zip for students, beside the .exe. It holds the .exe, a
# short README in Russian and English, the licence, and the notices of the
# MinGW-w64 runtime linked into the .exe, as text files Windows opens.
# scripts/windows-zip.sh makes it byte for byte the same from one commit.
set(WINDOWS_ZIP ${PROJECT_BINARY_DIR}/magcircuit-${PROJECT_VERSION}-windows.zip)
set(MINGW_COPYRIGHT /usr/share/doc/mingw-w64-common/copyright CACHE FILEPATH
    "Debian's copyright file of the MinGW-w64 runtime, the notices the zip carries")
add_custom_command(OUTPUT ${WINDOWS_ZIP}
  COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/windows-zip.sh ${WINDOWS_ZIP} $<TARGET_FILE:magcircuit>
          ${PROJECT_SOURCE_DIR}/packaging/windows/README.txt ${PROJECT_SOURCE_DIR}/LICENSE
          ${MINGW_COPYRIGHT}
  DEPENDS magcircuit ${PROJECT_SOURCE_DIR}/scripts/windows-zip.sh
          ${PROJECT_SOURCE_DIR}/scripts/source-date-epoch.sh
          ${PROJECT_SOURCE_DIR}/packaging/windows/runtime-notice.awk
          ${PROJECT_SOURCE_DIR}/packaging/windows/README.txt ${PROJECT_SOURCE_DIR}/LICENSE
          ${MINGW_COPYRIGHT}
  VERBATIM)
add_custom_target(windows_zip DEPENDS ${WINDOWS_ZIP})

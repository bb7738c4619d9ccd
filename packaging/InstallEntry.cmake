# SPDX-License-Identifier: GPL-3.0-or-later
# Run while installing: writes the desktop entry with the launcher's full path under the prefix
# being installed to, which `cmake --install --prefix` and a package's staging choose only then.
# Needs ZORBEL_ENTRY_IN, ZORBEL_APP_ID, ZORBEL_WM_CLASS, ZORBEL_DATADIR and ZORBEL_LAUNCHER (both
# relative to the prefix).
set(launcher "${CMAKE_INSTALL_PREFIX}/${ZORBEL_LAUNCHER}")
if(launcher MATCHES "^[A-Za-z0-9/._+-]+$")
    set(ZORBEL_EXEC "${launcher}")
else()
    # Quoted as desktop entries want: a backslash before " ` $ and \, then each backslash doubled.
    string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" quoted "${launcher}")
    string(REPLACE "\\" "\\\\" quoted "${quoted}")
    set(ZORBEL_EXEC "\"${quoted}\"")
endif()
set(entry "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${ZORBEL_DATADIR}/applications/${ZORBEL_APP_ID}.desktop")
message(STATUS "Installing: ${entry}")
configure_file("${ZORBEL_ENTRY_IN}" "${entry}" @ONLY)
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${entry}")

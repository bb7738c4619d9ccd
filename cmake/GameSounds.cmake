# SPDX-License-Identifier: GPL-3.0-or-later
# ZORBEL_SOUNDS: the names of the game's own waves, without ".wav", as assets/sounds.list lists
# them; a change to the list configures the build again.
set(ZORBEL_SOUNDS_LIST ${CMAKE_CURRENT_LIST_DIR}/../assets/sounds.list)
file(STRINGS ${ZORBEL_SOUNDS_LIST} ZORBEL_SOUNDS REGEX "^[^#]")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ZORBEL_SOUNDS_LIST})

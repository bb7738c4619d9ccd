# SPDX-License-Identifier: GPL-3.0-or-later
# ZORBEL_SOUNDS: the names of the game's own waves, without ".wav", as assets/sounds.list lists
# them, each the first word of a line that starts neither with a blank nor with "#";
# ZORBEL_WAVES: the waves the build makes of them in "sounds" beside the program. A change to the
# list configures the build again.
set(ZORBEL_SOUNDS_LIST ${CMAKE_CURRENT_LIST_DIR}/../assets/sounds.list)
file(STRINGS ${ZORBEL_SOUNDS_LIST} lines REGEX "^[^# \t]")
set(ZORBEL_SOUNDS "")
foreach(line ${lines})
    string(REGEX MATCH "^[^ \t]+" name "${line}")
    list(APPEND ZORBEL_SOUNDS ${name})
endforeach()
list(TRANSFORM ZORBEL_SOUNDS PREPEND ${CMAKE_BINARY_DIR}/sounds/ OUTPUT_VARIABLE ZORBEL_WAVES)
list(TRANSFORM ZORBEL_WAVES APPEND .wav)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ZORBEL_SOUNDS_LIST})

# The cursor file "Cursors.cif" with the pointer and the animated busy cursor.
include(${CMAKE_CURRENT_LIST_DIR}/../lib/ContentTools.cmake)

set(cursors_source ${PROJECT_SOURCE_DIR}/content/cursors/cursors.txt)
set(cursors_outputs
  ${TIDEWICK_GAME_DIR}/Cursors.cif
  ${TIDEWICK_GAME_DIR}/Resource/Pointer.pic
  ${TIDEWICK_GAME_DIR}/Resource/Busy.spt
  ${TIDEWICK_GAME_DIR}/Resource/Busy.pic)
add_custom_command(OUTPUT ${cursors_outputs}
  COMMAND ${TIDEWICK_PY} ${CMAKE_CURRENT_LIST_DIR}/build_cursors.py ${cursors_source} ${TIDEWICK_GAME_DIR}
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/build_cursors.py ${cursors_source} ${TIDEWICK_CONTENT_LIB}
          ${CMAKE_CURRENT_LIST_DIR}/../art/style.py
  COMMENT "Building the cursors"
  VERBATIM)
tidewick_game_files(${cursors_outputs})

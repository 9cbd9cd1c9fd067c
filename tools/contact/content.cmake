# On request only: "cmake --build build --target contact_sheet" draws build/contact/sheet.png
# (every interface picture and the three fonts) and mock-ups of the pages in build/contact/.
include(${CMAKE_CURRENT_LIST_DIR}/../lib/ContentTools.cmake)

add_custom_target(contact_sheet
  COMMAND ${TIDEWICK_PY} ${CMAKE_CURRENT_LIST_DIR}/contact_sheet.py ${TIDEWICK_GAME_DIR}
          ${PROJECT_SOURCE_DIR}/content/art/images.txt ${CMAKE_BINARY_DIR}/contact/sheet.png
  COMMAND ${TIDEWICK_PY} ${CMAKE_CURRENT_LIST_DIR}/pages.py ${TIDEWICK_GAME_DIR} ${CMAKE_BINARY_DIR}/contact
  COMMENT "Drawing the contact sheet and page mock-ups into ${CMAKE_BINARY_DIR}/contact"
  VERBATIM)
add_dependencies(contact_sheet game_data)

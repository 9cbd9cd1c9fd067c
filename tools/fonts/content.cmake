# The bitmap fonts "Font/<name>.font" with their glyph strips and the languages' code tables
# "<code>.code", from content/fonts/fonts.txt.
include(${CMAKE_CURRENT_LIST_DIR}/../lib/ContentTools.cmake)

set(fonts_source ${PROJECT_SOURCE_DIR}/content/fonts/fonts.txt)
# The letters fonts render the letters the game's code page module lists.
set(letters_source ${PROJECT_SOURCE_DIR}/src/platform/CodePage.h)
foreach(language IN ITEMS eng ltn deu)
  foreach(kind IN ITEMS normal big medium title)
    set(font ${kind}_${language})
    set(outputs ${TIDEWICK_GAME_DIR}/Font/${font}.font ${TIDEWICK_GAME_DIR}/Font/${font}.pic)
    add_custom_command(OUTPUT ${outputs}
      COMMAND ${TIDEWICK_PY} ${CMAKE_CURRENT_LIST_DIR}/build_font.py
              ${fonts_source} ${font} ${TIDEWICK_DEJAVU_DIR} ${TIDEWICK_GAME_DIR}/Font
      DEPENDS ${CMAKE_CURRENT_LIST_DIR}/build_font.py ${fonts_source} ${letters_source} ${TIDEWICK_CONTENT_LIB}
              ${TIDEWICK_DEJAVU_DIR}/DejaVuSans.ttf ${TIDEWICK_DEJAVU_DIR}/DejaVuSans-Bold.ttf
      COMMENT "Rendering the bitmap font ${font}"
      VERBATIM)
    tidewick_game_files(${outputs})
  endforeach()
endforeach()

# English has no code table: its fonts hold a glyph per character code.
foreach(language IN ITEMS deu)
  set(table ${TIDEWICK_GAME_DIR}/${language}.code)
  add_custom_command(OUTPUT ${table}
    COMMAND ${TIDEWICK_PY} ${CMAKE_CURRENT_LIST_DIR}/build_font.py ${fonts_source} --code-table ${language} ${table}
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/build_font.py ${fonts_source} ${TIDEWICK_CONTENT_LIB}
    COMMENT "Writing the code table ${language}.code"
    VERBATIM)
  tidewick_game_files(${table})
endforeach()

# The launcher draws its texts with SDL2_ttf from DejaVu Sans, shipped beside the game.
set(launcher_font ${TIDEWICK_GAME_DIR}/Font/DejaVuSans.ttf)
add_custom_command(OUTPUT ${launcher_font}
  COMMAND ${CMAKE_COMMAND} -E copy ${TIDEWICK_DEJAVU_DIR}/DejaVuSans.ttf ${launcher_font}
  DEPENDS ${TIDEWICK_DEJAVU_DIR}/DejaVuSans.ttf
  COMMENT "Copying the launcher's font"
  VERBATIM)
tidewick_game_files(${launcher_font})

# The two mission maps' layouts "Campaign/standard.ini" and "Campaign/survival.ini".
include(${CMAKE_CURRENT_LIST_DIR}/../lib/ContentTools.cmake)

foreach(series IN ITEMS standard:61 survival:28)
  string(REPLACE ":" ";" series "${series}")
  list(GET series 0 name)
  list(GET series 1 count)
  set(source ${PROJECT_SOURCE_DIR}/content/campaign/${name}.ini)
  set(output ${TIDEWICK_GAME_DIR}/Campaign/${name}.ini)
  add_custom_command(OUTPUT ${output}
    COMMAND ${TIDEWICK_PY} ${CMAKE_CURRENT_LIST_DIR}/build_campaign.py ${source} ${output} ${count}
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/build_campaign.py ${source} ${TIDEWICK_CONTENT_LIB}
    COMMENT "Checking the ${name} mission map layout"
    VERBATIM)
  tidewick_game_files(${output})
endforeach()

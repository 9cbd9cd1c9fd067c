# The front end played through scripts: splash, menus, tips, profile dialogs, golden images.
foreach(case IN ITEMS first_start play_menu profiles damaged)
  add_test(NAME e2e.frontend.${case}
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/frontend.sh ${case} $<TARGET_FILE:tidewick>)
  set_tests_properties(e2e.frontend.${case} PROPERTIES LABELS e2e TIMEOUT 300)
endforeach()

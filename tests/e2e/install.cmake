# The installed layout: programs beside their data, the bin script, desktop integration files.
if(TIDEWICK_CONTENT)
  add_test(NAME e2e.install
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/install.sh ${CMAKE_BINARY_DIR})
  set_tests_properties(e2e.install PROPERTIES LABELS e2e TIMEOUT 300)
endif()

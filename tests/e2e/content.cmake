# Checks of the generated game folder: the string table against its uses and the fonts, every
# file the game names against the manifest, and the generators' handling of wrong sources.
if(TARGET game_data)
  set(content_tests ${CMAKE_CURRENT_LIST_DIR}/../content)
  add_test(NAME content_strings
    COMMAND ${TIDEWICK_CONTENT_PYTHON} -B ${content_tests}/check_strings.py
            ${TIDEWICK_GAME_DIR} ${PROJECT_SOURCE_DIR}/content/strings/uses.txt ${PROJECT_SOURCE_DIR}/src)
  add_test(NAME content_manifest
    COMMAND ${TIDEWICK_CONTENT_PYTHON} -B ${content_tests}/check_manifest.py
            ${TIDEWICK_GAME_DIR} ${PROJECT_SOURCE_DIR}/content/manifest.txt
            ${PROJECT_SOURCE_DIR}/content/art/images.txt ${PROJECT_SOURCE_DIR}/src)
  add_test(NAME content_generators
    COMMAND ${TIDEWICK_CONTENT_PYTHON} -B ${content_tests}/test_generators.py)
  set_tests_properties(content_strings content_manifest content_generators PROPERTIES LABELS content)
endif()

# Replays that skip drawing (--draw-every, "draw off") see the same game as ones that draw
# every frame: the same dumps, and the screenshots still draw their frames.
if(TARGET solve)
  add_test(NAME e2e.draw.skipped_frames
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/draw.sh $<TARGET_FILE:tidewick> $<TARGET_FILE:solve>)
  set_tests_properties(e2e.draw.skipped_frames PROPERTIES LABELS e2e TIMEOUT 300)
endif()

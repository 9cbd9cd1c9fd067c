# The world: unit types with their sprites and icons (content/units), the boatman, boats and
# other world sprites, backdrop pictures, decorations and backdrop files (content/backdrops),
# particle templates with their textures (content/particles) and the puzzles (content/puzzles),
# each puzzle proved solvable by the solver while it is built.
include(${CMAKE_CURRENT_LIST_DIR}/../lib/ContentTools.cmake)

set(world_dir ${CMAKE_CURRENT_LIST_DIR})
set(world_style ${world_dir}/../art/style.py)
set(world_common ${world_dir}/worldfiles.py ${world_style} ${TIDEWICK_CONTENT_LIB})
set(world_rig ${world_dir}/rig.py ${world_dir}/cast.py)

# Unit types: one command per source, so that changing one animal redraws only that one.
file(GLOB world_units CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/content/units/*.unit)
set(world_unit_outputs "")
foreach(source IN LISTS world_units)
  get_filename_component(name ${source} NAME_WE)
  set(outputs
    ${TIDEWICK_GAME_DIR}/Template/${name}.puzz
    ${TIDEWICK_GAME_DIR}/Resource/Units/${name}.spt
    ${TIDEWICK_GAME_DIR}/Resource/Units/${name}.pic
    ${TIDEWICK_GAME_DIR}/Resource/Units/${name}_icon.pic)
  add_custom_command(OUTPUT ${outputs}
    COMMAND ${TIDEWICK_PY} ${world_dir}/build_unit.py ${source} ${TIDEWICK_GAME_DIR}
    DEPENDS ${source} ${world_dir}/build_unit.py ${world_dir}/unitsource.py ${world_rig} ${world_common}
    COMMENT "Drawing the unit type ${name}"
    VERBATIM)
  list(APPEND world_unit_outputs ${outputs})
endforeach()
tidewick_game_files(${world_unit_outputs})

# The boatman, the boats and the small world sprites.
set(world_sprite_outputs "")
foreach(name man walk Smoke sparkle Swam)
  list(APPEND world_sprite_outputs ${TIDEWICK_GAME_DIR}/Resource/${name}.spt ${TIDEWICK_GAME_DIR}/Resource/${name}.pic)
endforeach()
foreach(seats 1 2 3)
  list(APPEND world_sprite_outputs ${TIDEWICK_GAME_DIR}/Resource/boat${seats}.pic ${TIDEWICK_GAME_DIR}/Resource/boatu${seats}.pic)
endforeach()
list(APPEND world_sprite_outputs ${TIDEWICK_GAME_DIR}/Resource/StandIcon.pic ${TIDEWICK_GAME_DIR}/Resource/DockIcon.pic)
add_custom_command(OUTPUT ${world_sprite_outputs}
  COMMAND ${TIDEWICK_PY} ${world_dir}/build_sprites.py ${TIDEWICK_GAME_DIR}
  DEPENDS ${world_dir}/build_sprites.py ${world_dir}/boatman.py ${world_dir}/rig.py ${world_common}
  COMMENT "Drawing the boatman, the boats and the world sprites"
  VERBATIM)
tidewick_game_files(${world_sprite_outputs})

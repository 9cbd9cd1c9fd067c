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

# Decorations: every picture of the catalogue and the decoration files. The catalogue says
# which files it writes; configure asks it, so a new line adds a new output.
set(world_catalogue ${PROJECT_SOURCE_DIR}/content/backdrops/decorations.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${world_catalogue}
  ${world_dir}/catalogue.py ${world_dir}/build_decorations.py)
execute_process(
  COMMAND ${TIDEWICK_PY} ${world_dir}/build_decorations.py --list ${world_catalogue}
  OUTPUT_VARIABLE world_deco_files ERROR_VARIABLE world_deco_error RESULT_VARIABLE world_deco_result
  OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT world_deco_result EQUAL 0)
  message(FATAL_ERROR "${world_deco_error}")
endif()
string(REPLACE "\n" ";" world_deco_files "${world_deco_files}")
list(TRANSFORM world_deco_files PREPEND ${TIDEWICK_GAME_DIR}/)
add_custom_command(OUTPUT ${world_deco_files}
  COMMAND ${TIDEWICK_PY} ${world_dir}/build_decorations.py ${world_catalogue} ${TIDEWICK_GAME_DIR}
  DEPENDS ${world_catalogue} ${world_dir}/build_decorations.py ${world_dir}/catalogue.py
          ${world_dir}/scenery.py ${world_dir}/layouts.py ${world_dir}/rig.py
          ${world_dir}/onlookers.py ${world_common}
  COMMENT "Drawing the decorations and backdrop pictures"
  VERBATIM)
tidewick_game_files(${world_deco_files})

# Backdrop files, from their sources; they read the decorations' picture sizes.
file(GLOB world_backdrops CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/content/backdrops/*.txt)
list(REMOVE_ITEM world_backdrops ${world_catalogue})
set(world_backdrop_outputs "")
foreach(source IN LISTS world_backdrops)
  get_filename_component(name ${source} NAME_WE)
  if(name STREQUAL "default")
    list(APPEND world_backdrop_outputs ${TIDEWICK_GAME_DIR}/Background/default.tpl)
  else()
    list(APPEND world_backdrop_outputs ${TIDEWICK_GAME_DIR}/Background/${name}.bkf)
  endif()
endforeach()
add_custom_command(OUTPUT ${world_backdrop_outputs}
  COMMAND ${TIDEWICK_PY} ${world_dir}/build_backdrops.py ${world_catalogue} ${TIDEWICK_GAME_DIR} ${world_backdrops}
  DEPENDS ${world_backdrops} ${world_catalogue} ${world_deco_files} ${world_dir}/build_backdrops.py
          ${world_dir}/catalogue.py ${world_dir}/layouts.py ${world_common}
  COMMENT "Writing the backdrop files"
  VERBATIM)
tidewick_game_files(${world_backdrop_outputs})

# Particle templates, checked against the components the game knows and the textures drawn.
file(GLOB world_particles CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/content/particles/*.tpl)
set(world_particle_outputs "")
foreach(source IN LISTS world_particles)
  get_filename_component(name ${source} NAME)
  list(APPEND world_particle_outputs ${TIDEWICK_GAME_DIR}/Template/${name})
endforeach()
add_custom_command(OUTPUT ${world_particle_outputs}
  COMMAND ${TIDEWICK_PY} ${world_dir}/build_particles.py ${world_catalogue} ${TIDEWICK_GAME_DIR} ${world_particles}
  DEPENDS ${world_particles} ${world_catalogue} ${world_dir}/build_particles.py ${world_dir}/catalogue.py
          ${world_common}
  COMMENT "Checking the particle templates"
  VERBATIM)
tidewick_game_files(${world_particle_outputs})

# Puzzles and campaign missions: each source compiles into its level file (and info file), and
# the solver proves it
# solvable with the least number of crossings the source records; its moves are kept in
# build/content/puzzles for the replay tests.
file(GLOB world_puzzles CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/content/puzzles/*.txt
  ${PROJECT_SOURCE_DIR}/content/missions/*.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${world_puzzles})
set(world_puzzle_outputs "")
set(world_solutions "")
if(world_puzzles)
  execute_process(
    COMMAND ${TIDEWICK_PY} ${world_dir}/build_puzzle.py --list ${world_puzzles}
    OUTPUT_VARIABLE world_puzzle_list ERROR_VARIABLE world_puzzle_error RESULT_VARIABLE world_puzzle_result
    OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT world_puzzle_result EQUAL 0)
    message(FATAL_ERROR "${world_puzzle_error}")
  endif()
  string(REPLACE "\n" ";" world_puzzle_list "${world_puzzle_list}")
endif()
foreach(entry IN LISTS world_puzzle_list)
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 source)
  list(GET parts 1 files)
  string(REPLACE "," ";" files "${files}")
  list(TRANSFORM files PREPEND ${TIDEWICK_GAME_DIR}/)
  get_filename_component(name ${source} NAME_WE)
  set(solution ${CMAKE_BINARY_DIR}/content/puzzles/${name}.solution)
  add_custom_command(OUTPUT ${files} ${solution}
    COMMAND ${TIDEWICK_PY} ${world_dir}/build_puzzle.py ${source} ${TIDEWICK_GAME_DIR} $<TARGET_FILE:solve> ${solution}
    DEPENDS ${source} ${world_dir}/build_puzzle.py ${world_dir}/layouts.py ${world_common} solve
            ${world_unit_outputs} ${world_backdrop_outputs}
    COMMENT "Compiling and solving the puzzle ${name}"
    VERBATIM)
  list(APPEND world_puzzle_outputs ${files})
  list(APPEND world_solutions ${solution})
endforeach()
tidewick_game_files(${world_puzzle_outputs} ${world_solutions})

# Pictures of the world as the level draws it, for looking at it: one level of every layout, a
# fight and the onlookers and the boatman cheering (build/contact/world_*.png; not built by default).
set(world_previews "")
foreach(preview
    "layout1|Puzzle\\04_fox_hen_grain.puz|--seat;Hen"
    "layout4|Puzzle\\10_skunk_and_eggs.puz|--seat;Fox"
    "layout7|Puzzle\\07_crowded_boat.puz|--seat;Sheep;Hen;Fox"
    "layout3|Puzzle\\11_first_island.puz|--seat;Hen;--view;700"
    "layout0|Puzzle\\08_island_meeting.puz|--dock;1;--seat;Sheep;Hen;--view;1000"
    "layout6|Background\\doc3_bot3_dusk.bkf|--seat;Tiger;Wolf;Fox"
    "layout5|Puzzle\\14_three_rivers.puz|--view;2200;--dock;4"
    "layout2|Puzzle\\16_two_islands.puz|--view;1500;--dock;2;--seat;Wolf;Skunk"
    "layout8|Puzzle\\15_long_voyage.puz|--seat;Tiger;Sheep;Hen"
    "fight|Puzzle\\04_fox_hen_grain.puz|--dock;1;--smoke;0;1"
    "cheer|Puzzle\\08_island_meeting.puz|--anim;win;--view;1000")
  string(REPLACE "|" ";" parts "${preview}")
  list(GET parts 0 name)
  list(GET parts 1 file)
  list(SUBLIST parts 2 -1 options)
  set(out ${CMAKE_BINARY_DIR}/contact/world_${name}.png)
  add_custom_command(OUTPUT ${out}
    COMMAND ${TIDEWICK_PY} ${world_dir}/preview.py ${TIDEWICK_GAME_DIR} ${file} ${out} ${options}
    DEPENDS ${world_dir}/preview.py ${world_unit_outputs} ${world_sprite_outputs} ${world_backdrop_outputs}
            ${world_puzzle_outputs}
    COMMENT "Drawing the world preview ${name}"
    VERBATIM)
  list(APPEND world_previews ${out})
endforeach()
add_custom_target(world_previews DEPENDS ${world_previews})

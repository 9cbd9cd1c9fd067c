// Joins the game controller to the generated puzzles: a won daily puzzle is kept in the current
// profile and closed by its result panel.
#pragma once

struct GameHooks;

void InstallGeneratedHooks(GameHooks& hooks);

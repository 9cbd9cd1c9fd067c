// Greedy play: a player who never carries anything back and always boards the step hint's first
// answer. A puzzle this player wins is a chore rather than a puzzle.
#pragma once

class PuzzelManager;

// Plays the level as it stands (boat empty) greedily with the game's own moves and hint; true
// when that wins. The level is left as the play leaves it.
bool GreedyPlayWins(PuzzelManager& level);

// Small services the front-end's pages share: page changes through the transition, the current
// player's name in texts, and the main menu's welcome line.
#pragma once

#include <string>

class CMenuPage;

namespace frontend {

// The text of format with its first "%s" replaced by name ("%%" gives "%"); any other "%" stays
// as it is, so neither a name nor a translated text can act as a format.
std::string FormatWithName(const char* format, const char* name);

// The front-end page in a MainMenu slot, or null (no page table, or an empty slot).
CMenuPage* Page(int slot);
// Changes to a front-end page behind the transition; nothing when the page does not exist.
void SwitchTo(int slot);
// The current player's name as it is drawn (plain text); "..." when no profile exists or none is
// current.
std::string CurrentPlayerName();
// Rewrites the main menu's welcome line (after the current player changed).
void RefreshWelcome();
// Ends the game as the menus' quit buttons do.
void QuitGame();

} // namespace frontend

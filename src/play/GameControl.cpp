// The registered game controller.
#include "play/GameControl.h"

namespace {
// Null until SetGameControl is called; a later call replaces the earlier control.
IGameControl* s_pGameControl = nullptr;
}

IGameControl* GameControl() { return s_pGameControl; }

void SetGameControl(IGameControl* control) { s_pGameControl = control; }

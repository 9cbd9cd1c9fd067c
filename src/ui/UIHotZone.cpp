// Hot zones.
#include "ui/UIHotZone.h"

// The pressed button is passed into the event, so callbacks can tell which button was used.
void CUIHotZone::OnMouseUp(int button, int, int) { Fire(kCallbackActivated, 0, 0, button); }

void CUIHotZone::OnChar(int character) { Fire(kCallbackHotZoneChar, 0, static_cast<uint8_t>(character)); }

// CUIEvent: the record a widget hands to its callbacks, and the callback type.
#pragma once

#include <cstdint>

struct CUIEvent {
    // Word 0: the user value stored with the callback (pages keep their own object pointer
    // there, so it is pointer-sized). Words 1 to 4 are set by the widget that fires.
    intptr_t m_nUser = 0;
    int32_t m_nWord1 = 0;
    int32_t m_nValue = 0;  // word 2: a new value (check state, chosen index, position)
    uint8_t m_cChar = 0;   // word 3: a typed character
    int32_t m_nButton = 0; // word 4: the mouse button of an activation (0 left, 2 right)
};

// A callback gets the widget's name (its 20-byte name array) and the event, valid only
// during the call.
using UICallback = void (*)(const char* name, CUIEvent* event);

// Callback slots used by the toolkit.
enum UICallbackSlot {
    kCallbackActivated = 0,
    kCallbackChanged = 1,
    kCallbackHotZoneChar = 2,
    kCallbackItemPressed = 3,
    kCallbackFocusLost = 4,
    kCallbackFocusGained = 5,
    kCallbackSlots = 6,
};

// Widget sound events (index into a widget's sounds; 0 is never played).
enum UISoundEvent {
    kSoundMouseDown = 1,
    kSoundChar = 2,
    kSoundItemChanged = 3,
    kSoundFocusGained = 4,
    kSoundFocusLost = 5,
    kSoundMouseEnter = 6,
    kSoundMouseLeave = 7,
    kSoundEvents = 8,
};

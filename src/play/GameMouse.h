// GameMouse: one mouse event as the game controller and the level receive it: its kind and its
// point on the logical screen and in the world (the view's scroll applied). The application's
// window procedure makes it once from the window message.
#pragma once

// The kinds of mouse event the game controller receives.
enum GameMouseEvent {
    kMouseLeftDown = 0,
    kMouseRightDown = 1,
    kMouseMiddleDown = 2,
    kMouseLeftUp = 3,
    kMouseRightUp = 4,
    kMouseMiddleUp = 5,
    kMouseLeftDouble = 6,
    kMouseRightDouble = 7,
    kMouseMiddleDouble = 8,
    kMouseWheelForward = 9,
    kMouseWheelBack = 10,
    // The pointer moved; no button changed.
    kMouseMove = 11,
};

struct GameMouse {
    GameMouseEvent eKind = kMouseMove;
    // Logical screen pixels (1024 x 768).
    float fScreenX = 0.0f;
    float fScreenY = 0.0f;
    // World pixels: the screen point with the view's scroll at the time of the event.
    float fWorldX = 0.0f;
    float fWorldY = 0.0f;
};

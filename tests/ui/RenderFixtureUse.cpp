// The engine tests' renderer fixture, shared with the widget golden-image tests.
#include "engine/RenderFixture.cpp"

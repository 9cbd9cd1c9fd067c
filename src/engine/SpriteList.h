// Reading ".spt" animation lists into animations, without a sheet or a renderer.
#pragma once

#include "engine/CSprite.h"

#include <string>
#include <vector>

// The animations of a ".spt" text: at most CSprite::kMaxLines lines of CSprite::kMaxLineLength
// characters are read; every row has at least one frame; numbers are held within ±10^9.
std::vector<SPRITE_ANIM> ParseSpriteList(const std::string& text);

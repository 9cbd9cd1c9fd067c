// Random numbers in [low, high) from the C library's generator, avoiding an immediate repeat.
#pragma once

int RandomInt(int low, int high);
float RandomFloat(float low, float high);

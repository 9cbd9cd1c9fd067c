// The puzzle world's sounds with no sound behind them, for fuzzing without the audio code.
#include "puzzle/PuzzleSound.h"

namespace puzzlesound {

void PlayCommon(int) {}
bool StartLoop(int) { return false; }
void StopLoop(int) {}

} // namespace puzzlesound

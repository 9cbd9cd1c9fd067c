// Test programs that draw levels and pages register the game's pictures and sounds for the
// puzzle world before any test runs, as the application does at start-up.
#include "play/RendererPuzzleArt.h"

#include <gtest/gtest.h>

namespace {

class GameArtEnvironment : public ::testing::Environment {
public:
    void SetUp() override { UseGameArtAndSound(); }
};

const ::testing::Environment* const g_pGameArt = ::testing::AddGlobalTestEnvironment(new GameArtEnvironment);

} // namespace

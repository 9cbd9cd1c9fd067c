// Test fixture for drawing through the real renderer: a temporary program folder for fixture
// files, a renderer on the software device, frames, and golden-image comparison.
#pragma once

#include "core/Files.h"
#include "engine/CRenderer.h"
#include "platform/desktop/Window.h"
#include "support/TestSupport.h"

#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace enginetest {

// ARGB pixels of a small picture, row after row.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> argb;
    uint32_t& At(int x, int y) { return argb[static_cast<size_t>(y) * width + x]; }
};

Picture MakePicture(int width, int height, uint32_t fill);

// Writes a picture as PNG under the program folder (path with forward slashes).
void WritePicture(const std::filesystem::path& file, const Picture& picture);

// The glyph strip of the fixture font: glyph g is (g % 5) + 3 pixels wide and kGlyphHeight
// high, white with a transparent column on its right edge and a transparent top-left pixel.
constexpr int kGlyphHeight = 10;
int GlyphWidth(char ch);
// Writes "Font/<image>" and "Font/<fontFile>" (the 660-byte font file naming the image).
// widthShift changes every glyph width by that much (to tell two fonts apart).
void WriteFixtureFont(const std::filesystem::path& program, const std::string& fontFile, const std::string& image,
                      int widthShift = 0);
// The 660 bytes of a font file.
std::string FontFileBytes(const std::string& imageName, const std::vector<int32_t>& edges);

// Points the file service at a fresh program folder (and a data folder beside it) and makes it
// current, for the lifetime of the object; the earlier folders come back afterwards.
class GameFolders {
public:
    GameFolders();
    ~GameFolders();
    GameFolders(const GameFolders&) = delete;
    GameFolders& operator=(const GameFolders&) = delete;
    std::filesystem::path Program() const { return m_Temp.Path() / "program"; }
    void Put(const std::string& name, const std::string& bytes) const;

private:
    testsupport::TempFolder m_Temp;
    std::string m_strOldProgram, m_strOldData;
    bool m_bOldWritable = true;
    std::unique_ptr<testsupport::CurrentFolder> m_pCurrent;
};

class RenderTest : public ::testing::Test {
protected:
    // Back-buffer size; the logical screen stays 1024 x 768.
    virtual int BackWidth() const { return 1024; }
    virtual int BackHeight() const { return 768; }

    void SetUp() override;
    void TearDown() override;

    std::filesystem::path Program() const { return m_pFolders->Program(); }
    void Put(const std::string& name, const std::string& bytes) { m_pFolders->Put(name, bytes); }

    // Begins a frame cleared to the background colour, with the 2D states on.
    void BeginFrame();
    // Ends and presents it.
    void EndFrame();
    // A pixel of the back buffer (alpha forced to 255: the presented colour).
    uint32_t Pixel(int x, int y) const;
    // Compares a rectangle of the back buffer with tests/data/golden/<name>.png; with
    // TIDEWICK_UPDATE_GOLDEN=1 a missing or different reference is (re)written instead.
    void ExpectGolden(const std::string& name, int left, int top, int width, int height) const;

    plat::Window m_Window;
    std::unique_ptr<CRenderer> m_pRenderer;
    CRenderer* R() { return m_pRenderer.get(); }

private:
    std::unique_ptr<GameFolders> m_pFolders;
};

constexpr uint32_t kBackground = 0xFF202020u;

} // namespace enginetest

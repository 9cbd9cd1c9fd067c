// Renderer fixture: fixture files, frames on the software device, golden images.
#include "support/RenderFixture.h"

#include "engine/CDevice.h"
#include "engine/CSingleton.h"
#include "platform/desktop/ImageDecoder.h"

#include <cstdlib>
#include <cstring>

namespace fs = std::filesystem;

namespace enginetest {

// The size_t cast keeps width * height from overflowing int.
Picture MakePicture(int width, int height, uint32_t fill)
{
    Picture p;
    p.width = width;
    p.height = height;
    p.argb.assign(static_cast<size_t>(width) * height, fill);
    return p;
}

void WritePicture(const fs::path& file, const Picture& picture)
{
    fs::create_directories(file.parent_path());
    // On failure, ASSERT_TRUE returns from this helper only, not from the calling test. The row
    // stride is 4 bytes per ARGB pixel.
    ASSERT_TRUE(plat::WritePng(file.string(), picture.argb.data(), picture.width, picture.height, picture.width * 4))
        << file;
}

// Matches glyph g = ch - 33 of the fixture font with no width shift: '!' (33) gives 3, '%' (37)
// gives 7, and 'A' (65) gives (32 % 5) + 3 = 5.
int GlyphWidth(char ch) { return ((static_cast<unsigned char>(ch) - 33) % 5) + 3; }

// The layout is the image name zero-padded in 260 bytes, then up to 100 little-endian 32-bit edges
// from offset 260, so 260 + 400 = 660. Longer names and extra edges are cut off.
std::string FontFileBytes(const std::string& imageName, const std::vector<int32_t>& edges)
{
    std::string bytes(660, '\0');
    std::memcpy(bytes.data(), imageName.data(), std::min<size_t>(imageName.size(), 260));
    for (size_t g = 0; g < edges.size() && g < 100; ++g) {
        const uint32_t v = static_cast<uint32_t>(edges[g]);
        for (int b = 0; b < 4; ++b)
            bytes[260 + 4 * g + b] = static_cast<char>((v >> (8 * b)) & 0xFF);
    }
    return bytes;
}

void WriteFixtureFont(const fs::path& program, const std::string& fontFile, const std::string& image, int widthShift)
{
    std::vector<int32_t> edges;
    int x = 0;
    // Edges are cumulative right edges. With shift 0, glyph 0 is 3 wide and ends at 3, and glyph 1
    // is 4 wide and ends at 7.
    for (int g = 0; g < 100; ++g) {
        x += (g % 5) + 3 + widthShift;
        edges.push_back(x);
    }
    // The strip is exactly as wide as the last edge and starts fully transparent.
    Picture strip = MakePicture(x, kGlyphHeight, 0x00000000u);
    int left = 0;
    for (int g = 0; g < 100; ++g) {
        // The fill stops at edge - 1, so the last column of each glyph stays transparent as a
        // separator.
        for (int yy = 0; yy < kGlyphHeight; ++yy)
            for (int xx = left; xx < edges[g] - 1; ++xx)
                strip.At(xx, yy) = 0xFFFFFFFFu;
        strip.At(left, 0) = 0x00000000u;
        left = edges[g];
    }
    // The image is written before the font file that names it.
    WritePicture(program / "Font" / image, strip);
    testsupport::WriteFile(program / "Font" / fontFile, FontFileBytes(image, edges));
}

GameFolders::GameFolders()
    : m_strOldProgram(ProgramFolder()), m_strOldData(DataFolder()), m_bOldWritable(IsProgramFolderWritable())
{
    // The program folder must exist before it is made the current folder. The data folder is only
    // named here, not created.
    fs::create_directories(Program());
    SetFolders(Program().string(), (m_Temp.Path() / "data").string(), false);
    m_pCurrent = std::make_unique<testsupport::CurrentFolder>(Program());
}

GameFolders::~GameFolders()
{
    // The working directory is restored before the folders, and both happen before m_Temp removes
    // the temporary folder.
    m_pCurrent.reset();
    SetFolders(m_strOldProgram, m_strOldData, m_bOldWritable);
}

void GameFolders::Put(const std::string& name, const std::string& bytes) const
{
    testsupport::WriteFile(Program() / name, bytes);
}

void RenderTest::SetUp()
{
    // The folders are switched before the renderer is created and initialised.
    m_pFolders = std::make_unique<GameFolders>();
    m_pRenderer = std::make_unique<CRenderer>();
    m_pRenderer->Init(&m_Window, BackWidth(), BackHeight(), 32);
    m_pRenderer->GetDevice()->m_BackgroundColor = kBackground;
}

void RenderTest::TearDown()
{
    // The device is released before the renderer is destroyed, and the folders go last.
    if (m_pRenderer && m_pRenderer->GetDevice())
        m_pRenderer->GetDevice()->Release();
    m_pRenderer.reset();
    m_pFolders.reset();
}

void RenderTest::BeginFrame()
{
    m_pRenderer->GetDevice()->BeginFrame();
    m_pRenderer->SetRenderMode(false);
}

void RenderTest::EndFrame() { m_pRenderer->GetDevice()->EndFrame(); }

uint32_t RenderTest::Pixel(int x, int y) const
{
    // Reads the singleton device's back buffer row by row, using its own width as the stride.
    const plat::SoftDevice* device = CSingleton::GetD3D();
    return device->BackBufferPixels()[static_cast<size_t>(y) * device->BackBufferWidth() + x] | 0xFF000000u;
}

void RenderTest::ExpectGolden(const std::string& name, int left, int top, int width, int height) const
{
    std::vector<uint32_t> actual;
    actual.reserve(static_cast<size_t>(width) * height);
    // Pixels are collected row by row, the same order as a PNG's rows and the decoded argb.
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < left + width; ++x)
            actual.push_back(Pixel(x, y));

    const fs::path reference = fs::path(TIDEWICK_TEST_DATA) / "golden" / (name + ".png");
    const char* update = std::getenv("TIDEWICK_UPDATE_GOLDEN");
    const bool updating = update && std::strcmp(update, "1") == 0;
    plat::DecodedImage expected;
    // A reference that fails to decode is treated the same as a missing one.
    const bool found = fs::exists(reference) && plat::DecodeImageFile(reference.string(), expected);
    // A size mismatch counts as a difference. Expected alpha is forced to 255 too, so only the
    // colour channels are compared.
    bool same = found && expected.width == uint32_t(width) && expected.height == uint32_t(height);
    if (same)
        for (size_t i = 0; i < actual.size() && same; ++i)
            same = (expected.argb[i] | 0xFF000000u) == actual[i];
    if (same)
        return;
    // Updating happens only when the variable is exactly "1", and then it replaces the reference
    // without failing the test.
    if (updating) {
        fs::create_directories(reference.parent_path());
        ASSERT_TRUE(plat::WritePng(reference.string(), actual.data(), width, height, width * 4)) << reference;
        std::printf("golden image written: %s\n", reference.string().c_str());
        return;
    }
    // Keep what was drawn for a look.
    const std::string drawn = (fs::temp_directory_path() / ("tidewick-" + name + ".actual.png")).string();
    // The drawn image is written before the failure is reported; the result of this write is not
    // checked.
    plat::WritePng(drawn, actual.data(), width, height, width * 4);
    if (!found)
        ADD_FAILURE() << "golden image missing: " << reference
                      << " (run with TIDEWICK_UPDATE_GOLDEN=1 to create it; drawn: " << drawn << ")";
    else
        ADD_FAILURE() << "drawing differs from golden image " << reference << " (drawn: " << drawn << ")";
}

} // namespace enginetest

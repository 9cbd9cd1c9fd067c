// A renderer on a software device over a temporary game folder, and image files made for tests.
#pragma once

#include "core/Files.h"
#include "engine/CRenderer.h"
#include "platform/desktop/ImageDecoder.h"
#include "platform/gfx/SoftDevice.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class RendererFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The software device's test hooks are reset here and again in TearDown, so hooks one test
        // sets never reach the next.
        plat::SoftGraphics::Hooks() = plat::SoftGraphics::TestHooks{};
        // Program and data folders point into the temporary folder, the data folder below it; the
        // last argument marks the program folder writable.
        SetFolders(m_Folder.Str(), m_Folder.Str() + "/data", true);
        // Held until TearDown resets it, after the renderer is gone.
        m_pCurrent = std::make_unique<testsupport::CurrentFolder>(m_Folder.Path());
    }
    void TearDown() override
    {
        // The renderer goes first, while the folders and hooks it was made with are still in
        // place.
        delete m_pRenderer;
        m_pRenderer = nullptr;
        m_pCurrent.reset();
        plat::SoftGraphics::Hooks() = plat::SoftGraphics::TestHooks{};
    }

    // Every helper below dereferences m_pRenderer, so a test calls Start before any of them.
    CRenderer& Start(int width = 1024, int height = 768)
    {
        m_pRenderer = new CRenderer();
        m_pRenderer->Init(nullptr, width, height, 32);
        return *m_pRenderer;
    }

    // Writes a PNG of w x h pixels coloured by f(x, y) under the game folder.
    void MakeImage(const std::string& name, int w, int h, const std::function<uint32_t(int, int)>& f)
    {
        // Row-major, index y * w + x; the size_t casts keep the product out of int arithmetic.
        std::vector<uint32_t> pixels(static_cast<size_t>(w) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                pixels[static_cast<size_t>(y) * w + x] = f(x, y);
        std::filesystem::create_directories((m_Folder.Path() / name).parent_path());
        // Rows are w * 4 bytes, four bytes a pixel; a failed write stops this helper through
        // ASSERT_TRUE.
        ASSERT_TRUE(plat::WritePng((m_Folder.Path() / name).string(), pixels.data(), w, h, w * 4));
    }

    void BeginFrame() { m_pRenderer->GetDevice()->BeginFrame(); }
    void EndFrame() { m_pRenderer->GetDevice()->EndFrame(); }
    // The frame last presented by EndFrame, not the back buffer being drawn.
    const uint32_t* Frame() const { return m_pRenderer->GetDevice()->GetD3DDevice()->PresentedFrame().data(); }
    uint32_t BackPixel(int x, int y) const
    {
        plat::SoftDevice* d = m_pRenderer->GetDevice()->GetD3DDevice();
        // The back buffer's row stride is its width in pixels.
        return d->BackBufferPixels()[static_cast<size_t>(y) * d->BackBufferWidth() + x];
    }

    testsupport::TempFolder m_Folder;
    std::unique_ptr<testsupport::CurrentFolder> m_pCurrent;
    CRenderer* m_pRenderer = nullptr;
};

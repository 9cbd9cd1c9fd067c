// What the engine needs to know about the graphics device: its colour depth and the largest
// texture it can make.
#pragma once

#include <cstdint>
#include <string>

class CDeviceCaps {
public:
    CDeviceCaps() = default;
    virtual ~CDeviceCaps() = default;

    std::string m_strDeviceName = "Unknown Device";
    int m_nColorDepth = 32;
    int m_nMaxTextureWidth = 2048;
    int m_nMaxTextureHeight = 2048;
    // Recorded for completeness; nothing reads them.
    uint32_t m_nVertexProcessing = 0;
    uint32_t m_nVertexShaderVersion = 0;
    uint32_t m_nPixelShaderVersion = 0;
};

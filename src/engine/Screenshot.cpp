// Screenshots of the presented back buffer.
#include "engine/Screenshot.h"

#include "engine/CSingleton.h"
#include "platform/desktop/ImageDecoder.h"
#include "platform/gfx/SoftDevice.h"

bool SaveScreenshot(const std::string& path, std::string& error)
{
    // The device is fetched only after its slot is known to hold one, so GetD3D is never called
    // without a device.
    if (!CSingleton::Has(CSingleton::kD3DSlot)) {
        error = "no graphics device";
        return false;
    }
    const plat::SoftDevice* device = CSingleton::GetD3D();
    const std::vector<uint32_t>& frame = device->PresentedFrame();
    const uint32_t width = device->BackBufferWidth();
    const uint32_t height = device->BackBufferHeight();
    // The presented frame must hold at least width × height pixels, so WritePng never reads past
    // its end.
    if (width == 0 || height == 0 || frame.size() < size_t(width) * height) {
        error = "the device holds no frame";
        return false;
    }
    // The pixels are 32-bit and the rows tightly packed, so the stride is width × 4 bytes.
    if (!plat::WritePng(path, frame.data(), width, height, static_cast<int>(width * 4))) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

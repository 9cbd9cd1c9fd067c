// Result codes of the software graphics device: zero or positive is success, negative a failure,
// so callers can check every device call the same way.
#pragma once

#include <cstdint>

namespace plat {

using DeviceResult = long;

constexpr DeviceResult kDevOk = 0;
constexpr DeviceResult kDevFalse = 1; // success with information
constexpr DeviceResult kDevFail = static_cast<int32_t>(0x80004005u);
constexpr DeviceResult kDevOutOfMemory = static_cast<int32_t>(0x8007000Eu);
constexpr DeviceResult kDevInvalidArg = static_cast<int32_t>(0x80070057u);
constexpr DeviceResult kDevNotImplemented = static_cast<int32_t>(0x80004001u);
constexpr DeviceResult kDevOutOfVideoMemory = static_cast<int32_t>(0x8876017Cu);
constexpr DeviceResult kDevWrongTextureFormat = static_cast<int32_t>(0x88760818u);
constexpr DeviceResult kDevDeviceLost = static_cast<int32_t>(0x88760868u);
constexpr DeviceResult kDevDeviceNotReset = static_cast<int32_t>(0x88760869u);
constexpr DeviceResult kDevNotAvailable = static_cast<int32_t>(0x8876086Au);
constexpr DeviceResult kDevInvalidCall = static_cast<int32_t>(0x8876086Cu);

// Symbolic name and one-sentence description of a result code; unknown codes get a generic text.
const char* DeviceResultName(DeviceResult result);
const char* DeviceResultDescription(DeviceResult result);

} // namespace plat

// Names and descriptions of the software device's result codes.
#include "platform/DeviceResult.h"

namespace plat {
namespace {

// One row of the table: a result code with its symbolic name and its one-sentence description.
struct ResultText {
    DeviceResult code;
    const char* name;
    const char* description;
};

constexpr ResultText kResultTexts[] = {
    {kDevOk, "DEV_OK", "The call succeeded."},
    {kDevFalse, "DEV_FALSE", "The call succeeded with information."},
    {kDevFail, "DEVERR_FAIL", "An unspecified failure occurred."},
    {kDevOutOfMemory, "DEVERR_OUTOFMEMORY", "Not enough memory to complete the call."},
    {kDevInvalidArg, "DEVERR_INVALIDARG", "An argument of the call is not valid."},
    {kDevNotImplemented, "DEVERR_NOTIMPL", "The device does not implement this call."},
    {kDevOutOfVideoMemory, "DEVERR_OUTOFVIDEOMEMORY", "Not enough texture memory to complete the call."},
    {kDevWrongTextureFormat, "DEVERR_WRONGTEXTUREFORMAT", "The pixel format of the texture is not supported."},
    {kDevDeviceLost, "DEVERR_DEVICELOST", "The device is lost and cannot be reset yet."},
    {kDevDeviceNotReset, "DEVERR_DEVICENOTRESET", "The device is lost but can be reset now."},
    {kDevNotAvailable, "DEVERR_NOTAVAILABLE", "The requested format or mode is not available."},
    {kDevInvalidCall, "DEVERR_INVALIDCALL", "The call is invalid, for example a parameter has an invalid value."},
};

// Linear search through the table. The first row with an equal code wins, and the result is
// nullptr when the code is not listed.
const ResultText* Find(DeviceResult result)
{
    for (const auto& entry : kResultTexts)
        if (entry.code == result)
            return &entry;
    return nullptr;
}

} // namespace

const char* DeviceResultName(DeviceResult result)
{
    const ResultText* entry = Find(result);
    // Unlisted codes are told apart only by sign. For example, -5 gives DEVERR_UNKNOWN, while 2
    // gives DEV_UNKNOWN_SUCCESS.
    return entry ? entry->name : (result < 0 ? "DEVERR_UNKNOWN" : "DEV_UNKNOWN_SUCCESS");
}

const char* DeviceResultDescription(DeviceResult result)
{
    const ResultText* entry = Find(result);
    // Unlike the name, the fallback description is the same for unknown successes and unknown
    // failures.
    return entry ? entry->description : "The device returned a result code this game does not know.";
}

} // namespace plat

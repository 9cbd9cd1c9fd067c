// Saving the last presented frame as a PNG (the script harness's "screenshot" command).
#pragma once

#include <string>

// Writes the frame last presented by the renderer's device to path; false with a reason in
// error when there is no device or the file cannot be written.
bool SaveScreenshot(const std::string& path, std::string& error);

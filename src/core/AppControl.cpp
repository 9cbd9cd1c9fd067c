// The registered application object.
#include "core/AppControl.h"

namespace {
IAppControl* g_pApp = nullptr;
}

IAppControl* AppControl() { return g_pApp; }

void SetAppControl(IAppControl* app) { g_pApp = app; }

// The engine's registry of the device, the graphics device interface, the renderer and the camera.
#include "engine/CSingleton.h"

#include "core/common.h"

void CSingleton::Set(int slot, void* object)
{
    // The exception is thrown as a heap pointer, so handlers catch a pointer to it.
    if (slot < 0 || slot >= kSlotCount)
        throw new Exception("There is no such Singleton object. Array out of bound", "CSingleton class",
                            FormatParams("Slot: %d", slot), __LINE__, __FILE__);
    // Storing an object in an occupied slot throws. Storing null always succeeds and empties the
    // slot, so the slot can be filled again.
    if (object && s_Slots[slot])
        throw new Exception("Singleton lcass already existed. Singleton class cannot be createed twice",
                            "CSingleton class", FormatParams("Slot: %d", slot), __LINE__, __FILE__);
    s_Slots[slot] = object;
}

bool CSingleton::Has(int slot) { return slot >= 0 && slot < kSlotCount && s_Slots[slot] != nullptr; }

void* CSingleton::Lookup(int slot, const char* emptyMessage)
{
    // The getters below pass only their fixed slot constants. An empty slot throws with the
    // caller's message instead of returning null.
    if (!s_Slots[slot])
        throw new Exception(emptyMessage, "CSingleton class", nullptr, __LINE__, __FILE__);
    return s_Slots[slot];
}

CDevice* CSingleton::GetDevice()
{
    return static_cast<CDevice*>(Lookup(kDeviceSlot, "Device singleton does not exist"));
}

plat::SoftDevice* CSingleton::GetD3D()
{
    return static_cast<plat::SoftDevice*>(Lookup(kD3DSlot, "D3D Device singleton does not exist"));
}

CRenderer* CSingleton::GetRenderer()
{
    return static_cast<CRenderer*>(Lookup(kRendererSlot, "Renderer singleton does not exist"));
}

CCamera* CSingleton::GetCamera()
{
    return static_cast<CCamera*>(Lookup(kCameraSlot, "Camera singleton does not exist"));
}

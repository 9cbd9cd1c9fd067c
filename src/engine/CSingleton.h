// The engine's registry: seven slots through which every part of the engine reaches the
// device, the graphics device interface, the renderer and the camera.
#pragma once

namespace plat {
class SoftDevice;
}
class CDevice;
class CRenderer;
class CCamera;

class CSingleton {
public:
    static constexpr int kSlotCount = 7;
    static constexpr int kDeviceSlot = 0;
    static constexpr int kD3DSlot = 1;
    static constexpr int kRendererSlot = 2;
    static constexpr int kCameraSlot = 4;

    // Registers object in slot, or empties the slot when object is null.
    // Throws for a slot of 7 or more and for a slot that already holds an object.
    static void Set(int slot, void* object);

    // The registered objects; each throws its own message when its slot is empty.
    static CDevice* GetDevice();
    static plat::SoftDevice* GetD3D();
    static CRenderer* GetRenderer();
    static CCamera* GetCamera();

    // True when the slot holds an object (for code that may run before start-up or after shut-down).
    static bool Has(int slot);

private:
    static void* Lookup(int slot, const char* emptyMessage);
    static inline void* s_Slots[kSlotCount] = {};
};

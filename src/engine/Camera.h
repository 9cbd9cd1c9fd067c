// The engine's camera for the few things drawn in 3D: its projection matrix is set at the start
// of every frame, and its eye and look-at points order 3D particles.
#pragma once

#include "platform/gfx/DeviceMath.h"
#include "platform/gfx/SoftDevice.h"

class CCamera {
public:
    CCamera() = default;
    virtual plat::Matrix4 GetViewMatrix() const;
    virtual plat::Matrix4 GetProjectionMatrix(const plat::Viewport& viewport) const;
    virtual ~CCamera() = default;

    // The direction the camera looks in: at - eye.
    plat::Vector3 LookDirection() const { return plat::Vec3Subtract(m_vAt, m_vEye); }

    int m_bOrtho = 0;
    plat::Vector3 m_vEye{0.0f, 2.5f, 1.5f};
    plat::Vector3 m_vAt{0.0f, 1.2f, 0.0f};
    plat::Vector3 m_vUp{0.0f, 1.0f, 0.0f};
};

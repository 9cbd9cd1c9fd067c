// The engine's camera: right-handed look-at view and perspective or orthographic projection.
#include "engine/Camera.h"

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kNear = 0.1f;
constexpr float kFar = 80.0f;
} // namespace

// The view comes from the eye, look-at and up vectors by the right-handed look-at convention.
plat::Matrix4 CCamera::GetViewMatrix() const { return plat::MatrixLookAtRH(m_vEye, m_vAt, m_vUp); }

plat::Matrix4 CCamera::GetProjectionMatrix(const plat::Viewport& viewport) const
{
    // Orthographic projection spans the viewport's pixel size; perspective uses a 45-degree field
    // of view with aspect width / height, or 1 when height is 0; both clip between 0.1 and 80.
    const float width = static_cast<float>(viewport.width), height = static_cast<float>(viewport.height);
    if (m_bOrtho)
        return plat::MatrixOrthoRH(width, height, kNear, kFar);
    return plat::MatrixPerspectiveFovRH(kPi / 4.0f, height > 0 ? width / height : 1.0f, kNear, kFar);
}

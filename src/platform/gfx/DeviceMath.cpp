// Vector and matrix helpers of the graphics device (row-vector convention).
#include "platform/gfx/DeviceMath.h"

#include <cmath>

namespace plat {

// Starts from the all-zero default and sets the diagonal.
Matrix4 Matrix4::Identity()
{
    Matrix4 m;
    for (int i = 0; i < 4; ++i)
        m.m[i][i] = 1.0f;
    return m;
}

// Exact float comparison, so values that differ only by rounding compare unequal.
bool operator==(const Matrix4& a, const Matrix4& b)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (a.m[r][c] != b.m[r][c])
                return false;
    return true;
}

// Row-major product; for row vectors, v * a * b applies a first.
Matrix4 MatrixMultiply(const Matrix4& a, const Matrix4& b)
{
    Matrix4 out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out.m[r][c] = a.m[r][0] * b.m[0][c] + a.m[r][1] * b.m[1][c] + a.m[r][2] * b.m[2][c] + a.m[r][3] * b.m[3][c];
    return out;
}

Matrix4 MatrixScaling(float sx, float sy, float sz)
{
    Matrix4 m = Matrix4::Identity();
    m.m[0][0] = sx;
    m.m[1][1] = sy;
    m.m[2][2] = sz;
    return m;
}

Matrix4 MatrixTranslation(float tx, float ty, float tz)
{
    Matrix4 m = Matrix4::Identity();
    // With row vectors the translation sits in the last row.
    m.m[3][0] = tx;
    m.m[3][1] = ty;
    m.m[3][2] = tz;
    return m;
}

// Maps (1, 0, 0) to (cos, sin, 0); at angle pi/2 it lands on (0, 1, 0), turning from +x toward +y.
Matrix4 MatrixRotationZ(float angle)
{
    Matrix4 m = Matrix4::Identity();
    float c = std::cos(angle), s = std::sin(angle);
    m.m[0][0] = c;
    m.m[0][1] = s;
    m.m[1][0] = -s;
    m.m[1][1] = c;
    return m;
}

Matrix4 MatrixLookAtRH(const Vector3& eye, const Vector3& at, const Vector3& up)
{
    // zaxis points from the target back to the eye, so the camera looks down -z. If up is parallel
    // to that direction, the cross product is zero and the basis collapses.
    Vector3 zaxis = Vec3Normalize(Vec3Subtract(eye, at));
    Vector3 xaxis = Vec3Normalize(Vec3Cross(up, zaxis));
    Vector3 yaxis = Vec3Cross(zaxis, xaxis);
    Matrix4 m;
    m.m[0][0] = xaxis.x; m.m[0][1] = yaxis.x; m.m[0][2] = zaxis.x;
    m.m[1][0] = xaxis.y; m.m[1][1] = yaxis.y; m.m[1][2] = zaxis.y;
    m.m[2][0] = xaxis.z; m.m[2][1] = yaxis.z; m.m[2][2] = zaxis.z;
    // Negated dot products move the eye to the origin. With eye (0, 0, 5), target at the origin
    // and up +y, the axes are the unit axes and m[3][2] = -5, so the origin lands at z = -5, in
    // front of the camera.
    m.m[3][0] = -Vec3Dot(xaxis, eye);
    m.m[3][1] = -Vec3Dot(yaxis, eye);
    m.m[3][2] = -Vec3Dot(zaxis, eye);
    m.m[3][3] = 1.0f;
    return m;
}

Matrix4 MatrixPerspectiveFovRH(float fovY, float aspect, float zNear, float zFar)
{
    float yScale = 1.0f / std::tan(fovY / 2.0f);
    float xScale = yScale / aspect;
    Matrix4 m;
    m.m[0][0] = xScale;
    m.m[1][1] = yScale;
    m.m[2][2] = zFar / (zNear - zFar);
    // Copies -z into w for the perspective divide, so m[3][3] stays 0.
    m.m[2][3] = -1.0f;
    // Maps view depth -zNear to 0 and -zFar to 1 after the divide: at z = -zFar the numerator is
    // zFar * (zNear - zFar), which divided by zFar * (zNear - zFar) gives 1.
    m.m[3][2] = zNear * zFar / (zNear - zFar);
    return m;
}

Matrix4 MatrixOrthoRH(float width, float height, float zNear, float zFar)
{
    Matrix4 m;
    m.m[0][0] = 2.0f / width;
    m.m[1][1] = 2.0f / height;
    // As in the perspective case, z = -zNear maps to 0 and z = -zFar to 1, without a divide.
    m.m[2][2] = 1.0f / (zNear - zFar);
    m.m[3][2] = zNear / (zNear - zFar);
    m.m[3][3] = 1.0f;
    return m;
}

Vector3 Vec3Subtract(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vector3 Vec3Add(const Vector3& a, const Vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vector3 Vec3Scale(const Vector3& v, float s) { return {v.x * s, v.y * s, v.z * s}; }

Vector3 Vec3Cross(const Vector3& a, const Vector3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float Vec3Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
float Vec3Length(const Vector3& v) { return std::sqrt(Vec3Dot(v, v)); }

Vector3 Vec3Normalize(const Vector3& v)
{
    float length = Vec3Length(v);
    // Only an exact zero length is caught; tiny lengths still divide.
    if (length == 0.0f)
        return {};
    return Vec3Scale(v, 1.0f / length);
}

Vector4 Vec3Transform(const Vector3& v, const Matrix4& m)
{
    return {v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0] + m.m[3][0],
            v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1] + m.m[3][1],
            v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2] + m.m[3][2],
            v.x * m.m[0][3] + v.y * m.m[1][3] + v.z * m.m[2][3] + m.m[3][3]};
}

Vector3 Vec3TransformCoord(const Vector3& v, const Matrix4& m)
{
    Vector4 t = Vec3Transform(v, m);
    // A w of 0 yields the zero vector rather than infinities.
    float inv = t.w != 0.0f ? 1.0f / t.w : 0.0f;
    return {t.x * inv, t.y * inv, t.z * inv};
}

} // namespace plat

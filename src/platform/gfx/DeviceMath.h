// Vector and matrix helpers of the graphics device: 4x4 matrices in row-vector convention
// (a point is a row, v' = v * M, translation in the last row), as the fixed pipeline uses them.
#pragma once

namespace plat {

struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

struct Vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;
};

struct Matrix4 {
    float m[4][4] = {};
    static Matrix4 Identity();
};

bool operator==(const Matrix4& a, const Matrix4& b);

Matrix4 MatrixMultiply(const Matrix4& a, const Matrix4& b); // a then b: v * a * b
Matrix4 MatrixScaling(float sx, float sy, float sz);
Matrix4 MatrixTranslation(float tx, float ty, float tz);
Matrix4 MatrixRotationZ(float angle);
// Right-handed look-at view matrix.
Matrix4 MatrixLookAtRH(const Vector3& eye, const Vector3& at, const Vector3& up);
// Right-handed perspective projection, vertical field of view in radians.
Matrix4 MatrixPerspectiveFovRH(float fovY, float aspect, float zNear, float zFar);
// Right-handed orthographic projection of a view volume width x height.
Matrix4 MatrixOrthoRH(float width, float height, float zNear, float zFar);

Vector3 Vec3Subtract(const Vector3& a, const Vector3& b);
Vector3 Vec3Add(const Vector3& a, const Vector3& b);
Vector3 Vec3Scale(const Vector3& v, float s);
Vector3 Vec3Cross(const Vector3& a, const Vector3& b);
float Vec3Dot(const Vector3& a, const Vector3& b);
float Vec3Length(const Vector3& v);
// Unit vector in the direction of v; the zero vector stays zero.
Vector3 Vec3Normalize(const Vector3& v);
// (x, y, z, 1) * m, without the divide by w.
Vector4 Vec3Transform(const Vector3& v, const Matrix4& m);
// (x, y, z, 1) * m, divided by the resulting w.
Vector3 Vec3TransformCoord(const Vector3& v, const Matrix4& m);

} // namespace plat

// The 3-vector of the whole program (points, directions, camera, transform parameters) and
// the small vector, angle and rotation helpers the geometry is built on.
#pragma once

#include <cmath>

struct Vector3 {
  double x, y, z;
  Vector3() : x(0.0), y(0.0), z(0.0) {}
  Vector3(double ax, double ay, double az) : x(ax), y(ay), z(az) {}
  Vector3& operator+=(const Vector3& b) {
    x += b.x;
    y += b.y;
    z += b.z;
    return *this;
  }
  Vector3& operator-=(const Vector3& b) {
    x -= b.x;
    y -= b.y;
    z -= b.z;
    return *this;
  }
  Vector3& operator*=(double s) {
    x *= s;
    y *= s;
    z *= s;
    return *this;
  }
};
static_assert(sizeof(Vector3) == 24, "Vector3 is three packed doubles");

inline Vector3 operator+(const Vector3& a, const Vector3& b) { return Vector3(a.x + b.x, a.y + b.y, a.z + b.z); }
inline Vector3 operator-(const Vector3& a, const Vector3& b) { return Vector3(a.x - b.x, a.y - b.y, a.z - b.z); }
inline Vector3 operator*(double s, const Vector3& v) { return Vector3(v.x * s, v.y * s, v.z * s); }
inline Vector3 operator*(const Vector3& v, double s) { return Vector3(v.x * s, v.y * s, v.z * s); }
// No test for zero: callers divide by non-zero constants or counts only.
inline Vector3 operator/(const Vector3& v, double s) { return Vector3(v.x / s, v.y / s, v.z / s); }

constexpr double kPi = 3.141592653589793;
// The degree factor of the rotate operations and of the azimuth.
constexpr double kDegreesPerRadian = 57.29577951;

inline int MinInt(int a, int b) { return b < a ? b : a; }
inline int MaxInt(int a, int b) { return a < b ? b : a; }
inline double DegToRad(double degrees) { return kPi * degrees / 180.0; }

// Folds degrees into [0, 360]; exactly 360 stays 360. Large magnitudes are folded with fmod
// (the same result the subtraction loop gives), a non-finite angle comes back as NaN at
// once, so no outside value can make this loop for long.
double NormalizeAngle(double degrees);

// 1 when all three components are finite numbers.
inline bool IsFiniteVector(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

Vector3* VectorCross(Vector3* result, const Vector3& a, const Vector3& b);
// v / d, except that a divisor of exactly 0.0 becomes 5e-10 (the camera's possibly zero-length
// direction vectors are normalised through this).
Vector3* VectorDivide(Vector3* result, const Vector3& v, double d);
// Component-wise product; the dot product is the sum of its components.
Vector3* VectorMultiply(Vector3* result, const Vector3& a, const Vector3& b);
inline double VectorLength(const Vector3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }
inline double VectorDot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// The size of the largest coordinate (a NaN coordinate may be passed over).
inline double VectorLargest(const Vector3& v) {
  const double x = std::fabs(v.x), y = std::fabs(v.y), z = std::fabs(v.z);
  return x > y ? (x > z ? x : z) : (y > z ? y : z);
}

// Plane rotation of x and y by the angle whose cosine and sine are c and s (z kept).
void RotateXY(Vector3* v, double c, double s);
void RotateAboutZ(Vector3* v, double a);  // radians
void RotateAboutY(Vector3* v, double a);  // radians

// Rotates each of the n points of p about x, then about y and z: y first when yFirst (the x-y-z
// order), else z first (x-z-y). The angles are given by rotate (an axis whose angle is exactly 0
// is skipped) and by the sines and cosines the record t holds for them (cosX, sinX, ...). Every
// point takes the same steps in the same order; the run is turned one axis at a time.
template <class Sines>
void RotatePointsBySines(Vector3* p, int n, const Vector3& rotate, const Sines& t, bool yFirst) {
  const bool aboutX = rotate.x != 0.0, aboutY = rotate.y != 0.0, aboutZ = rotate.z != 0.0;
  const double cosX = t.cosX, sinX = t.sinX, cosY = t.cosY, sinY = t.sinY, cosZ = t.cosZ,
               sinZ = t.sinZ;
  if (aboutX) {
    for (int k = 0; k < n; ++k) {
      double y = p[k].y * cosX - p[k].z * sinX;
      double z = p[k].z * cosX + p[k].y * sinX;
      p[k].y = y;
      p[k].z = z;
    }
  }
  auto turnZ = [&]() {
    if (!aboutZ) return;
    for (int k = 0; k < n; ++k) {
      double x = p[k].x * cosZ - p[k].y * sinZ;
      double y = p[k].y * cosZ + p[k].x * sinZ;
      p[k].x = x;
      p[k].y = y;
    }
  };
  auto turnY = [&]() {
    if (!aboutY) return;
    for (int k = 0; k < n; ++k) {
      double x = p[k].x * cosY - p[k].z * sinY;
      double z = p[k].z * cosY + p[k].x * sinY;
      p[k].x = x;
      p[k].z = z;
    }
  };
  if (yFirst) {
    turnY();
    turnZ();
  } else {
    turnZ();
    turnY();
  }
}

// The same for the one point p.
template <class Sines>
void RotateBySines(Vector3* p, const Vector3& rotate, const Sines& t, bool yFirst) {
  RotatePointsBySines(p, 1, rotate, t, yFirst);
}

// ---- view-plane operations -------------------------------------------------------------
// These read the three orientation rows of the working viewport: row 1 screen right, row 2
// screen up, row 3 the depth axis. The viewport module owns the rows and installs the hook
// below; without it the rows of the FRONT view (the unit axes) are used.
extern void (*ViewAxisRowsHook)(Vector3* row1, Vector3* row2, Vector3* row3);
void GetViewAxisRows(Vector3* row1, Vector3* row2, Vector3* row3);

// Azimuth (radians, [0, 2pi)) of to - from in the view plane; 0 for a direction along depth.
double DirectionAzimuth(const Vector3& from, const Vector3& to);
// Rotates p by a radians about the axis through centre along the depth axis.
void RotatePointInViewPlane(Vector3 centre, Vector3* p, double a);
// Reflects p across the plane through base that holds dir and the depth axis.
void MirrorPointAcrossDirection(const Vector3& base, Vector3* p, const Vector3& dir);

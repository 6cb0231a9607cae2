/*
 * Folds angles and computes vector products and rotations, writing vector results through
 * pointers. The view-plane functions fetch the three view rows and take dot products with them to
 * get screen coordinates. Those that move a point change only its in-plane pair, then rebuild it
 * as a weighted sum of the rows plus the base point. That undoes the projection only while the
 * rows are orthonormal, as the default unit axes are.
 */
#include "model/vector3.h"

double NormalizeAngle(double degrees) {
  if (!std::isfinite(degrees)) return std::isnan(degrees) ? degrees : NAN;
  if (degrees > 1.0e6 || degrees < -1.0e6) {
    // What the loop would reach, without the loop: x > 360 ends in (0, 360], x < 0 in [0, 360).
    double r = std::fmod(degrees, 360.0);
    // 1000080 is 2778 turns exactly: its remainder is 0, but repeated subtraction would stop at
    // 360.
    if (degrees > 0) return r == 0.0 ? 360.0 : r;
    if (r < 0) r += 360.0;
    // fmod keeps the sign of its argument, so -1000080 leaves a negative zero, returned here as
    // plain 0.
    return r == 0.0 ? 0.0 : r;
  }
  while (degrees > 360.0) degrees -= 360.0;
  while (degrees < 0.0) degrees += 360.0;
  return degrees;
}

Vector3* VectorCross(Vector3* result, const Vector3& a, const Vector3& b) {
  // Built in a temporary, so result may point at a or b.
  Vector3 r(a.y * b.z - b.y * a.z, a.z * b.x - b.z * a.x, a.x * b.y - b.x * a.y);
  *result = r;
  return result;
}

Vector3* VectorDivide(Vector3* result, const Vector3& v, double d) {
  if (d == 0.0) d = 5e-10;
  *result = Vector3(v.x / d, v.y / d, v.z / d);
  return result;
}

Vector3* VectorMultiply(Vector3* result, const Vector3& a, const Vector3& b) {
  *result = Vector3(a.x * b.x, a.y * b.y, a.z * b.z);
  return result;
}

void RotateXY(Vector3* v, double c, double s) {
  // Both new coordinates are computed before either is stored, since y needs the old x.
  double x = v->x * c - v->y * s;
  double y = v->x * s + v->y * c;
  v->x = x;
  v->y = y;
}

void RotateAboutZ(Vector3* v, double a) { RotateXY(v, std::cos(a), std::sin(a)); }

// A positive angle turns +x towards +z.
void RotateAboutY(Vector3* v, double a) {
  double c = std::cos(a), s = std::sin(a);
  double x = c * v->x - s * v->z;
  double z = s * v->x + c * v->z;
  v->x = x;
  v->z = z;
}

void (*ViewAxisRowsHook)(Vector3* row1, Vector3* row2, Vector3* row3) = nullptr;

void GetViewAxisRows(Vector3* row1, Vector3* row2, Vector3* row3) {
  if (ViewAxisRowsHook) {
    ViewAxisRowsHook(row1, row2, row3);
    return;
  }
  *row1 = Vector3(1, 0, 0);
  *row2 = Vector3(0, 1, 0);
  *row3 = Vector3(0, 0, 1);
}

double DirectionAzimuth(const Vector3& from, const Vector3& to) {
  Vector3 r1, r2, r3;
  GetViewAxisRows(&r1, &r2, &r3);
  Vector3 d = to - from;
  double u = VectorDot(d, r1), v = VectorDot(d, r2);
  double angle = std::atan2(v, u) * kDegreesPerRadian;
  angle = NormalizeAngle(angle);
  return angle * kPi / 180.0;
}

void RotatePointInViewPlane(Vector3 centre, Vector3* p, double a) {
  Vector3 r1, r2, r3;
  GetViewAxisRows(&r1, &r2, &r3);
  Vector3 d = *p - centre;
  double u = VectorDot(d, r1), v = VectorDot(d, r2), w = VectorDot(d, r3);
  double c = std::cos(a), s = std::sin(a);
  double u2 = c * u - s * v;
  double v2 = s * u + c * v;
  *p = (r1 * u2 + r2 * v2) + r3 * w + centre;
}

void MirrorPointAcrossDirection(const Vector3& base, Vector3* p, const Vector3& dir) {
  Vector3 r1, r2, r3;
  GetViewAxisRows(&r1, &r2, &r3);
  double theta = std::atan2(VectorDot(dir, r2), VectorDot(dir, r1)) * (180.0 / kPi);
  theta = NormalizeAngle(theta) * (kPi / 180.0);
  Vector3 d = *p - base;
  Vector3 q(VectorDot(d, r1), VectorDot(d, r2), VectorDot(d, r3));
  // Turning by -theta lays dir on the first axis, where negating y is the reflection; the second
  // turn goes back. With dir at 90 degrees, (1, 0) becomes (0, -1), then (0, 1), then (-1, 0).
  RotateXY(&q, std::cos(-theta), std::sin(-theta));
  q.y = -q.y;
  RotateXY(&q, std::cos(theta), std::sin(theta));
  *p = r1 * q.x + r2 * q.y + r3 * q.z + base;
}

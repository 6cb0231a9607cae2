// Helpers shared by the viewport's own source files (viewport.cpp and
// viewport_projection.cpp); nothing outside them includes this.
#pragma once

#include <cmath>

inline bool Finite(double v) {
  return std::isfinite(v);
}

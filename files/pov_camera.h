// The camera statement of the scene file, written from a viewport's camera exactly as the
// program's own camera view shows it (same location, look-at point, sky, field of view and
// aspect), so a render and the 3D view agree.
#pragma once

#include <cstdio>

struct Viewport;

// Writes the CAMERA banner and the camera block to out:
//   "\n\n/******************* CAMERA ***********************/\n", "\ncamera {",
//   location, direction <0, 0, 0.5/tan(fov/2)>, sky, up <0, 1, 0>, right <AspectRatio, 0, 0>,
//   look_at, "\n}". Non-finite numbers are written as 0; a location equal to the look-at
//   point is moved back along -z by one unit so the ray tracer always gets a usable camera.
// Returns 1 when every write succeeded.
int WritePovCamera(FILE* out, const Viewport* v);

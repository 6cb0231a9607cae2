// A recording stand-in for the working viewport and the console, shared by the model tests:
// world x, y are the screen pixels, lines are recorded, PICK mode tests the pick box.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "model/face_sink.h"
#include "model/hooks.h"
#include "model/layer.h"
#include "model/selection.h"
#include "model/transform.h"
#include "model/walks.h"
#include "platform/headless/headless.h"
#include "platform/x11.h"

struct Segment {
  Vector3 a, b;
};

struct Recorder {
  std::vector<Segment> lines;
  Vector3 pen;
  int drawMode = MODEL_DRAW;
  int pick[4] = {0, 0, 0, 0};
  int stopAfter = -1;  // LineTo3D returns 1 on this line (0-based) in DRAW/PREVIEW mode
  int lineCalls = 0;
  std::string console;
  int redraws = 0;
  int snapSuspended = 0;
  std::vector<std::vector<Vector3>> shaded;
};

extern Recorder Rec;

inline bool InPickBox(const Vector3& p) {
  return p.x >= Rec.pick[0] && p.x <= Rec.pick[2] && p.y >= Rec.pick[1] && p.y <= Rec.pick[3];
}

// The screen's colour, write mode and pixel lines as the headless frame buffer itself.
void InstallScreenHooks();
// Every hook of the model into Rec, the screen hooks into the frame buffer.
void InstallRecorder();

// Sorted, direction-free keys of recorded segments (for "each edge once" checks).
std::vector<std::pair<std::vector<double>, std::vector<double>>> EdgeKeys();

class ModelTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  static Layer* AddLayer(const char* name, int depth = 0);
  static ObjectNode* AddFace(Layer* l, Vector3 a, Vector3 b, Vector3 c, Vector3 d);
};

// A face output for the tests' kind 3: its outline through OutputQuad (edit: moves points).
int TestFaceOutput(ObjectNode* n);
int TestFaceEdit(ObjectNode* n, Layer* l);
int TestTriangleOutput(ObjectNode* n);

// A headless program state for the file tests: the display, the defaults, the default camera
// and one "Untitled" layer, with a temporary main directory holding work/, support/ (a copy
// of the shipped support files) and scenes/.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "model/layer.h"
#include "model/records.h"

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::string root, work, support, scenes;
};

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& data);
bool FileExists(const std::string& path);
// Names in a directory (without "." and "..").
std::string ListDir(const std::string& dir);

// Adds a primitive to CurrentLayer and returns its node.
ObjectNode* AddPrimitiveNode(const PrimitiveRecord& r);
PrimitiveRecord Sphere(double radius, Vector3 at = Vector3());
// Adds a polyline object like p with the points pts (copied) to CurrentLayer.
ObjectNode* AddPolyNode(PolyObject p, std::vector<Vector3> pts);
// Stand-ins for the triangle and face kinds, for tests of outputs that run where those
// modules are not linked in: the corners go straight to the shared sinks.
int FixtureTriangleOutput(ObjectNode* n);
int FixtureFaceOutput(ObjectNode* n);
// Runs fn with ExportFile on a temporary file and returns what it wrote.
std::string CaptureExport(const std::function<void()>& fn);

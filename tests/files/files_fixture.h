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

// An encoder of the work-file format written from its byte tables, independent of the
// program's writer: little-endian values appended in the order they are given.
struct Bytes {
  std::string b;
  Bytes& u8(int v) { return b += static_cast<char>(v), *this; }
  Bytes& i32(int v) { return b.append(reinterpret_cast<const char*>(&v), 4), *this; }
  Bytes& f64(double v) { return b.append(reinterpret_cast<const char*>(&v), 8), *this; }
  Bytes& vec(double x, double y, double z) { return f64(x).f64(y).f64(z); }
  Bytes& vec(const Vector3& v) { return vec(v.x, v.y, v.z); }
  Bytes& text(const char* s, int n) {
    std::string t(s);
    t.resize(n, '\0');
    return b += t, *this;
  }
  Bytes& header() { return text("Quorvantelbrisamer 2.10 work file!", 35); }
};

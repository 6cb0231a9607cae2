/*
 * Builds a fresh headless program in a temporary directory for each test and takes it apart
 * afterwards. SetUp comes first: it makes the directories, then resets and fills the global state
 * that the object helpers add to. TearDown frees that state before it deletes the tree. The free
 * functions handle whole files, add objects or collect export output as a string.
 */
#include "files_fixture.h"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "app/program_state.h"
#include "app/install.h"
#include "base/text.h"
#include "files/render_settings.h"
#include "files/texture.h"
#include "model/face_sink.h"
#include "model/primitive.h"
#include "platform/headless/headless.h"
#include "ui/command_loop.h"
#include "ui/config.h"
#include "ui/console.h"
#include "ui/screen.h"

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteFile(const std::string& path, const std::string& data) {
  std::ofstream out(path, std::ios::binary);
  out << data;
}

bool FileExists(const std::string& path) {
  return access(path.c_str(), F_OK) == 0;
}

// Sorting hides the arbitrary order of readdir, and a space follows each name, so files b and a
// give "a b ". A directory that can't be opened gives an empty string, just as an empty one does.
std::string ListDir(const std::string& dir) {
  std::vector<std::string> names;
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d))
      if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
        names.push_back(e->d_name);
    closedir(d);
  }
  std::sort(names.begin(), names.end());
  std::string all;
  for (auto& n : names) all += n + " ";
  return all;
}

void FilesTest::SetUp() {
  // mkdtemp writes the unique suffix into this array, so it can't be a string literal.
  char tmpl[] = "/tmp/qvb_files_XXXXXX";
  root = mkdtemp(tmpl);
  work = root + "/work";
  support = root + "/support";
  scenes = root + "/scenes";
  std::string cmd =
      "mkdir -p " + work + " " + scenes + " && cp -r " QVB_SOURCE_DIR "/support " + root;
  ASSERT_EQ(system(cmd.c_str()), 0);

  HeadlessReset();
  ResetProgramState();
  SetDefaults();
  SetRenderDefaults();
  CopyText(WorkDir, work.c_str());
  CopyText(SupportDir, support.c_str());
  CopyText(ScenesDir, scenes.c_str());
  InstallProgram();
  InitGraphics();
  InitScreenAndMenus();
  NewLayerAtHead();
  CmdTranscriptClear();
}

void FilesTest::TearDown() {
  CloseTextureList();
  FreeAllLayers();
  if (getenv("QVB_KEEP_TEST_FILES")) {
    printf("kept %s\n", root.c_str());
    return;
  }
  // Write permission is restored first, since rm can't empty a directory its owner may not write
  // to.
  std::string cmd = "chmod -R u+w " + root + " 2>/dev/null; rm -rf " + root;
  system(cmd.c_str());
}

ObjectNode* AddPrimitiveNode(const PrimitiveRecord& r) {
  return NewPrimitiveObject(&r);
}

ObjectNode* AddPolyNode(PolyObject p, std::vector<Vector3> pts) {
  // p borrows the storage of pts, which dies on return, so the node gets a clone instead.
  p.points = pts.data();
  p.nPoints = static_cast<int>(pts.size());
  return NewObjectNode(ClonePolyObject(p), KIND_POLYLINE);
}

PrimitiveRecord Sphere(double radius, Vector3 at) {
  PrimitiveRecord r;
  r.kind = PRIM_SPHERE;
  r.r1 = radius;
  r.position = at;
  r.scale = Vector3(1, 1, 1);
  r.segments = 12;
  return r;
}

int FixtureTriangleOutput(ObjectNode* n) {
  const TriangleRecord& r = *static_cast<TriangleRecord*>(n->data);
  Vector3 t[3] = {r.c0, r.c1, r.c2};
  return OutputTriangle(t, 7);
}
int FixtureFaceOutput(ObjectNode* n) {
  const FaceRecord& r = *static_cast<FaceRecord*>(n->data);
  Vector3 q[4] = {r.c0, r.c1, r.c2, r.c3};
  return OutputQuad(q, 15);
}

std::string CaptureExport(const std::function<void()>& fn) {
  FILE* f = tmpfile();
  ExportFile = f;
  fn();
  fflush(f);
  ExportFile = nullptr;
  // Reading starts at the current position, which the writes left further on.
  rewind(f);
  std::string out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
  fclose(f);
  return out;
}

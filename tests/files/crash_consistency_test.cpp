// Killed while writing: a child process runs the save of a large drawing, the scene export or
// the texture-file rewrite and is killed with SIGKILL at a random moment. The file under its
// final name must then be the complete old file or the complete new one, and the next run of
// the same writer must succeed over whatever temporary file the killed one left behind.
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "files/pov_export.h"
#include "files/texture.h"
#include "files/work_file.h"
#include "files_fixture.h"
#include "model/layer.h"
#include "model/primitive.h"

namespace {

// count spheres in one layer, moved by offset.
void Scene(int count, double offset) {
  FreeAllLayers();
  NewLayerAtHead();
  for (int i = 0; i < count; ++i)
    AddPrimitiveNode(Sphere(0.5 + i % 7, Vector3(i * 0.01 + offset, 1, 2)));
}

class KilledWhileWriting : public FilesTest {
 protected:
  // Seconds one uninterrupted run of the writer takes in a child.
  static double ChildRun(int (*write)()) {
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) _exit(write() ? 0 : 1);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }

  // Starts the writer in a child, kills it after a random delay up to a little more than one
  // whole run, and checks the target against the old and the new bytes. Then the writer runs
  // to its end over whatever the killed child left.
  void KillAtRandom(int (*write)(), const std::string& target, const std::string& oldBytes,
                    const std::string& newBytes, const std::string& dir) {
    ASSERT_NE(oldBytes, newBytes);
    const double whole = ChildRun(write);
    ASSERT_EQ(ReadFile(target), newBytes);
    const unsigned seed = unsigned(std::random_device{}());
    printf("kill seed %u, one run %.1f ms\n", seed, whole * 1e3);
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> delay(0, whole * 1.1);
    int cut = 0;
    for (int trial = 0; trial < 12; ++trial) {
      WriteFile(target, oldBytes);
      pid_t pid = fork();
      if (pid == 0) _exit(write() ? 0 : 1);
      const double d = delay(rng);
      struct timespec ts = {time_t(d), long((d - double(time_t(d))) * 1e9)};
      nanosleep(&ts, nullptr);
      kill(pid, SIGKILL);
      int status = 0;
      waitpid(pid, &status, 0);
      if (WIFSIGNALED(status)) ++cut;
      const std::string now = ReadFile(target);
      SCOPED_TRACE("seed " + std::to_string(seed) + " trial " + std::to_string(trial) +
                   "; left: " + ListDir(dir));
      EXPECT_TRUE(now == oldBytes || now == newBytes)
          << "a part: " << now.size() << " bytes of " << oldBytes.size() << " or "
          << newBytes.size();
      ChildRun(write);
      EXPECT_EQ(ReadFile(target), newBytes);
    }
    printf("%d of 12 runs were killed before their end; in the folder now: %s\n", cut,
           ListDir(dir).c_str());
  }
};

std::string Target;

int SaveTarget() {
  return SaveWorkFile(Target.c_str());
}
int ExportTarget() {
  return WritePovScene(Target.c_str());
}
TextureRecord Stored;
int StoreTexture() {
  return StoreWorkTexture(&Stored);
}

// The old file is a drawing of 20000 spheres as written by writer, the new one the same
// drawing moved, as written beside it.
void OldAndNewScene(int (*writer)(const char*), const std::string& other, std::string* oldBytes,
                    std::string* newBytes, void (*scene)(int, double)) {
  scene(20000, 0);
  ASSERT_EQ(writer(Target.c_str()), 1);
  *oldBytes = ReadFile(Target);
  scene(20000, 5);
  ASSERT_EQ(writer(other.c_str()), 1);
  *newBytes = ReadFile(other);
}

TEST_F(KilledWhileWriting, SaveLeavesTheOldOrTheNewDrawing) {
  Target = work + "/big.qvb";
  std::string oldBytes, newBytes;
  OldAndNewScene(SaveWorkFile, work + "/new.qvb", &oldBytes, &newBytes, Scene);
  KillAtRandom(SaveTarget, Target, oldBytes, newBytes, work);
  ASSERT_EQ(LoadWorkFile(Target.c_str()), 1);
}

TEST_F(KilledWhileWriting, ExportLeavesTheOldOrTheNewScene) {
  Target = scenes + "/big.pov";
  std::string oldBytes, newBytes;
  OldAndNewScene(WritePovScene, scenes + "/new.pov", &oldBytes, &newBytes, Scene);
  KillAtRandom(ExportTarget, Target, oldBytes, newBytes, scenes);
}

TEST_F(KilledWhileWriting, TextureRewriteLeavesTheOldOrTheNewFile) {
  // A large library file of the program's own records.
  std::string records;
  for (int i = 0; i < 3000; ++i) {
    TextureRecord t;
    snprintf(t.name, sizeof t.name, "T%d", i);
    unsigned char raw[kTextureRecordSize];
    EncodeTextureRecord(t, raw);
    records.append(reinterpret_cast<char*>(raw), sizeof raw);
  }
  Target = work + "/textures.wrk";
  WriteFile(Target, records);
  const std::string oldBytes = ReadFile(Target);
  ASSERT_FALSE(oldBytes.empty());
  snprintf(Stored.name, sizeof Stored.name, "Added");
  ASSERT_EQ(StoreWorkTexture(&Stored), 1);
  const std::string newBytes = ReadFile(Target);
  KillAtRandom(StoreTexture, Target, oldBytes, newBytes, work);
}

}  // namespace

// Every writer that replaces a file (the work file, the scene, DXF and RAW exports, the work
// texture file) on the file as the user keeps it: its mode, a read-only mark, a symbolic link
// to it, a second hard link, and a temporary left by a write that was killed.
//#include "files/replace_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "base/text.h"
#include "files/dxf_export.h"
#include "files/file_browser.h"
#include "files/file_commands.h"
#include "files/pov_export.h"
#include "files/raw_export.h"
#include "files/render_settings.h"
#include "files/texture.h"
#include "files/work_file.h"
#include "files_fixture.h"
#include "ui/config.h"
#include "ui/console.h"

namespace {

struct Writer {
  const char* what;
  bool inScenes;  // the file it writes: in the scenes directory, else the work directory
  const char* name;
  int (*write)();       // 1 when it says it wrote
  const char* failure;  // what it says when it may not
};

int StoreTexture() {
  TextureRecord t;
  strcpy(t.name, "Mine");
  return StoreWorkTexture(&t);
}

const Writer kWriters[] = {
    {"SAVE", false, "drawing.qvb", [] { return Com_Save() == 1 ? 1 : 0; },
     "\nUnable to Save File!"},
    {"EXPORTPOV", true, "drawing.pov", [] { return Com_ExportPov() == 1 ? 1 : 0; },
     "\nError: Creating file <"},
    {"EXPORTDXF", false, "drawing.dxf", [] { return Com_ExportDxf() == 1 ? 1 : 0; },
     "\nError: Creating <"},
    {"EXPORTRAW", false, "drawing.raw", [] { return Com_ExportRaw() == 1 ? 1 : 0; },
     "\nError: Creating <"},
    {"texture store", false, "textures.wrk", StoreTexture, "Can't open/create work.tmp"},
};

class ReplaceFileTest : public FilesTest {
 protected:
  void SetUp() override {
    FilesTest::SetUp();
    CopyText(WorkFileName, "drawing");
    CopyText(SceneName, "drawing");
    CopyText(WorkFilePath, (work + "/drawing.qvb").c_str());
    PovNoOverwritePrompt = 1;
    AddPrimitiveNode(Sphere(1));
    umask(022);
  }
  void TearDown() override {
    PovNoOverwritePrompt = 0;
    FilesTest::TearDown();
  }
  std::string Target(const Writer& w) const { return (w.inScenes ? scenes : work) + "/" + w.name; }
  static mode_t Mode(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
  }
};

TEST_F(ReplaceFileTest, TheOldModeStaysAndAReadOnlyFileIsRefused) {
  for (const Writer& w : kWriters) {
    SCOPED_TRACE(w.what);
    const std::string target = Target(w);
    WriteFile(target, "old");
    chmod(target.c_str(), 0600);
    EXPECT_EQ(w.write(), 1);
    EXPECT_NE(ReadFile(target), "old");
    EXPECT_EQ(Mode(target), 0600u) << "private stays private";

    WriteFile(target, "kept");
    chmod(target.c_str(), 0400);
    CmdTranscriptClear();
    EXPECT_EQ(w.write(), 0);
    EXPECT_EQ(ReadFile(target), "kept");
    EXPECT_EQ(Mode(target), 0400u);
    EXPECT_NE(CmdTranscript().find(w.failure), std::string::npos) << CmdTranscript();
    remove(target.c_str());
  }
  // A new file gets the mode a plain create gives.
  EXPECT_EQ(kWriters[0].write(), 1);
  EXPECT_EQ(Mode(work + "/drawing.qvb"), 0644u);
  EXPECT_EQ(ListDir(work), "drawing.qvb ") << "no temporary is left";
}

TEST_F(ReplaceFileTest, LinksStayLinks) {
  mkdir((root + "/real").c_str(), 0755);
  for (const Writer& w : kWriters) {
    SCOPED_TRACE(w.what);
    const std::string target = Target(w);
    const std::string name = target.substr(target.rfind('/') + 1);
    // A symbolic link, relative to its directory: the file it points to gets the new data
    // and the temporary is made beside that file.
    const std::string real = root + "/real/" + name;
    WriteFile(real, "old");
    ASSERT_EQ(symlink(("../real/" + name).c_str(), target.c_str()), 0);
    EXPECT_EQ(w.write(), 1);
    struct stat st;
    ASSERT_EQ(lstat(target.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    const std::string written = ReadFile(real);
    EXPECT_NE(written, "old");
    EXPECT_EQ(ListDir(root + "/real"), name + " ");
    remove(target.c_str());
    remove(real.c_str());

    // A second hard link sees the new file too.
    const std::string other = root + "/real/other";
    WriteFile(target, "old");
    ASSERT_EQ(link(target.c_str(), other.c_str()), 0);
    EXPECT_EQ(w.write(), 1);
    EXPECT_EQ(ReadFile(other), written);
    EXPECT_EQ(ReadFile(target), written);
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_nlink, 2u);
    remove(target.c_str());
    remove(other.c_str());
  }
}

TEST_F(ReplaceFileTest, AStaleTemporaryIsRemovedAndNeverListed) {
  for (const Writer& w : kWriters) {
    SCOPED_TRACE(w.what);
    const std::string target = Target(w);
    const std::string dir = target.substr(0, target.rfind('/'));
    const std::string stale = w.write == StoreTexture ? dir + "/work.tmp" : target + ".qvbtmp";
    WriteFile(stale, std::string(100000, 's'));
    EXPECT_EQ(w.write(), 1);
    EXPECT_FALSE(FileExists(stale));
    EXPECT_EQ(ListDir(dir).find(".qvbtmp"), std::string::npos) << ListDir(dir);
    // Left again by a killed write, it is no entry of the browser.
    WriteFile(stale, "s");
    for (const std::string& e : BrowserEntries(dir.c_str(), "*.*"))
      EXPECT_NE(e, stale.substr(stale.rfind('/') + 1));
    remove(stale.c_str());
  }
}

}  // namespace

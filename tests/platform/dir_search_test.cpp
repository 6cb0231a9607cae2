// Path splitting and the find-first/find-next directory search.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "platform/x11.h"

namespace {

// Checks the path splitter and the directory search against real strings and a real temporary
// directory. The split tests need no setup, while the search tests share a fixture that builds a
// small known tree under /tmp and removes it afterwards. A search keeps its state in the caller's
// FindData: X11_FindFirst fills it with the first match, X11_FindNext moves it on, and the end of
// the search or X11_FindClose releases it. A return of 0 means an entry was found and 1 means
// there is none.
TEST(SplitPath, Cases) {
  struct Case {
    const char *path, *dir, *fname, *ext;
  } cases[] = {
      {"/qvb/work/house.qvb", "/qvb/work", "house", ".qvb"},
      {"/a.b/c", "/a.b", "c", ""},
      {"/a.b/c.d.e", "/a.b", "c.d", ".e"},
      {"name.ext", "name", "", ".ext"},  // no "/": the name lands in dir
      {"/x", "", "x", ""},
      {"dir/", "dir", "", ""},
      {"/scenes/*.*", "/scenes", "*", ".*"},
      {"", "", "", ""},
  };
  for (const Case& c : cases) {
    // The drive buffer starts as "junk", so the check for an empty drive passes only if the
    // splitter writes it.
    char drive[kSplitPathSize] = "junk", dir[kSplitPathSize], fname[kSplitPathSize],
         ext[kSplitPathSize];
    EXPECT_EQ(X11_SplitPath(c.path, drive, dir, fname, ext), 0);
    EXPECT_STREQ(drive, "") << c.path;
    EXPECT_STREQ(dir, c.dir) << c.path;
    EXPECT_STREQ(fname, c.fname) << c.path;
    EXPECT_STREQ(ext, c.ext) << c.path;
  }
  char fname[kSplitPathSize];
  // A null output pointer means that part is not wanted; the remaining parts are still split.
  EXPECT_EQ(X11_SplitPath("/a/b.c", nullptr, nullptr, fname, nullptr), 0);
  EXPECT_STREQ(fname, "b");
}

TEST(SplitPath, LongPartsAreCutWithinTheBuffer) {
  std::string longDir = "/" + std::string(400, 'd');
  std::string path = longDir + "/" + std::string(300, 'n') + ".e";
  char dir[kSplitPathSize + 8], fname[kSplitPathSize + 8], ext[kSplitPathSize];
  // Both buffers have eight bytes more than the splitter may use. The '#' fill turns a write
  // beyond kSplitPathSize into a visible change in the loop at the end.
  memset(dir, '#', sizeof dir);
  memset(fname, '#', sizeof fname);
  // The result is 1 when a part had to be cut, against 0 for the short paths. The extension fits,
  // so it comes through whole.
  EXPECT_EQ(X11_SplitPath(path.c_str(), nullptr, dir, fname, ext), 1);
  EXPECT_EQ(strlen(dir), size_t(kSplitPathSize - 1));
  EXPECT_EQ(strlen(fname), size_t(kSplitPathSize - 1));
  EXPECT_STREQ(ext, ".e");
  for (int i = kSplitPathSize; i < kSplitPathSize + 8; ++i) {
    EXPECT_EQ(dir[i], '#');
    EXPECT_EQ(fname[i], '#');
  }
}

class DirSearch : public ::testing::Test {
 protected:
  std::string root;
  // Leaves four files and two directories below root. The counts in the tests rest on this: 4
  // without directories, and 8 with work, old.qvb, "." and "..". Adding an entry here means
  // changing them.
  void SetUp() override {
    char tmpl[] = "/tmp/qvb_search_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    root = tmpl;
    Write("house.qvb", 5);
    Write("tree.qvb", 0);
    Write("notes.txt", 12);
    Write("abcdefghijklmnopqrst", 3);  // 20 characters
    mkdir((root + "/work").c_str(), 0755);
    mkdir((root + "/old.qvb").c_str(), 0755);  // a directory that matches *.qvb
  }
  void TearDown() override {
    std::string cmd = "rm -rf '" + root + "'";
    EXPECT_EQ(system(cmd.c_str()), 0);
  }
  void Write(const char* name, int bytes) {
    FILE* f = fopen((root + "/" + name).c_str(), "w");
    ASSERT_NE(f, nullptr);
    for (int i = 0; i < bytes; ++i) fputc('x', f);
    fclose(f);
  }
  // name -> attrib of every entry found.
  std::map<std::string, int> List(const std::string& pattern, unsigned attrib) {
    std::map<std::string, int> found;
    FindData f;
    // Entries are keyed by the short name, so two long names with the same first twelve characters
    // would count as one.
    for (int r = X11_FindFirst(pattern.c_str(), attrib, &f); r == 0; r = X11_FindNext(&f))
      found[f.name] = f.attrib;
    EXPECT_EQ(f.search, nullptr);  // released at the end
    return found;
  }
};

TEST_F(DirSearch, FilesOnlyWithoutTheDirectoryBit) {
  auto found = List(root + "/*.qvb", 0);
  EXPECT_EQ(found, (std::map<std::string, int>{{"house.qvb", 0}, {"tree.qvb", 0}}));
  found = List(root + "/*.qvb", kFindDirectories);
  EXPECT_EQ(found.count("old.qvb"), 1u);
  EXPECT_EQ(found["old.qvb"], 16);
}

TEST_F(DirSearch, DirectoriesIncludingDotAndDotDot) {
  auto found = List(root + "/*", kFindDirectories);
  EXPECT_EQ(found.size(), 8u);
  EXPECT_EQ(found["."], 16);
  EXPECT_EQ(found[".."], 16);
  EXPECT_EQ(found["work"], 16);
  EXPECT_EQ(found["notes.txt"], 0);
  EXPECT_EQ(List(root + "/*", 0).size(), 4u);
}

TEST_F(DirSearch, StarDotStarMeansEveryName) {
  auto found = List(root + "/*.*", kFindDirectories);
  EXPECT_EQ(found.count("work"), 1u);
  // The 20-character name has no dot, so finding it shows that *.* does not ask for one.
  EXPECT_EQ(found.count("abcdefghijkl"), 1u);
  EXPECT_EQ(found.size(), 8u);
}

TEST_F(DirSearch, LongNameCutToTwelveButMatchedWhole) {
  FindData f;
  // The characters "qrst" lie beyond the twelfth, so only a match against the full name can find
  // this file.
  ASSERT_EQ(X11_FindFirst((root + "/*qrst").c_str(), 0, &f), 0);
  EXPECT_STREQ(f.name, "abcdefghijkl");
  EXPECT_STREQ(f.longName, "abcdefghijklmnopqrst");
  EXPECT_EQ(f.size, 3);
  EXPECT_EQ(f.attrib, 0);
  EXPECT_EQ(X11_FindNext(&f), 1);
}

TEST_F(DirSearch, OneExistingFileOnceThenEnd) {
  FindData f;
  ASSERT_EQ(X11_FindFirst((root + "/notes.txt").c_str(), 0, &f), 0);
  EXPECT_STREQ(f.name, "notes.txt");
  EXPECT_EQ(f.size, 12);
  EXPECT_EQ(X11_FindNext(&f), 1);
  EXPECT_EQ(X11_FindNext(&f), 1);  // stays at the end
}

TEST_F(DirSearch, MissingDirectoryFindsNothing) {
  FindData f;
  // A failed first call must still leave f in the ended state, because the next call reads it.
  EXPECT_EQ(X11_FindFirst((root + "/nowhere/*.qvb").c_str(), kFindDirectories, &f), 1);
  EXPECT_EQ(f.search, nullptr);
  EXPECT_EQ(X11_FindNext(&f), 1);
}

// The count includes ".", ".." and the descriptor opened for the listing itself. These are the
// same at each call, so only differences between two counts mean anything.
int OpenDescriptors() {
  int n = 0;
  DIR* d = opendir("/proc/self/fd");
  while (readdir(d)) ++n;
  closedir(d);
  return n;
}

TEST_F(DirSearch, AbandonedAndParallelSearchesAreReleased) {
  int before = OpenDescriptors();
  FindData a, b;
  ASSERT_EQ(X11_FindFirst((root + "/*").c_str(), kFindDirectories, &a), 0);
  ASSERT_EQ(X11_FindFirst((root + "/*.qvb").c_str(), 0, &b), 0);
  // Starts at 1 for the entry X11_FindFirst already delivered; house.qvb and tree.qvb make 2.
  int inB = 1;
  while (X11_FindNext(&b) == 0) ++inB;  // b runs to its end while a stays open
  EXPECT_EQ(inB, 2);
  EXPECT_EQ(X11_FindNext(&a), 0);
  // Only a still holds a descriptor, since b gave its own back on reaching the end.
  EXPECT_EQ(OpenDescriptors(), before + 1);
  // Closing twice must do no harm, and a later X11_FindNext on the closed search reports the end.
  X11_FindClose(&a);
  X11_FindClose(&a);
  EXPECT_EQ(a.search, nullptr);
  EXPECT_EQ(X11_FindNext(&a), 1);
  EXPECT_EQ(OpenDescriptors(), before);
}

TEST(Stat, IsTheLibraryStat) {
  struct stat st;
  EXPECT_EQ(X11_Stat("/", &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_NE(X11_Stat("/no/such/path", &st), 0);
}

}  // namespace

// The file browser.
#include "files/file_browser.h"

#include <dirent.h>
#include <fnmatch.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "base/text.h"
#include "files/replace_file.h"
#include "files/texture.h"
#include "files/work_file.h"
#include "platform/x11.h"
#include "ui/config.h"
#include "ui/console.h"
#include "ui/dialog.h"
#include "ui/startup.h"

const char* const BrowserPatterns[kBrowserPatternCount] = {"*.*", "*.exe", "*.dxf", "*.raw",
                                                           "*.qvb"};
char BrowserDrive[4] = "";
char BrowserDirectory[kBrowserDirectorySize] = "";
char BrowserName[kBrowserNameSize] = "";
int BrowserFirstUse = 1;
int SaveAsMode = 0;
std::string BrowserPath;

namespace {

// The search prefix of a directory: "/" for the root.
std::string Prefix(const std::string& directory) {
  if (directory.empty()) return "/";
  return directory[0] == '/' ? directory + "/" : "/" + directory + "/";
}

// Why a directory cannot be listed ("" when it can).
std::string ListRefusal(const std::string& directory) {
  DIR* d = opendir(Prefix(directory).c_str());
  if (!d) return strerror(errno);
  closedir(d);
  return std::string();
}

// 1 when the file starts with a work-file header of either version.
bool HoldsWorkHeader(const std::string& path) {
  FILE* f = fopen(path.c_str(), "rb");
  if (!f) return false;
  char head[kWorkHeaderSize] = {};
  size_t n = fread(head, 1, sizeof head, f);
  fclose(f);
  return n == sizeof head && (strncasecmp(head, kWorkHeader, kWorkHeaderSize) == 0 ||
                              strncasecmp(head, kWorkHeaderLegacy, kWorkHeaderSize) == 0);
}

}  // namespace

BrowserList ListBrowserEntries(const char* directory, const char* pattern) {
  const std::string prefix = Prefix(directory ? directory : "");
  // The program's own temporaries, left by a write that was killed, are no file to choose.
  char textureTemp[512];
  WorkTextureTempPath(textureTemp, sizeof textureTemp);
  std::vector<std::string> dirs, files;
  bool any = false;
  FindData f;
  for (int end = X11_FindFirst((prefix + "*.*").c_str(), kFindDirectories, &f); !end;
       end = X11_FindNext(&f)) {
    any = true;
    std::string name = f.longName;
    if (f.attrib & kFindDirectories) {
      if (name != "." && name != "..") dirs.push_back(name);
    } else if (!IsTemporaryName(name) && prefix + name != textureTemp) {
      std::string p = pattern && *pattern ? pattern : "*";
      if (p == "*.*") p = "*";
      if (fnmatch(p.c_str(), name.c_str(), FNM_CASEFOLD) == 0) files.push_back(name);
    }
  }
  X11_FindClose(&f);
  BrowserList list;
  // Every directory has at least "." and "..": a search that found nothing could not read it.
  if (!any) list.why = ListRefusal(directory ? directory : "");
  std::sort(dirs.begin(), dirs.end());
  std::sort(files.begin(), files.end());
  auto add = [&](const std::string& row, bool isDirectory) {
    list.rows.push_back(row);
    list.directory.push_back(isDirectory);
  };
  // The way up is offered even where the directory cannot be read; the root has none, and
  // its "[.]" keeps the list from looking empty.
  add("[.]", true);
  if (prefix != "/") add("[..]", true);
  for (const std::string& d : dirs) add("[" + d + "]", true);
  for (const std::string& name : files) add(name, false);
  return list;
}

std::vector<std::string> BrowserEntries(const char* directory, const char* pattern) {
  return ListBrowserEntries(directory, pattern).rows;
}

int FillBrowserList(Dialog* d, const char*, const char* directory, const char* pattern, int top,
                    BrowserList* out) {
  BrowserList list = ListBrowserEntries(directory, pattern);
  const int count = static_cast<int>(list.rows.size());
  for (int r = 0; r < kBrowserRows; ++r) {
    int at = top + r;
    SetInputText(d, kBrowserFirstRow + r, at >= 0 && at < count ? list.rows[at].c_str() : "");
  }
  if (out) *out = std::move(list);
  return count;
}

std::string WorkFileNameOf(const std::string& typed) {
  size_t cut = std::min(typed.find('.'), size_t{8});
  return typed.substr(0, std::min(cut, typed.size())) + ".qvb";
}

std::string EnterDirectory(const std::string& directory, const std::string& row) {
  if (row == "[.]") return directory;
  if (row == "[..]") {
    size_t slash = directory.rfind('/');
    return slash == std::string::npos ? std::string() : directory.substr(0, slash);
  }
  std::string name = row.substr(1, row.size() >= 2 ? row.size() - 2 : 0);
  return directory.empty() ? name : directory + "/" + name;
}

std::string BrowserPathOf(const std::string& directory, const std::string& name) {
  return Prefix(directory) + name;
}

std::string SaveAsRefusal(const std::string& directory, const std::string& name) {
  std::string base = name.size() > 4 ? name.substr(0, name.size() - 4) : std::string();
  if (base.empty()) return "No file name";
  // The name becomes the scene's and the image's, which are written inside quotes.
  if (name.find_first_of("/*?\"") != std::string::npos)
    return "A file name may not hold \"/\", \"*\", \"?\" or a quote";
  std::string path = BrowserPathOf(directory, name);
  if (path.size() >= static_cast<size_t>(kWorkFilePathSize)) return "The path is too long";
  struct stat st;
  if (X11_Stat(path.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode)) return "<" + name + "> is not a file";
    if (!HoldsWorkHeader(path)) return "<" + name + "> is not a work file; choose another name";
  }
  return std::string();
}

std::string OpenRefusal(const std::string& directory, const std::string& name) {
  if (name.find_first_of("*?") != std::string::npos)
    return "<" + name + "> is a pattern; choose a file";
  std::string path = BrowserPathOf(directory, name);
  struct stat st;
  if (X11_Stat(path.c_str(), &st) != 0) return "<" + name + "> not found";
  if (S_ISDIR(st.st_mode)) return "<" + name + "> is a directory";
  if (!S_ISREG(st.st_mode)) return "<" + name + "> is not a file";
  if (access(path.c_str(), R_OK) != 0)
    return "<" + name + "> cannot be read: " + std::string(strerror(errno));
  return std::string();
}

int BrowseFile(int mode) {
  Dialog d;
  if (!LoadSupportDialog(&d, "browser.dlg")) return 0;
  // The first use starts in the work directory, and so does a use after one left in a
  // directory that cannot be read (removed, or its permissions taken away).
  if (BrowserFirstUse || !ListRefusal(BrowserDirectory).empty()) {
    char dir[kSplitPathSize];
    X11_SplitPath((std::string(WorkDir) + "/*.*").c_str(), nullptr, dir, nullptr, nullptr);
    CopyText(BrowserDirectory, dir);
    if (BrowserFirstUse) BrowserDrive[0] = '\0';
    BrowserFirstUse = 0;
  }
  const bool saveAs = mode < 0 || mode >= kBrowserPatternCount;
  const bool workNames = saveAs || mode == kBrowseWork;
  CopyText(BrowserName,
           saveAs ? (std::string(WorkFileName) + ".qvb").c_str() : BrowserPatterns[mode]);

  // The list shows the files that match the name field; SAVE AS, whose name field holds the
  // name to save under, shows the work files or what a pattern box asks for.
  std::string savePattern = BrowserPatterns[kBrowseWork];
  auto pattern = [&] { return saveAs ? savePattern.c_str() : BrowserName; };
  int top = 0, count = 0;
  BrowserList list;
  auto fill = [&] {
    count = FillBrowserList(&d, BrowserDrive, BrowserDirectory, pattern(), top, &list);
  };
  auto refill = [&] {
    top = 0;
    fill();
    if (!list.why.empty())
      CmdPrintf("\nCan't read directory <%s>: %s", BrowserDirectory[0] ? BrowserDirectory : "/",
                list.why.c_str());
  };
  // An over-long name or directory is refused, never cut into another one.
  auto setName = [&](const std::string& name) {
    if (name.size() < sizeof BrowserName)
      CopyText(BrowserName, name.c_str());
    else
      CmdPrintf("\nThe name is too long.");
    SetInputText(&d, kBrowserNameField, BrowserName);
  };
  char drive[2] = {BrowserDrive[0], '\0'};
  SetInputText(&d, kBrowserDriveField, drive);
  SetInputText(&d, kBrowserNameField, BrowserName);
  SetInputText(&d, kBrowserDirField, BrowserDirectory);
  SetCheck(&d, kBrowserFirstPattern + (saveAs ? kBrowseWork : mode), 1);
  refill();

  int result = -1;
  while (result < 0) {
    DialogResult r;
    RunDialog(&d, &r);
    if (r.id == -1 || SignalExitRequest || X11_ClosePending()) {
      result = 0;
    } else if (r.id == kBrowserOk) {
      if (saveAs) {
        std::string why = SaveAsRefusal(BrowserDirectory, BrowserName);
        if (why.empty()) {
          BrowserPath = BrowserPathOf(BrowserDirectory, BrowserName);
          result = 1;
        } else {
          CmdPrintf("\n%s", why.c_str());
        }
      } else {
        std::string why = OpenRefusal(BrowserDirectory, BrowserName);
        if (why.empty()) {
          BrowserPath = BrowserPathOf(BrowserDirectory, BrowserName);
          result = 1;
        } else {
          CmdPrintf("\n%s", why.c_str());
        }
      }
    } else if (r.id == kBrowserUp10 || r.id == kBrowserUp1) {
      if (top > 0) {
        top = r.id == kBrowserUp10 ? std::max(0, top - kBrowserRows) : top - 1;
        fill();
      }
    } else if (r.id == kBrowserDown10 || r.id == kBrowserDown1) {
      if (count - top > kBrowserRows) {
        top = r.id == kBrowserDown10 ? std::min(count - kBrowserRows, top + kBrowserRows) : top + 1;
        fill();
      }
    } else if (r.id == kBrowserDriveField) {
      if (EditInput(&d, kBrowserDriveField)) {
        // A new drive starts at its root; the drive itself is shown only, since a Linux
        // path has none.
        BrowserDrive[0] = d.editText[0];
        BrowserDrive[1] = '\0';
        BrowserDirectory[0] = '\0';
        SetInputText(&d, kBrowserDirField, BrowserDirectory);
        refill();
      }
      drive[0] = BrowserDrive[0];
      SetInputText(&d, kBrowserDriveField, drive);
    } else if (r.id == kBrowserNameField) {
      if (EditInput(&d, kBrowserNameField)) {
        setName(workNames ? WorkFileNameOf(d.editText) : std::string(d.editText));
        refill();
      } else {
        SetInputText(&d, kBrowserNameField, BrowserName);
      }
    } else if (r.id == kBrowserDirField) {
      if (EditInput(&d, kBrowserDirField)) {
        std::string dir = d.editText;
        while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
        if (dir == "/") dir.clear();
        if (dir.size() < sizeof BrowserDirectory) {
          CopyText(BrowserDirectory, dir.c_str());
          refill();
        } else {
          CmdPrintf("\nThe directory name is too long.");
        }
      }
      SetInputText(&d, kBrowserDirField, BrowserDirectory);
    } else if (r.id >= kBrowserFirstPattern && r.id < kBrowserFirstPattern + kBrowserPatternCount) {
      for (int i = 0; i < kBrowserPatternCount; ++i) SetCheck(&d, kBrowserFirstPattern + i, 0);
      SetCheck(&d, r.id, 1);
      // SAVE AS keeps its work-file name: a pattern only filters the list.
      if (saveAs)
        savePattern = BrowserPatterns[r.id - kBrowserFirstPattern];
      else
        setName(BrowserPatterns[r.id - kBrowserFirstPattern]);
      refill();
    } else if (r.id >= kBrowserFirstRow && r.id < kBrowserFirstRow + kBrowserRows) {
      // What a row is comes from the list, never from brackets in its name: a file may be
      // called "[br].qvb".
      const int at = top + r.id - kBrowserFirstRow;
      if (at < 0 || at >= count) continue;  // a row without an entry
      const std::string row = list.rows[at];
      if (list.directory[at]) {
        std::string dir = EnterDirectory(BrowserDirectory, row);
        if (dir.size() >= sizeof BrowserDirectory) {
          CmdPrintf("\nThe directory name is too long.");
          continue;
        }
        CopyText(BrowserDirectory, dir.c_str());
        refill();
        SetInputText(&d, kBrowserDirField, BrowserDirectory);
      } else {
        bool isWork = row.size() > 4 && strcasecmp(row.c_str() + row.size() - 4, ".qvb") == 0;
        setName(saveAs && !isWork ? WorkFileNameOf(row) : row);
      }
    }
  }
  CloseDialog(&d);
  return result;
}

void ResetFileBrowserState() {
  BrowserDrive[0] = BrowserDirectory[0] = BrowserName[0] = '\0';
  BrowserFirstUse = 1;
  SaveAsMode = 0;
  BrowserPath.clear();
}

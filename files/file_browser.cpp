// The file browser.
#include "files/file_browser.h"

#include <fnmatch.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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

bool IsRegularFile(const std::string& path) {
  struct stat st;
  return X11_Stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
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

std::vector<std::string> BrowserEntries(const char* directory, const char* pattern) {
  const std::string prefix = Prefix(directory ? directory : "");
  // The program's own temporaries, left by a write that was killed, are no file to choose.
  char textureTemp[512];
  WorkTextureTempPath(textureTemp, sizeof textureTemp);
  std::vector<std::string> dirs, files;
  bool sawDot = false, sawDotDot = false;
  FindData f;
  for (int end = X11_FindFirst((prefix + "*.*").c_str(), kFindDirectories, &f); !end;
       end = X11_FindNext(&f)) {
    std::string name = f.longName;
    if (f.attrib & kFindDirectories) {
      if (name == ".")
        sawDot = true;
      else if (name == "..")
        sawDotDot = true;
      else
        dirs.push_back("[" + name + "]");
    } else if (!IsTemporaryName(name) && prefix + name != textureTemp) {
      std::string p = pattern && *pattern ? pattern : "*";
      if (p == "*.*") p = "*";
      if (fnmatch(p.c_str(), name.c_str(), FNM_CASEFOLD) == 0) files.push_back(name);
    }
  }
  X11_FindClose(&f);
  std::sort(dirs.begin(), dirs.end());
  std::sort(files.begin(), files.end());
  std::vector<std::string> entries;
  // The root has no parent; its "[.]" keeps the list from looking empty.
  if (sawDot || prefix == "/") entries.push_back("[.]");
  if (sawDotDot && prefix != "/") entries.push_back("[..]");
  entries.insert(entries.end(), dirs.begin(), dirs.end());
  entries.insert(entries.end(), files.begin(), files.end());
  return entries;
}

int FillBrowserList(Dialog* d, const char*, const char* directory, const char* pattern, int top) {
  std::vector<std::string> entries = BrowserEntries(directory, pattern);
  const int count = static_cast<int>(entries.size());
  for (int r = 0; r < kBrowserRows; ++r) {
    int at = top + r;
    SetInputText(d, kBrowserFirstRow + r, at >= 0 && at < count ? entries[at].c_str() : "");
  }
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
  if (name.find_first_of("/*?") != std::string::npos)
    return "A file name may not hold \"/\", \"*\" or \"?\"";
  std::string path = BrowserPathOf(directory, name);
  if (path.size() >= static_cast<size_t>(kWorkFilePathSize)) return "The path is too long";
  struct stat st;
  if (X11_Stat(path.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode)) return "<" + name + "> is not a file";
    if (!HoldsWorkHeader(path)) return "<" + name + "> is not a work file; choose another name";
  }
  return std::string();
}

int BrowseFile(int mode) {
  Dialog d;
  if (!LoadSupportDialog(&d, "browser.dlg")) return 0;
  if (BrowserFirstUse) {
    char dir[kSplitPathSize];
    X11_SplitPath((std::string(WorkDir) + "/*.*").c_str(), nullptr, dir, nullptr, nullptr);
    CopyText(BrowserDirectory, dir);
    BrowserDrive[0] = '\0';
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
  auto fill = [&] { count = FillBrowserList(&d, BrowserDrive, BrowserDirectory, pattern(), top); };
  auto refill = [&] {
    top = 0;
    fill();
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
      } else if (IsRegularFile(BrowserPathOf(BrowserDirectory, BrowserName)) &&
                 access(BrowserPathOf(BrowserDirectory, BrowserName).c_str(), R_OK) == 0) {
        BrowserPath = BrowserPathOf(BrowserDirectory, BrowserName);
        result = 1;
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
      std::string row = r.text;
      if (row.empty()) continue;  // a row without an entry
      if (row[0] == '[') {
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

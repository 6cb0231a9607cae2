// DOS path splitting and find-first/find-next over a POSIX directory tree: "/" separates,
// patterns are shell wildcards matched with fnmatch.
#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>

#include <climits>
#include <cstring>
#include <new>
#include <string>

#include "base/text.h"
#include "platform/common/port_common.h"
#include "platform/x11.h"

// The state of one open search.
struct SearchRecord {
  DIR* dir;
  unsigned attrib;      // only kFindDirectories has an effect
  std::string pattern;  // name part plus extension of the caller's pattern
  std::string prefix;   // directory part followed by "/"
};

void SplitPathParts(const char* path, std::string* dir, std::string* fname, std::string* ext) {
  std::string copy = path ? path : "";
  size_t slash = copy.rfind('/');
  size_t dot = copy.rfind('.');
  ext->clear();
  fname->clear();
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) {
    *ext = copy.substr(dot);
    copy.erase(dot);
  }
  if (slash != std::string::npos) {
    *fname = copy.substr(slash + 1);
    copy.erase(slash);
  }
  *dir = copy;
}

int X11_SplitPath(const char* path, char* drive, char* dir, char* fname, char* ext) {
  std::string d, n, e;
  SplitPathParts(path, &d, &n, &e);
  bool fits = true;
  if (drive) drive[0] = '\0';
  if (dir) fits &= CopyText(dir, kSplitPathSize, d.c_str());
  if (fname) fits &= CopyText(fname, kSplitPathSize, n.c_str());
  if (ext) fits &= CopyText(ext, kSplitPathSize, e.c_str());
  return fits ? 0 : 1;
}

int X11_FindFirst(const char* pattern, unsigned attrib, FindData* f) {
  f->search = nullptr;
  std::string dir, fname, ext;
  const char* p = pattern ? pattern : "";
  if (!strchr(p, '/')) {
    // A bare pattern names entries of the current directory.
    dir = ".";
    fname = p;
  } else {
    SplitPathParts(p, &dir, &fname, &ext);
    if (dir.empty()) dir = "/";
  }
  SearchRecord* s = new (std::nothrow) SearchRecord;
  if (!s) return 1;
  s->dir = opendir(dir.c_str());
  s->attrib = attrib;
  s->pattern = fname + ext;
  // "*.*" means every name, as on DOS, not only names with a dot.
  if (s->pattern == "*.*") s->pattern = "*";
  s->prefix = dir == "/" ? dir : dir + "/";
  f->search = s;
  if (!s->dir) {
    X11_FindClose(f);
    return 1;
  }
  return X11_FindNext(f);
}

int X11_FindNext(FindData* f) {
  SearchRecord* s = f->search;
  if (!s) return 1;
  for (;;) {
    struct dirent* e = readdir(s->dir);
    if (!e) {
      X11_FindClose(f);
      return 1;
    }
    struct stat st;
    std::string full = s->prefix + e->d_name;
    bool isDir = false;
    long long size = 0;
    if (stat(full.c_str(), &st) == 0) {
      isDir = S_ISDIR(st.st_mode);
      size = st.st_size;
    }
    if (isDir && !(s->attrib & kFindDirectories)) continue;
    if (fnmatch(s->pattern.c_str(), e->d_name, 0) != 0) continue;
    f->attrib = isDir ? 16 : 0;
    f->size = size > INT32_MAX ? INT32_MAX : static_cast<int32_t>(size);
    CopyText(f->name, e->d_name);
    CopyText(f->longName, e->d_name);
    return 0;
  }
}

void X11_FindClose(FindData* f) {
  if (!f || !f->search) return;
  if (f->search->dir) closedir(f->search->dir);
  delete f->search;
  f->search = nullptr;
}

int X11_Stat(const char* path, struct stat* st) { return stat(path, st); }

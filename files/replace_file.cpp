#include "files/replace_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

FILE* OpenUniqueTemporary(const std::string& pattern, const char* mode, std::string* temp) {
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  int fd = mkstemp(name.data());
  if (fd < 0) return nullptr;
  mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  *temp = name.data();
  FILE* f = fdopen(fd, mode);
  if (!f) {
    close(fd);
    remove(temp->c_str());
  }
  return f;
}

bool FinishTemporary(FILE* f, const std::string& temp, const char* path, bool keep) {
  bool ok = fflush(f) == 0 && !ferror(f);
  if (ok && keep && fsync(fileno(f)) != 0) ok = false;
  if (fclose(f) != 0) ok = false;
  // rename replaces the old file in one step: at no moment is it missing.
  if (ok && keep && rename(temp.c_str(), path) != 0) ok = false;
  if (!ok || !keep) remove(temp.c_str());
  return ok;
}

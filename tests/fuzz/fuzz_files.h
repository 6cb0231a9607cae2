// What the fuzz targets share: a private temporary directory (removed at exit), writing an
// input into a file there, seed files for an empty corpus directory, and standard output
// sent to /dev/null (the readers under test report on it; libFuzzer reports on stderr).
#pragma once

#include <fcntl.h>
#include <ftw.h>
#include <sanitizer/common_interface_defs.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace fuzz {

inline std::string& Dir() {
  static std::string dir;
  return dir;
}

inline int RemoveEntry(const char* path, const struct stat*, int, struct FTW*) {
  return remove(path);
}

inline void RemoveDir() {
  if (!Dir().empty()) nftw(Dir().c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
}

// Makes the private directory once, in memory (/dev/shm) where there is one: every input is
// written there, and a disk file system costs more per input than most readers do. Aborts
// when neither /dev/shm nor /tmp can hold one.
inline const std::string& MakeDir(const char* tag) {
  if (!Dir().empty()) return Dir();
  std::string pattern = std::string("/dev/shm/qvb_fuzz_") + tag + "_XXXXXX";
  if (!mkdtemp(pattern.data())) {
    pattern = std::string("/tmp/qvb_fuzz_") + tag + "_XXXXXX";
    if (!mkdtemp(pattern.data())) abort();
  }
  Dir() = pattern;
  atexit(RemoveDir);
  return Dir();
}

inline std::string PathOf(const char* name) {
  return Dir() + "/" + name;
}

inline bool WriteFile(const std::string& path, const uint8_t* data, size_t size) {
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = fwrite(data, 1, size, f) == size;
  return fclose(f) == 0 && ok;
}

// Writes a seed into the corpus directory named by QVB_FUZZ_SEEDS unless it is there.
inline void Seed(const char* name, const std::string& bytes) {
  const char* dir = getenv("QVB_FUZZ_SEEDS");
  if (!dir) return;
  std::string path = std::string(dir) + "/" + name;
  if (access(path.c_str(), F_OK) == 0) return;
  WriteFile(path, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

// The whole of a file of the source tree, or "" when it cannot be read.
inline std::string SourceFile(const char* relative) {
  std::string path = std::string(QVB_SOURCE_DIR) + "/" + relative;
  std::string bytes;
  FILE* f = fopen(path.c_str(), "rb");
  if (!f) return bytes;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
  fclose(f);
  return bytes;
}

inline void SilenceStdout() {
  fflush(stdout);
  int null = open("/dev/null", O_WRONLY);
  if (null >= 0) {
    dup2(null, 1);
    close(null);
  }
}

// A fault the sanitizers cannot see: the reader broke one of its own promises. The message
// goes where the sanitizer reports go (libFuzzer keeps that open under -close_fd_mask).
#define FUZZ_CHECK(cond)                                                   \
  do {                                                                     \
    if (!(cond)) {                                                         \
      __sanitizer_report_error_summary(__FILE__ ": check failed: " #cond); \
      abort();                                                             \
    }                                                                      \
  } while (0)

}  // namespace fuzz

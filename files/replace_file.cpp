#include "files/replace_file.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

// The file a path names once its symbolic links are followed (the last one may name a file
// that does not exist yet); false on a loop of links.
bool FollowLinks(const std::string& path, std::string* out) {
  std::string p = path;
  for (int hop = 0; hop < 40; ++hop) {
    struct stat st;
    if (lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
      *out = p;
      return true;
    }
    char to[PATH_MAX];
    ssize_t n = readlink(p.c_str(), to, sizeof to);
    if (n <= 0 || n >= static_cast<ssize_t>(sizeof to)) return false;
    std::string next(to, n);
    size_t slash = p.rfind('/');
    if (next[0] != '/' && slash != std::string::npos) next = p.substr(0, slash + 1) + next;
    p = next;
  }
  return false;
}

// Whether the temporary is still the file this write made.
bool StillOurs(const Replacement& r) {
  struct stat st;
  return lstat(r.temp.c_str(), &st) == 0 && st.st_dev == r.device && st.st_ino == r.inode;
}

// Copies the complete temporary over the target's own data. The space is claimed before the
// first byte is written, so a full disk leaves the target as it was.
bool CopyInPlace(const Replacement& r) {
  int from = open(r.temp.c_str(), O_RDONLY | O_CLOEXEC);
  if (from < 0) return false;
  int to = open(r.target.c_str(), O_WRONLY | O_CLOEXEC);
  struct stat st;
  bool ok = to >= 0 && fstat(from, &st) == 0;
  if (ok && st.st_size > 0) {
    int e = posix_fallocate(to, 0, st.st_size);
    ok = e == 0 || e == EOPNOTSUPP || e == EINVAL;
  }
  char buffer[65536];
  for (off_t at = 0; ok && at < st.st_size;) {
    ssize_t n = pread(from, buffer, sizeof buffer, at);
    if (n <= 0) {
      ok = false;
      break;
    }
    for (ssize_t done = 0; ok && done < n;) {
      ssize_t w = pwrite(to, buffer + done, n - done, at + done);
      if (w <= 0) ok = false;
      done += w;
    }
    at += n;
  }
  if (ok) ok = ftruncate(to, st.st_size) == 0 && fsync(to) == 0;
  if (to >= 0 && close(to) != 0) ok = false;
  close(from);
  return ok;
}

// Lets the finished temporary take the target's place.
bool TakePlace(const Replacement& r) {
  struct stat st;
  if (stat(r.target.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink > 1 &&
      CopyInPlace(r)) {
    unlink(r.temp.c_str());
    return true;
  }
  // rename replaces the old file in one step: at no moment is it missing.
  return rename(r.temp.c_str(), r.target.c_str()) == 0;
}

}  // namespace

bool IsTemporaryName(const std::string& name) {
  const size_t n = sizeof kTemporarySuffix - 1;
  return name.size() > n && name.compare(name.size() - n, n, kTemporarySuffix) == 0;
}

FILE* OpenReplacement(const char* path, const char* mode, Replacement* r, const char* tempName) {
  *r = Replacement();
  if (!FollowLinks(path, &r->target)) {
    errno = ELOOP;
    return nullptr;
  }
  struct stat old;
  r->existed = stat(r->target.c_str(), &old) == 0;
  if (r->existed && (access(r->target.c_str(), W_OK) != 0 || (old.st_mode & 0222) == 0)) {
    errno = EACCES;
    return nullptr;
  }
  size_t slash = r->target.rfind('/');
  std::string dir = slash == std::string::npos ? std::string() : r->target.substr(0, slash + 1);
  r->temp = tempName ? dir + tempName : r->target + kTemporarySuffix;
  const int flags = O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC;
  int fd = open(r->temp.c_str(), flags, 0600);
  if (fd < 0 && errno == EEXIST) {
    // Left by a write that was killed: only a plain file is taken for one.
    struct stat st;
    if (lstat(r->temp.c_str(), &st) == 0 && S_ISREG(st.st_mode) && unlink(r->temp.c_str()) == 0)
      fd = open(r->temp.c_str(), flags, 0600);
    else
      errno = EEXIST;
  }
  if (fd < 0) return nullptr;
  if (r->existed) {
    // The owner first: a change of owner may clear the mode's special bits.
    if (fchown(fd, old.st_uid, old.st_gid) != 0 && fchown(fd, -1, old.st_gid) != 0) {
    }
    fchmod(fd, old.st_mode & 07777);
  } else {
    mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
  }
  struct stat st;
  FILE* f = fstat(fd, &st) == 0 ? fdopen(fd, mode) : nullptr;
  if (!f) {
    int e = errno;
    close(fd);
    unlink(r->temp.c_str());
    errno = e;
    return nullptr;
  }
  r->device = st.st_dev;
  r->inode = st.st_ino;
  return f;
}

bool FinishReplacement(FILE* f, const Replacement& r, bool keep) {
  bool ok = fflush(f) == 0 && !ferror(f);
  if (ok && keep && fsync(fileno(f)) != 0) ok = false;
  if (fclose(f) != 0) ok = false;
  // Another hand may have put a file of its own under the temporary's name: never move or
  // remove that one.
  const bool ours = StillOurs(r);
  if (ok && keep) ok = ours && TakePlace(r);
  if ((!ok || !keep) && ours) unlink(r.temp.c_str());
  return ok;
}

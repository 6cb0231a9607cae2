// qvb-povray OPTIONFILE: renders with POV-Ray 3.7 what a 2.x option file asks for. The
// translated options go to a temporary INI file; povray runs on it in the directory of the
// option file (where the scene is), without a shell, and its exit status is the runner's.
// An image that is not where the options put it is a failure too.
//
// When QVB_REPORT_FD names an open descriptor, the first error line (the runner's own, or
// the first of povray's messages that tells of an error) is written to it for the program
// that started the runner; povray's messages still go to standard error as they come.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "translate.h"

namespace {

constexpr int kNoPovray = 127;

int ReportFd = -1;
bool Reported = false;

// The first error line goes to the report descriptor, once.
void Report(const std::string& line) {
  if (ReportFd < 0 || Reported) return;
  Reported = true;
  std::string text = line + "\n";
  if (write(ReportFd, text.data(), text.size()) < 0) {
  }
}

void Say(const std::string& text) {
  fprintf(stderr, "qvb-povray: %s\n", text.c_str());
}

// A failure of the runner's own: said, and reported.
void Fail(const std::string& text) {
  Say(text);
  Report(text);
}

void OpenReport() {
  const char* fd = getenv("QVB_REPORT_FD");
  if (!fd || !*fd) return;
  char* end = nullptr;
  long n = strtol(fd, &end, 10);
  if (*end || n < 3 || n > 1 << 20 || fcntl(int(n), F_GETFD) < 0) return;
  ReportFd = int(n);
  fcntl(ReportFd, F_SETFD, FD_CLOEXEC);  // povray never gets it
}

// A povray message line that tells of an error.
bool ErrorLine(const std::string& line) {
  return line.find("rror") != std::string::npos || line.compare(0, 7, "Problem") == 0 ||
         line.find("ailed") != std::string::npos || line.compare(0, 11, "qvb-povray:") == 0;
}

// Copies povray's messages from fd to standard error as they come, and keeps its first
// error line in *first.
void PassMessages(int fd, std::string* first) {
  std::string pending;
  char buf[4096];
  for (;;) {
    ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    if (write(2, buf, size_t(n)) < 0) {
    }
    if (!first->empty()) continue;
    pending.append(buf, size_t(n));
    size_t nl;
    while (first->empty() && (nl = pending.find('\n')) != std::string::npos) {
      std::string line = pending.substr(0, nl);
      pending.erase(0, nl + 1);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (ErrorLine(line)) *first = line;
    }
    if (pending.size() > 4096) pending.clear();
  }
  if (first->empty() && ErrorLine(pending)) *first = pending;
}

struct FileStamp {
  bool exists = false;
  struct stat st;
};

FileStamp StampOf(const std::string& path) {
  FileStamp s;
  s.exists = stat(path.c_str(), &s.st) == 0 && S_ISREG(s.st.st_mode);
  return s;
}

// True when path holds an image written since before was taken.
bool WrittenSince(const std::string& path, const FileStamp& before) {
  FileStamp after = StampOf(path);
  if (!after.exists || after.st.st_size == 0) return false;
  if (!before.exists) return true;
  return after.st.st_mtim.tv_sec != before.st.st_mtim.tv_sec ||
         after.st.st_mtim.tv_nsec != before.st.st_mtim.tv_nsec ||
         after.st.st_ino != before.st.st_ino || after.st.st_size != before.st.st_size;
}

// The povray program on PATH; "" when there is none.
std::string FindPovray() {
  const char* path = getenv("PATH");
  std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
  std::istringstream in(dirs);
  std::string dir;
  while (std::getline(in, dir, ':')) {
    char candidate[4096];
    snprintf(candidate, sizeof candidate, "%s/povray", dir.empty() ? "." : dir.c_str());
    struct stat st;
    if (stat(candidate, &st) == 0 && S_ISREG(st.st_mode) && access(candidate, X_OK) == 0)
      return candidate;
  }
  return std::string();
}

std::string DirectoryOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

int main(int argc, char** argv) {
  OpenReport();
  if (argc != 2) {
    Fail("usage: qvb-povray OPTIONFILE");
    return 2;
  }
  std::ifstream file(argv[1], std::ios::binary);
  if (!file) {
    Fail(std::string("cannot read the option file <") + argv[1] + ">: " + strerror(errno));
    return 2;
  }
  std::stringstream text;
  text << file.rdbuf();
  const std::string povray = FindPovray();
  if (povray.empty()) {
    Fail("povray is not installed (no povray on PATH); install the Debian package povray");
    return kNoPovray;
  }
  const char* display = getenv("DISPLAY");
  RunnerPlan plan = TranslateOptions(text.str(), display && *display);
  for (const std::string& note : plan.notes) Say(note);
  if (!plan.error.empty()) {
    Fail(plan.error);
    return 2;
  }

  const char* tmp = getenv("TMPDIR");
  std::string name = std::string(tmp && *tmp ? tmp : "/tmp") + "/qvb-povray-XXXXXX.ini";
  int fd = mkstemps(name.data(), 4);
  if (fd < 0) {
    Fail(std::string("cannot write a temporary file: ") + strerror(errno));
    return 2;
  }
  bool written = write(fd, plan.ini.data(), plan.ini.size()) == ssize_t(plan.ini.size());
  if (close(fd) != 0 || !written) {
    Fail("cannot write the temporary file " + name);
    unlink(name.c_str());
    return 2;
  }
  const std::string dir = DirectoryOf(argv[1]);
  std::string image = plan.image;
  if (!image.empty() && image[0] != '/') image = dir + "/" + image;
  const FileStamp before = StampOf(image);
  int messages[2];
  if (pipe2(messages, O_CLOEXEC) != 0) {
    Fail(std::string("cannot start povray: ") + strerror(errno));
    unlink(name.c_str());
    return 2;
  }
  pid_t pid = fork();
  if (pid < 0) {
    Fail(std::string("cannot start povray: ") + strerror(errno));
    unlink(name.c_str());
    return 2;
  }
  if (pid == 0) {
    dup2(messages[1], 2);
    if (chdir(dir.c_str()) != 0) {
      Say("cannot enter the scene directory " + dir + ": " + strerror(errno));
      _exit(2);
    }
    char* const args[] = {const_cast<char*>("povray"), name.data(), nullptr};
    execv(povray.c_str(), args);
    Say("cannot run " + povray + ": " + strerror(errno));
    _exit(kNoPovray);
  }
  close(messages[1]);
  std::string first;
  PassMessages(messages[0], &first);
  close(messages[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  unlink(name.c_str());
  int result =
      WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  if (result != 0) {
    if (!first.empty()) Report(first);
    return result;
  }
  if (!image.empty() && !WrittenSince(image, before)) {
    bool ascii = true;
    for (unsigned char c : image) ascii = ascii && c < 0x80;
    Fail("POV-Ray 3.7 wrote no image at " + image +
         (ascii ? "" : " (it cannot write to names outside ASCII)"));
    return 1;
  }
  return 0;
}

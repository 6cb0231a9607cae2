// qvb-povray OPTIONFILE: renders with POV-Ray 3.7 what a 2.x option file asks for. The
// translated options go to a temporary INI file; povray runs on it in the directory of the
// option file (where the scene is), without a shell, and its exit status is the runner's.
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

void Say(const std::string& text) {
  fprintf(stderr, "qvb-povray: %s\n", text.c_str());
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
  if (argc != 2) {
    Say("usage: qvb-povray OPTIONFILE");
    return 2;
  }
  std::ifstream file(argv[1], std::ios::binary);
  if (!file) {
    Say(std::string("cannot read the option file <") + argv[1] + ">: " + strerror(errno));
    return 2;
  }
  std::stringstream text;
  text << file.rdbuf();
  const std::string povray = FindPovray();
  if (povray.empty()) {
    Say("povray is not installed (no povray on PATH); install the Debian package povray");
    return kNoPovray;
  }
  const char* display = getenv("DISPLAY");
  RunnerPlan plan = TranslateOptions(text.str(), display && *display);
  for (const std::string& note : plan.notes) Say(note);

  const char* tmp = getenv("TMPDIR");
  std::string name = std::string(tmp && *tmp ? tmp : "/tmp") + "/qvb-povray-XXXXXX.ini";
  int fd = mkstemps(name.data(), 4);
  if (fd < 0) {
    Say(std::string("cannot write a temporary file: ") + strerror(errno));
    return 2;
  }
  bool written = write(fd, plan.ini.data(), plan.ini.size()) == ssize_t(plan.ini.size());
  if (close(fd) != 0 || !written) {
    Say("cannot write the temporary file " + name);
    unlink(name.c_str());
    return 2;
  }
  const std::string dir = DirectoryOf(argv[1]);
  pid_t pid = fork();
  if (pid < 0) {
    Say(std::string("cannot start povray: ") + strerror(errno));
    unlink(name.c_str());
    return 2;
  }
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) {
      Say("cannot enter the scene directory " + dir + ": " + strerror(errno));
      _exit(2);
    }
    char* const args[] = {const_cast<char*>("povray"), name.data(), nullptr};
    execv(povray.c_str(), args);
    Say("cannot run " + povray + ": " + strerror(errno));
    _exit(kNoPovray);
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  unlink(name.c_str());
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

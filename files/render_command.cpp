// The render command, its option file and batch file, and the start of the ray tracer.
#include "files/render_command.h"

#include <fcntl.h>
#include <linux/close_range.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "files/file_commands.h"
#include "files/pov_export.h"
#include "files/render_settings.h"
#include "platform/x11.h"
#include "ui/command_loop.h"
#include "ui/config.h"
#include "ui/console.h"
#include "ui/input.h"
#include "ui/prompt.h"
#include "ui/startup.h"

extern char** environ;

std::string RenderOptionPath;

namespace {

// Text from a setting or a name as the option file may carry it: a control character would
// end the line early or start a line of its own in the ray tracer's input.
std::string Clean(const char* text) {
  std::string out;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p)
    if (*p >= 0x20 && *p != 0x7F) out += static_cast<char>(*p);
  return out;
}

void Add(std::string* out, const char* format, ...) __attribute__((format(printf, 2, 3)));
void Add(std::string* out, const char* format, ...) {
  char line[512];
  va_list args;
  va_start(args, format);
  vsnprintf(line, sizeof line, format, args);
  va_end(args);
  *out += line;
}

// A DOS drive change and directory change for dir: its first two characters, then the rest
// from its fourth on ("" when it is shorter).
void AddDriveAndDirectory(std::string* out, const std::string& dir) {
  *out += dir.substr(0, 2);
  *out += "\ncd /\ncd ";
  if (dir.size() > 3) *out += dir.substr(3);
}

// The ray tracers started and not yet reaped, each with the read end of its report pipe.
struct RayTracer {
  int pid;
  int report;
};
std::vector<RayTracer> RayTracers;

// The first line of what a finished ray tracer wrote to its report pipe, without control
// characters; "" when it wrote nothing.
std::string FirstReportLine(int fd) {
  char buf[kConsoleLineSize];
  ssize_t n;
  do n = read(fd, buf, sizeof buf - 1);
  while (n < 0 && errno == EINTR);
  if (n <= 0) return std::string();
  buf[n] = '\0';
  buf[strcspn(buf, "\r\n")] = '\0';
  return Clean(buf);
}

void ReportReapedRayTracer(int pid, int status) {
  for (size_t i = 0; i < RayTracers.size(); ++i) {
    if (RayTracers[i].pid != pid) continue;
    const int report = RayTracers[i].report;
    RayTracers.erase(RayTracers.begin() + long(i));
    const int code = WIFEXITED(status) ? WEXITSTATUS(status)
                                       : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    if (code != 0) {
      CmdPrintf("\nRay tracer ended with status %d", code);
      std::string line = FirstReportLine(report);
      if (!line.empty()) CmdPrintf("\n%s", line.c_str());
      // The question being answered scrolled up: ask it again below.
      PrintPromptAgain();
    }
    close(report);
    return;
  }
}

// A child that ends wakes the event wait, so that the mouse poll reaps it and its end is
// said at once, not at the next key or pointer motion.
void WakeOnChildEnd(int) {
  X11_WakeFromSignal();
}

void WakeWhenChildrenEnd() {
  struct sigaction sa;
  memset(&sa, 0, sizeof sa);
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART | SA_NOCLDSTOP;
  sa.sa_handler = WakeOnChildEnd;
  sigaction(SIGCHLD, &sa, nullptr);
}

// The environment with QVB_REPORT_FD naming fd, for the child.
std::vector<std::string> ReportEnvironment(int fd) {
  std::vector<std::string> env;
  for (char** e = environ; e && *e; ++e)
    if (strncmp(*e, "QVB_REPORT_FD=", 14) != 0) env.push_back(*e);
  env.push_back("QVB_REPORT_FD=" + std::to_string(fd));
  return env;
}

int WriteWhole(const std::string& path, const std::string& text) {
  FILE* f = fopen(path.c_str(), "w");
  if (!f) return 0;
  bool ok = fwrite(text.data(), 1, text.size(), f) == text.size();
  if (fclose(f) != 0) ok = false;
  return ok ? 1 : 0;
}

}  // namespace

void RayTracerReaped(int pid, int status) { ReportReapedRayTracer(pid, status); }

std::string SceneDirectory() {
  return ScenesDir[0] ? ScenesDir : PovDir;
}

std::string RenderOptionText() {
  const RenderOptions& o = RenderSettings;
  std::string t;
  // The scene directory is searched for the scene file, so it is the one the scene went to.
  Add(&t, "+L%s\n", Clean(LibraryDir).c_str());
  Add(&t, "+L%s\n", Clean(SceneDirectory().c_str()).c_str());
  Add(&t, "+L%s\n", Clean(PovOutDir).c_str());
  Add(&t, "+I%s.pov\n", Clean(SceneName).c_str());
  if (o.outputType != 0) {
    const OutputTypeName& type = OutputTypeEntry(o.outputType);
    Add(&t, "+O%s/%s%s%s\n", Clean(PovOutDir).c_str(), Clean(ImageName).c_str(), type.extension,
        type.formatSwitch);
  }
  t += o.verbose ? "+V " : "-V ";
  if (o.displayOn) {
    Add(&t, "+D%c", DisplayTypeCode(o.displayType));
    if (o.palette >= 0 && o.palette < kPaletteCount) Add(&t, "%c\n", PaletteCode(o.palette));
  } else {
    t += "-D\n";
  }
  Add(&t, "+W%d +H%d  ", o.width, o.height);
  if (o.partialOn)
    Add(&t, "+SR%d +SC%d +ER%d +EC%d ", o.startRow, o.startColumn, o.endRow, o.endColumn);
  t += o.switchC ? "+C\n" : "-C\n";
  if (o.quality != 9) Add(&t, "+Q%d\n", o.quality);
  if (o.antialiasOn)
    Add(&t, "+A%g +R%d +J%g\n", o.antialiasThreshold, o.antialiasDepth, o.jitter);
  else
    t += "-A\n";
  Add(&t, "+B%d ", o.bufferSize);
  if (o.boundingOn)
    Add(&t, "+MB%d ", o.boundingThreshold);
  else
    t += "-MB ";
  Add(&t, "+MS%d \n", o.maxSymbols);
  t += o.switchX ? "+X\n" : "-X\n";
  t += o.switchP ? "+P\n" : "-P\n";
  std::string extra = Clean(o.extraOptions);
  if (!extra.empty()) t += extra + "\n";
  return t;
}

std::string RenderBatchText() {
  std::string t = "@echo off\n";
  AddDriveAndDirectory(&t, PovDir);
  t += "\n" + Clean(RendererName) + " " + Clean(RenderOptionPath.c_str()) + "\n";
  AddDriveAndDirectory(&t, MainDir);
  if (BatchReloadsWork) t += "\nqvb " + Clean(WorkFileName) + ".qvb";
  return t;
}

int WriteRenderBatch() {
  if (!WriteWhole("render.bat", RenderBatchText())) {
    CmdPrintf("\nError: Unable to create <render.bat>!");
    return kBatchFailed;
  }
  return kBatchWritten;
}

int WriteRenderOptions() {
  PendingCommand = 0;
  CmdPrintf("\nMaking <%s.cml>", SceneName);
  RenderOptionPath = SceneDirectory() + "/" + SceneName + ".cml";
  if (!WriteWhole(RenderOptionPath, RenderOptionText())) {
    CmdPrintf("\nError: Unable to create <%s>!", RenderOptionPath.c_str());
    return 2;
  }
  if (WriteRenderBat && WriteRenderBatch() != kBatchWritten) return 2;
  return 1;
}

void SayRayTracersStillRunning() {
  int running = 0;
  for (const RayTracer& r : RayTracers) {
    int status;
    if (waitpid(r.pid, &status, WNOHANG) == 0) ++running;
  }
  if (running == 0) return;
  char text[kConsoleLineSize];
  if (running == 1)
    snprintf(text, sizeof text,
             "The ray tracer is still running; it goes on after the program ends");
  else
    snprintf(text, sizeof text,
             "%d ray tracers are still running; they go on after the program ends", running);
  CmdPrintf("\n%s", text);
  printf("%s\n", text);
}

int StartRenderer(const char* program, const char* arg, std::string* why, int* childPid) {
  // The child reports a failed exec through this pipe; a successful exec closes it.
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) {
    *why = strerror(errno);
    return 0;
  }
  // The ray tracer's own report of how it failed: its first error line.
  int errors[2];
  if (pipe2(errors, O_CLOEXEC | O_NONBLOCK) != 0) {
    *why = strerror(errno);
    close(report[0]);
    close(report[1]);
    return 0;
  }
  WakeWhenChildrenEnd();
  std::vector<std::string> env = ReportEnvironment(errors[1]);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  pid_t pid = fork();
  if (pid < 0) {
    *why = strerror(errno);
    for (int fd : {report[0], report[1], errors[0], errors[1]}) close(fd);
    return 0;
  }
  if (pid == 0) {
    // Nothing the program holds open (the display connection, menu files, a scene being
    // written) is handed to the ray tracer, but for the write end of its report pipe.
    syscall(SYS_close_range, 3u, ~0u, CLOSE_RANGE_CLOEXEC);
    fcntl(errors[1], F_SETFL, 0);
    fcntl(errors[1], F_SETFD, 0);
    char* const argv[] = {const_cast<char*>(program), const_cast<char*>(arg), nullptr};
    execve(program, argv, envp.data());
    int error = errno;
    if (write(report[1], &error, sizeof error) < 0) {
    }
    fprintf(stderr, "Can't exec '%s %s'!\n", program, arg);
    _exit(1);
  }
  close(report[1]);
  close(errors[1]);
  int error = 0;
  ssize_t n;
  do n = read(report[0], &error, sizeof error);
  while (n < 0 && errno == EINTR);
  close(report[0]);
  if (n == static_cast<ssize_t>(sizeof error)) {
    *why = strerror(error);
    close(errors[0]);
    return 0;
  }
  RayTracers.push_back({pid, errors[0]});
  if (childPid) *childPid = pid;
  return 1;
}

int Com_Render() {
  PendingCommand = 0;
  if (Com_Save() == 0) return 0;
  if (ExportBeforeRender) {
    int exported = Com_ExportPov();
    if (exported == 2) return 2;
    // A command chosen at its overwrite question, Ctrl-C among them, is run instead: the
    // ray tracer would only render the old scene.
    if (exported == 0) return 0;
  }
  if (WriteRenderOptions() == 2) return 2;
  // Copied before anything else can build a path: the child gets exactly this file.
  const std::string option = RenderOptionPath;
  const std::string program = std::string(PovDir) + "/" + RendererName;
  std::string why;
  if (!StartRenderer(program.c_str(), option.c_str(), &why)) {
    CmdPrintf("\nUnable to start the ray tracer <%s>: %s", program.c_str(), why.c_str());
    return 2;
  }
  CmdPrintf("\nThe ray tracer is running");
  // Its preview stays open over the menus until a key is pressed in it.
  if (RenderSettings.displayOn && RenderSettings.switchP) CmdPrintf("; its window waits for a key");
  return 1;
}

void ResetRenderCommandState() {
  RenderOptionPath.clear();
}

// The run of the program from the banner to the exit status.
#include "ui/startup.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/text.h"
#include "model/layer.h"
#include "platform/x11.h"
#include "ui/command_loop.h"
#include "ui/config.h"
#include "ui/console.h"
#include "ui/crosshair.h"
#include "ui/menu_bar.h"
#include "ui/screen.h"
#include "ui/view_commands.h"

char PathBuffer[kPathBufferSize];
int RestartRequested = 0;
int ExitRequested = 0;
char FatalMessage[kFatalMessageSize];
volatile sig_atomic_t SignalExitRequest = 0;
int (*LoadWorkFileHook)(const char* path) = nullptr;
void (*ExitNoticeHook)() = nullptr;

namespace {

int FatalExitRequested = 0;

void RequestExit(int signo) {
  SignalExitRequest = signo;
  X11_WakeFromSignal();
}

void InstallSignals() {
  struct sigaction sa;
  memset(&sa, 0, sizeof sa);
  sigemptyset(&sa.sa_mask);
  // Restarted system calls keep file reads whole; the event wait is woken by the adapter.
  sa.sa_flags = SA_RESTART;
  sa.sa_handler = RequestExit;
  sigaction(SIGTERM, &sa, nullptr);
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGQUIT, &sa, nullptr);
  // A write past a file-size limit then fails with EFBIG and is reported like a full disk,
  // instead of ending the program with the drawing unsaved.
  signal(SIGXFSZ, SIG_IGN);
  // Floating-point exceptions stay masked, so doubles never raise SIGFPE; only an integer
  // fault could, and a handler that returned would run the faulting instruction forever.
  // SIGFPE therefore keeps its default action, as do SIGABRT, SIGILL and SIGSEGV.
  signal(SIGABRT, SIG_DFL);
  signal(SIGFPE, SIG_DFL);
  signal(SIGILL, SIG_DFL);
  signal(SIGSEGV, SIG_DFL);
}

void PrintBanner() {
  printf("\"Quorvantelbrisamer\" version 2.10");
  printf("-X11-pl2, %s\n", __DATE__);
  printf("A modeller for the POV-Ray ray tracer, on X11.\n");
  printf("Problems and suggestions: see the README of this distribution.\n");
  printf("\n");
  fflush(stdout);
}

// Says why a work file that is there cannot be read; false when it is missing or readable.
bool ReportUnreadable(const char* path) {
  FILE* f = fopen(path, "rb");
  if (f) {
    fclose(f);
    return false;
  }
  if (errno == ENOENT) return false;
  CmdPrintf("\nCan't read file <%s>: %s.", path, strerror(errno));
  return true;
}

void SetUntitled() {
  CopyText(WorkFileName, "untitled");
  CopyText(SceneName, "untitled");
  CopyText(ImageName, "untitled");
}

}  // namespace

void ServiceSignalRequest() {
  if (SignalExitRequest) ExitProgram(SignalExitRequest);
}

int ExitOrClosePending() {
  return SignalExitRequest || X11_ClosePending() ? 1 : 0;
}

void SetFatalMessage(const char* text) {
  CopyText(FatalMessage, text);
  AppendText(FatalMessage, "\n");
}

void IgnoreSignal(int) {}

void ExitProgram(int showMessage) {
  ExitRequested = 1;
  if (showMessage) fputs(FatalMessage, stdout);
  Shutdown();
}

void FatalExit(const char* text) {
  SetFatalMessage(text);
  FatalExitRequested = 1;
  ExitProgram(1);
}

void Shutdown() {
  if (ExitNoticeHook) ExitNoticeHook();
  MenuBarFree(&MenuBar);
  FreeAllLayers();
  FreeZoomStacks();
  X11_MouseReset();
  // The program's temporary files live in the work directory; a file of the same name
  // elsewhere (the start directory before the check) is not the program's.
  if (WorkDirEntered) {
    std::string tmp = std::string(WorkDir) + "/texture.tmp";
    unlink(tmp.c_str());
  }
  fflush(stdout);
  exit(ExitRequested && !FatalExitRequested ? 0 : 1);
}

int BuildStartupPath(char* out, int size, const char* workDir, const char* arg) {
  out[0] = '\0';
  std::string path;
  if (!arg) {
    path = std::string(workDir) + "/qvb.qvb";
  } else {
    std::string a(arg);
    size_t slash = a.rfind('/');
    size_t baseStart = slash == std::string::npos ? 0 : slash + 1;
    size_t dot = a.find('.', baseStart);
    if (dot != std::string::npos) a.resize(dot);
    if (a.size() == baseStart) return 0;  // no name left before the extension
    path = a[0] == '/' ? a : std::string(workDir) + "/" + a;
    path += ".qvb";
  }
  if (path.size() >= size_t(size)) return 0;
  CopyText(out, size_t(size), path.c_str());
  return 1;
}

void RunProgram(int argc, char** argv) {
  PrintBanner();
  InstallSignals();
  SetDefaults();
  ReadConfig();
  CheckDirectories();
  fflush(stdout);  // the messages of the stage before the window, in their place
  InitGraphics();
  InitScreenAndMenus();

  const char* arg = argc > 1 ? argv[1] : nullptr;
  int havePath = BuildStartupPath(PathBuffer, kPathBufferSize, WorkDir, arg);
  if (!havePath && arg) {
    if (strlen(arg) + strlen(WorkDir) + 5 >= size_t(kPathBufferSize))
      CmdPrintf("\nFile name too long (%d characters); starting untitled.", int(strlen(arg)));
    else
      CmdPrintf("\nNo file name in <%.200s>; starting untitled.", arg);
  }

  for (;;) {
    if (havePath) {
      if (LoadWorkFileHook && LoadWorkFileHook(PathBuffer))
        CmdPrintf("\n<%s> File Loaded!", WorkFileName);
      else if (!ReportUnreadable(PathBuffer))
        CmdPrintf("\nCan't Find File <%s>.", PathBuffer);
    }
    // The default drawing is a template, never a drawing of its own name; after NEW the
    // drawing is new whether or not the template loaded, so a later SAVE asks for a name
    // instead of writing over the previous drawing.
    if (SameString(WorkFileName, "qvb") || RestartRequested) SetUntitled();
    if (!FirstLayer && !NewLayerAtHead()) FatalExit("Unable to setup first layer.");
    if (RestartRequested) RedrawAll();
    RestartRequested = 0;
    DrawStatusLine();
    ResetZoomStacks();
    CommandLoop();
    if (!RestartRequested) ExitProgram(0);
    havePath = BuildStartupPath(PathBuffer, kPathBufferSize, WorkDir, nullptr);
    FreeAllLayers();
  }
}

void ResetStartupState() {
  PathBuffer[0] = '\0';
  RestartRequested = 0;
  ExitRequested = 0;
  FatalMessage[0] = '\0';
  SignalExitRequest = 0;
  FatalExitRequested = 0;
}

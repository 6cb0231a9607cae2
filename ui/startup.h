// Where a run begins and ends: the banner, the signals, the start-up steps in their order,
// the start-up work file, the load-and-run loop around the command loop (again after NEW),
// and the orderly exit with its exit status.
#pragma once

#include <csignal>

constexpr int kPathBufferSize = 255;
constexpr int kFatalMessageSize = 96;

// The one buffer in which a path is built just before it is used. A routine that builds a
// path here must not rely on it after calling another routine that builds one.
extern char PathBuffer[kPathBufferSize];

extern int RestartRequested;  // set by the command loop when NEW ends it
extern int ExitRequested;     // set by ExitProgram; decides the exit status
extern char FatalMessage[kFatalMessageSize];

// The signal number of a pending SIGTERM, SIGINT or SIGQUIT, 0 none. The handlers only set
// it and wake the event wait; the input loop then calls ServiceSignalRequest.
extern volatile sig_atomic_t SignalExitRequest;
// The restart, exit and signal requests back to their start values.
void ResetStartupState();
// Runs the orderly exit when a terminating signal has arrived; otherwise returns.
void ServiceSignalRequest();
// 1 while a signal's exit request or the window's close request waits for the command loop.
// Every modal loop (dialogs and their field edits, the file browser, button waits) leaves
// on it, checks it before each wait (a wait may have consumed the wake-up already), and
// leaves the request pending: the input loop then exits or runs EXIT.
int ExitOrClosePending();

// Loads a work file (1 loaded, 0 not). The work-file loader lives above this layer, so the
// program sets this before RunProgram; while it is null nothing loads.
extern int (*LoadWorkFileHook)(const char* path);

// The whole run: banner, signals, defaults, configuration, directories, graphics, screen
// and menus, the start-up work file, then the command loop until EXIT. Never returns.
[[noreturn]] void RunProgram(int argc, char** argv);

// Sets ExitRequested, prints FatalMessage when showMessage is non-zero, shuts down.
[[noreturn]] void ExitProgram(int showMessage);
// Called first by Shutdown (null: nothing), for what must be said before the program leaves.
extern void (*ExitNoticeHook)();
// Frees the menus, layers and zoom stacks, resets the mouse, deletes texture.tmp in the work
// directory and exits: status 0 after an orderly ExitProgram, 1 otherwise.
[[noreturn]] void Shutdown();
// A fatal start-up error: prints text and a newline on standard output and exits with 1.
[[noreturn]] void FatalExit(const char* text);
// FatalMessage := text followed by "\n" (cut to fit).
void SetFatalMessage(const char* text);
void IgnoreSignal(int);

// The start-up work-file path for the command-line argument arg (null: none) into out:
// WorkDir + "/" + arg cut at the first "." of its last component + ".qvb", an absolute arg
// taken as it stands with its extension replaced, WorkDir + "/qvb.qvb" without an argument.
// 0 when the path would not fit or the name is empty (out then holds ""), else 1.
int BuildStartupPath(char* out, int size, const char* workDir, const char* arg);

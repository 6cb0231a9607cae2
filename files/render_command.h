// RENDER: the drawing saved, the scene file written when the setting asks for it, the option
// file of ray-tracer switches (and the DOS batch file when set), then the ray tracer started
// as a child process with the option file as its one argument. The program never waits for
// it; the mouse poll reaps finished children, and several renders may run at once. A ray
// tracer that ends with a failure says so on the console, with the first error line it
// reports; one still running when the program leaves is named before it does.
#pragma once

#include <string>

// WriteRenderBatch results: 0 written (the inverse of the usual convention), 2 failed.
enum : int { kBatchWritten = 0, kBatchFailed = 2 };

// Command 801: 1 started, 0 the save was cancelled, 2 the export, the option file or the
// start of the ray tracer failed (each says so on the console).
int Com_Render();
// Command 820: writes the option file (and render.bat when WriteRenderBat is set); 1 written,
// 2 failed. The path it wrote is in RenderOptionPath.
int WriteRenderOptions();
int WriteRenderBatch();

// The option file last written: the scene directory, "/", SceneName, ".cml".
extern std::string RenderOptionPath;
void ResetRenderCommandState();

// The directory of the scene and option files: ScenesDir, or PovDir when it is empty.
std::string SceneDirectory();
// The option file's text for the current settings and names. Names and the extra options
// lose their control characters, so no line can be split or added by what they hold.
std::string RenderOptionText();
// The batch file's text for the current settings and names.
std::string RenderBatchText();

// Starts program with the one argument arg, without a shell and without passing on the
// program's own descriptors; does not wait for it. 1 started (its process id in *pid when
// given); 0 it could not be started, with the reason in *why. The child gets the write end
// of a pipe, named by QVB_REPORT_FD, for its first error line.
int StartRenderer(const char* program, const char* arg, std::string* why, int* pid = nullptr);

// The platform's report of a finished child (ChildReapedHook): a ray tracer this program
// started that ended with a failure is said on the console with its first error line.
void RayTracerReaped(int pid, int status);

// Prints, when ray tracers this program started still run, that they do and go on after
// the program ends (on the console and on standard output, which outlives the window).
void SayRayTracersStillRunning();

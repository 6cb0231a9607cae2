// The configuration: the built-in defaults, the configuration file qvb.ini with its four
// sections, and the check of the configured directories, all before the window opens.
// Messages of this stage go to standard output.
#pragma once

#include <cstdio>

#include "base/text.h"  // CopyText, the way every buffer here is filled

// Capacities include the terminating zero.
constexpr int kDirSize = 100;
constexpr int kMenuNameSize = 13;
constexpr int kRendererNameSize = 26;
constexpr int kWorkFileNameSize = 13;
constexpr int kSceneNameSize = 34;
constexpr int kImageNameSize = 13;
constexpr int kConfigLineMax = 253;  // characters of one qvb.ini line

extern char MainDir[kDirSize];
extern char WorkDir[kDirSize];
extern char SupportDir[kDirSize];
extern char PovDir[kDirSize];
extern char ScenesDir[kDirSize];
extern char PovOutDir[kDirSize];
extern char LibraryDir[kDirSize];
extern char MainMenuName[kMenuNameSize];
extern char SideMenuName[kMenuNameSize];
extern char RendererName[kRendererNameSize];
extern char WorkFileName[kWorkFileNameSize];
extern char SceneName[kSceneNameSize];
extern char ImageName[kImageNameSize];

// Settings of the configuration file.
extern int VideoMode;  // 18 or 256..261
extern int OptimizePovOut;
extern int BeepSounds;  // stored only
extern int BezierOutput;
extern int CrosshairColor;  // 7 or 15
extern int CrosshairType;   // 0 small, 1 large
extern int CrosshairSize;
// Larger than any screen; the crosshair's ends stay far inside the int range.
constexpr int kCrosshairSizeMax = 65536;
extern int MouseSpeedX, MouseSpeedY;

// Settings without a key whose defaults are set here (reached as system variables).
extern int OrthoMode;
extern int BlipMode;
extern int AutoSegments;
extern int SegmentValue;
extern int CoordDisplayMode;

// Palette indices of the screen elements, in the order of the [VIDEO] keys. The fields are
// named by their keys; entries 2 and 4 have none.
struct ColourSchemeRecord {
  int background = 1;
  int foreground = 15;
  int unused2 = 0;
  int general_color = 14;
  int unused4 = 7;
  int view_blip = 15;
  int view_bkcolor = 0;
  int view_fgcolor = 7;
  int view_boarder = 12;
  int view_text = 15;
  int view_center = 15;
  int view_xaxis = 1;
  int view_yaxis = 14;
  int view_zaxis = 12;
  int view_camera = 4;
  int view_grid = 15;
  int dialog_bk = 14;
  int dialog_fg = 0;
  int dialog_trim = 7;
  int dialog_shadow = 8;
  int menu_bkcolor = 15;
  int menu_fgcolor = 1;
  int menu_selectbk = 1;
  int menu_selectfg = 15;
  int msub_shadow = 8;
  int msub_bkcolor = 15;
  int msub_fgcolor = 1;
  int msub_selectbk = 1;
  int msub_selectfg = 15;
  int side_selectbk = 15;
  int side_selectfg = 1;
};
constexpr int kColourSchemeSize = 31;
static_assert(sizeof(ColourSchemeRecord) == kColourSchemeSize * sizeof(int));

extern ColourSchemeRecord ColourScheme;
// Entry i (0..30) of the scheme in key order; null outside.
int* ColourSchemeEntry(int index);

// Called by SetDefaults to fill the render settings with their defaults (set by the program
// before start-up; the render settings live above this layer).
extern void (*RenderDefaultsHook)();

// Built-in names, directories and settings; WorkView gets GRID and AXIS off and is copied
// into the four viewport slots; the render settings get their defaults.
void SetDefaults();
// Finds, opens and applies the configuration file (search order: ./qvb.ini; else $QVBRC
// alone; else $HOME/.qvbrc, then $QVB/qvb.ini or /usr/local/lib/qvb/qvb.ini).
void ReadConfig();
// Applies an open configuration file; name is used in messages.
void ApplyConfigFile(FILE* f, const char* name);
// The first value of a rewritten entry ("key(value)") as colour index 0..15, or 16.
int ColourIndexByName(const char* entry);
// 18 or 256..261; any other name prints a warning and gives 18.
int VideoModeByName(const char* name);
// Enters the main, work and support directories (fatal when one is missing), warns about
// the ray tracer's directories, and leaves the work directory as the current directory.
void CheckDirectories();
// The wait after "Press any key to continue": no keyboard exists yet, so it returns at once.
void WaitForKey();

// 1 once CheckDirectories has entered the work directory (temporary files live there).
extern int WorkDirEntered;
// Names, directories, settings and colours back to their start values (before SetDefaults).
void ResetConfigState();

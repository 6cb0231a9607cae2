// The ray-tracer settings: the scene globals and the option-file switches, the name tables
// the render option dialogs show and the option-file writer turns into codes, and the file
// flags kept beside them. The scene, image and directory names they use live with the other
// names and directories in ui/config.h.
#pragma once

#include "model/vector3.h"

struct RenderOptions {
  char extraOptions[54] = "";  // free text, last line of the option file
  int maxTraceLevel = 0;       // #max_trace_level
  int maxIntersections = 0;    // #max_intersections
  int fogOn = 0;
  int backgroundOn = 0;
  Vector3 backgroundColor;  // red, green, blue in x, y, z, each 0..1
  Vector3 fogColor;
  double fogDistance = 0;
  int palette = 0;                // index into PaletteNames
  int displayType = 0;            // index into DisplayTypeNames
  int quality = 0;                // +Q; 9 writes nothing
  int antialiasDepth = 0;         // +R
  int switchX = 0;                // +X / -X
  int switchP = 0;                // +P / -P
  int switchC = 0;                // +C / -C
  int outputType = 0;             // index into OutputTypeNames
  int displayOn = 0;              // +D with adapter and palette codes / -D
  int width = 0;                  // +W
  int height = 0;                 // +H
  int partialOn = 0;              // partial-window switches written
  int startRow = 0;               // +SR
  int startColumn = 0;            // +SC
  int endRow = 0;                 // +ER
  int endColumn = 0;              // +EC
  int bufferSize = 0;             // +B
  int maxSymbols = 0;             // +MS
  int reserved1 = 0;              // carried by the work files only
  int verbose = 0;                // +V / -V
  int boundingThreshold = 0;      // +MB value
  int boundingOn = 0;             // +MB n / -MB
  int antialiasOn = 0;            // +A/+R/+J / -A
  int reserved2 = 0;              // carried by the work files only
  double antialiasThreshold = 0;  // +A value
  double jitter = 0;              // +J value
  double reserved3 = 0;           // carried by the work files only
};

extern RenderOptions RenderSettings;

// File flags kept beside the record.
extern int PovNoOverwritePrompt;  // the scene export overwrites without asking
extern int ExportBeforeRender;    // RENDER writes the scene file first
extern int WriteRenderBat;        // writing the option file also writes render.bat
extern int BatchReloadsWork;      // render.bat ends by restarting on the work file
// The render record and its flags back to their start values (before SetRenderDefaults).
void ResetRenderSettingsState();

// Output file types (index = outputType).
struct OutputTypeName {
  const char* name;
  const char* extension;  // "" for NONE: no +O line
  const char* formatSwitch;
};
constexpr int kOutputTypeCount = 5;
extern const OutputTypeName OutputTypeNames[kOutputTypeCount];

// Display adapters (index = displayType); the +D code is '0'..'9', then 'A'..'I'.
constexpr int kDisplayTypeCount = 19;
extern const char* const DisplayTypeNames[kDisplayTypeCount];

// Palettes (index = palette) with the code written after the adapter code.
struct PaletteName {
  const char* name;
  char code;
};
constexpr int kPaletteCount = 5;
extern const PaletteName PaletteNames[kPaletteCount];

// The built-in defaults of the record and the four flags (the start-up defaults step).
void SetRenderDefaults();

// The +D adapter code of a display type: '0'..'9' for 0..9, 'A'..'I' for 10..18; an index
// outside the table gives the code of 16 ("VESA"), the default.
char DisplayTypeCode(int displayType);
// The palette code of a palette index; outside the table the code of 4 ("Truecolor 24").
char PaletteCode(int palette);
// The table row of an output type; outside the table the row of 2 ("RAW"), the default.
const OutputTypeName& OutputTypeEntry(int outputType);

/*
 * Holds the single shared record of ray-tracer settings, the four flags beside it and the name
 * tables its indices select from. The option dialogs edit the record in place through pointers, so
 * a change shows at once to every reader. The lookups turn a stored index into a code or a table
 * row and replace one outside the table with the default's.
 */
#include "files/render_settings.h"

RenderOptions RenderSettings;

int PovNoOverwritePrompt = 0;
int ExportBeforeRender = 1;
int WriteRenderBat = 0;
int BatchReloadsWork = 0;

// Settings hold positions in this table, so reordering rows changes what a stored index means,
// including the fallback 2 in OutputTypeEntry.
const OutputTypeName OutputTypeNames[kOutputTypeCount] = {
    {"NONE", "", ""},         {"DEFAULT", ".def", " +F"},  {"RAW", ".raw", " +FR"},
    {"DUMP", ".dmp", " +FD"}, {"TARGE24", ".tga", " +FT"},
};

const char* const DisplayTypeNames[kDisplayTypeCount] = {
    "Autodetect",   "VGA 320x200",  "VGA 360x480",  "Tseng 3000",   "Tseng 4000",
    "AT&T VDC600",  "OakTech SVGA", "Video 7 SVGA", "Video 7 Vega", "Paradise",
    "Ahead Sys vA", "Ahead Sys vB", "Chips & Tech", "ATI SGVA",     "Everex SVGA",
    "Trident SVGA", "VESA",         "ATI XL",       "SpeedSTAR",
};

const PaletteName PaletteNames[kPaletteCount] = {
    {"Defualt", '3'},   {"HiColor", 'h'},      {"HSV palette", '0'},
    {"Grayscale", 'G'}, {"Truecolor 24", 'T'},
};

void SetRenderDefaults() {
  RenderOptions& r = RenderSettings;
  // Assigning a fresh record first also clears extraOptions, which no line below sets.
  r = RenderOptions();
  r.maxTraceLevel = 5;
  r.maxIntersections = 100;
  r.fogOn = 0;
  r.backgroundOn = 0;
  r.backgroundColor = Vector3(0, 0, 0);
  r.fogColor = Vector3(0.5, 0.5, 0.5);
  r.fogDistance = 100;
  r.palette = 4;
  r.displayType = 16;
  r.quality = 9;
  r.antialiasDepth = 1;
  r.switchX = 1;
  r.switchP = 1;
  r.switchC = 0;
  r.outputType = 2;
  r.displayOn = 1;
  r.width = 320;
  r.height = 200;
  r.partialOn = 0;
  r.startRow = 1;
  r.startColumn = 1;
  r.endRow = 1;
  r.endColumn = 1;
  r.bufferSize = 20;
  r.maxSymbols = 1000;
  r.reserved1 = 0;
  r.verbose = 0;
  r.boundingThreshold = 1;
  r.boundingOn = 1;
  r.antialiasOn = 0;
  r.reserved2 = 1;
  r.antialiasThreshold = 0.3;
  r.jitter = 1.0;
  r.reserved3 = 0.0;
  PovNoOverwritePrompt = 0;
  ExportBeforeRender = 1;
  WriteRenderBat = 0;
  BatchReloadsWork = 0;
}

char DisplayTypeCode(int displayType) {
  if (displayType < 0 || displayType >= kDisplayTypeCount) displayType = 16;
  // 55 is 'A' minus 10 in ASCII: 10 gives 65, 'A', and 16 gives 71, 'G'.
  return displayType < 10 ? char('0' + displayType) : char(displayType + 55);
}

char PaletteCode(int palette) {
  if (palette < 0 || palette >= kPaletteCount) palette = 4;
  return PaletteNames[palette].code;
}

const OutputTypeName& OutputTypeEntry(int outputType) {
  if (outputType < 0 || outputType >= kOutputTypeCount) outputType = 2;
  return OutputTypeNames[outputType];
}

// Leaves width and height 0 and outputType at NONE; SetRenderDefaults must follow to get usable
// values.
void ResetRenderSettingsState() {
  RenderSettings = RenderOptions();
  PovNoOverwritePrompt = 0;
  ExportBeforeRender = 1;
  WriteRenderBat = 0;
  BatchReloadsWork = 0;
}

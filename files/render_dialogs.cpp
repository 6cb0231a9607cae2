// The render option dialogs.
#include "files/render_dialogs.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/text.h"
#include "files/colour_chooser.h"
#include "files/render_settings.h"
#include "ui/command_loop.h"
#include "ui/config.h"
#include "ui/console.h"
#include "ui/dialog.h"

namespace {

constexpr long long kNoLimit = -1;

void ShowInt(Dialog* d, int id, int value) {
  char text[32];
  snprintf(text, sizeof text, "%d", value);
  SetInputText(d, id, text);
}

void ShowReal(Dialog* d, int id, double value) {
  char text[64];
  snprintf(text, sizeof text, "%g", value);
  SetInputText(d, id, text);
}

void Toggle(Dialog* d, int id, int* flag) {
  *flag = *flag ? 0 : 1;
  SetCheck(d, id, *flag);
}

// strtoll saturates, so a run of digits too long for any setting ends up at a limit.
long long LeadingInteger(const char* text) {
  return strtoll(text, nullptr, 10);
}

// A numeric field: edited, converted and stored when accepted, then shown from the setting.
void EditAbsInt(Dialog* d, int id, int* setting, long long limit) {
  if (EditInput(d, id)) *setting = AbsIntOf(d->editText, limit);
  ShowInt(d, id, *setting);
}

void EditSignedInt(Dialog* d, int id, int* setting) {
  if (EditInput(d, id)) *setting = SignedIntOf(d->editText);
  ShowInt(d, id, *setting);
}

void EditAbsReal(Dialog* d, int id, double* setting, double limit) {
  if (EditInput(d, id)) AbsRealOf(d->editText, limit, setting);
  ShowReal(d, id, *setting);
}

// A text field of capacity characters: the typed text is stored when it fits; an over-long
// name is refused rather than cut into another name.
template <size_t N>
void EditText(Dialog* d, int id, char (&setting)[N], int capacity, bool file) {
  if (EditInput(d, id)) {
    std::string why = TextSettingRefusal(d->editText, capacity, file);
    if (why.empty())
      CopyText(setting, d->editText);
    else
      CmdPrintf("\n%s", why.c_str());
  }
  SetInputText(d, id, setting);
}

bool Load(Dialog* d, const char* name) {
  // The engine prints "Can't find <name>, or Out of Memory!" when the file does not load.
  return LoadSupportDialog(d, name) != 0;
}

int RunUntilClosed(Dialog* d, void (*handle)(Dialog*, int)) {
  for (;;) {
    DialogResult r;
    RunDialog(d, &r);
    if (r.id == 1) return 1;
    if (r.id == -1) return 0;
    handle(d, r.id);
  }
}

// One pick from a chooser of count entries: the pressed id minus 1, cancel counting as the
// first; an id outside the table is kept inside it.
int Choose(const char* name, int count) {
  Dialog d;
  if (!Load(&d, name)) return 0;
  DialogResult r;
  RunDialog(&d, &r);
  int id = r.id == -1 ? 1 : r.id;
  if (id < 1 || id > count) id = 1;
  return id - 1;
}

void ShowPalette(Dialog* d) {
  int p = RenderSettings.palette;
  SetInputText(d, 11, p >= 0 && p < kPaletteCount ? PaletteNames[p].name : "");
}

void ShowDisplayType(Dialog* d) {
  int t = RenderSettings.displayType;
  SetInputText(d, 12, t >= 0 && t < kDisplayTypeCount ? DisplayTypeNames[t] : "");
}

void ShowOptions(Dialog* d) {
  const RenderOptions& o = RenderSettings;
  SetCheck(d, 4, o.displayOn);
  SetCheck(d, 5, o.partialOn);
  SetCheck(d, 6, o.antialiasOn);
  SetCheck(d, 7, o.switchX);
  SetCheck(d, 8, o.switchP);
  SetCheck(d, 9, o.switchC);
  SetCheck(d, 10, o.verbose);
  ShowPalette(d);
  ShowDisplayType(d);
  ShowInt(d, 13, o.width);
  ShowInt(d, 14, o.height);
  ShowInt(d, 15, o.endColumn);
  ShowInt(d, 16, o.endRow);
  ShowInt(d, 17, o.startColumn);
  ShowInt(d, 18, o.startRow);
  ShowInt(d, 19, o.antialiasDepth);
  ShowReal(d, 20, o.jitter);
  ShowReal(d, 21, o.antialiasThreshold);
}

void HandleOptions(Dialog* d, int id) {
  RenderOptions& o = RenderSettings;
  switch (id) {
    case 2:
      FogDialog();
      break;
    case 3:
      DirsDialog();
      break;
    case 4:
      Toggle(d, id, &o.displayOn);
      break;
    case 5:
      Toggle(d, id, &o.partialOn);
      break;
    case 6:
      Toggle(d, id, &o.antialiasOn);
      break;
    case 7:
      Toggle(d, id, &o.switchX);
      break;
    case 8:
      Toggle(d, id, &o.switchP);
      break;
    case 9:
      Toggle(d, id, &o.switchC);
      break;
    case 10:
      Toggle(d, id, &o.verbose);
      break;
    case 11:
      o.palette = ChoosePalette();
      ShowPalette(d);
      break;
    case 12:
      o.displayType = ChooseDisplayType();
      ShowDisplayType(d);
      break;
    case 13:
      EditAbsInt(d, id, &o.width, 32768);
      break;
    case 14:
      EditAbsInt(d, id, &o.height, 32768);
      break;
    case 15:
      EditAbsInt(d, id, &o.endColumn, 32767);
      break;
    case 16:
      EditAbsInt(d, id, &o.endRow, 32767);
      break;
    case 17:
      EditAbsInt(d, id, &o.startColumn, 32767);
      break;
    case 18:
      EditAbsInt(d, id, &o.startRow, 32767);
      break;
    case 19:
      EditSignedInt(d, id, &o.antialiasDepth);
      break;
    case 20:
      EditAbsReal(d, id, &o.jitter, 1.0);
      break;
    case 21:
      EditAbsReal(d, id, &o.antialiasThreshold, 3.0);
      break;
    default:
      break;
  }
}

void ShowColour(Dialog* d, int first, const Vector3& c) {
  ShowReal(d, first, c.x);
  ShowReal(d, first + 1, c.y);
  ShowReal(d, first + 2, c.z);
}

// The colour chooser edits a colour with a filter; the setting keeps red, green and blue.
void ChooseColour(Dialog* d, int first, Vector3* c) {
  ColorRGBF colour;
  colour.r = static_cast<float>(c->x);
  colour.g = static_cast<float>(c->y);
  colour.b = static_cast<float>(c->z);
  colour.filter = 0.0f;
  ChooseColorDialog(&colour);
  c->x = colour.r;
  c->y = colour.g;
  c->z = colour.b;
  ShowColour(d, first, *c);
}

void ShowFog(Dialog* d) {
  const RenderOptions& o = RenderSettings;
  SetCheck(d, 3, o.fogOn);
  ShowReal(d, 4, o.fogDistance);
  ShowColour(d, 5, o.fogColor);
  SetCheck(d, 9, o.backgroundOn);
  ShowColour(d, 10, o.backgroundColor);
  SetCheck(d, 13, o.boundingOn);
  ShowInt(d, 14, o.boundingThreshold);
  ShowInt(d, 15, o.quality);
  ShowInt(d, 16, o.maxTraceLevel);
  ShowInt(d, 17, o.maxIntersections);
  ShowInt(d, 18, o.maxSymbols);
  ShowInt(d, 19, o.bufferSize);
}

void HandleFog(Dialog* d, int id) {
  RenderOptions& o = RenderSettings;
  switch (id) {
    case 2:
      ChooseColour(d, 5, &o.fogColor);
      break;
    case 3:
      Toggle(d, id, &o.fogOn);
      break;
    case 4:
      EditAbsReal(d, id, &o.fogDistance, kNoLimit);
      break;
    case 5:
      EditAbsReal(d, id, &o.fogColor.x, 1.0);
      break;
    case 6:
      EditAbsReal(d, id, &o.fogColor.y, 1.0);
      break;
    case 7:
      EditAbsReal(d, id, &o.fogColor.z, 1.0);
      break;
    case 8:
      ChooseColour(d, 10, &o.backgroundColor);
      break;
    case 9:
      Toggle(d, id, &o.backgroundOn);
      break;
    case 10:
      EditAbsReal(d, id, &o.backgroundColor.x, 1.0);
      break;
    case 11:
      EditAbsReal(d, id, &o.backgroundColor.y, 1.0);
      break;
    case 12:
      EditAbsReal(d, id, &o.backgroundColor.z, 1.0);
      break;
    case 13:
      Toggle(d, id, &o.boundingOn);
      break;
    case 14:
      EditAbsInt(d, id, &o.boundingThreshold, 32767);
      break;
    case 15:
      EditSignedInt(d, id, &o.quality);
      break;
    case 16:
      EditAbsInt(d, id, &o.maxTraceLevel, kNoLimit);
      break;
    case 17:
      EditAbsInt(d, id, &o.maxIntersections, kNoLimit);
      break;
    case 18:
      EditAbsInt(d, id, &o.maxSymbols, kNoLimit);
      if (o.maxSymbols < 300) o.maxSymbols = 300;
      ShowInt(d, id, o.maxSymbols);
      break;
    case 19:
      EditAbsInt(d, id, &o.bufferSize, kNoLimit);
      break;
    default:
      break;
  }
}

void ShowDirs(Dialog* d) {
  SetCheck(d, 2, PovNoOverwritePrompt);
  SetCheck(d, 3, ExportBeforeRender);
  SetInputText(d, 4, OutputTypeEntry(RenderSettings.outputType).name);
  SetInputText(d, 5, ImageName);
  SetInputText(d, 6, SceneName);
  SetInputText(d, 7, WorkFileName);
  SetInputText(d, 8, RenderSettings.extraOptions);
  SetInputText(d, 9, PovOutDir);
  SetInputText(d, 10, ScenesDir);
  SetInputText(d, 11, LibraryDir);
  SetInputText(d, 12, PovDir);
  SetCheck(d, 13, WriteRenderBat);
  SetInputText(d, 14, RendererName);
  SetCheck(d, 15, BatchReloadsWork);
}

void HandleDirs(Dialog* d, int id) {
  switch (id) {
    case 2:
      Toggle(d, id, &PovNoOverwritePrompt);
      break;
    case 3:
      Toggle(d, id, &ExportBeforeRender);
      break;
    case 4: {
      int& t = RenderSettings.outputType;
      t = (t >= 0 && t < kOutputTypeCount - 1) ? t + 1 : 0;
      SetInputText(d, 4, OutputTypeEntry(t).name);
      break;
    }
    case 5:
      EditText(d, id, ImageName, 8, true);
      break;
    case 6:
      EditText(d, id, SceneName, 8, true);
      break;
    case 7:
      SetInputText(d, 7, WorkFileName);
      break;
    case 8:
      EditText(d, id, RenderSettings.extraOptions, 53, false);
      break;
    case 9:
      EditText(d, id, PovOutDir, 97, false);
      break;
    case 10:
      EditText(d, id, ScenesDir, 97, false);
      break;
    case 11:
      EditText(d, id, LibraryDir, 97, false);
      break;
    case 12:
      SetInputText(d, 12, PovDir);
      break;
    case 13:
      Toggle(d, id, &WriteRenderBat);
      break;
    case 14:
      EditText(d, id, RendererName, 12, true);
      break;
    case 15:
      Toggle(d, id, &BatchReloadsWork);
      break;
    default:
      break;
  }
}

}  // namespace

int AbsIntOf(const char* text, long long limit) {
  long long v = LeadingInteger(text);
  if (v < 0) v = v == LLONG_MIN ? LLONG_MAX : -v;
  if (limit >= 0 && v > limit) v = limit;
  return v > INT_MAX ? INT_MAX : static_cast<int>(v);
}

int SignedIntOf(const char* text) {
  long long v = LeadingInteger(text);
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

void AbsRealOf(const char* text, double limit, double* value) {
  double v = strtod(text, nullptr);
  if (!std::isfinite(v)) return;
  v = std::fabs(v);
  if (limit >= 0 && v > limit) v = limit;
  *value = v;
}

std::string TextSettingRefusal(const char* text, int capacity, bool file) {
  if (static_cast<int>(strlen(text)) > capacity) {
    char why[96];
    snprintf(why, sizeof why, "Too long: at most %d characters.", capacity);
    return why;
  }
  if (file && strchr(text, '/')) return "A name may not hold \"/\".";
  return std::string();
}

int OptionsDialog() {
  Dialog d;
  if (!Load(&d, "options.dlg")) return 0;
  ShowOptions(&d);
  return RunUntilClosed(&d, HandleOptions);
}

int FogDialog() {
  Dialog d;
  if (!Load(&d, "fog.dlg")) return 0;
  ShowFog(&d);
  return RunUntilClosed(&d, HandleFog);
}

int DirsDialog() {
  Dialog d;
  if (!Load(&d, "dirs.dlg")) return 0;
  ShowDirs(&d);
  return RunUntilClosed(&d, HandleDirs);
}

int ChooseDisplayType() {
  return Choose("display.dlg", kDisplayTypeCount);
}
int ChoosePalette() {
  return Choose("palette.dlg", kPaletteCount);
}

int Com_RenderOptions() {
  PendingCommand = 0;
  return OptionsDialog();
}

int Com_DirOptions() {
  PendingCommand = 0;
  return DirsDialog();
}

int Com_FogOptions() {
  PendingCommand = 0;
  return FogDialog();
}

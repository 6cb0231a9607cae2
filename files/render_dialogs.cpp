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
void EditText(Dialog* d, int id, char* setting, size_t size, int capacity, bool file) {
  if (EditInput(d, id)) {
    std::string why = TextSettingRefusal(d->editText, capacity, file);
    if (why.empty())
      CopyText(setting, size, d->editText);
    else
      CmdPrintf("\n%s", why.c_str());
  }
  SetInputText(d, id, setting);
}

bool Load(Dialog* d, const char* name) {
  // The engine prints "Can't find <name>, or Out of Memory!" when the file does not load.
  return LoadSupportDialog(d, name) != 0;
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

// What an element of an option dialog holds, how it is shown, and what a press on it does.
enum class Kind {
  kCheck,      // a check box over a flag; a press flips it
  kAbsInt,     // a whole number, its sign dropped, at most limit (kNoLimit: none)
  kSignedInt,  // a whole number with its sign
  kAbsReal,    // a real, its sign dropped, at most limit
  kText,       // a text of at most limit characters
  kFileName,   // the same, and no "/"
  kShown,      // a text shown again when pressed, never edited here
  kAction,     // a button or a chooser: show (if any) and press call functions
};

struct Element {
  int id;
  Kind kind;
  int* number = nullptr;   // kCheck, kAbsInt, kSignedInt
  double* real = nullptr;  // kAbsReal
  char* text = nullptr;    // kText, kFileName, kShown
  size_t size = 0;         // the text's buffer
  double limit = kNoLimit;
  int least = 0;  // kAbsInt: a smaller value is raised to it after the edit (0: none)
  void (*show)(Dialog*) = nullptr;
  void (*press)(Dialog*) = nullptr;
};

constexpr Element Check(int id, int* flag) {
  return {id, Kind::kCheck, flag};
}
constexpr Element AbsInt(int id, int* value, long long limit, int least = 0) {
  return {id, Kind::kAbsInt, value, nullptr, nullptr, 0, static_cast<double>(limit), least};
}
constexpr Element SignedInt(int id, int* value) {
  return {id, Kind::kSignedInt, value};
}
constexpr Element AbsReal(int id, double* value, double limit) {
  return {id, Kind::kAbsReal, nullptr, value, nullptr, 0, limit};
}
template <size_t N>
constexpr Element Text(int id, char (&text)[N], int capacity) {
  return {id, Kind::kText, nullptr, nullptr, text, N, static_cast<double>(capacity)};
}
template <size_t N>
constexpr Element FileName(int id, char (&text)[N], int capacity) {
  return {id, Kind::kFileName, nullptr, nullptr, text, N, static_cast<double>(capacity)};
}
template <size_t N>
constexpr Element Shown(int id, char (&text)[N]) {
  return {id, Kind::kShown, nullptr, nullptr, text, N};
}
constexpr Element Action(int id, void (*show)(Dialog*), void (*press)(Dialog*)) {
  Element e{id, Kind::kAction};
  e.show = show;
  e.press = press;
  return e;
}

void ShowElement(Dialog* d, const Element& e) {
  switch (e.kind) {
    case Kind::kCheck:
      SetCheck(d, e.id, *e.number);
      break;
    case Kind::kAbsInt:
    case Kind::kSignedInt:
      ShowInt(d, e.id, *e.number);
      break;
    case Kind::kAbsReal:
      ShowReal(d, e.id, *e.real);
      break;
    case Kind::kText:
    case Kind::kFileName:
    case Kind::kShown:
      SetInputText(d, e.id, e.text);
      break;
    case Kind::kAction:
      if (e.show) e.show(d);
      break;
  }
}

void PressElement(Dialog* d, const Element& e) {
  switch (e.kind) {
    case Kind::kCheck:
      Toggle(d, e.id, e.number);
      break;
    case Kind::kAbsInt:
      EditAbsInt(d, e.id, e.number, static_cast<long long>(e.limit));
      if (e.least) {
        if (*e.number < e.least) *e.number = e.least;
        ShowInt(d, e.id, *e.number);
      }
      break;
    case Kind::kSignedInt:
      EditSignedInt(d, e.id, e.number);
      break;
    case Kind::kAbsReal:
      EditAbsReal(d, e.id, e.real, e.limit);
      break;
    case Kind::kText:
    case Kind::kFileName:
      EditText(d, e.id, e.text, e.size, static_cast<int>(e.limit), e.kind == Kind::kFileName);
      break;
    case Kind::kShown:
      SetInputText(d, e.id, e.text);
      break;
    case Kind::kAction:
      if (e.press) e.press(d);
      break;
  }
}

// Loads the dialog, shows its elements in the table's order, and handles every press through
// the same table until element 1 (1) or the cancel code (0) closes it.
template <size_t N>
int RunOptionDialog(const char* name, const Element (&elements)[N]) {
  Dialog d;
  if (!Load(&d, name)) return 0;
  for (const Element& e : elements) ShowElement(&d, e);
  for (;;) {
    DialogResult r;
    RunDialog(&d, &r);
    if (r.id == 1) return 1;
    if (r.id == -1) return 0;
    for (const Element& e : elements)
      if (e.id == r.id) {
        PressElement(&d, e);
        break;
      }
  }
}

// The settings every table below points into.
constexpr RenderOptions& o = RenderSettings;

void ShowPalette(Dialog* d) {
  int p = o.palette;
  SetInputText(d, 11, p >= 0 && p < kPaletteCount ? PaletteNames[p].name : "");
}

void ShowDisplayType(Dialog* d) {
  int t = o.displayType;
  SetInputText(d, 12, t >= 0 && t < kDisplayTypeCount ? DisplayTypeNames[t] : "");
}

// options.dlg
constexpr Element kOptionsElements[] = {
    Action(2, nullptr, [](Dialog*) { FogDialog(); }),
    Action(3, nullptr, [](Dialog*) { DirsDialog(); }),
    Check(4, &o.displayOn),
    Check(5, &o.partialOn),
    Check(6, &o.antialiasOn),
    Check(7, &o.switchX),
    Check(8, &o.switchP),
    Check(9, &o.switchC),
    Check(10, &o.verbose),
    Action(11, ShowPalette,
           [](Dialog* d) {
             o.palette = ChoosePalette();
             ShowPalette(d);
           }),
    Action(12, ShowDisplayType,
           [](Dialog* d) {
             o.displayType = ChooseDisplayType();
             ShowDisplayType(d);
           }),
    AbsInt(13, &o.width, 32768),
    AbsInt(14, &o.height, 32768),
    AbsInt(15, &o.endColumn, 32767),
    AbsInt(16, &o.endRow, 32767),
    AbsInt(17, &o.startColumn, 32767),
    AbsInt(18, &o.startRow, 32767),
    SignedInt(19, &o.antialiasDepth),
    AbsReal(20, &o.jitter, 1.0),
    AbsReal(21, &o.antialiasThreshold, 3.0),
};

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

// fog.dlg: the fog colour is 5..7, the background colour 10..12, each with its chooser button.
constexpr Element kFogElements[] = {
    Action(2, nullptr, [](Dialog* d) { ChooseColour(d, 5, &o.fogColor); }),
    Check(3, &o.fogOn),
    AbsReal(4, &o.fogDistance, kNoLimit),
    AbsReal(5, &o.fogColor.x, 1.0),
    AbsReal(6, &o.fogColor.y, 1.0),
    AbsReal(7, &o.fogColor.z, 1.0),
    Action(8, nullptr, [](Dialog* d) { ChooseColour(d, 10, &o.backgroundColor); }),
    Check(9, &o.backgroundOn),
    AbsReal(10, &o.backgroundColor.x, 1.0),
    AbsReal(11, &o.backgroundColor.y, 1.0),
    AbsReal(12, &o.backgroundColor.z, 1.0),
    Check(13, &o.boundingOn),
    AbsInt(14, &o.boundingThreshold, 32767),
    SignedInt(15, &o.quality),
    AbsInt(16, &o.maxTraceLevel, kNoLimit),
    AbsInt(17, &o.maxIntersections, kNoLimit),
    AbsInt(18, &o.maxSymbols, kNoLimit, 300),
    AbsInt(19, &o.bufferSize, kNoLimit),
};

void ShowOutputType(Dialog* d) {
  SetInputText(d, 4, OutputTypeEntry(o.outputType).name);
}

// dirs.dlg: the work file's name and the ray tracer's directory are shown, not edited.
constexpr Element kDirsElements[] = {
    Check(2, &PovNoOverwritePrompt),
    Check(3, &ExportBeforeRender),
    Action(4, ShowOutputType,
           [](Dialog* d) {
             int& t = o.outputType;
             t = (t >= 0 && t < kOutputTypeCount - 1) ? t + 1 : 0;
             ShowOutputType(d);
           }),
    FileName(5, ImageName, 8),
    FileName(6, SceneName, 8),
    Shown(7, WorkFileName),
    Text(8, o.extraOptions, 53),
    Text(9, PovOutDir, 97),
    Text(10, ScenesDir, 97),
    Text(11, LibraryDir, 97),
    Shown(12, PovDir),
    Check(13, &WriteRenderBat),
    FileName(14, RendererName, 12),
    Check(15, &BatchReloadsWork),
};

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
  return RunOptionDialog("options.dlg", kOptionsElements);
}

int FogDialog() {
  return RunOptionDialog("fog.dlg", kFogElements);
}

int DirsDialog() {
  return RunOptionDialog("dirs.dlg", kDirsElements);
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

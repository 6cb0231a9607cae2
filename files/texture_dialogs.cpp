/*
 * Runs the dialogs that edit a texture record and its pigment, normal, finish and transform parts.
 * Most sub-dialogs describe their fields as a list of Elements, each bound through a Slot to a
 * local working copy; RunTable finds the element clicked, Handle changes its value and the whole
 * list is shown again. The copy goes back to the caller's record only on OK. The transform fields
 * have a loop of their own, RunTransformFields. On top sits EditTextureDialog, which keeps one
 * record between calls, hands its parts to the sub-dialogs and writes it to textures.wrk through
 * StoreWorkTexture.
 */
#include "files/texture_dialogs.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

#include "base/text.h"
#include "files/colour_chooser.h"
#include "model/vector3.h"
#include "platform/x11.h"
#include "ui/command_loop.h"
#include "ui/console.h"
#include "ui/dialog.h"
#include "ui/drawing_aids.h"

namespace {

// ---- the conversions of typed numbers ----

// Text that is no number reads 0; a number that is not finite is refused (false).
bool Typed(const char* text, double* v) {
  *v = atof(text);
  // atof accepts the words "inf" and "nan", so this test is what keeps them out of the record.
  return std::isfinite(*v);
}
// Drops the sign and limits to 0..1: -0.3 gives 0.3 and 7 gives 1.
double Unit(double x) {
  return std::fabs(x) > 1 ? 1 : std::fabs(x);
}
double Positive(double x) {
  return std::fabs(x);
}
// Drops the sign and the fraction, so -3.7 gives 3. The cap at INT_MAX keeps the result within an
// int32_t member and within the int that Show casts to.
double Whole(double x) {
  const double w = std::trunc(std::fabs(x));
  return w > INT_MAX ? INT_MAX : w;
}
// Cuts the fraction and holds the result in 1..10: 0.5 and -4 give 1, 12 gives 10.
double Octaves(double x) {
  const double w = std::trunc(x);
  return w < 1 ? 1 : w > 10 ? 10 : w;
}
// Zero becomes 0.0001 and a sign is dropped, so the result is never 0 for a typed 0.
double Roughness(double x) {
  return x == 0 ? 0.0001 : std::fabs(x);
}
// Only zero is replaced; a negative size keeps its sign.
double BumpSize(double x) {
  return x == 0 ? 0.5 : x;
}

// ---- one table drives the fields of every sub-dialog ----

struct Slot {
  // Values pass as double whatever the member's type, so the same table code serves floats, bytes
  // and 32-bit integers.
  std::function<double()> get;
  std::function<void(double)> set;
  // Whether a value can be stored without becoming another (a float field turns 1e300 into
  // inf); none: every value the conversion gives fits.
  std::function<bool(double)> fits = nullptr;
};
// Binds a slot to v by reference: v must outlive the slot, which holds here because the tables and
// their working copies are locals of the same function.
template <class T>
Slot S(T& v) {
  return {[&v] { return static_cast<double>(v); }, [&v](double x) { v = static_cast<T>(x); },
          [](double x) {
            // lowest() is needed rather than min(), which for a float is the smallest positive
            // normal value and would refuse 0 and negative numbers.
            return x >= static_cast<double>(std::numeric_limits<T>::lowest()) &&
                   x <= static_cast<double>(std::numeric_limits<T>::max());
          }};
}

// A click on kNumber, kInteger or kText opens the field for typing; kFlag toggles bits, kRadio
// stores its own value, kCycle steps to the next value and kAction runs a function. kNumber and
// kInteger differ only in how the value is shown.
enum Kind { kNumber, kInteger, kFlag, kRadio, kCycle, kText, kAction };

// One clickable element of a dialog: id ties it to the dialog file, kind decides which of the
// other members are read. text points into the working copy, so it has the same lifetime rule as a
// slot.
struct Element {
  int id = 0;
  Kind kind = kAction;
  Slot slot;
  double (*convert)(double) = nullptr;  // kNumber, kInteger
  unsigned mask = 0;                    // kFlag
  int value = 0;                        // kRadio: the value this CHECK stands for
  std::vector<int> values;              // kCycle: the values in turn...
  std::vector<const char*> names;       // ...and what the field shows for each (or "%d")
  char* text = nullptr;                 // kText: a file name field
  size_t size = 0;
  std::function<void(Dialog*)> action;  // kAction; afterwards every element is shown again
};

Element Make(int id, Kind kind, Slot s) {
  Element e;
  e.id = id;
  e.kind = kind;
  e.slot = std::move(s);
  return e;
}
Element Number(int id, Slot s, double (*c)(double)) {
  Element e = Make(id, kNumber, std::move(s));
  e.convert = c;
  return e;
}
Element Integer(int id, Slot s, double (*c)(double)) {
  Element e = Make(id, kInteger, std::move(s));
  e.convert = c;
  return e;
}
Element Flag(int id, Slot s, unsigned mask) {
  Element e = Make(id, kFlag, std::move(s));
  e.mask = mask;
  return e;
}
Element Radio(int id, Slot s, int value) {
  Element e = Make(id, kRadio, std::move(s));
  e.value = value;
  return e;
}
Element Cycle(int id, Slot s, std::vector<int> values, std::vector<const char*> names = {}) {
  Element e = Make(id, kCycle, std::move(s));
  e.values = std::move(values);
  e.names = std::move(names);
  return e;
}
// Text and Action elements carry an empty slot. Show and Handle must not call get or set for these
// two kinds, as an empty std::function throws.
Element Text(int id, char* text, size_t size) {
  Element e = Make(id, kText, {});
  e.text = text;
  e.size = size;
  return e;
}
Element Action(int id, std::function<void(Dialog*)> a) {
  Element e = Make(id, kAction, {});
  e.action = std::move(a);
  return e;
}

// Paired by position with the values 0 to 3, so the order must follow MAP_GIF, MAP_TGA, MAP_IFF,
// MAP_DUMP.
const std::vector<const char*> kMapTypeNames{"gif", "tga", "iff", "dump"};

void Show(Dialog* d, const Element& e) {
  char text[32];
  switch (e.kind) {
    case kNumber:
      SetInputText(d, e.id, FormatTextureFloat(static_cast<float>(e.slot.get())));
      break;
    case kInteger:
      snprintf(text, sizeof text, "%d", static_cast<int>(e.slot.get()));
      SetInputText(d, e.id, text);
      break;
    case kFlag:
      SetCheck(d, e.id, (static_cast<unsigned>(e.slot.get()) & e.mask) ? 1 : 0);
      break;
    case kRadio:
      SetCheck(d, e.id, static_cast<int>(e.slot.get()) == e.value ? 1 : 0);
      break;
    case kCycle: {
      const int v = static_cast<int>(e.slot.get());
      size_t i = 0;
      while (i < e.values.size() && e.values[i] != v) ++i;
      // A value that is not in the list leaves i at values.size(), past the last name, and shows
      // as a number; so does every value of a cycle without names. A mapType of 7 read from a file
      // shows as "7".
      if (i < e.names.size()) {
        SetInputText(d, e.id, e.names[i]);
      } else {
        snprintf(text, sizeof text, "%d", v);
        SetInputText(d, e.id, text);
      }
      break;
    }
    case kText:
      SetInputText(d, e.id, e.text);
      break;
    case kAction:
      break;
  }
}

void ShowAll(Dialog* d, const std::vector<Element>& elements) {
  for (const Element& e : elements) Show(d, e);
}

// Applies a click on e to its slot, then shows the whole list. Input that is cancelled or refused
// leaves the value alone, and the redraw puts the stored value back in the field.
void Handle(Dialog* d, std::vector<Element>& elements, Element& e) {
  double v;
  switch (e.kind) {
    case kNumber:
    case kInteger:
      if (EditInput(d, e.id) && Typed(d->editText, &v)) {
        // The range is tested after the conversion, since the converted value is the one stored:
        // 1e12 through Whole becomes INT_MAX and fits an int32_t, while 1e300 through Positive is
        // still too large for a float and is dropped.
        v = e.convert(v);
        if (!e.slot.fits || e.slot.fits(v)) e.slot.set(v);
      }
      break;
    case kFlag:
      // Toggles only this element's bit, so flags sharing the member are kept: 0x05 with mask 0x02
      // becomes 0x07. A double holds every 32-bit value exactly, so the round trip loses nothing.
      e.slot.set(static_cast<double>(static_cast<unsigned>(e.slot.get()) ^ e.mask));
      break;
    case kRadio:
      e.slot.set(e.value);
      break;
    case kCycle: {
      const int now = static_cast<int>(e.slot.get());
      size_t i = 0;
      while (i < e.values.size() && e.values[i] != now) ++i;
      // The last value wraps to the first, and so does a value that is not in the list: with {2,
      // 4}, both 4 and 3 go to 2.
      e.slot.set(e.values[i + 1 < e.values.size() ? i + 1 : 0]);
      break;
    }
    case kText:
      // A map file name is written into the scene inside quotes; refused rather than cut.
      if (EditInput(d, e.id)) {
        // size counts the closing NUL, so a 13-byte field takes at most 12 characters.
        if (strlen(d->editText) >= e.size)
          CmdPrintf("\nFile name too long: %d characters at most", int(e.size) - 1);
        else if (strpbrk(d->editText, "\"/\\"))
          CmdPrintf("\nInvalid file name");
        else
          CopyText(e.text, e.size, d->editText);
      }
      break;
    case kAction:
      e.action(d);
      ShowAll(d, elements);
      return;
  }
  // A radio group shows exactly one mark: every element is shown again.
  ShowAll(d, elements);
}

// Loads file, shows the elements and runs until OK (1) or Ctrl-C (0). reshow runs after
// the elements' own display (fields that depend on a state of the dialog).
int RunTable(const char* file, std::vector<Element>& elements) {
  Dialog d;
  if (!LoadSupportDialog(&d, file)) return 0;
  ShowAll(&d, elements);
  // -2 means the dialog is still open; 1 and 0 are the two ways out.
  int result = -2;
  while (result == -2) {
    DialogResult r;
    RunDialog(&d, &r);
    // Id 1 is OK in every table dialog, so the elements' own ids start at 2.
    if (r.id == 1) {
      result = 1;
    } else if (r.id == -1) {
      result = 0;
    } else {
      // Ids must be unique within a table, as only the first match is handled; a click that
      // matches no element does nothing.
      for (Element& e : elements)
        if (e.id == r.id) {
          Handle(&d, elements, e);
          break;
        }
    }
  }
  CloseDialog(&d);
  return result;
}

// The four fields of a colour from id on and the colour chooser at chooserId.
void ColourElements(std::vector<Element>& out, ColorRGBF* c, int id, int chooserId) {
  out.push_back(Number(id, S(c->r), Unit));
  out.push_back(Number(id + 1, S(c->g), Unit));
  out.push_back(Number(id + 2, S(c->b), Unit));
  out.push_back(Number(id + 3, S(c->filter), Unit));
  // The chooser gets the same colour the four fields are bound to, and Handle's redraw after the
  // action brings its result into them.
  out.push_back(Action(chooserId, [c](Dialog*) { ChooseColorDialog(c); }));
}

// trans.dlg's fields: x, y and z of each row in turn.
enum TransformElement {
  // TransformFieldSlot computes row and axis from the id, so the nine fields must stay
  // consecutive: 2 to 4 translate, 5 to 7 scale, 8 to 10 rotate.
  kTranslateXField = 2,
  kTranslateZField = 4,
  kScaleZField = 7,
  kRotateXField = 8,
  kRotateZField = 10,
};

// maketext.dlg's elements.
enum MakeTextureElement {
  kMakeOk = 1,
  kMakeStore = 2,
  kMakeDelete = 3,
  kMakePigment = 4,
  kMakeNormal = 5,
  kMakeFinish = 6,
  kMakeTransform = 7,
  kTilesCheck = 8,
  // These four ids must stay consecutive, since EditTextureDialog uses the id minus kNameField as
  // the index of its names array: 11 gives entry 2, the second layer.
  kNameField = 9,  // then the second tile, the second and the third layer
  kTile2Field = 10,
  kLayer2Field = 11,
  kLayer3Field = 12,
  kLayeredCheck = 13,
};

// The editing record of the make-texture dialog, kept for the whole run.
TextureRecord EditingTexture;

// size counts the closing NUL, so 20 allows 19 characters. A longer name is refused with a beep
// and a message.
bool NameFits(const char* text, size_t size) {
  if (strlen(text) < size) return true;
  X11_Beep();
  CmdPrintf("\nTexture name too long: %d characters at most", int(size) - 1);
  return false;
}

}  // namespace

// Follows the rules of the colour fields: "-0.25" gives 0.25 and "3" gives 1. Text that is no
// number, or not a finite one, gives 0.
float ParseColorComponent(const char* text) {
  double v;
  return Typed(text, &v) ? static_cast<float>(Unit(v)) : 0.0f;
}

const char* FormatTextureFloat(float v) {
  return FormatSingle(v);
}

// Finds the number behind a field id, or null for an id outside 2 to 10. Id 9 lies past the scale
// row, so it is in rotate, and (9 - 2) % 3 = 1 picks y.
double* TransformFieldSlot(int id, Vector3* translate, Vector3* scale, Vector3* rotate) {
  if (id < kTranslateXField || id > kRotateZField) return nullptr;
  Vector3* v = id <= kTranslateZField ? translate : id <= kScaleZField ? scale : rotate;
  const int axis = (id - kTranslateXField) % 3;
  return axis == 0 ? &v->x : axis == 1 ? &v->y : &v->z;
}

// Returns 0 and leaves *value untouched when PlainFieldValue refuses the text. Only the rotate
// fields, from id 8 on, pass through NormalizeAngle.
int TransformFieldValue(int id, const char* text, double* value) {
  double v;
  if (!PlainFieldValue(text, &v)) return 0;
  *value = id >= kRotateXField ? NormalizeAngle(v) : v;
  return 1;
}

void ShowTransformFields(Dialog* d, Vector3* translate, Vector3* scale, Vector3* rotate,
                         const char* (*format)(double)) {
  for (int id = kTranslateXField; id <= kRotateZField; ++id)
    SetInputText(d, id, format(*TransformFieldSlot(id, translate, scale, rotate)));
}

// Accepted values go straight into the three vectors, and Ctrl-C does not take them back. A caller
// that wants to discard them must pass a copy, as EditTransformDialog does.
int RunTransformFields(Dialog* d, Vector3* translate, Vector3* scale, Vector3* rotate,
                       const char* (*format)(double)) {
  for (;;) {
    DialogResult answer;
    RunDialog(d, &answer);
    if (answer.id == 1) return 1;
    if (answer.id == -1) return 0;
    if (double* slot = TransformFieldSlot(answer.id, translate, scale, rotate)) {
      double v;
      if (EditInput(d, answer.id) && TransformFieldValue(answer.id, d->editText, &v)) *slot = v;
      // Shown again even after a refusal, so the typed text gives way to the value really held.
      SetInputText(d, answer.id, format(*slot));
    }
  }
}

// Narrowing to float first shows a value as a float member would hold it; %g then gives six
// significant digits, so 1234567 shows as 1.23457e+06. The result is a static buffer that the next
// call overwrites, also when made through FormatTextureFloat.
const char* FormatSingle(double v) {
  static char text[32];
  snprintf(text, sizeof text, "%g", static_cast<double>(static_cast<float>(v)));
  return text;
}

int EditTransformDialog(PovTransform* t) {
  Dialog d;
  if (!LoadSupportDialog(&d, "trans.dlg")) return 0;
  PovTransform w = *t;
  // The format concerns the display alone: the vectors hold doubles, so a field may show fewer
  // digits than the record keeps.
  ShowTransformFields(&d, &w.translate, &w.scale, &w.rotate, FormatSingle);
  if (!RunTransformFields(&d, &w.translate, &w.scale, &w.rotate, FormatSingle)) return 0;
  *t = w;
  return 1;
}

int EditColorMapDialog(PigmentRecord* p) {
  PigmentRecord w = *p;
  // The map entry on show, counted from 0. The slots below capture it by reference and read it at
  // each call, so one set of fields serves all 20 entries and follows every step.
  int entry = 0;
  std::vector<Element> e;
  // The comparison adds 1 or 0, so stepping stops at the last entry, 19; the next action stops at
  // 0 in the same way.
  e.push_back(Action(2, [&](Dialog*) { entry += entry < kColourMapEntries - 1; }));
  e.push_back(Action(3, [&](Dialog*) { entry -= entry > 0; }));
  // The entry number shows as 1..20.
  e.push_back(Integer(4,
                      {[&] { return entry + 1.0; },
                       [&](double x) { entry = x < 1    ? 0
                                               : x > 20 ? 19
                                                        : int(x) - 1; }},
                      Whole));
  e.push_back(Number(
      5,
      {[&] { return double(w.mapValue[entry]); }, [&](double x) { w.mapValue[entry] = float(x); }},
      Unit));
  // Builds the slot for one component of the current entry's colour. c is captured by value
  // because it is a parameter that is gone once part returns; w and entry live as long as the
  // table.
  auto part = [&](float ColorRGBF::*c) {
    return Slot{[&, c] { return double(w.mapColour[entry].*c); },
                [&, c](double x) { w.mapColour[entry].*c = float(x); }};
  };
  e.push_back(Number(6, part(&ColorRGBF::r), Unit));
  e.push_back(Number(7, part(&ColorRGBF::g), Unit));
  e.push_back(Number(8, part(&ColorRGBF::b), Unit));
  e.push_back(Number(9, part(&ColorRGBF::filter), Unit));
  e.push_back(Action(30, [&](Dialog*) { ChooseColorDialog(&w.mapColour[entry]); }));
  // Entries 1 and 2 are always in use.
  e.push_back(Flag(10,
                   {[&] { return double(entry < 2 || w.mapUsed[entry]); },
                    [&](double x) {
                      // Handle passes the value already toggled, so its low bit is the new state.
                      // For the first two entries the click is ignored and the redraw keeps their
                      // mark set.
                      if (entry >= 2) w.mapUsed[entry] = static_cast<int>(x) & 1;
                    }},
                   1));
  // A radio without partners in this dialog: it can be set but not cleared here. The other kinds
  // are chosen in the pigment dialog, whose radios share this member.
  e.push_back(Radio(11, S(w.kind), PIGMENT_PATTERN));
  e.push_back(Flag(12, S(w.turbFlags), TURB_PHASE));
  e.push_back(Flag(13, S(w.turbFlags), TURB_FREQUENCY));
  // Pattern k sits at id 13 + k, so mandel is 14 and onion 24; the ids and the pattern numbers
  // must keep the same order.
  for (int k = PATTERN_MANDEL; k <= PATTERN_ONION; ++k) e.push_back(Radio(13 + k, S(w.pattern), k));
  e.push_back(Number(25, S(w.phase), Unit));
  e.push_back(Number(26, S(w.frequency), Whole));
  e.push_back(Integer(27, S(w.mandelIterations), Whole));
  e.push_back(Cycle(28, S(w.gradientAxis), {0, 1, 2}, {"X", "Y", "Z"}));
  e.push_back(Number(29, S(w.agateTurb), Positive));
  if (!RunTable("colormap.dlg", e)) return 0;
  *p = w;
  return 1;
}

int EditPigmentDialog(PigmentRecord* p) {
  PigmentRecord w = *p;
  std::vector<Element> e;
  // Both sub-dialogs edit w, not *p, so a change accepted in them is still lost if this dialog
  // ends with Ctrl-C.
  e.push_back(Action(2, [&](Dialog*) { EditTransformDialog(&w.transform); }));
  // Takes the whole pigment, as the colour map dialog also sets kind, the pattern and two of the
  // turbulence flags.
  e.push_back(Action(3, [&](Dialog*) { EditColorMapDialog(&w); }));
  ColourElements(e, &w.colour1, 10, 4);
  ColourElements(e, &w.colour2, 14, 5);
  ColourElements(e, &w.colour3, 18, 6);
  e.push_back(Radio(7, S(w.kind), PIGMENT_COLOUR));
  e.push_back(Radio(8, S(w.kind), PIGMENT_CHECKER));
  e.push_back(Radio(9, S(w.kind), PIGMENT_CHECKER3));
  e.push_back(Radio(22, S(w.kind), PIGMENT_IMAGE_MAP));
  e.push_back(Text(23, w.imageFile, sizeof w.imageFile));
  e.push_back(Cycle(24, S(w.imageType), {0, 1, 2, 3}, kMapTypeNames));
  e.push_back(Cycle(25, S(w.mapType), {0, 1, 2, 3, 4, 5}));
  e.push_back(Flag(26, S(w.once), 1));
  e.push_back(Flag(27, S(w.interpolateWritten), 1));
  e.push_back(Cycle(28, S(w.interpolate), {2, 4}));
  e.push_back(Flag(29, S(w.turbFlags), TURB_TURBULENCE));
  e.push_back(Number(30, S(w.turbulence), Positive));
  e.push_back(Integer(31, S(w.octaves), Octaves));
  e.push_back(Number(32, S(w.omega), Positive));
  e.push_back(Number(33, S(w.lambda), Whole));
  if (!RunTable("pigment.dlg", e)) return 0;
  *p = w;
  return 1;
}

int EditNormalDialog(NormalRecord* n) {
  NormalRecord w = *n;
  std::vector<Element> e;
  e.push_back(Action(2, [&](Dialog*) { EditTransformDialog(&w.transform); }));
  // Kinds 1 to 6 sit at ids 3 to 8. NORMAL_NONE is outside that run at id 31, but shares the
  // member, so the seven act as one radio group.
  for (int k = NORMAL_RIPPLES; k <= NORMAL_BUMP_MAP; ++k) e.push_back(Radio(k + 2, S(w.kind), k));
  e.push_back(Radio(31, S(w.kind), NORMAL_NONE));
  e.push_back(Number(9, S(w.ripples), Positive));
  e.push_back(Number(10, S(w.waves), Positive));
  e.push_back(Number(11, S(w.bumps), Positive));
  e.push_back(Number(12, S(w.dents), Unit));
  e.push_back(Number(13, S(w.wrinkles), Positive));
  e.push_back(Flag(14, S(w.turbFlags), TURB_FREQUENCY));
  e.push_back(Flag(15, S(w.turbFlags), TURB_PHASE));
  e.push_back(Flag(16, S(w.turbFlags), TURB_TURBULENCE));
  e.push_back(Integer(17, S(w.frequency), Whole));
  e.push_back(Number(18, S(w.phase), Unit));
  e.push_back(Number(19, S(w.turbulence), Positive));
  e.push_back(Integer(20, S(w.octaves), Octaves));
  e.push_back(Number(21, S(w.omega), Positive));
  e.push_back(Number(22, S(w.lambda), Whole));
  e.push_back(Flag(23, S(w.once), 1));
  // Values and names pair by position, so 1 must stay first beside use_index.
  e.push_back(Cycle(24, S(w.useIndex), {1, 0}, {"use_index", "use_color"}));
  e.push_back(Flag(25, S(w.interpolateWritten), 1));
  e.push_back(Text(26, w.bumpFile, sizeof w.bumpFile));
  e.push_back(Cycle(27, S(w.mapType), {0, 1, 2, 3, 4, 5}));
  e.push_back(Cycle(28, S(w.bumpType), {0, 1, 2, 3}, kMapTypeNames));
  e.push_back(Number(29, S(w.bumpSize), BumpSize));
  e.push_back(Cycle(30, S(w.interpolate), {2, 4}));
  if (!RunTable("normal.dlg", e)) return 0;
  *n = w;
  return 1;
}

int EditFinishDialog(FinishRecord* f) {
  FinishRecord w = *f;
  std::vector<Element> e;
  // In the order of the dialog's ids 2 to 10, which is not the order of the bits: id 7 toggles
  // FINISH_REFRACTION and id 9 FINISH_PHONG.
  const unsigned flags[] = {FINISH_DIFFUSE,  FINISH_BRILLIANCE, FINISH_CRAND,
                            FINISH_AMBIENT,  FINISH_REFLECTION, FINISH_REFRACTION,
                            FINISH_SPECULAR, FINISH_PHONG,      FINISH_METALLIC};
  for (int i = 0; i < 9; ++i) e.push_back(Flag(2 + i, S(w.flags), flags[i]));
  e.push_back(Number(11, S(w.diffuse), Unit));
  e.push_back(Number(12, S(w.brilliance), Positive));
  e.push_back(Number(13, S(w.crand), Positive));
  e.push_back(Number(14, S(w.ambient), Unit));
  e.push_back(Number(15, S(w.reflection), Unit));
  e.push_back(Number(16, S(w.refraction), Positive));
  e.push_back(Number(17, S(w.ior), Positive));
  e.push_back(Number(18, S(w.specular), Positive));
  e.push_back(Number(19, S(w.roughness), Roughness));
  e.push_back(Number(20, S(w.phong), Unit));
  e.push_back(Number(21, S(w.phongSize), Positive));
  if (!RunTable("finish.dlg", e)) return 0;
  *f = w;
  return 1;
}

// t is read only when isNew is 0, so a new texture may pass null. Returns 1 once OK has stored the
// record; Ctrl-C, the delete button and a dialog that fails to load give 0.
int EditTextureDialog(const TextureRecord* t, int isNew) {
  Dialog d;
  if (!LoadSupportDialog(&d, "maketext.dlg")) return 0;
  // Edits are made directly in the kept record, not in a copy: after Ctrl-C they are still there
  // and become the starting point of the next new texture.
  TextureRecord& w = EditingTexture;
  if (!isNew) {
    w = *t;
    CopyText(CurrentTextureName, w.name);
  } else {
    // A new texture keeps the last settings but not the last name, so OK cannot silently
    // replace the texture edited before.
    w.name[0] = '\0';
    // The map values start at 0 with just the first two entries in use, matching the rule of
    // EditColorMapDialog. The entries' colours are kept from the last texture.
    for (int i = 0; i < kColourMapEntries; ++i) {
      w.pigment.mapValue[i] = 0;
      w.pigment.mapUsed[i] = i < 2;
    }
  }
  // In the order of the field ids from kNameField on; show() and the name case below both index by
  // that order.
  char* names[] = {w.name, w.tile2, w.layer2, w.layer3};
  auto show = [&] {
    SetCheck(&d, kTilesCheck, w.kind == TEXTURE_TILES);
    SetCheck(&d, kLayeredCheck, w.kind == TEXTURE_LAYERED);
    for (int i = 0; i < 4; ++i) SetInputText(&d, kNameField + i, names[i]);
  };
  show();
  int result = -2;
  while (result == -2) {
    DialogResult r;
    RunDialog(&d, &r);
    switch (r.id) {
      case -1:
        result = 0;
        break;
      case kMakeOk:
      case kMakeStore:
        // A record needs a name to be stored; without one both buttons do nothing and the dialog
        // stays open.
        if (!w.name[0]) break;
        // A failed store also keeps the dialog open, so the edits are not lost and can be stored
        // again.
        if (!StoreWorkTexture(&w)) {
          CmdPrintf("\nUnable to store texture <%s>", w.name);
          break;
        }
        if (r.id == kMakeOk) result = 1;
        break;
      case kMakeDelete:
        if (w.name[0]) {
          DeleteWorkTexture(w.name);
          result = 0;
        }
        break;
      // The sub-dialogs change only the record in memory; textures.wrk is written when OK or the
      // store button is used.
      case kMakePigment:
        EditPigmentDialog(&w.pigment);
        break;
      case kMakeNormal:
        EditNormalDialog(&w.normal);
        break;
      case kMakeFinish:
        EditFinishDialog(&w.finish);
        break;
      case kMakeTransform:
        EditTransformDialog(&w.transform);
        break;
      case kTilesCheck:
        // Both checks show the one kind member, so setting one clears the other, and clicking a
        // set check returns to plain.
        w.kind = w.kind == TEXTURE_TILES ? TEXTURE_PLAIN : TEXTURE_TILES;
        break;
      case kLayeredCheck:
        w.kind = w.kind == TEXTURE_LAYERED ? TEXTURE_PLAIN : TEXTURE_LAYERED;
        break;
      case kNameField:
      case kTile2Field:
      case kLayer2Field:
      case kLayer3Field:
        // Text that is cancelled or too long leaves the old name, which show() puts back in the
        // field.
        if (EditInput(&d, r.id) && NameFits(d.editText, kTextureRecordNameSize))
          CopyText(names[r.id - kNameField], kTextureRecordNameSize, d.editText);
        break;
      default:
        break;
    }
    show();
  }
  CloseDialog(&d);
  return result;
}

// Puts the new-record values back, so the next new texture no longer starts from the last
// settings.
void ResetTextureDialogsState() {
  EditingTexture = TextureRecord();
}

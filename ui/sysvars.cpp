// The system-variable table.
#include "ui/sysvars.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "base/text.h"
#include "ui/config.h"
#include "ui/definition.h"
#include "ui/viewport.h"

// Reads and writes named settings through one table whose rows pair a name and a type with a
// getter and, where setting is allowed, a setter. The rows and their callers exchange values
// through VarValue: a getter fills the slot of the row's type, a setter stores from it. The typed
// functions wrap AccessVariable with conversions and checks. The setters among them fill the slots
// first, store, and then read the variable back, so the caller sees the value kept after limits.
// VarType and VarValue are shared by all accesses, so a result left there lasts only until the
// next one.
int VarType = 0;
VarValueSlots VarValue;

namespace {

// The accessors are plain function pointers, so the table's lambdas cannot capture anything and
// must pass their values through VarValue.
struct VarEntry {
  const char* name;
  int type;
  void (*get)();
  void (*set)();  // null: the variable cannot be set
};

// Switches hold just 0 or 1: setting ORTHO to -5 stores 1, and 1 is what reads back.
int Flag(int v) { return v != 0 ? 1 : 0; }

template <typename F>
void EveryView(F f) {
  // WorkView comes first, so a setter that needs one of its old fields for the later views must
  // copy that field before the loop.
  f(&WorkView);
  for (Viewport& v : ViewportSlots) f(&v);
}

// The int slot from a double: truncated toward zero, kept inside the int range.
int TruncToInt(double d) {
  // NaN is the one value unequal to itself. It has to be caught here, because it fails both range
  // tests below and converting it to int is undefined.
  if (!(d == d)) return 0;
  // Converting an out-of-range double to int is undefined too, so 1e12 becomes INT_MAX before the
  // cast is reached.
  if (d >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (d <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(d);
}

// Expands to two initializers, the get and set columns of a row, so expr must be assignable and
// the row supplies just the name and type.
#define INT_FIELD(expr) [] { VarValue.integer = (expr); }, [] { (expr) = Flag(VarValue.integer); }

// Reads come from WorkView or a global setting. COORDINATES, FOV, CAM, TAR and UP write to every
// view, ELEVATION to WorkView and the current slot, and the other view settings to WorkView alone.
// Out-of-range numbers for SEG_VALUE and COORDS_MODE are limited rather than refused: 1 becomes 2
// for the first, 9 becomes 3 for the second.
const VarEntry Table[] = {
    {"WORLD", kVarInt, INT_FIELD(WorkView.world)},
    {"CAMERA", kVarInt, INT_FIELD(WorkView.showCamera)},
    {"COORDINATES", kVarInt, [] { VarValue.integer = WorkView.coordinates; },
     [] { EveryView([](Viewport* v) { v->coordinates = Flag(VarValue.integer); }); }},
    {"ORTHO", kVarInt, INT_FIELD(OrthoMode)},
    {"BLIPS", kVarInt, INT_FIELD(BlipMode)},
    {"GRID", kVarInt, INT_FIELD(WorkView.showGrid)},
    {"SNAP", kVarInt, INT_FIELD(WorkView.snapOn)},
    {"CENTER", kVarInt, INT_FIELD(WorkView.showCenter)},
    {"AXIS", kVarInt, INT_FIELD(WorkView.showAxis)},
    {"AUTO-SEG", kVarInt, INT_FIELD(AutoSegments)},
    {"SEG_VALUE", kVarInt, [] { VarValue.integer = SegmentValue; },
     [] { SegmentValue = VarValue.integer < 2 ? 2 : VarValue.integer; }},
    {"COORDS_MODE", kVarInt, [] { VarValue.integer = CoordDisplayMode; },
     [] { CoordDisplayMode = VarValue.integer < 1 ? 1 : VarValue.integer > 3 ? 3 : VarValue.integer; }},
    {"GRIDX", kVarReal, [] { VarValue.real = GetGridX(&WorkView); }, [] { SetGridX(&WorkView, VarValue.real); }},
    {"GRIDY", kVarReal, [] { VarValue.real = GetGridY(&WorkView); }, [] { SetGridY(&WorkView, VarValue.real); }},
    {"GRIDZ", kVarReal, [] { VarValue.real = GetGridZ(&WorkView); }, [] { SetGridZ(&WorkView, VarValue.real); }},
    {"SNAPX", kVarReal, [] { VarValue.real = GetSnapX(&WorkView); }, [] { SetSnapX(&WorkView, VarValue.real); }},
    {"SNAPY", kVarReal, [] { VarValue.real = GetSnapY(&WorkView); }, [] { SetSnapY(&WorkView, VarValue.real); }},
    {"SNAPZ", kVarReal, [] { VarValue.real = GetSnapZ(&WorkView); }, [] { SetSnapZ(&WorkView, VarValue.real); }},
    {"PITCH", kVarReal, [] { VarValue.real = GetPitch(&WorkView); }, [] { SetPitch(&WorkView, VarValue.real); }},
    {"HEADING", kVarReal, [] { VarValue.real = GetHeading(&WorkView); },
     [] { SetHeading(&WorkView, VarValue.real); }},
    {"FOV", kVarReal, [] { VarValue.real = WorkView.fov; },
     [] { EveryView([](Viewport* v) { SetCameraAngle(v, VarValue.real); }); }},
    {"CAM_HEADING", kVarReal, [] { VarValue.real = GetCameraHeading(&WorkView); },
     [] { SetCameraHeading(&WorkView, VarValue.real); }},
    {"CAM_PITCH", kVarReal, [] { VarValue.real = GetCameraPitch(&WorkView); },
     [] { SetCameraPitch(&WorkView, VarValue.real); }},
    {"CAM_TWIST", kVarReal, [] { VarValue.real = GetCameraRoll(&WorkView); },
     [] { SetCameraRoll(&WorkView, VarValue.real); }},
    {"CAM", kVarPoint, [] { VarValue.point = WorkView.camera; },
     [] {
       // Copied because WorkView is itself the first view passed to SetCamera. All views get this
       // one target, not their own.
       const Vector3 target = WorkView.target;
       EveryView([&](Viewport* v) { SetCamera(v, &VarValue.point, &target); });
     }},
    {"TAR", kVarPoint, [] { VarValue.point = WorkView.target; },
     [] {
       // The mirror case of CAM: the camera point is held fixed in a copy while the new target
       // goes to each view.
       const Vector3 camera = WorkView.camera;
       EveryView([&](Viewport* v) { SetCamera(v, &camera, &VarValue.point); });
     }},
    {"UP", kVarPoint, [] { VarValue.point = WorkView.up; },
     [] {
       EveryView([](Viewport* v) {
         v->up = VarValue.point;
         // Here each view keeps its own camera and target. The new up vector is in place before
         // SetCamera runs, and the copies keep its arguments from pointing into the view it is
         // changing.
         const Vector3 camera = v->camera, target = v->target;
         SetCamera(v, &camera, &target);
       });
     }},
    {"VIEW", kVarInt, [] { VarValue.integer = GetViewType(&WorkView); },
     [] { SetViewType(&WorkView, VarValue.integer); }},
    {"ELEVATION", kVarPoint, [] { GetElevation(&WorkView, &VarValue.point); },
     [] {
       SetElevation(&WorkView, &VarValue.point);
       // CurrentViewport counts from 1, the slots from 0. With a number outside 1 to 4, WorkView
       // alone takes the elevation.
       if (CurrentViewport >= 1 && CurrentViewport <= 4)
         SetElevation(&ViewportSlots[CurrentViewport - 1], &VarValue.point);
     }},
    {"AREA", kVarReal, [] { VarValue.real = GetViewSize(&WorkView); },
     [] { SetViewSize(&WorkView, VarValue.real); }},
    {"WORK_FILENAME", kVarText, [] { CopyText(VarValue.text, WorkFileName); }, nullptr},
    {"MAINMENU_NAME", kVarText, [] { CopyText(VarValue.text, MainMenuName); }, nullptr},
    {"SIDEMENU_NAME", kVarText, [] { CopyText(VarValue.text, SideMenuName); }, nullptr},
    {"SUPPORT_DIR", kVarText, [] { CopyText(VarValue.text, SupportDir); }, nullptr},
    {"WORK_DIR", kVarText, [] { CopyText(VarValue.text, WorkDir); }, nullptr},
    {"QVB_DIR", kVarText, [] { CopyText(VarValue.text, MainDir); }, nullptr},
    {"POV_DIR", kVarText, [] { CopyText(VarValue.text, PovDir); }, nullptr},
};

#undef INT_FIELD

const VarEntry* Find(const char* name) {
  if (!name) return nullptr;
  for (const VarEntry& e : Table)
    if (SameString(e.name, name)) return &e;
  return nullptr;
}

// The type of a variable without touching VarType; 0 when unknown.
int TypeOf(const char* name) {
  const VarEntry* e = Find(name);
  // The type constants are all non-zero, which leaves 0 free to mean unknown.
  return e ? e->type : 0;
}

// "x,y,z" into xyz; false unless three finite numbers are there.
bool ParsePoint(const char* text, Vector3* out) {
  // The parentheses make the text look like a definition's argument list, so ParseDefinitionLine
  // can pick out fields 1 to 3.
  char line[kDefinitionLineSize + 2];
  snprintf(line, sizeof line, "(%s)", text);
  double v[3];
  char field[kDefinitionLineSize];
  for (int i = 0; i < 3; ++i) {
    if (!ParseDefinitionLine(field, line, i + 1)) return false;
    char* end;
    v[i] = strtod(field, &end);
    // An unmoved end pointer means the field has no leading number. The result is written only
    // after the loop, so a bad third field leaves *out as it was.
    if (end == field || !std::isfinite(v[i])) return false;
  }
  *out = Vector3(v[0], v[1], v[2]);
  return true;
}

}  // namespace

// An unknown name leaves VarType and VarValue alone. A refused set of a text variable has already
// changed VarType.
int AccessVariable(const char* name, int get) {
  const VarEntry* e = Find(name);
  if (!e) return 0;
  VarType = e->type;
  if (get) {
    e->get();
    return 1;
  }
  if (!e->set) return 0;
  e->set();
  return 1;
}

// Text and point variables give 0 and leave *out alone, though their value has by then been copied
// into VarValue. A real 2.9 gives 2, and -2.9 gives -2.
int GetVarInt(const char* name, int* out) {
  if (!AccessVariable(name, 1)) return 0;
  if (VarType == kVarInt) {
    *out = VarValue.integer;
  } else if (VarType == kVarReal) {
    *out = TruncToInt(VarValue.real);
  } else {
    return 0;
  }
  return 1;
}

int GetVarReal(const char* name, double* out) {
  if (!AccessVariable(name, 1)) return 0;
  if (VarType == kVarReal) {
    *out = VarValue.real;
  } else if (VarType == kVarInt) {
    *out = VarValue.integer;
  } else {
    return 0;
  }
  return 1;
}

int GetVarString(const char* name, char* out, size_t size) {
  if (!AccessVariable(name, 1)) return 0;
  switch (VarType) {
    case kVarText:
      CopyText(out, size, VarValue.text);
      break;
    case kVarReal:
      // %g keeps six significant digits, so 1234567 comes out as 1.23457e+06. SetVarString reads
      // back through here, so its text can be rounder than the stored number.
      snprintf(out, size, "%g", VarValue.real);
      break;
    case kVarInt:
      snprintf(out, size, "%d", VarValue.integer);
      break;
    default:
      snprintf(out, size, "%g,%g,%g", VarValue.point.x, VarValue.point.y, VarValue.point.z);
      break;
  }
  return 1;
}

int GetVarPoint(const char* name, double xyz[3]) {
  // The type is tested before the access, so asking for a variable that is not a point disturbs
  // neither VarType nor VarValue.
  if (TypeOf(name) != kVarPoint || !AccessVariable(name, 1)) return 0;
  xyz[0] = VarValue.point.x;
  xyz[1] = VarValue.point.y;
  xyz[2] = VarValue.point.z;
  return 1;
}

// A number set on a point variable would apply a stale point slot, so it is refused.
int SetVarInt(const char* name, int* value) {
  const int type = TypeOf(name);
  if (type == 0 || type == kVarPoint) return 0;
  // A setter looks only at the slot of its own type, so both numeric slots are filled to serve int
  // and real variables alike. Text variables get this far and are then refused for want of a
  // setter.
  VarValue.integer = *value;
  VarValue.real = *value;
  if (!AccessVariable(name, 0)) return 0;
  // The caller's number becomes the stored one: 1 given for SEG_VALUE returns as 2. After a
  // failure *value is unchanged.
  GetVarInt(name, value);
  return 1;
}

// Non-finite numbers are never stored.
int SetVarReal(const char* name, double* value) {
  const int type = TypeOf(name);
  if (type == 0 || type == kVarPoint || !std::isfinite(*value)) return 0;
  VarValue.real = *value;
  // An int variable takes the truncated number: 7.5 for COORDS_MODE becomes 7, is limited to 3,
  // and reads back as 3.0.
  VarValue.integer = TruncToInt(*value);
  if (!AccessVariable(name, 0)) return 0;
  GetVarReal(name, value);
  return 1;
}

// A point variable takes "x,y,z" (the form GetVarString gives); numbers must be finite.
int SetVarString(const char* name, char* value, size_t size) {
  const int type = TypeOf(name);
  if (type == 0 || type == kVarText) return 0;
  if (type == kVarPoint) {
    // ParsePoint writes the slot only on success, so a malformed point changes neither the slot
    // nor the variable.
    if (!ParsePoint(value, &VarValue.point)) return 0;
  } else {
    // atof gives 0 for text without a number, so such text sets 0. A number too large for a double
    // becomes infinite and is refused.
    const double d = atof(value);
    if (!std::isfinite(d)) return 0;
    VarValue.real = d;
    const long l = strtol(value, nullptr, 10);
    // Where long is wider than int, 3000000000 would not survive the cast, so it is held at
    // INT_MAX.
    VarValue.integer = l > INT_MAX ? INT_MAX : l < INT_MIN ? INT_MIN : static_cast<int>(l);
  }
  CopyText(VarValue.text, value);
  if (!AccessVariable(name, 0)) return 0;
  GetVarString(name, value, size);
  return 1;
}

int SetVarPoint(const char* name, double xyz[3]) {
  if (TypeOf(name) != kVarPoint) return 0;
  const Vector3 p(xyz[0], xyz[1], xyz[2]);
  // Checked before the slot is written, so a NaN or infinite coordinate reaches neither the slot
  // nor any view.
  if (!IsFiniteVector(p)) return 0;
  VarValue.point = p;
  if (!AccessVariable(name, 0)) return 0;
  GetVarPoint(name, xyz);
  return 1;
}

// Clears the exchange slots alone; the settings the table maps onto keep their values.
void ResetSysVarsState() {
  VarType = 0;
  VarValue = VarValueSlots();
}

// The sections of the work file: settings, scene options, viewports and layers.
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "base/text.h"
#include "files/render_settings.h"
#include "files/work_file.h"
#include "files/work_file_fields.h"
#include "files/work_file_stream.h"
#include "model/selection.h"
#include "ui/command_loop.h"
#include "ui/config.h"
#include "ui/console.h"
#include "ui/crosshair.h"
#include "ui/drawing_aids.h"
#include "ui/shade.h"
#include "ui/view_commands.h"
#include "ui/viewport.h"

// Four kinds of section go to and come from the work file here as sub-tagged values closed by
// WF_END: settings, scene options, a viewport and a layer. The writers return 0 at the first
// failed write; the readers return 0 when WorkFileEnded shows that the file stopped before the end
// tag. Reading goes by sub-tag, so fields may come in another order or be absent, and an absent
// one keeps what its target held. Repaired values and unknown sub-tags are counted in WorkLoad,
// which ResetWorkFileIoState clears together with the stream state.
WorkLoadReport WorkLoad;

// ---- section 1: settings ---------------------------------------------------------------

namespace {

// Ties a sub-tag to the global it stands for. Holding a pointer lets one table serve both ways:
// WriteSettings reads the live value through it and ReadSettings stores through it.
struct IntSetting {
  int subtag;
  int* value;
};

// The plain int settings, by sub-tag (19 to 21 are handled apart).
const IntSetting kIntSettings[] = {
    {1, &OrthoMode},
    {2, &BlipMode},
    {3, &CoordDisplayMode},
    {4, &ShadeType},
    {5, &UseEdgeColor},
    {6, &DefaultNoShadow},
    {7, &DefaultSmooth},
    {8, &DragPreview},
    {9, &AutoRedraw},
    {10, &RedrawAllOnAdd},
    {11, &DeselectAfter},
    {12, &EraseNoConfirm},
    {13, &AutoSegments},
    {14, &SegmentValue},
    {15, &WriteRenderBat},
    {16, &BatchReloadsWork},
    {17, &PovNoOverwritePrompt},
    {18, &ExportBeforeRender},
};

// Null means the sub-tag has no row here, which is also the answer for 19 to 21; ReadSettings then
// tries those by hand.
int* IntSettingOf(int subtag) {
  for (const IntSetting& s : kIntSettings)
    if (s.subtag == subtag) return s.value;
  return nullptr;
}

}  // namespace

int WriteSettings() {
  // The current layer is saved as its place in the list, counted from 1, since a pointer means
  // nothing in a file. With the third layer current this gives 3; it stays 0 when CurrentLayer is
  // not in the list.
  CurrentLayerNumber = 0;
  int n = 1;
  for (Layer* l = FirstLayer; l; l = l->next, ++n)
    if (l == CurrentLayer) CurrentLayerNumber = n;
  for (const IntSetting& s : kIntSettings)
    if (!WriteChar(s.subtag) || !WriteInt(*s.value)) return 0;
  if (!WriteChar(19) || !WriteInt(ViewportLayout)) return 0;
  if (!WriteChar(20) || !WriteInt(CurrentViewport)) return 0;
  if (!WriteChar(21) || !WriteInt(CurrentLayerNumber)) return 0;
  return WriteChar(WF_END);
}

int ReadSettings() {
  for (;;) {
    int tag = ReadByte();
    if (WorkFileEnded) return 0;
    if (tag == WF_END) return 1;
    if (int* var = IntSettingOf(tag)) {
      int v = ReadInt();
      // The end is tested before the store, so a value cut short never reaches the setting.
      if (WorkFileEnded) return 0;
      if (tag == 3) v = Clamp(v, 1, 3);
      // Any count the SEG_VALUE setter takes comes back; the drawing bounds what it draws.
      if (tag == 14) v = Clamp(v, 2, INT_MAX);
      *var = v;
    } else if (tag == 19) {
      int v = ReadInt();
      if (WorkFileEnded) return 0;
      // The layout goes through its setter, not straight into ViewportLayout, and is held to 1..7
      // first: a stored 9 becomes 7.
      SetViewportLayout(Clamp(v, 1, 7));
    } else if (tag == 20) {
      // The value is dropped, but its bytes have to be consumed or they would be taken for the
      // next sub-tags.
      ReadInt();  // the current viewport is always 1 after a load
    } else if (tag == 21) {
      // Only the number is taken over here; CurrentLayer itself is not changed.
      CurrentLayerNumber = ReadInt();
    } else {
      ++WorkLoad.unknownSubtags;
    }
  }
}

// ---- section 2: scene options ----------------------------------------------------------

namespace {

// The extra arguments fill size, lo and hi in that order, so a row with a range must give a size
// of 0 first: "0, 0, kPaletteCount - 1" means size 0, range 0 to kPaletteCount - 1. Rows without
// them keep the defaults lo 1 and hi -1, which let any value through.
#define OPTION(tag, type, name, ...) {tag, type, offsetof(RenderOptions, name), __VA_ARGS__}
// The order of the rows is the order in the file, and the sub-tag is what the reader matches.
// Changing the number or type of a row changes how existing files are read.
const WorkField kOptionFields[] = {
    OPTION(1, WF_FIELD_LINE, extraOptions, sizeof(RenderOptions::extraOptions)),
    OPTION(2, WF_FIELD_INT, maxTraceLevel),
    OPTION(3, WF_FIELD_INT, maxIntersections),
    OPTION(4, WF_FIELD_INT, fogOn),
    OPTION(5, WF_FIELD_DOUBLE, fogDistance),
    OPTION(6, WF_FIELD_VECTOR, fogColor),
    OPTION(7, WF_FIELD_INT, backgroundOn),
    OPTION(8, WF_FIELD_VECTOR, backgroundColor),
    OPTION(9, WF_FIELD_INT, palette, 0, 0, kPaletteCount - 1),
    OPTION(10, WF_FIELD_INT, displayType, 0, 0, kDisplayTypeCount - 1),
    OPTION(11, WF_FIELD_INT, displayOn),
    OPTION(12, WF_FIELD_INT, reserved1),
    OPTION(13, WF_FIELD_INT, verbose),
    OPTION(14, WF_FIELD_INT, width),
    OPTION(15, WF_FIELD_INT, height),
    OPTION(16, WF_FIELD_INT, partialOn),
    OPTION(17, WF_FIELD_INT, startRow),
    OPTION(18, WF_FIELD_INT, startColumn),
    OPTION(19, WF_FIELD_INT, endRow),
    OPTION(20, WF_FIELD_INT, quality),
    OPTION(21, WF_FIELD_INT, switchX),
    OPTION(22, WF_FIELD_INT, switchP),
    OPTION(23, WF_FIELD_INT, switchC),
    OPTION(24, WF_FIELD_INT, outputType, 0, 0, kOutputTypeCount - 1),
    OPTION(25, WF_FIELD_INT, bufferSize),
    OPTION(26, WF_FIELD_INT, maxSymbols),
    OPTION(27, WF_FIELD_INT, boundingOn),
    OPTION(28, WF_FIELD_INT, boundingThreshold),
    OPTION(29, WF_FIELD_INT, antialiasOn),
    OPTION(30, WF_FIELD_INT, antialiasDepth),
    OPTION(31, WF_FIELD_DOUBLE, antialiasThreshold),
    OPTION(32, WF_FIELD_INT, reserved2),
    OPTION(33, WF_FIELD_DOUBLE, jitter),
    OPTION(34, WF_FIELD_DOUBLE, reserved3),
};
#undef OPTION

}  // namespace

int WriteSceneOptions() {
  return WriteWorkFields(&RenderSettings, kOptionFields) && WriteChar(WF_END);
}

int ReadSceneOptions() {
  for (;;) {
    int tag = ReadByte();
    if (WorkFileEnded) return 0;
    if (tag == WF_END) return 1;
    // A known sub-tag counts as found even when its value is cut short, so the end of the file
    // needs its own test after the call.
    if (!ReadWorkField(&RenderSettings, kOptionFields, tag))
      ++WorkLoad.unknownSubtags;
    else if (WorkFileEnded)
      return 0;
  }
}

// ---- section 3: one viewport -----------------------------------------------------------

int WriteViewport(Viewport* v, int number) {
  // The viewport number goes first and has no sub-tag, because ReadViewport needs it to pick the
  // slot before its loop starts. The && chain keeps the writes in order and stops at the first
  // failure. The sub-tags and value types here must agree with the tables and branches of the
  // reader.
  return WriteInt(number) &&                          //
         WriteChar(1) && WriteVector(v->camera) &&    //
         WriteChar(2) && WriteVector(v->target) &&    //
         WriteChar(3) && WriteVector(v->up) &&        //
         WriteChar(4) && WriteDouble(v->fov) &&       //
         WriteChar(5) && WriteInt(v->showCamera) &&   //
         WriteChar(6) && WriteInt(v->showCenter) &&   //
         WriteChar(7) && WriteInt(v->showAxis) &&     //
         WriteChar(8) && WriteInt(v->showLabel) &&    //
         WriteChar(9) && WriteInt(v->snapOn) &&       //
         WriteChar(10) && WriteDouble(v->snap[0]) &&  //
         WriteChar(11) && WriteDouble(v->snap[1]) &&  //
         WriteChar(12) && WriteInt(v->showGrid) &&    //
         WriteChar(13) && WriteDouble(v->grid[0]) &&  //
         WriteChar(14) && WriteDouble(v->grid[1]) &&  //
         WriteChar(15) && WriteInt(v->world) &&       //
         WriteChar(16) && WriteDouble(v->pitch) &&    //
         WriteChar(17) && WriteDouble(v->heading) &&  //
         WriteChar(18) && WriteDouble(v->area) &&     //
         WriteChar(19) && WriteInt(v->viewType) &&    //
         WriteChar(20) && WriteVector(v->center) &&   //
         WriteChar(WF_END);
}

namespace {

// The numbers of a viewport that go through its setters, and its plain switches, by sub-tag.
using ViewportSetterFn = void (*)(Viewport*, double);
// Pairs a sub-tag with the setter that takes its double; the values are applied by that call in
// the order the file gives them.
struct ViewportSetter {
  int subtag;
  ViewportSetterFn set;
};
const ViewportSetter kViewportSetters[] = {
    {4, SetCameraAngle}, {10, SetSnapX}, {11, SetSnapY},   {13, SetGridX},
    {14, SetGridY},      {16, SetPitch}, {17, SetHeading}, {18, SetViewSize},
};

// Holds a pointer to member, so the same row can be applied to whatever Viewport is being read.
struct ViewportFlag {
  int subtag;
  int Viewport::*field;
};
const ViewportFlag kViewportFlags[] = {
    {5, &Viewport::showCamera}, {6, &Viewport::showCenter}, {7, &Viewport::showAxis},
    {8, &Viewport::showLabel},  {9, &Viewport::snapOn},     {12, &Viewport::showGrid},
    {15, &Viewport::world},
};

ViewportSetterFn ViewportSetterOf(int subtag) {
  for (const ViewportSetter& s : kViewportSetters)
    if (s.subtag == subtag) return s.set;
  return nullptr;
}

int Viewport::*ViewportFlagOf(int subtag) {
  for (const ViewportFlag& f : kViewportFlags)
    if (f.subtag == subtag) return f.field;
  return nullptr;
}

}  // namespace

// Works on a copy of the numbered slot, so fields missing from the file keep the slot's present
// values, and stores the copy once at the end. A number outside 1..4 starts from a default
// Viewport; its fields are still read, to leave the stream at the next section, and then dropped.
int ReadViewport() {
  int number = ReadInt();
  if (WorkFileEnded) return 0;
  Viewport copy;
  if (number >= 1 && number <= 4) copy = ViewportSlots[number - 1];
  // Camera and target arrive under separate sub-tags but SetCamera takes both, so they are
  // collected here. Starting from the copy's values covers a file that gives only one of them.
  Vector3 camera = copy.camera, target = copy.target;
  int result = 1;
  for (;;) {
    int tag = ReadByte();
    if (WorkFileEnded) {
      result = 0;
      break;
    }
    if (tag == WF_END) break;
    if (tag == 1 || tag == 2 || tag == 3 || tag == 20) {
      Vector3 v = ReadVector();
      // The value is incomplete, so it is not used; the end test at the top of the loop then sets
      // the result and leaves.
      if (WorkFileEnded) continue;
      if (!IsFiniteVector(v)) {
        ++WorkLoad.repairedValues;
        continue;
      }
      if (tag == 1) camera = v;
      if (tag == 2) target = v;
      if (tag == 3) copy.up = v;
      if (tag == 20) SetElevation(&copy, &v);
    } else if (ViewportSetterFn set = ViewportSetterOf(tag)) {
      double d = ReadDouble();
      if (WorkFileEnded) continue;
      // The camera angle must lie strictly between 0 and 180: 45 is passed on, while 0 and 180 are
      // counted as repaired and leave the earlier angle in place. The other setters get any finite
      // number.
      if (!std::isfinite(d) || (tag == 4 && (d <= 0 || d >= 180))) {
        ++WorkLoad.repairedValues;
        continue;
      }
      set(&copy, d);
    } else if (int Viewport::*flag = ViewportFlagOf(tag)) {
      int v = ReadInt();
      if (WorkFileEnded) continue;
      copy.*flag = v;
    } else if (tag == 19) {
      int v = ReadInt();
      if (WorkFileEnded) continue;
      SetViewType(&copy, Clamp(v, 1, 8));
    } else {
      ++WorkLoad.unknownSubtags;
    }
  }
  // A camera on its own target is kept as stored: the scene export moves it for the ray tracer.
  SetCamera(&copy, &camera, &target);
  // This runs for a cut file too: what was read before the cut is kept, though the result is 0.
  if (number >= 1 && number <= 4) ViewportSlots[number - 1] = copy;
  return result;
}

// ---- section 4: one layer --------------------------------------------------------------

namespace {

// A layer as the file holds it: its own fields, with its number and the number of the layer
// it instances (-1: none), which only the file keeps.
struct StoredLayer {
  // Nested so that one table of offsets reaches both the layer's fields and the two numbers beside
  // it. It comes first, which lets StoredLayer be built from a Layer alone with the numbers at
  // their defaults.
  Layer layer;
  int32_t number = 0;
  int32_t instanced = -1;
};

// Offsets are taken from StoredLayer, not Layer, so the table must only be used with a StoredLayer
// record.
#define LAYER(tag, type, name, ...) {tag, type, offsetof(StoredLayer, name), __VA_ARGS__}
// Colour is held to its range by the table. The operation and depth are checked in ReadLayer
// instead: a bad operation falls back to union, and the limit for depth depends on the layer
// before.
const WorkField kLayerFields[] = {
    LAYER(1, WF_FIELD_INT, number),  // read and passed over: the layer's position counts
    // Every byte of the name field is text: a name of all its characters has no NUL there.
    LAYER(2, WF_FIELD_NAME, layer.name, kLayerNameSize - 1),
    LAYER(3, WF_FIELD_TEXT, layer.texture, kTextureNameSize),
    LAYER(4, WF_FIELD_INT, layer.csg),
    LAYER(5, WF_FIELD_INT, layer.colour, 0, 0, 255),
    LAYER(6, WF_FIELD_INT, layer.visible),
    LAYER(7, WF_FIELD_INT, layer.depth),
    LAYER(8, WF_FIELD_INT, instanced),
    LAYER(9, WF_FIELD_INT, layer.rotateXYZ),
    LAYER(10, WF_FIELD_VECTOR, layer.translate),
    LAYER(11, WF_FIELD_VECTOR, layer.scale),
    LAYER(12, WF_FIELD_VECTOR, layer.rotate),
    LAYER(13, WF_FIELD_VECTOR, layer.textureTranslate),
    LAYER(14, WF_FIELD_VECTOR, layer.textureScale),
    LAYER(15, WF_FIELD_VECTOR, layer.textureRotate),
};
#undef LAYER

}  // namespace

// The instance number is -1 when the layer instances none. The layer is copied, so the table can
// write it with its two numbers as one record.
int WriteLayer(Layer* l, int number, int instanceNumber) {
  const StoredLayer s{*l, number, instanceNumber};
  return WriteWorkFields(&s, kLayerFields) && WriteChar(WF_END);
}

// Appends one layer to the list, so layers must be read in file order for positions and depths to
// come out right. The walk has to come before NewLayerAtTail: afterwards the last layer found
// would be the new one. With two layers present, position ends at 3.
int ReadLayer() {
  Layer* before = nullptr;
  int position = 1;
  for (Layer* l = FirstLayer; l; l = l->next, ++position) before = l;
  Layer* l = NewLayerAtTail();
  if (!l) {
    CmdPrintf("\nOut of Memory for Layers!");
    return 0;
  }
  // The fields are read over a copy of the new layer; its links are not among them.
  StoredLayer s{*l};
  // The result is kept for the end, not returned at once, so that a layer cut short still has its
  // values checked before it is stored.
  const int result = ReadWorkFields(&s, kLayerFields, WF_END) ? 1 : 0;
  Layer& read = s.layer;
  if (read.csg < CSG_UNION || read.csg > CSG_DIFFERENCE)
    read.csg = CSG_UNION, ++WorkLoad.repairedValues;
  read.rotateXYZ = read.rotateXYZ ? 1 : 0;
  // A layer nests at most one level below the one before it, and never deeper than the
  // instance stack of the drawing walks allows.
  int most = before ? before->depth + 1 : 0;
  if (most > kMaxLayerDepth) most = kMaxLayerDepth;
  // If the layer before has depth 1, a stored depth of 4 becomes 2, provided kMaxLayerDepth allows
  // it. The first layer always gets 0.
  read.depth = Clamp(read.depth, 0, most);
  *l = read;
  // The link is passed on as two numbers, and the layer's own is its position in the list, not the
  // number stored in the file.
  if (s.instanced != -1) AddInstanceLink(position, s.instanced);
  return result;
}

// Drops the handle without closing it, and clears the error and end flags, the counts and the
// buffers, so nothing from one file carries into the next.
void ResetWorkFileIoState() {
  WorkFileHandle = nullptr;
  WriteError = 0;
  WorkFileEnded = 0;
  WorkFileWriteLimit = -1;
  WorkLoad = WorkLoadReport();
  ResetWorkFileBuffers();
}

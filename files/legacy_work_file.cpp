// Version 2.0A bodies. Every record is read whole into a byte buffer and decoded by tables of
// its fields' offsets; only the fields a drawing needs are taken, through the same setters and
// checks as the current reader, so derived and transient viewport fields are never copied.
#include "files/legacy_work_file.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "base/text.h"
#include "files/render_settings.h"
#include "files/work_file.h"
#include "files/work_file_fields.h"
#include "model/layer.h"
#include "model/records.h"
#include "model/selection.h"
#include "ui/command_loop.h"
#include "ui/config.h"
#include "ui/console.h"
#include "ui/crosshair.h"
#include "ui/drawing_aids.h"
#include "ui/shade.h"
#include "ui/view_commands.h"
#include "ui/viewport.h"

namespace {

// These sizes belong to the file format, not to the structs in memory. A record is consumed whole
// even when few of its fields are used, because the next one starts right after it.
constexpr int kViewportBytes = 668;
constexpr int kOptionsBytes = 248;
constexpr int kLayerBytes = 72;
constexpr int kObjectTextureBytes = 40;

// Kept outside ReadBody so that ReadLegacyBody can still pass it to FinishWorkLoad when the body
// breaks off early.
int LegacyCurrentSlot = 1;  // the stored current viewport, once known to be shown

// Joins the bytes lowest first, so neither the byte order nor the alignment of the machine
// matters: 2C 01 00 00 gives 300. The bytes are widened to unsigned first, as a set top bit must
// not overflow an int shift.
int32_t IntAt(const uint8_t* raw, int at) {
  return static_cast<int32_t>(uint32_t(raw[at]) | uint32_t(raw[at + 1]) << 8 |
                              uint32_t(raw[at + 2]) << 16 | uint32_t(raw[at + 3]) << 24);
}

// Starts at the highest byte, which the later shifts carry to the top. The bits are copied rather
// than cast because fields also lie at offsets that are not multiples of eight. The result may be
// NaN or infinite, so callers check it.
double DoubleAt(const uint8_t* raw, int at) {
  uint64_t bits = 0;
  for (int i = 7; i >= 0; --i) bits = bits << 8 | raw[at + i];
  double d;
  memcpy(&d, &bits, sizeof d);
  return d;
}

Vector3 VectorAt(const uint8_t* raw, int at) {
  return Vector3(DoubleAt(raw, at), DoubleAt(raw, at + 8), DoubleAt(raw, at + 16));
}

// Reads n bytes; false when the file ends first.
bool ReadRecord(uint8_t* raw, int n) {
  // A short read shows only in WorkFileEnded; after false the contents of raw must not be decoded.
  ReadBytes(raw, n);
  return !WorkFileEnded;
}

// One field of a record image: where it lies in the file and where it goes in the record.
struct LegacyField {
  int at;
  WorkFieldType type;
  size_t offset;
  // The number of bytes copied from the file. A NAME needs one byte more than this in the record,
  // for its terminator.
  int size = 0;         // TEXT, LINE and NAME
  int lo = 1, hi = -1;  // range of an INT; lo > hi: any value
};

// The record must already hold usable values: fields without a table entry, and real numbers or
// vectors that are not finite in the file, keep what was there.
void DecodeFields(const uint8_t* raw, void* record, const LegacyField* fields, int count) {
  char* base = static_cast<char*>(record);
  for (int i = 0; i < count; ++i) {
    const LegacyField& f = fields[i];
    void* field = base + f.offset;
    switch (f.type) {
      case WF_FIELD_INT:
      case WF_FIELD_SMALL: {
        int32_t v = IntAt(raw, f.at);
        // A value outside the range moves to the nearer end and counts as one repair: with the
        // range 0 to 4, -3 becomes 0 and 9 becomes 4.
        if (f.lo <= f.hi && (v < f.lo || v > f.hi)) {
          v = v < f.lo ? f.lo : f.hi;
          ++WorkLoad.repairedValues;
        }
        *static_cast<int32_t*>(field) = v;
        break;
      }
      case WF_FIELD_BYTE:
        *static_cast<uint8_t*>(field) = raw[f.at];
        break;
      case WF_FIELD_DOUBLE: {
        double d = DoubleAt(raw, f.at);
        // NaN or infinity would spread through later calculations, so the field keeps its earlier
        // value instead.
        if (std::isfinite(d))
          *static_cast<double*>(field) = d;
        else
          ++WorkLoad.repairedValues;
        break;
      }
      case WF_FIELD_VECTOR: {
        Vector3 v = VectorAt(raw, f.at);
        if (IsFiniteVector(v))
          *static_cast<Vector3*>(field) = v;
        else
          ++WorkLoad.repairedValues;
        break;
      }
      case WF_FIELD_TEXT:
      case WF_FIELD_LINE:
      case WF_FIELD_NAME: {
        char* text = static_cast<char*>(field);
        // The stored text may fill its field without a terminator, so one is always set. With size
        // 8, TEXT and LINE keep at most 7 characters and NAME keeps 8.
        memcpy(text, raw + f.at, f.size);
        text[f.type == WF_FIELD_NAME ? f.size : f.size - 1] = '\0';
        // Tabs, line ends and other control characters become blanks, so the text stays on one
        // line. The unsigned cast keeps characters above 127 from counting as negative and being
        // blanked too.
        if (f.type == WF_FIELD_LINE)
          for (char* c = text; *c; ++c)
            if (static_cast<unsigned char>(*c) < ' ') *c = ' ';
        break;
      }
    }
  }
}

// Takes the count from the array itself, so a table can grow without a second number to update.
template <size_t N>
void DecodeFields(const uint8_t* raw, void* record, const LegacyField (&fields)[N]) {
  DecodeFields(raw, record, fields, static_cast<int>(N));
}

// The trailing arguments fill size, lo and hi in that order. An INT with a range therefore needs a
// 0 for the unused size first, as in "0, 0, kPaletteCount - 1".
#define AT(record, at, type, name, ...) \
  { at, type, offsetof(record, name), __VA_ARGS__ }

// The fields lie end to end and the last one stops at 248, the whole of kOptionsBytes. INT entries
// without a range take any stored value.
const LegacyField kOptionFields[] = {
    AT(RenderOptions, 0, WF_FIELD_LINE, extraOptions, sizeof(RenderOptions::extraOptions)),
    AT(RenderOptions, 56, WF_FIELD_INT, maxTraceLevel),
    AT(RenderOptions, 60, WF_FIELD_INT, maxIntersections),
    AT(RenderOptions, 64, WF_FIELD_INT, fogOn),
    AT(RenderOptions, 68, WF_FIELD_INT, backgroundOn),
    AT(RenderOptions, 72, WF_FIELD_VECTOR, backgroundColor),
    AT(RenderOptions, 96, WF_FIELD_VECTOR, fogColor),
    AT(RenderOptions, 120, WF_FIELD_DOUBLE, fogDistance),
    AT(RenderOptions, 128, WF_FIELD_INT, palette, 0, 0, kPaletteCount - 1),
    AT(RenderOptions, 132, WF_FIELD_INT, displayType, 0, 0, kDisplayTypeCount - 1),
    AT(RenderOptions, 136, WF_FIELD_INT, quality),
    AT(RenderOptions, 140, WF_FIELD_INT, antialiasDepth),
    AT(RenderOptions, 144, WF_FIELD_INT, switchX),
    AT(RenderOptions, 148, WF_FIELD_INT, switchP),
    AT(RenderOptions, 152, WF_FIELD_INT, switchC),
    AT(RenderOptions, 156, WF_FIELD_INT, outputType, 0, 0, kOutputTypeCount - 1),
    AT(RenderOptions, 160, WF_FIELD_INT, displayOn),
    AT(RenderOptions, 164, WF_FIELD_INT, width),
    AT(RenderOptions, 168, WF_FIELD_INT, height),
    AT(RenderOptions, 172, WF_FIELD_INT, partialOn),
    AT(RenderOptions, 176, WF_FIELD_INT, startRow),
    AT(RenderOptions, 180, WF_FIELD_INT, startColumn),
    AT(RenderOptions, 184, WF_FIELD_INT, endRow),
    AT(RenderOptions, 188, WF_FIELD_INT, endColumn),
    AT(RenderOptions, 192, WF_FIELD_INT, bufferSize),
    AT(RenderOptions, 196, WF_FIELD_INT, maxSymbols),
    AT(RenderOptions, 200, WF_FIELD_INT, reserved1),
    AT(RenderOptions, 204, WF_FIELD_INT, verbose),
    AT(RenderOptions, 208, WF_FIELD_INT, boundingThreshold),
    AT(RenderOptions, 212, WF_FIELD_INT, boundingOn),
    AT(RenderOptions, 216, WF_FIELD_INT, antialiasOn),
    AT(RenderOptions, 220, WF_FIELD_INT, reserved2),
    AT(RenderOptions, 224, WF_FIELD_DOUBLE, antialiasThreshold),
    AT(RenderOptions, 232, WF_FIELD_DOUBLE, jitter),
    AT(RenderOptions, 240, WF_FIELD_DOUBLE, reserved3),
};

// Bytes 0 to 3 and 65 to 67 are not taken. nPoints is decoded unchecked here; ReadLegacyObjects
// bounds it before reading the points that follow the record.
const LegacyField kPolyFields[] = {
    AT(PolyObject, 4, WF_FIELD_VECTOR, pointA), AT(PolyObject, 28, WF_FIELD_VECTOR, pointB),
    AT(PolyObject, 52, WF_FIELD_DOUBLE, angle), AT(PolyObject, 60, WF_FIELD_INT, kind),
    AT(PolyObject, 64, WF_FIELD_BYTE, flags),   AT(PolyObject, 68, WF_FIELD_INT, steps),
    AT(PolyObject, 72, WF_FIELD_INT, segsN),    AT(PolyObject, 76, WF_FIELD_INT, segsM),
    AT(PolyObject, 80, WF_FIELD_INT, nPoints),
};

// The last field ends at byte 149, but the record takes 152 in the file; the three bytes left over
// must still be read.
const LegacyField kPrimitiveFields[] = {
    AT(PrimitiveRecord, 0, WF_FIELD_TEXT, fileName, kFileNameSize),
    AT(PrimitiveRecord, 16, WF_FIELD_VECTOR, position),
    AT(PrimitiveRecord, 40, WF_FIELD_VECTOR, size),
    AT(PrimitiveRecord, 64, WF_FIELD_VECTOR, scale),
    AT(PrimitiveRecord, 88, WF_FIELD_VECTOR, rotate),
    AT(PrimitiveRecord, 112, WF_FIELD_INT, segments),
    AT(PrimitiveRecord, 116, WF_FIELD_INT, hfType),
    AT(PrimitiveRecord, 120, WF_FIELD_INT, kind),
    AT(PrimitiveRecord, 124, WF_FIELD_DOUBLE, r1),
    AT(PrimitiveRecord, 132, WF_FIELD_DOUBLE, r2),
    AT(PrimitiveRecord, 140, WF_FIELD_DOUBLE, length),
    AT(PrimitiveRecord, 148, WF_FIELD_BYTE, flags),
};

// The flags take one byte at 0 and the next field starts at 4, so bytes 1 to 3 are passed over.
const LegacyField kLightFields[] = {
    AT(LightRecord, 0, WF_FIELD_BYTE, flags),      AT(LightRecord, 4, WF_FIELD_VECTOR, position),
    AT(LightRecord, 28, WF_FIELD_VECTOR, colour),  AT(LightRecord, 52, WF_FIELD_INT, coneSegments),
    AT(LightRecord, 56, WF_FIELD_INT, samples1),   AT(LightRecord, 60, WF_FIELD_INT, samples2),
    AT(LightRecord, 64, WF_FIELD_INT, adaptive),   AT(LightRecord, 68, WF_FIELD_DOUBLE, height),
    AT(LightRecord, 76, WF_FIELD_DOUBLE, width),   AT(LightRecord, 84, WF_FIELD_VECTOR, pointAt),
    AT(LightRecord, 108, WF_FIELD_DOUBLE, radius), AT(LightRecord, 116, WF_FIELD_DOUBLE, falloff),
    AT(LightRecord, 124, WF_FIELD_INT, tightness),
};

const LegacyField kTriangleFields[] = {
    AT(TriangleRecord, 0, WF_FIELD_VECTOR, c0),
    AT(TriangleRecord, 24, WF_FIELD_VECTOR, c1),
    AT(TriangleRecord, 48, WF_FIELD_VECTOR, c2),
};

const LegacyField kFaceFields[] = {
    AT(FaceRecord, 0, WF_FIELD_VECTOR, c0),
    AT(FaceRecord, 24, WF_FIELD_VECTOR, c1),
    AT(FaceRecord, 48, WF_FIELD_VECTOR, c2),
    AT(FaceRecord, 72, WF_FIELD_VECTOR, c3),
};

#undef AT

// The 22 settings in their order; null: an int that nothing reads.
struct LegacySetting {
  int* value;
  int lo = 1, hi = -1;
};
// The table order is the file order, one int for each entry. A null entry must stay, or each later
// setting would take its neighbour's value. SegmentValue is held to its range: 1 becomes 2 and
// 5000 becomes 1000.
const LegacySetting kSettings[22] = {
    {&PovNoOverwritePrompt},
    {&ExportBeforeRender},
    {&OrthoMode},
    {&BlipMode},
    {nullptr},
    {&EraseNoConfirm},
    {&AutoSegments},
    {&SegmentValue, 2, 1000},
    {nullptr},
    {&RedrawAllOnAdd},
    {&BatchReloadsWork},
    {&ShadeType},
    {nullptr},
    {nullptr},  // the shading setting nothing uses
    {&CoordDisplayMode, 1, 3},
    {&DragPreview},
    {&AutoRedraw},
    {&DefaultNoShadow},
    {&DefaultSmooth},
    {&WriteRenderBat},
    {&DeselectAfter},
    {&UseEdgeColor},
};

// The fields of a stored viewport that a drawing needs, applied through the setters; the
// screen rectangle stays the one the slot has in the current layout.
void ApplyViewport(const uint8_t* raw, Viewport* v) {
  // The fallback is the value the viewport already has, so a damaged vector changes nothing but
  // the repair count.
  auto vector = [&](int at, Vector3 fallback) {
    Vector3 p = VectorAt(raw, at);
    if (IsFiniteVector(p)) return p;
    ++WorkLoad.repairedValues;
    return fallback;
  };
  // Both bounds are exclusive: a camera angle of 0 or 180 is refused and the present angle stays.
  // With the HUGE_VAL bounds every finite number passes.
  auto real = [&](int at, void (*set)(Viewport*, double), double lo, double hi) {
    double d = DoubleAt(raw, at);
    if (std::isfinite(d) && d > lo && d < hi)
      set(v, d);
    else
      ++WorkLoad.repairedValues;
  };
  Vector3 camera = vector(0, v->camera), target = vector(24, v->target);
  v->up = vector(48, v->up);
  // The order of the pointers is the order of the ints from offset 168 on: showLabel, at index 4,
  // is read from 184.
  int* flags[6] = {&v->showCenter, &v->showGrid,  &v->snapOn,
                   &v->showAxis,   &v->showLabel, &v->showCamera};
  for (int i = 0; i < 6; ++i) *flags[i] = IntAt(raw, 168 + 4 * i);
  v->coordinates = IntAt(raw, 316);
  v->world = IntAt(raw, 332);
  int type = IntAt(raw, 360);
  SetViewType(v, type >= 1 && type <= 8 ? type : kViewTop);
  real(264, SetCameraAngle, 0, 180);
  real(380, SetGridX, -HUGE_VAL, HUGE_VAL);
  real(388, SetGridY, -HUGE_VAL, HUGE_VAL);
  real(404, SetSnapX, -HUGE_VAL, HUGE_VAL);
  real(412, SetSnapY, -HUGE_VAL, HUGE_VAL);
  real(436, SetPitch, -HUGE_VAL, HUGE_VAL);
  real(444, SetHeading, -HUGE_VAL, HUGE_VAL);
  real(484, SetViewSize, -HUGE_VAL, HUGE_VAL);
  Vector3 centre = vector(336, v->center);
  SetElevation(v, &centre);
  // A camera lying on its target has no viewing direction. Moving the target one unit along z
  // gives it one: both at (0,0,0) leaves the target at (0,0,1).
  if (camera.x == target.x && camera.y == target.y && camera.z == target.z) target.z += 1;
  SetCamera(v, &camera, &target);
}

bool ReadLayers(long count) {
  constexpr size_t kLegacyNameBytes = 40;
  uint8_t raw[kLayerBytes];
  std::unordered_set<std::string> names;  // of the layers read so far
  for (long i = 0; i < count; ++i) {
    if (!ReadRecord(raw, kLayerBytes)) return false;
    // Appending keeps the layers in file order, which matters because the objects refer to their
    // layer by its index in the file. When a later record fails, the layers added so far stay.
    Layer* l = NewLayerAtTail();
    if (!l) {
      CmdPrintf("\nOut of Memory for Layers!");
      return false;
    }
    // The record holds longer names than a layer: a cut name that another layer of the file
    // already carries is made distinct with "~n", as the DXF import does.
    const char* text = reinterpret_cast<const char*>(raw);
    // A name that fills all 40 bytes has no terminator; the limit keeps the scan from running on
    // into the texture name at offset 40.
    std::string_view full(text, strnlen(text, kLegacyNameBytes));
    std::string name(full.substr(0, kLayerNameSize - 1));
    if (full.size() >= static_cast<size_t>(kLayerNameSize))
      name = DistinctLayerName(
          full, [&](const std::string& n) { return names.count(LayerNameKey(n)) != 0; });
    CopyText(l->name, name.c_str());
    // The key comes from the name as the layer now holds it, not from the longer one in the file,
    // since later cut names must differ from that.
    names.insert(LayerNameKey(l->name));
    char texture[kTextureNameSize];
    // Byte 61 holds the flags, so the texture name is copied by length and closed by hand rather
    // than trusted to end by itself.
    memcpy(texture, raw + 40, kTextureNameSize - 1);
    texture[kTextureNameSize - 1] = '\0';
    CopyText(l->texture, texture);
    int flags = raw[61];
    l->visible = flags & 0x80;
    // The lowest of the three bits wins when several are set: 0x06 gives CSG_MERGE. With none set
    // the layer is a union.
    l->csg = flags & 0x02   ? CSG_MERGE
             : flags & 0x04 ? CSG_INTERSECTION
             : flags & 0x08 ? CSG_DIFFERENCE
                            : CSG_UNION;
    // A colour is an index from 0 to 255; 300 becomes 255 and -1 becomes 0, each counted as a
    // repair.
    int colour = IntAt(raw, 64);
    if (colour < 0 || colour > 255) {
      colour = colour < 0 ? 0 : 255;
      ++WorkLoad.repairedValues;
    }
    l->colour = colour;
  }
  return true;
}

// The object list up to its end marker: 1 at the marker, 0 when the file ends first or an
// object of an unknown kind makes the rest unreadable.
int ReadLegacyObjects(long layers) {
  // Objects of a file without layers go to a layer of their own.
  if (!FirstLayer && !NewLayerAtTail()) {
    CmdPrintf("\nOut of Memory for Layers!");
    return 0;
  }
  // Large enough for the longest object record, the 152 bytes of a primitive; a longer record
  // would need this raised.
  uint8_t raw[152];
  for (;;) {
    int32_t index = ReadInt();
    // Tested before the index is used, since a number read past the end says nothing. A file
    // without the -1 marker ends here.
    if (WorkFileEnded) {
      WorkLoad.endedEarly = 1;
      return 0;
    }
    if (index == -1) return 1;
    // The file counts layers from 0 and SelectLayerByNumber from 1, so index 0 selects number 1.
    // An index outside the layers read sends the object to the first layer instead of losing it.
    if (index >= 0 && index < layers)
      SelectLayerByNumber(index + 1);
    else
      CurrentLayer = FirstLayer;
    int32_t kind = ReadInt();
    // The texture name is followed by one flag byte. Only the no-shadow and smooth bits of it are
    // passed on.
    uint8_t head[kObjectTextureBytes + 1];
    if (!ReadRecord(head, sizeof head)) break;
    char texture[kTextureNameSize];
    memcpy(texture, head, kTextureNameSize - 1);
    texture[kTextureNameSize - 1] = '\0';
    int flags = head[kObjectTextureBytes] & (OBJ_NO_SHADOW | OBJ_SMOOTH);
    // Stays false unless AddWorkFileObject takes the object. A break inside the switch leaves only
    // the switch; the tests after it decide whether the loop goes on.
    bool added = false;
    switch (kind) {
      case KIND_POLYLINE: {
        if (!ReadRecord(raw, 84)) break;
        PolyObject p;
        DecodeFields(raw, &p, kPolyFields);
        // The count bounds the loop; it can never ask for more points than the file holds.
        long count = p.nPoints, fit = WorkFileBytesLeft() / 24;
        // A point takes 24 bytes, so with 240 bytes left a count of 5000 becomes 10. This also
        // keeps the reserve below from asking for a huge block.
        if (count < 0 || count > fit) {
          ++WorkLoad.repairedValues;
          count = count < 0 ? 0 : fit;
        }
        std::vector<Vector3> points;
        points.reserve(static_cast<size_t>(count));
        for (long i = 0; i < count && !WorkFileEnded; ++i) {
          Vector3 v = ReadVector();
          // A damaged point is replaced rather than left out, so the points after it keep their
          // positions in the list.
          if (!IsFiniteVector(v)) v = Vector3(), ++WorkLoad.repairedValues;
          if (!WorkFileEnded) points.push_back(v);
        }
        if (WorkFileEnded) break;
        // The number of points passed is the number really read, not the nPoints of the record,
        // which may have been out of range.
        added = AddWorkFileObject(kind, &p, points.data(), static_cast<int>(points.size()), texture,
                                  flags);
        break;
      }
      case KIND_TRIANGLE: {
        if (!ReadRecord(raw, 72)) break;
        TriangleRecord t;
        DecodeFields(raw, &t, kTriangleFields);
        added = AddWorkFileObject(kind, &t, nullptr, 0, texture, flags);
        break;
      }
      case KIND_FACE: {
        if (!ReadRecord(raw, 96)) break;
        FaceRecord f;
        DecodeFields(raw, &f, kFaceFields);
        added = AddWorkFileObject(kind, &f, nullptr, 0, texture, flags);
        break;
      }
      case KIND_PRIMITIVE: {
        if (!ReadRecord(raw, 152)) break;
        PrimitiveRecord p;
        DecodeFields(raw, &p, kPrimitiveFields);
        // Cones of this version lie a quarter turn short about z.
        if (p.kind == PRIM_CONE) p.rotate.z += 270;
        added = AddWorkFileObject(kind, &p, nullptr, 0, texture, flags);
        break;
      }
      case KIND_LIGHT: {
        if (!ReadRecord(raw, 128)) break;
        LightRecord l;
        DecodeFields(raw, &l, kLightFields);
        added = AddWorkFileObject(kind, &l, nullptr, 0, texture, flags);
        break;
      }
      default:
        // Without the size of its record nothing after this object can be found.
        CmdPrintf("\nWarning: unknown object kind %d, the rest of the file is skipped", kind);
        // Tells ReadLegacyBody that reading stopped on purpose, so the file is not also reported
        // as ended early. The objects before this one stay.
        WorkLoad.stoppedAt = 1;
        return 0;
    }
    // A record cut off by the end of the file stops the loop. An object that was read whole but
    // not accepted is only counted, since the next one can still be found.
    if (WorkFileEnded) break;
    if (!added) ++WorkLoad.droppedObjects;
  }
  WorkLoad.endedEarly = 1;
  return 0;
}

// The body has no tags or lengths: layout, current viewport, four viewports, options, settings,
// layer count, layers and objects follow in fixed order. Each part must be consumed exactly, or
// everything after it is misread.
int ReadBody() {
  int layout = ReadInt();
  int current = ReadInt();
  if (WorkFileEnded) return 0;
  // The layout comes first because it settles which slots are active, which the check of current
  // needs, and the rectangles that the viewports keep.
  SetViewportLayout(layout >= 1 && layout <= 7 ? layout : 1);
  if (current < 1 || current > 4 || !ViewportSlots[current - 1].active) current = 1;
  LegacyCurrentSlot = current;
  uint8_t raw[kViewportBytes];
  // The file holds four viewport records whatever the layout, so those of inactive slots are read
  // and applied as well.
  for (int slot = 1; slot <= 4; ++slot) {
    if (!ReadRecord(raw, kViewportBytes)) return 0;
    // Starting from the slot as the layout left it keeps whatever ApplyViewport does not set.
    Viewport v = ViewportSlots[slot - 1];
    ApplyViewport(raw, &v);
    ViewportSlots[slot - 1] = v;
  }
  if (!ReadRecord(raw, kOptionsBytes)) return 0;
  DecodeFields(raw, &RenderSettings, kOptionFields);
  // Each int is read before the null test, so unused ones are still consumed. Settings take effect
  // one at a time; those read before a premature end stay changed.
  for (const LegacySetting& s : kSettings) {
    int v = ReadInt();
    if (WorkFileEnded) return 0;
    if (!s.value) continue;
    if (s.lo <= s.hi && (v < s.lo || v > s.hi)) {
      v = v < s.lo ? s.lo : s.hi;
      ++WorkLoad.repairedValues;
    }
    *s.value = v;
  }
  // Three ints before the layer count and one after it are read only to reach what follows.
  for (int i = 0; i < 3; ++i) ReadInt();
  long count = ReadInt();
  ReadInt();
  if (WorkFileEnded) return 0;
  // The count is held to the layers the remaining bytes can contain: 720 bytes left allow at most
  // 10.
  long fit = WorkFileBytesLeft() / kLayerBytes;
  if (count < 0 || count > fit) {
    ++WorkLoad.repairedValues;
    count = count < 0 ? 0 : fit;
  }
  if (!ReadLayers(count)) return 0;
  return ReadLegacyObjects(count);
}

}  // namespace

int ReadLegacyBody() {
  // Raised and cleared here, around the single call, so that none of the early returns in ReadBody
  // can leave it set.
  LoadingWorkFile = 1;
  LegacyCurrentSlot = 1;
  int result = ReadBody();
  // Most early returns in ReadBody do not record the premature end themselves; this line does it
  // for them.
  if (WorkFileEnded && !WorkLoad.stoppedAt) WorkLoad.endedEarly = 1;
  LoadingWorkFile = 0;
  // The body may break off before any layer was read, yet the drawing needs one layer and a
  // current layer before FinishWorkLoad runs.
  if (!FirstLayer) NewLayerAtHead();
  if (!CurrentLayer) CurrentLayer = FirstLayer;
  // The drawing takes what was read in every case, also from a file cut short.
  FinishWorkLoad(LegacyCurrentSlot);
  return result;
}

// ReadLegacyBody also sets this value at its start, so a load does not depend on this call.
void ResetLegacyWorkFileState() {
  LegacyCurrentSlot = 1;
}

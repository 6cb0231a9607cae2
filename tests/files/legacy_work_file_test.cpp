// Work files of version 2.0A, made by an encoder written here from their byte layout: every
// kind loads with the conversions of that version, a file loads to the same scene as its
// current-version twin, and files cut short or with wrong counts load what they hold.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "base/text.h"
#include "files/render_settings.h"
#include "files/work_file.h"
#include "files_fixture.h"
#include "model/layer.h"
#include "model/primitive.h"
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

// A record image: little-endian values put at their offsets, zeros elsewhere.
struct Image {
  // The constructor fixes the length and the setters overwrite bytes in place, so a record keeps
  // its exact size. Nothing checks the offsets: a value must lie wholly inside the image, at + 8
  // <= n for a double.
  std::string bytes;
  explicit Image(size_t n) : bytes(n, '\0') {}
  // The cast to uint32_t makes the shifts well defined for negative values: -1 becomes FF FF FF FF
  // and 0x1234 becomes 34 12 00 00, whatever the byte order of the host.
  void Int(size_t at, int32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((uint32_t(v) >> (8 * i)) & 0xFF);
  }
  // memcpy takes the bit pattern without breaking the aliasing rules. The lowest byte goes first,
  // so 1.0 is stored as six zero bytes, then F0 3F.
  void Double(size_t at, double d) {
    uint64_t bits;
    memcpy(&bits, &d, 8);
    for (int i = 0; i < 8; ++i) bytes[at + i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
  }
  void Vec(size_t at, const Vector3& v) {
    Double(at, v.x), Double(at + 8, v.y), Double(at + 16, v.z);
  }
  // Copies no terminator: the zeros already in the image end the text. A text must therefore be
  // shorter than its field, or it runs into the next one.
  void Text(size_t at, const std::string& s) { memcpy(&bytes[at], s.data(), s.size()); }
  void Byte(size_t at, int b) { bytes[at] = static_cast<char>(b); }
};

std::string Int(int32_t v) {
  Image i(4);
  i.Int(0, v);
  return i.bytes;
}

// Sample() fills this by position, so the order of the members matters. Viewport668 stores the
// values and BuildTwin sets the same ones through the program's setters; a new member needs both.
struct ViewDesc {
  Vector3 camera, target, up;
  double fov;
  int type;
  double gridX, gridY, snapX, snapY, area;
  int snapOn, showGrid;
  Vector3 center;
};

// Bit 0x80 of flags makes the layer visible; bits 2, 4 and 8 choose merge, intersection and
// difference, and none of them means union.
struct LayerDesc {
  std::string name, texture;
  int flags, colour;
};

// kind tells which of the records below is written; the others keep their initial values and are
// ignored. layer is an index into Drawing::layers, counted from 0. layer, kind and flags have no
// initial value, so each new object must set them.
struct ObjectDesc {
  int layer, kind;
  std::string texture;
  int flags;
  PolyObject poly;
  std::vector<Vector3> points;
  TriangleRecord triangle;
  FaceRecord face;
  PrimitiveRecord primitive;  // as stored in the file
  LightRecord light;
};

// One description feeds two writers: Encode makes the old file from it and BuildTwin the current
// one. current counts viewports from 1, while views is indexed from 0. settings follows the order
// of the file and has no initial values.
struct Drawing {
  int layout = 2, current = 2;
  ViewDesc views[4];
  RenderOptions options;
  int settings[22];
  std::vector<LayerDesc> layers;
  std::vector<ObjectDesc> objects;
};

// The offsets belong to the stored record, not to the Viewport of the program, so they must stay
// as they are when that type changes.
std::string Viewport668(const ViewDesc& v) {
  Image r(668);
  r.Vec(0, v.camera), r.Vec(24, v.target), r.Vec(48, v.up);
  r.Int(168, 1), r.Int(172, v.showGrid), r.Int(176, v.snapOn), r.Int(180, 1), r.Int(184, 1);
  // Transient and derived fields hold nonsense: they must not be taken.
  r.Int(192, 1), r.Int(196, 1), r.Int(200, 2), r.Double(428, 1e300), r.Int(596, 99999);
  r.Double(604, -1e9), r.Double(636, 7777);
  r.Double(264, v.fov);
  r.Vec(336, v.center);
  r.Int(360, v.type), r.Int(364, 1);
  r.Double(380, v.gridX), r.Double(388, v.gridY), r.Double(396, 1);
  r.Double(404, v.snapX), r.Double(412, v.snapY), r.Double(420, 1);
  r.Double(484, v.area), r.Double(492, v.area * 4 / 3);
  return r.bytes;
}

// The text has the first 56 bytes, its ending zero included. From there the fields follow without
// a gap, and the last double ends at 240 + 8 = 248.
std::string Options248(const RenderOptions& o) {
  Image r(248);
  r.Text(0, o.extraOptions);
  r.Int(56, o.maxTraceLevel), r.Int(60, o.maxIntersections), r.Int(64, o.fogOn);
  r.Int(68, o.backgroundOn), r.Vec(72, o.backgroundColor), r.Vec(96, o.fogColor);
  r.Double(120, o.fogDistance), r.Int(128, o.palette), r.Int(132, o.displayType);
  r.Int(136, o.quality), r.Int(140, o.antialiasDepth), r.Int(144, o.switchX);
  r.Int(148, o.switchP), r.Int(152, o.switchC), r.Int(156, o.outputType);
  r.Int(160, o.displayOn), r.Int(164, o.width), r.Int(168, o.height), r.Int(172, o.partialOn);
  r.Int(176, o.startRow), r.Int(180, o.startColumn), r.Int(184, o.endRow);
  r.Int(188, o.endColumn), r.Int(192, o.bufferSize), r.Int(196, o.maxSymbols);
  r.Int(200, o.reserved1), r.Int(204, o.verbose), r.Int(208, o.boundingThreshold);
  r.Int(212, o.boundingOn), r.Int(216, o.antialiasOn), r.Int(220, o.reserved2);
  r.Double(224, o.antialiasThreshold), r.Double(232, o.jitter), r.Double(240, o.reserved3);
  return r.bytes;
}

// An object is a head of 49 bytes and a record whose size follows from the kind: 72 for a
// triangle, 96 for a face, 152 for a primitive, 128 for a light, 84 plus 24 for each point for a
// polyline. No length is stored, so a reader that does not know the kind cannot find the next
// object.
std::string ObjectRecord(const ObjectDesc& o) {
  Image head(49);
  head.Int(0, o.layer), head.Int(4, o.kind), head.Text(8, o.texture), head.Byte(48, o.flags);
  std::string s = head.bytes;
  switch (o.kind) {
    case KIND_POLYLINE: {
      const PolyObject& p = o.poly;
      Image r(84);
      r.Int(0, 0x1234), r.Vec(4, p.pointA), r.Vec(28, p.pointB), r.Double(52, p.angle);
      r.Int(60, p.kind), r.Byte(64, p.flags), r.Int(68, p.steps), r.Int(72, p.segsN);
      // The point count comes from the vector and not from segsN and segsM, so a test can store a
      // mesh whose counts and points disagree.
      r.Int(76, p.segsM), r.Int(80, static_cast<int>(o.points.size()));
      s += r.bytes;
      for (const Vector3& v : o.points) {
        Image pt(24);
        pt.Vec(0, v);
        s += pt.bytes;
      }
      break;
    }
    case KIND_TRIANGLE: {
      Image r(72);
      r.Vec(0, o.triangle.c0), r.Vec(24, o.triangle.c1), r.Vec(48, o.triangle.c2);
      s += r.bytes;
      break;
    }
    case KIND_FACE: {
      Image r(96);
      r.Vec(0, o.face.c0), r.Vec(24, o.face.c1), r.Vec(48, o.face.c2), r.Vec(72, o.face.c3);
      s += r.bytes;
      break;
    }
    case KIND_PRIMITIVE: {
      const PrimitiveRecord& p = o.primitive;
      Image r(152);
      r.Text(0, p.fileName), r.Vec(16, p.position), r.Vec(40, p.size), r.Vec(64, p.scale);
      r.Vec(88, p.rotate), r.Int(112, p.segments), r.Int(116, p.hfType), r.Int(120, p.kind);
      r.Double(124, p.r1), r.Double(132, p.r2), r.Double(140, p.length), r.Byte(148, p.flags);
      s += r.bytes;
      break;
    }
    case KIND_LIGHT: {
      const LightRecord& l = o.light;
      Image r(128);
      r.Byte(0, l.flags), r.Vec(4, l.position), r.Vec(28, l.colour), r.Int(52, l.coneSegments);
      r.Int(56, l.samples1), r.Int(60, l.samples2), r.Int(64, l.adaptive);
      r.Double(68, l.height), r.Double(76, l.width), r.Vec(84, l.pointAt);
      r.Double(108, l.radius), r.Double(116, l.falloff), r.Int(124, l.tightness);
      s += r.bytes;
      break;
    }
  }
  return s;
}

std::string Encode(const Drawing& d) {
  // The text has 34 characters; the length 35 takes in its ending zero. The layout is then at
  // offset 35, the current viewport at 39 and the first viewport record at 43.
  std::string s("Quorvantelbrisamer 2.0A work file!", 35);
  s += Int(d.layout) + Int(d.current);
  for (const ViewDesc& v : d.views) s += Viewport668(v);
  s += Options248(d.options);
  for (int v : d.settings) s += Int(v);
  // The fourth of these five integers is the layer count, 8 bytes before the first layer; the
  // damage cases overwrite it there. There is no count of objects.
  s += Int(0) + Int(0) + Int(0) + Int(static_cast<int>(d.layers.size())) + Int(0);
  for (const LayerDesc& l : d.layers) {
    Image r(72);
    // The name field is 40 bytes, so 39 characters leave a zero to end it. The texture has 21
    // bytes, from 40 up to the flags at 61.
    r.Text(0, l.name.substr(0, 39)), r.Text(40, l.texture), r.Byte(61, l.flags),
        r.Int(64, l.colour);
    s += r.bytes;
  }
  for (const ObjectDesc& o : d.objects) s += ObjectRecord(o);
  // The list of objects ends with -1 where the layer index of another object would stand.
  return s + Int(-1);
}

Drawing Sample() {
  Drawing d;
  d.views[0] = {{0, 4, -10}, {0, 0, 0}, {0, 1, 0}, 45, kViewTop, 1, 1, 1, 1, 10, 0, 1, {}};
  // The second viewport is the current one by default and differs from the first in camera, angle,
  // grid, snap and size, so a load that takes the wrong slot shows.
  d.views[1] = {{1, 2, -8}, {0, 1, 0}, {0, 1, 0}, 50, kViewFront, 2,        3,
                0.5,        0.25,      12,        1,  0,          {1, 1, 0}};
  d.views[2] = {{5, 5, 5}, {0, 0, 0}, {0, 0, 1}, 30, kViewRight, 1, 1, 1, 1, 8, 0, 1, {}};
  d.views[3] = {{0, 4, -10}, {0, 0, 0}, {0, 1, 0}, 45, kViewCamera, 1, 1, 1, 1, 10, 0, 1, {}};
  CopyText(d.options.extraOptions, "+UA +L/lib");
  d.options.width = 320, d.options.height = 200, d.options.quality = 7, d.options.palette = 1;
  d.options.antialiasThreshold = 0.3, d.options.fogColor = Vector3(0.5, 0.5, 1);
  // The 99s stand at indexes 4, 8, 12 and 13, which have no variable in BuildTwin. A reader that
  // slips by a slot would carry one of them into a real setting.
  const int settings[22] = {1, 0, 1, 1, 99, 1, 1, 16, 99, 0, 1, 1, 99, 99, 2, 0, 1, 1, 0, 1, 0, 1};
  memcpy(d.settings, settings, sizeof settings);
  d.layers = {{"Walls", "Brick", 0x80, 3},
              {"A_layer_name_of_thirty_chars__", "", 0x06, 5},  // hidden, MERGE wins
              {"Glass", "Glass_T", 0x80 | 0x0C, 12}};           // INTERSECTION
  ObjectDesc mesh;
  mesh.layer = 0, mesh.kind = KIND_POLYLINE, mesh.flags = 0;
  mesh.poly.kind = POLY_MESH, mesh.poly.segsN = 1, mesh.poly.segsM = 2, mesh.poly.steps = 8;
  mesh.poly.flags = POLY_SPLINE, mesh.poly.pointA = Vector3(1, 2, 3), mesh.poly.angle = 0.5;
  // One by two cells need (1 + 1) * (2 + 1) = 6 points, stored in rows of three. Point 4 is row 1,
  // column 1: (1, 1, 1).
  for (int i = 0; i < 6; ++i) mesh.points.push_back(Vector3(i % 3, i / 3, 0.25 * i));
  ObjectDesc tri;
  tri.layer = 0, tri.kind = KIND_TRIANGLE, tri.texture = "Chrome", tri.flags = OBJ_SMOOTH;
  tri.triangle = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  ObjectDesc face;
  face.layer = 1, face.kind = KIND_FACE, face.flags = OBJ_NO_SHADOW;
  face.face = {{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
  ObjectDesc cone;
  cone.layer = 1, cone.kind = KIND_PRIMITIVE, cone.flags = 0;
  cone.primitive.kind = PRIM_CONE, cone.primitive.r1 = 1, cone.primitive.r2 = 0.5;
  cone.primitive.length = 2, cone.primitive.scale = Vector3(1, 1, 1), cone.primitive.segments = 12;
  // Copies the cone and changes the kind, so the pair shows that a load turns cones and leaves the
  // rotation of a sphere at 10.
  ObjectDesc sphere = cone;
  sphere.layer = 2, sphere.primitive.kind = PRIM_SPHERE,
  sphere.primitive.rotate = Vector3(0, 0, 10);
  // 33 characters, which fit the 40 bytes of the file but not the 20 characters a loaded object
  // keeps.
  sphere.texture = "A_texture_name_longer_than_twenty";
  ObjectDesc light;
  light.layer = 2, light.kind = KIND_LIGHT, light.flags = 0;
  light.light.flags = 2, light.light.position = Vector3(3, 9, -4),
  light.light.pointAt = Vector3(0, 0, 1);
  d.objects = {mesh, tri, face, cone, sphere, light};
  return d;
}

// Everything of the drawing a load sets, as text.
std::string Snapshot() {
  std::ostringstream s;
  // 17 significant digits tell any two different doubles apart, so equal text means equal values.
  s.precision(17);
  auto vec = [&](const Vector3& v) { s << v.x << "," << v.y << "," << v.z << " "; };
  // The working viewport; the camera is one for all viewports.
  const Viewport& v = WorkView;
  s << "view " << CurrentViewport << ": ";
  vec(v.camera), vec(v.target), vec(v.up), vec(v.center);
  s << v.fov << " " << v.viewType << " " << v.grid[0] << " " << v.grid[1] << " " << v.snap[0] << " "
    << v.snap[1] << " " << v.area << " " << v.snapOn << v.showGrid << v.world << " scale "
    << v.scale << "\n";
  const RenderOptions& o = RenderSettings;
  s << "options " << o.extraOptions << "|" << o.width << " " << o.height << " " << o.quality << " "
    << o.palette << " " << o.antialiasThreshold << " ";
  vec(o.fogColor);
  s << "\nsettings " << PovNoOverwritePrompt << ExportBeforeRender << OrthoMode << BlipMode
    << EraseNoConfirm << AutoSegments << " " << SegmentValue << " " << RedrawAllOnAdd
    << BatchReloadsWork << ShadeType << CoordDisplayMode << DragPreview << AutoRedraw
    << DefaultNoShadow << DefaultSmooth << WriteRenderBat << DeselectAfter << UseEdgeColor
    << " layout " << ViewportLayout << "\n";
  for (Layer* l = FirstLayer; l; l = l->next) {
    s << "layer " << l->name << "|" << l->texture << " " << l->colour << " " << l->visible << " "
      << l->csg << "\n";
    for (ObjectNode* n = l->firstObject; n; n = n->next) {
      // Without the casts the one-byte kind and flags would be streamed as characters instead of
      // numbers.
      s << "  kind " << int(n->kind) << " " << n->texture << " " << int(n->flags) << ": ";
      // data is untyped and kind alone tells what it points to, so each cast must stay under the
      // test for its own kind.
      if (n->kind == KIND_POLYLINE) {
        auto* p = static_cast<PolyObject*>(n->data);
        s << p->kind << " " << int(p->flags) << " " << p->steps << " " << p->segsN << " "
          << p->segsM << " " << p->angle << " ";
        vec(p->pointA);
        for (int i = 0; i < p->nPoints; ++i) vec(p->points[i]);
      } else if (n->kind == KIND_TRIANGLE) {
        auto* t = static_cast<TriangleRecord*>(n->data);
        vec(t->c0), vec(t->c1), vec(t->c2);
      } else if (n->kind == KIND_FACE) {
        auto* f = static_cast<FaceRecord*>(n->data);
        vec(f->c0), vec(f->c1), vec(f->c2), vec(f->c3);
      } else if (n->kind == KIND_PRIMITIVE) {
        auto* p = static_cast<PrimitiveRecord*>(n->data);
        s << p->kind << " " << p->r1 << " " << p->r2 << " " << p->length << " " << p->segments
          << " ";
        vec(p->rotate), vec(p->scale);
      } else if (n->kind == KIND_LIGHT) {
        auto* li = static_cast<LightRecord*>(n->data);
        s << int(li->flags) << " ";
        vec(li->position), vec(li->pointAt);
        s << li->radius << " " << li->tightness;
      }
      s << "\n";
    }
  }
  return s.str();
}

// The drawing built in memory as the current version holds it, and saved as such.
void BuildTwin(const Drawing& d, const std::string& path) {
  // Drops the layers of an earlier scene, which would otherwise be saved along with those of d.
  FreeAllLayers();
  SetViewportLayout(d.layout);
  for (int i = 0; i < 4; ++i) {
    const ViewDesc& v = d.views[i];
    Viewport& s = ViewportSlots[i];
    s.up = v.up;
    // The slots are filled through the program's setters, while the old file holds plain stored
    // values; loading either file has to end in the same state.
    SetViewType(&s, v.type);
    SetCameraAngle(&s, v.fov);
    SetGridX(&s, v.gridX), SetGridY(&s, v.gridY), SetSnapX(&s, v.snapX), SetSnapY(&s, v.snapY);
    SetViewSize(&s, v.area);
    s.snapOn = v.snapOn, s.showGrid = v.showGrid, s.world = 0;
    SetElevation(&s, &v.center);
    SetCamera(&s, &v.camera, &v.target);
  }
  RenderSettings = d.options;
  // The position in this table is the position in Drawing::settings. nullptr marks the stored
  // values that no variable takes, and the loop below skips them.
  int* vars[22] = {&PovNoOverwritePrompt,
                   &ExportBeforeRender,
                   &OrthoMode,
                   &BlipMode,
                   nullptr,
                   &EraseNoConfirm,
                   &AutoSegments,
                   &SegmentValue,
                   nullptr,
                   &RedrawAllOnAdd,
                   &BatchReloadsWork,
                   &ShadeType,
                   nullptr,
                   nullptr,
                   &CoordDisplayMode,
                   &DragPreview,
                   &AutoRedraw,
                   &DefaultNoShadow,
                   &DefaultSmooth,
                   &WriteRenderBat,
                   &DeselectAfter,
                   &UseEdgeColor};
  for (int i = 0; i < 22; ++i)
    if (vars[i]) *vars[i] = d.settings[i];
  std::vector<Layer*> layers;
  for (const LayerDesc& ld : d.layers) {
    Layer* l = NewLayerAtTail();
    // Names are cut to 12 characters and textures to 20, as a load of the old file cuts them. The
    // names of Sample() still differ after the cut, so the twin needs no "~n".
    CopyText(l->name, ld.name.substr(0, 12).c_str());
    CopyText(l->texture, ld.texture.c_str());
    l->colour = ld.colour;
    l->visible = ld.flags & 0x80;
    // The order of the tests decides when several bits are set: 0x06 gives merge, 0x8C gives
    // intersection and 0x80 alone gives union.
    l->csg = ld.flags & 2   ? CSG_MERGE
             : ld.flags & 4 ? CSG_INTERSECTION
             : ld.flags & 8 ? CSG_DIFFERENCE
                            : CSG_UNION;
    layers.push_back(l);
  }
  for (const ObjectDesc& o : d.objects) {
    // NewObjectNode is given no layer, so the layer of the object has to be made current before
    // the node is created.
    CurrentLayer = layers[o.layer];
    void* record = nullptr;
    PolyObject p = o.poly;
    PrimitiveRecord prim = o.primitive;
    // A load of the old version adds 270 to the z rotation of a cone, so the twin must hold 0 +
    // 270 for the sample cone. The change is made to a copy, since d still describes the stored
    // values.
    if (prim.kind == PRIM_CONE) prim.rotate.z += 270;
    switch (o.kind) {
      case KIND_POLYLINE:
        // The points are lent from the vector, which keeps owning them; the node therefore gets a
        // clone and not p itself.
        p.points = const_cast<Vector3*>(o.points.data());
        p.nPoints = static_cast<int>(o.points.size());
        record = ClonePolyObject(p);
        break;
      case KIND_TRIANGLE:
        record = CloneObjectRecord(&o.triangle, o.kind);
        break;
      case KIND_FACE:
        record = CloneObjectRecord(&o.face, o.kind);
        break;
      case KIND_PRIMITIVE:
        record = CloneObjectRecord(&prim, o.kind);
        break;
      case KIND_LIGHT:
        record = CloneObjectRecord(&o.light, o.kind);
        break;
    }
    ObjectNode* n = NewObjectNode(record, static_cast<char>(o.kind));
    CopyText(n->texture, o.texture.substr(0, 20).c_str());
    n->flags = static_cast<uint8_t>(o.flags);
  }
  CurrentViewport = 1;
  WorkView = ViewportSlots[0];  // the working copy is what a save writes for its slot
  // A fatal assertion needs a function that returns void, and it leaves just this function: the
  // calling test goes on after it.
  ASSERT_EQ(SaveWorkFile(path.c_str()), 1);
}

// The loads set program-wide settings; later tests must find them as they were.
class LegacyWorkFile : public FilesTest {
 protected:
  // The base fixture is set up first and torn down last, so the settings are put back while it is
  // still in place.
  void SetUp() override {
    FilesTest::SetUp();
    for (size_t i = 0; i < std::size(kSettings); ++i) saved[i] = *kSettings[i];
    savedOptions = RenderSettings;
  }
  void TearDown() override {
    for (size_t i = 0; i < std::size(kSettings); ++i) *kSettings[i] = saved[i];
    RenderSettings = savedOptions;
    SetViewportLayout(1);
    FilesTest::TearDown();
  }
  // Must be declared before saved, whose size is taken from it. A setting that a load newly writes
  // has to be added here, or its value leaks into later tests.
  static constexpr int* kSettings[] = {
      &PovNoOverwritePrompt, &ExportBeforeRender, &OrthoMode,        &BlipMode,
      &EraseNoConfirm,       &AutoSegments,       &SegmentValue,     &RedrawAllOnAdd,
      &BatchReloadsWork,     &ShadeType,          &CoordDisplayMode, &DragPreview,
      &AutoRedraw,           &DefaultNoShadow,    &DefaultSmooth,    &WriteRenderBat,
      &DeselectAfter,        &UseEdgeColor};
  int saved[std::size(kSettings)];
  RenderOptions savedOptions;
};

}  // namespace

TEST_F(LegacyWorkFile, EveryKindLoadsWithTheConversionsOfItsVersion) {
  Drawing d = Sample();
  d.settings[14] = 9;      // CoordDisplayMode beyond its range
  d.options.palette = 99;  // an index past the palette names
  WriteFile(work + "/old.qvb", Encode(d));
  ASSERT_EQ(LoadWorkFile((work + "/old.qvb").c_str()), 1);
  EXPECT_EQ(LayerCount(), 3);
  Layer* walls = LayerAt(0);
  Layer* second = LayerAt(1);
  Layer* glass = LayerAt(2);
  EXPECT_STREQ(walls->name, "Walls");
  EXPECT_STREQ(walls->texture, "Brick");
  EXPECT_EQ(walls->visible, 128);
  EXPECT_EQ(walls->csg, CSG_UNION);
  EXPECT_STREQ(second->name, "A_layer_name");
  EXPECT_EQ(second->visible, 0);
  EXPECT_EQ(second->csg, CSG_MERGE);
  EXPECT_EQ(glass->csg, CSG_INTERSECTION);
  // Objects are pushed at the head of their layer: newest first.
  ASSERT_TRUE(walls->firstObject && walls->firstObject->next);
  auto* mesh = static_cast<PolyObject*>(walls->firstObject->next->data);
  EXPECT_EQ(mesh->kind, POLY_MESH);
  ASSERT_EQ(mesh->nPoints, 6);
  // Rows have segsM + 1 = 3 points, so point 4 is the middle of the second row, where y is 1.
  EXPECT_EQ(mesh->points[4].y, 1);
  EXPECT_STREQ(walls->firstObject->texture, "Chrome");
  EXPECT_EQ(walls->firstObject->flags, OBJ_SMOOTH);
  auto* cone = static_cast<PrimitiveRecord*>(second->firstObject->data);
  EXPECT_EQ(cone->kind, PRIM_CONE);
  EXPECT_EQ(cone->rotate.z, 270);
  auto* sphere = static_cast<PrimitiveRecord*>(glass->firstObject->next->data);
  EXPECT_EQ(sphere->rotate.z, 10);
  EXPECT_STREQ(glass->firstObject->next->texture, "A_texture_name_longe");
  EXPECT_EQ(glass->firstObject->kind, KIND_LIGHT);
  // The stored current viewport, with the rectangle of the layout and the stored camera.
  EXPECT_EQ(CurrentViewport, 2);
  EXPECT_EQ(ViewportLayout, 2);
  EXPECT_EQ(WorkView.fov, 50);
  EXPECT_EQ(WorkView.viewType, kViewFront);
  EXPECT_EQ(WorkView.grid[1], 3);
  EXPECT_EQ(WorkView.snap[1], 0.25);
  // Viewport668 stored nonsense for transient and derived fields. The normal modes, the rectangle
  // equal to that of the slot and the small half width show that a load works these out anew.
  EXPECT_EQ(WorkView.drawMode, kDrawNormal);
  EXPECT_EQ(WorkView.extentsMode, 0);
  EXPECT_EQ(GetRectLeft(&WorkView), GetRectLeft(&ViewportSlots[1]));
  EXPECT_LT(WorkView.halfWidth, 1000);
  EXPECT_EQ(RenderSettings.width, 320);
  EXPECT_STREQ(RenderSettings.extraOptions, "+UA +L/lib");
  // Values out of range are brought to the nearest end of it, 99 to the last palette and 9 to 3
  // for the coordinate display, and the load still returns 1.
  EXPECT_EQ(RenderSettings.palette, kPaletteCount - 1);
  EXPECT_EQ(CoordDisplayMode, 3);
  EXPECT_EQ(SegmentValue, 16);
  EXPECT_NE(CmdTranscript().find("invalid values replaced"), std::string::npos);
}

// Names cut to what a layer holds stay apart with "~n" when another layer of the file carries
// the cut text; names that fit are kept as they are.
TEST_F(LegacyWorkFile, CutLayerNamesStayDistinct) {
  Drawing d = Sample();
  d.layers = {{"Layer_number_one", "", 0x80, 1},
              {"Layer_number_two", "", 0x80, 2},
              {"Layer_number", "", 0x80, 3},
              {"Layer_number_three", "", 0x80, 4},
              {"Short", "", 0x80, 5},
              {"Short", "", 0x80, 6}};
  d.objects.clear();
  WriteFile(work + "/old.qvb", Encode(d));
  ASSERT_EQ(LoadWorkFile((work + "/old.qvb").c_str()), 1);
  // "Layer_number_two" is cut to the 12 characters "Layer_number", which is taken, so its last two
  // give way to "~1"; "Layer_number_three" gets "~2" in the same way. The two layers named "Short"
  // fit and stay equal.
  const char* const want[] = {"Layer_number", "Layer_numb~1", "Layer_number",
                              "Layer_numb~2", "Short",        "Short"};
  ASSERT_EQ(LayerCount(), 6);
  for (int i = 0; i < 6; ++i) EXPECT_STREQ(LayerAt(i)->name, want[i]);
}

TEST_F(LegacyWorkFile, LoadsToTheSameSceneAsItsCurrentTwin) {
  Drawing d = Sample();
  d.current = 1;  // a load of the current version always works in viewport 1
  WriteFile(work + "/old.qvb", Encode(d));
  BuildTwin(d, work + "/new.qvb");
  // Both snapshots are taken after a load, not straight after BuildTwin, so the two scenes have
  // gone through a loader before they are compared.
  ASSERT_EQ(LoadWorkFile((work + "/new.qvb").c_str()), 1);
  const std::string current = Snapshot();
  ASSERT_EQ(LoadWorkFile((work + "/old.qvb").c_str()), 1);
  EXPECT_EQ(Snapshot(), current);
}

// Cut short or with counts that do not fit: what comes before the fault is kept, the load
// says so, and nothing reads past what the file holds.
TEST_F(LegacyWorkFile, DamagedFilesLoadWhatTheyHold) {
  const std::string whole = Encode(Sample());
  // Identification 35, layout and current viewport 8, four viewports 2672, options 248, settings
  // 88 and five integers 20: the layers start at 3071. Three of 72 bytes put the first object at
  // 3287. A change in Encode must be followed here.
  const size_t layers = 35 + 8 + 4 * 668 + 248 + 88 + 20;
  const size_t objects = layers + 3 * 72;
  // Gives a copy of the whole file with one integer overwritten; the length and everything else
  // stay the same.
  auto with = [&](size_t at, int32_t v) {
    std::string s = whole;
    std::string b = Int(v);
    s.replace(at, 4, b);
    return s;
  };
  // A case holds the bytes, the expected return value and the expected numbers of layers and
  // objects, where -1 means not checked. The cut in the second object leaves the first one whole,
  // 49 + 84 + 6 * 24 = 277 bytes, and 60 bytes of the triangle, whose head and record need 121. A
  // bad layer index or current viewport is put right, so those two return 1 with all six objects.
  struct Case {
    const char* name;
    std::string bytes;
    int result, layers, objects;
  } cases[] = {
      {"inside a viewport", whole.substr(0, 500), 0, 1, 0},
      {"inside the layers", whole.substr(0, layers + 72 + 30), 0, 1, 0},
      {"inside the second object", whole.substr(0, objects + 49 + 84 + 6 * 24 + 60), 0, 3, 1},
      {"before the end marker", whole.substr(0, whole.size() - 4), 0, 3, 6},
      {"huge layer count", with(layers - 8, INT_MAX), 0, -1, -1},
      {"negative layer count", with(layers - 8, -5), 0, -1, -1},
      {"huge point count", with(objects + 49 + 80, INT_MAX), 0, 3, 1},  // read to the end
      {"unknown kind", with(objects + 4, 9), 0, 3, 0},
      {"layer index past the layers", with(objects, INT_MAX), 1, 3, 6},
      {"current viewport out of range", with(39, 77), 1, 3, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared for each case, so that a warning found below comes from this load and not from the
    // one before.
    CmdTranscriptClear();
    WriteFile(work + "/bad.qvb", c.bytes);
    EXPECT_EQ(LoadWorkFile((work + "/bad.qvb").c_str()), c.result);
    // Even a load that fails before the first layer must leave one; the loop and the checks below
    // rely on it.
    ASSERT_TRUE(FirstLayer);
    if (c.layers >= 0) {
      EXPECT_EQ(LayerCount(), c.layers);
    }
    int count = 0;
    for (Layer* l = FirstLayer; l; l = l->next)
      for (ObjectNode* n = l->firstObject; n; n = n->next) ++count;
    if (c.objects >= 0) {
      EXPECT_EQ(count, c.objects);
    }
    EXPECT_TRUE(CurrentViewport >= 1 && CurrentViewport <= 4);
    if (c.result == 0) {
      EXPECT_NE(CmdTranscript().find("Warning"), std::string::npos) << CmdTranscript();
    }
  }
}

// Counts beyond what the program makes are held to what it makes and stores, with the warning:
// ring and piece counts that would take minutes to draw, steps, mesh sizes whose point count
// overflows an int, a mesh wider than a stored mesh holds (it becomes tiles that keep every
// point), and area light samples. What loads saves and loads again unchanged and unwarned.
TEST_F(LegacyWorkFile, CountsBeyondWhatTheProgramMakesAreHeld) {
  Drawing d = Sample();
  d.current = 1;  // a load of the current version always works in viewport 1
  d.layers = {{"Only", "", 0x80, 1}};
  ObjectDesc rev;
  rev.layer = 0, rev.kind = KIND_POLYLINE, rev.flags = 0;
  rev.poly.kind = POLY_REVOLUTION, rev.poly.angle = 360, rev.poly.pointB = Vector3(0, 1, 0);
  rev.poly.segsN = INT_MAX, rev.poly.segsM = INT_MAX, rev.poly.steps = INT_MAX;
  rev.points = {{1, 0, 0}, {1, 1, 0}};
  ObjectDesc pipe = rev;
  // The pipe keeps the INT_MAX of rev in segsM, so it tests both ends: -7 is raised to 0 and
  // INT_MAX lowered to kMaxMeshCount.
  pipe.poly.kind = POLY_PIPE, pipe.poly.steps = 8, pipe.poly.segsN = -7;
  pipe.points = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
  ObjectDesc overflow = rev;
  overflow.poly.kind = POLY_MESH, overflow.poly.steps = 8;
  // 46340 squared still fits an int, but 46341 * 46341 = 2147488281 is past 2147483647.
  overflow.poly.segsN = overflow.poly.segsM = 46340;  // (N+1)(M+1) overflows an int
  overflow.points = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
  ObjectDesc wraps = overflow;
  // 65536 * 65536 is 2 to the power 32, which is 0 in 32 bits and so agrees with the empty point
  // list. A check made on the wrapped product would accept this mesh.
  wraps.poly.segsN = wraps.poly.segsM = 65535;  // (N+1)(M+1) wraps to 0
  wraps.points = {};
  ObjectDesc wide = overflow;
  wide.poly.segsN = 300, wide.poly.segsM = 2;
  wide.points.clear();
  // 301 rows of 3 points. Each point carries its own row and column, so one that lands in a wrong
  // place in a tile is noticed.
  for (int i = 0; i <= 300; ++i)
    for (int j = 0; j <= 2; ++j) wide.points.push_back(Vector3(i, j, 0.5 * i * j));
  ObjectDesc light;
  light.layer = 0, light.kind = KIND_LIGHT, light.flags = 0;
  light.light.flags = LIGHT_AREA, light.light.samples1 = 0, light.light.samples2 = 99999999;
  d.objects = {rev, pipe, overflow, wraps, wide, light};
  WriteFile(work + "/counts.qvb", Encode(d));
  CmdTranscriptClear();
  ASSERT_EQ(LoadWorkFile((work + "/counts.qvb").c_str()), 1);
  EXPECT_NE(CmdTranscript().find("invalid values replaced"), std::string::npos) << CmdTranscript();
  EXPECT_NE(CmdTranscript().find("2 damaged objects left out"), std::string::npos)
      << CmdTranscript();
  // The list runs from newest to oldest; inserting at the front brings the polylines back into the
  // order of the file, which the indexes below rely on.
  std::vector<PolyObject*> polys;
  const LightRecord* lit = nullptr;
  for (ObjectNode* n = FirstLayer->firstObject; n; n = n->next)
    if (n->kind == KIND_POLYLINE)
      polys.insert(polys.begin(), static_cast<PolyObject*>(n->data));
    else if (n->kind == KIND_LIGHT)
      lit = static_cast<LightRecord*>(n->data);
  ASSERT_EQ(polys.size(), 4u);  // the revolution, the pipe and the wide mesh in two tiles
  EXPECT_EQ(polys[0]->segsN, kMaxMeshCount);
  EXPECT_EQ(polys[0]->segsM, kMaxMeshCount);
  EXPECT_EQ(polys[0]->steps, kMaxPolySteps);
  EXPECT_EQ(polys[1]->segsN, 0);
  EXPECT_EQ(polys[1]->segsM, kMaxMeshCount);
  // The tiles share their border row and hold every point of the mesh in its place.
  const PolyObject *a = polys[2], *b = polys[3];
  EXPECT_EQ(a->segsN, kMaxMeshCount);
  EXPECT_EQ(b->segsN, 300 - kMaxMeshCount);
  EXPECT_EQ(a->segsM, 2);
  EXPECT_EQ(b->segsM, 2);
  EXPECT_TRUE(MeshStorable(a) && MeshStorable(b));
  size_t differ = 0;
  for (int i = 0; i <= 300; ++i)
    for (int j = 0; j <= 2; ++j) {
      // Row i lies in the first tile up to its last row, kMaxMeshCount, and beyond that in row i -
      // kMaxMeshCount of the second. With 3 points in a row, point j is at row * 3 + j.
      const PolyObject* t = i <= kMaxMeshCount ? a : b;
      const Vector3 p = t->points[(i <= kMaxMeshCount ? i : i - kMaxMeshCount) * 3 + j];
      // Counting the differences gives one failure instead of up to 903. The exact comparison is
      // sound because halves of small integers have exact doubles.
      differ += !(p.x == i && p.y == j && p.z == 0.5 * i * j);
    }
  EXPECT_EQ(differ, 0u);
  ASSERT_NE(lit, nullptr);
  EXPECT_EQ(lit->samples1, 0);
  EXPECT_EQ(lit->samples2, kMaxLightSamples);

  // The held values must now be in range: the second load may not warn or change anything the
  // snapshot shows.
  const std::string loaded = Snapshot();
  ASSERT_EQ(SaveWorkFile((work + "/again.qvb").c_str()), 1);
  CmdTranscriptClear();
  ASSERT_EQ(LoadWorkFile((work + "/again.qvb").c_str()), 1);
  EXPECT_EQ(CmdTranscript().find("Warning"), std::string::npos) << CmdTranscript();
  EXPECT_EQ(Snapshot(), loaded);
}

// A file without layers keeps its objects, in a layer made for them.
TEST_F(LegacyWorkFile, ObjectsOfAFileWithoutLayersAreKept) {
  // The objects still carry layer indexes 0 to 2, none of which exists in this file; all six must
  // end up in the one layer.
  Drawing d = Sample();
  d.layers.clear();
  WriteFile(work + "/nolayers.qvb", Encode(d));
  CmdTranscriptClear();
  ASSERT_EQ(LoadWorkFile((work + "/nolayers.qvb").c_str()), 1);
  EXPECT_EQ(CmdTranscript().find("Out of Memory"), std::string::npos) << CmdTranscript();
  EXPECT_EQ(LayerCount(), 1);
  int count = 0;
  for (ObjectNode* n = FirstLayer->firstObject; n; n = n->next) ++count;
  EXPECT_EQ(count, static_cast<int>(d.objects.size()));
}

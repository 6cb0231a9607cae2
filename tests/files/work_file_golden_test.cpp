// The work file against bytes built from the format's tables, field by field, every value
// different from every other, so that two fields written in each other's place show.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "files/render_settings.h"
#include "files/work_file.h"
#include "files_fixture.h"
#include "model/selection.h"
#include "ui/command_loop.h"
#include "ui/config.h"
#include "ui/crosshair.h"
#include "ui/drawing_aids.h"
#include "ui/shade.h"
#include "ui/viewport.h"

namespace {

// Distinct values: every int, real and vector component is new.
struct Distinct {
  // Ints start at 1001 and reals at 1.375, then 2.5, 3.625 and so on. The steps are multiples of
  // one eighth, which a double holds exactly, so no rounding can make two of them equal.
  int n = 1000;
  double r = 0.25;
  // The number goes into the program's variable and is returned for the expected bytes, so one
  // call fills both sides. The order in which a chain's arguments are evaluated does not matter
  // for that reason.
  int I(int& var) { return var = ++n; }
  double D(double& var) { return var = (r += 1.125); }
  Vector3 V(Vector3& var) {
    var.x = (r += 1.125);
    var.y = (r += 1.125);
    var.z = (r += 1.125);
    return var;
  }
};

// The settings the test changes, put back afterwards.
struct SavedSettings {
  // The order is that of the sub-tags in section 1: entry i is expected under sub-tag i + 1, so
  // ShadeType, the fourth, has sub-tag 4. Moving an entry changes the bytes the test expects.
  int* vars[18] = {&OrthoMode,
                   &BlipMode,
                   &CoordDisplayMode,
                   &ShadeType,
                   &UseEdgeColor,
                   &DefaultNoShadow,
                   &DefaultSmooth,
                   &DragPreview,
                   &AutoRedraw,
                   &RedrawAllOnAdd,
                   &DeselectAfter,
                   &EraseNoConfirm,
                   &AutoSegments,
                   &SegmentValue,
                   &WriteRenderBat,
                   &BatchReloadsWork,
                   &PovNoOverwritePrompt,
                   &ExportBeforeRender};
  int values[18];
  SavedSettings() {
    for (int i = 0; i < 18; ++i) values[i] = *vars[i];
  }
  // Being a destructor, this also runs when a failed ASSERT leaves the test early.
  ~SavedSettings() {
    for (int i = 0; i < 18; ++i) *vars[i] = values[i];
  }
};

void Viewports(Bytes& f, Distinct& d) {
  for (int n = 1; n <= 4; ++n) {
    // CurrentViewport is 3: the save takes that slot from WorkView.
    Viewport& v = n == 3 ? WorkView : ViewportSlots[n - 1];
    // One view takes 218 bytes: section tag and number 5, four vectors 100, nine reals 72, eight
    // ints 40 and the end tag 1.
    f.u8(3).i32(n);
    f.u8(1).vec(d.V(v.camera)).u8(2).vec(d.V(v.target)).u8(3).vec(d.V(v.up));
    f.u8(4).f64(d.D(v.fov));
    f.u8(5).i32(d.I(v.showCamera)).u8(6).i32(d.I(v.showCenter)).u8(7).i32(d.I(v.showAxis));
    f.u8(8).i32(d.I(v.showLabel)).u8(9).i32(d.I(v.snapOn));
    f.u8(10).f64(d.D(v.snap[0])).u8(11).f64(d.D(v.snap[1]));
    f.u8(12).i32(d.I(v.showGrid));
    f.u8(13).f64(d.D(v.grid[0])).u8(14).f64(d.D(v.grid[1]));
    f.u8(15).i32(d.I(v.world)).u8(16).f64(d.D(v.pitch)).u8(17).f64(d.D(v.heading));
    f.u8(18).f64(d.D(v.area)).u8(19).i32(d.I(v.viewType)).u8(20).vec(d.V(v.center));
    f.u8(0xFF);
  }
}

// The number and the instance count layers from 1, and -1 means no instance. The function fills
// the layer's own fields, but the caller sets instanceOf itself, and it must agree with the
// instance passed here.
void LayerFields(Bytes& f, Distinct& d, Layer* l, int number, const char* name, const char* texture,
                 int instance) {
  strcpy(l->name, name);
  strcpy(l->texture, texture);
  // The texts have a fixed width without a length before them. A name of 12 characters fills its
  // field and leaves no room for a NUL in the file.
  f.u8(4).u8(1).i32(number).u8(2).text(name, 12).u8(3).text(texture, 21);
  f.u8(4).i32(d.I(l->csg)).u8(5).i32(d.I(l->colour)).u8(6).i32(d.I(l->visible));
  f.u8(7).i32(d.I(l->depth)).u8(8).i32(instance).u8(9).i32(d.I(l->rotateXYZ));
  f.u8(10).vec(d.V(l->translate)).u8(11).vec(d.V(l->scale)).u8(12).vec(d.V(l->rotate));
  f.u8(13).vec(d.V(l->textureTranslate)).u8(14).vec(d.V(l->textureScale));
  f.u8(15).vec(d.V(l->textureRotate)).u8(0xFF);
}

// One object of the layer being filled: its node head, then the kind data that fill wrote.
void Object(Bytes& f, void* record, int kind, const char* texture, int flags, const Bytes& data) {
  // The node goes to the current layer, so CurrentLayer must be set before. Expected bytes are
  // appended in the order of creation, though a layer's list has its newest object first.
  ObjectNode* n = NewObjectNode(record, static_cast<char>(kind));
  ASSERT_NE(n, nullptr);
  strcpy(n->texture, texture);
  n->flags = static_cast<uint8_t>(flags);
  // Sub-tag 100 opens the kind data and 101 closes it. For a primitive the head takes 27 bytes and
  // the data 158, which with the closing tag makes 186.
  f.u8(1).u8(kind).u8(2).text(texture, 21).u8(6).u8(flags).u8(100);
  f.b += data.b;
  f.u8(101);
}

void Objects(Bytes& f, Distinct& d) {
  // Tag 5 opens the object list of the layer whose fields came just before, and 102 closes it.
  f.u8(5);
  {
    PolyObject p;
    Vector3 pts[3];
    Bytes k;
    k.u8(1).i32(p.kind = POLY_MESH).u8(2).vec(d.V(p.pointA)).u8(3).vec(d.V(p.pointB));
    // Flags, segsN and segsM are one byte wide in the file, where the running numbers above 1000
    // would not fit, so they get small values by hand.
    k.u8(4).f64(d.D(p.angle)).u8(5).u8(p.flags = 0x13).u8(6).i32(d.I(p.steps));
    // Three points do not make a mesh of 17 by 23. That does no harm here because this drawing is
    // saved and not loaded; the reader leaves out a mesh with too few points.
    k.u8(7).u8(p.segsN = 17).u8(8).u8(p.segsM = 23).u8(9).i32(p.nPoints = 3).u8(10);
    for (Vector3& q : pts) k.vec(d.V(q));
    p.points = pts;
    // The node outlives this block, so it gets a clone and not the local record. The record must
    // have all its values, the points included, before it is cloned.
    Object(f, ClonePolyObject(p), KIND_POLYLINE, "Poly_texture", 0x21, k);
  }
  {
    TriangleRecord t;
    Bytes k;
    k.u8(1).vec(d.V(t.c0)).u8(2).vec(d.V(t.c1)).u8(3).vec(d.V(t.c2));
    Object(f, CloneObjectRecord(&t, KIND_TRIANGLE), KIND_TRIANGLE, "Tri", 0x22, k);
  }
  {
    FaceRecord q;
    Bytes k;
    k.u8(1).vec(d.V(q.c0)).u8(2).vec(d.V(q.c1)).u8(3).vec(d.V(q.c2)).u8(4).vec(d.V(q.c3));
    Object(f, CloneObjectRecord(&q, KIND_FACE), KIND_FACE, "Face", 0x23, k);
  }
  {
    PrimitiveRecord p;
    // Twelve characters and the NUL fill the 13 bytes of the field exactly.
    strcpy(p.fileName, "hills123.tga");
    Bytes k;
    k.u8(1).text(p.fileName, 13).u8(2).i32(d.I(p.hfType)).u8(3).vec(d.V(p.position));
    k.u8(4).vec(d.V(p.size)).u8(5).vec(d.V(p.scale)).u8(6).vec(d.V(p.rotate));
    k.u8(7).i32(d.I(p.segments)).u8(8).i32(p.kind = PRIM_HEIGHTFIELD);
    k.u8(9).f64(d.D(p.r1)).u8(10).f64(d.D(p.r2)).u8(11).f64(d.D(p.length));
    k.u8(12).u8(p.flags = 0x05);
    Object(f, CloneObjectRecord(&p, KIND_PRIMITIVE), KIND_PRIMITIVE, "Prim", 0x24, k);
  }
  {
    LightRecord l;
    Bytes k;
    k.u8(1).u8(l.flags = 0x06).u8(2).vec(d.V(l.position)).u8(3).vec(d.V(l.colour));
    k.u8(4).i32(d.I(l.coneSegments)).u8(5).i32(d.I(l.samples1)).u8(6).i32(d.I(l.samples2));
    k.u8(7).f64(d.D(l.height)).u8(8).f64(d.D(l.width)).u8(9).i32(d.I(l.adaptive));
    k.u8(10).vec(d.V(l.pointAt)).u8(11).f64(d.D(l.radius)).u8(12).f64(d.D(l.falloff));
    k.u8(13).i32(d.I(l.tightness));
    Object(f, CloneObjectRecord(&l, KIND_LIGHT), KIND_LIGHT, "Light_texture_20chrs", 0x25, k);
  }
  f.u8(102);
}

}  // namespace

TEST_F(FilesTest, WorkFileMatchesItsByteTables) {
  // This must come before the loop below, which overwrites the settings it keeps.
  SavedSettings keep;
  Distinct d;
  Bytes f;
  f.header();

  // Section 1.
  f.u8(1);
  for (int i = 0; i < 18; ++i) f.u8(i + 1).i32(d.I(*keep.vars[i]));
  ViewportLayout = 7;
  CurrentViewport = 3;
  // Sub-tag 21 holds the number of the current layer, counted from 1. The layer is made and
  // becomes current further down, before the save.
  f.u8(19).i32(7).u8(20).i32(3).u8(21).i32(2).u8(0xFF);  // the second layer is current

  // Section 2.
  RenderOptions& o = RenderSettings;
  strcpy(o.extraOptions, "+FT -Q3 options of the user");
  // The section comes to 278 bytes: this text 55, 27 ints 135, four reals 36, two vectors 50 and
  // the two tags. The reserved fields have sub-tags and values like the others.
  f.u8(2).u8(1).text(o.extraOptions, 54);
  f.u8(2).i32(d.I(o.maxTraceLevel)).u8(3).i32(d.I(o.maxIntersections)).u8(4).i32(d.I(o.fogOn));
  f.u8(5).f64(d.D(o.fogDistance)).u8(6).vec(d.V(o.fogColor)).u8(7).i32(d.I(o.backgroundOn));
  f.u8(8).vec(d.V(o.backgroundColor)).u8(9).i32(d.I(o.palette)).u8(10).i32(d.I(o.displayType));
  f.u8(11).i32(d.I(o.displayOn)).u8(12).i32(d.I(o.reserved1)).u8(13).i32(d.I(o.verbose));
  f.u8(14).i32(d.I(o.width)).u8(15).i32(d.I(o.height)).u8(16).i32(d.I(o.partialOn));
  f.u8(17).i32(d.I(o.startRow)).u8(18).i32(d.I(o.startColumn)).u8(19).i32(d.I(o.endRow));
  f.u8(20).i32(d.I(o.quality)).u8(21).i32(d.I(o.switchX)).u8(22).i32(d.I(o.switchP));
  f.u8(23).i32(d.I(o.switchC)).u8(24).i32(d.I(o.outputType)).u8(25).i32(d.I(o.bufferSize));
  f.u8(26).i32(d.I(o.maxSymbols)).u8(27).i32(d.I(o.boundingOn));
  f.u8(28).i32(d.I(o.boundingThreshold)).u8(29).i32(d.I(o.antialiasOn));
  f.u8(30).i32(d.I(o.antialiasDepth)).u8(31).f64(d.D(o.antialiasThreshold));
  f.u8(32).i32(d.I(o.reserved2)).u8(33).f64(d.D(o.jitter)).u8(34).f64(d.D(o.reserved3));
  f.u8(0xFF);
  // With a fresh value here and no bytes expected for it, a save that did write the field would
  // differ in size.
  d.I(o.endColumn);  // not stored

  // Section 3, four times.
  Viewports(f, d);

  // Sections 4 and 5: the first layer (with one object of every kind) instances the second,
  // which is current and empty.
  Layer* a = FirstLayer;
  // The second layer must exist before the first one's bytes are built, since the first links to
  // it as number 2.
  Layer* b = NewLayerAtTail();
  ASSERT_NE(b, nullptr);
  a->instanceOf = b;
  LayerFields(f, d, a, 1, "Twelve_chars", "Texture_of_20_chars", 2);
  // The objects must land in the first layer, and their bytes stand between its fields and those
  // of the second. The second has no objects and so no object list.
  CurrentLayer = a;
  Objects(f, d);
  CurrentLayer = b;
  LayerFields(f, d, b, 2, "Second", "", -1);
  f.u8(0xFF);

  ASSERT_EQ(SaveWorkFile((work + "/golden.qvb").c_str()), 1);
  const std::string written = ReadFile(work + "/golden.qvb");
  // Counting up to the first difference gives a byte offset to look up in the tables. If one side
  // is merely shorter, the offset is its length.
  size_t at = 0;
  while (at < written.size() && at < f.b.size() && written[at] == f.b[at]) ++at;
  EXPECT_EQ(written.size(), f.b.size());
  EXPECT_EQ(at, f.b.size()) << "first difference at byte " << at;
}

// A drawing of some megabytes goes to the file in pieces: the records and values that fall
// across the end of a piece come out whole, both where whole records are made in place and
// where every value is written on its own (as while a write limit is set).
TEST_F(FilesTest, ALargeDrawingMatchesItsByteTablesWrittenEitherWay) {
  ASSERT_EQ(SaveWorkFile((work + "/empty.qvb").c_str()), 1);
  const std::string empty = ReadFile(work + "/empty.qvb");
  Distinct d;
  Bytes f;
  // The saved empty drawing supplies the settings, views and the one layer, 1514 bytes without the
  // end tag. The objects made below belong to that layer.
  f.b = empty.substr(0, empty.size() - 1);  // all but the end tag
  f.u8(5);
  auto primitive = [&](int i) {
    PrimitiveRecord p;
    // Names such as h0000003.gif have 12 characters, the most that fits with the NUL. Two
    // primitives in three keep the record's initial name.
    if (i % 3 == 0) snprintf(p.fileName, sizeof p.fileName, "h%07d.gif", i % 100000);
    Bytes k;
    k.u8(1).text(p.fileName, 13).u8(2).i32(d.I(p.hfType)).u8(3).vec(d.V(p.position));
    k.u8(4).vec(d.V(p.size)).u8(5).vec(d.V(p.scale)).u8(6).vec(d.V(p.rotate));
    // These stay in small ranges because this drawing is also loaded: segments run from 3 to 15
    // and kinds from 1 to 7, so i = 7 gives segments 10 and kind 1.
    k.u8(7).i32(p.segments = 3 + i % 13).u8(8).i32(p.kind = 1 + i % 7);
    k.u8(9).f64(d.D(p.r1)).u8(10).f64(d.D(p.r2)).u8(11).f64(d.D(p.length));
    // The cast keeps the low byte: i = 300 gives 44.
    k.u8(12).u8(p.flags = static_cast<uint8_t>(i));
    char texture[kTextureNameSize] = {};
    if (i % 2) snprintf(texture, sizeof texture, "Texture_%d", i);
    Object(f, CloneObjectRecord(&p, KIND_PRIMITIVE), KIND_PRIMITIVE, texture, i & 3, k);
  };
  for (int i = 0; i < 7000; ++i) primitive(i);
  {
    PolyObject p;
    // The points alone are 50000 times 24, or 1,200,000 bytes, in a single object with primitives
    // before and after it.
    std::vector<Vector3> pts(50000);
    Bytes k;
    k.u8(1).i32(p.kind = POLY_POLYLINE).u8(2).vec(d.V(p.pointA)).u8(3).vec(d.V(p.pointB));
    // The reader holds counts beyond its limits, which would change the second save, so steps and
    // segments get modest values and not running numbers.
    k.u8(4).f64(d.D(p.angle)).u8(5).u8(p.flags = 0x01).u8(6).i32(p.steps = 16);
    k.u8(7).u8(p.segsN = 3).u8(8).u8(p.segsM = 4).u8(9).i32(p.nPoints = 50000).u8(10);
    for (Vector3& q : pts) k.vec(d.V(q));
    p.points = pts.data();
    Object(f, ClonePolyObject(p), KIND_POLYLINE, "Line", 0, k);
  }
  for (int i = 7000; i < 12000; ++i) primitive(i);
  f.u8(102).u8(0xFF);
  // The 12000 primitives give 2,232,000 bytes and the points 1,200,000, together above the
  // 3,145,728 asked for here.
  ASSERT_GT(f.b.size(), 3u << 20);

  // -1 means no limit. The other value is far above the file's size, so the save succeeds but
  // takes the way that writes value by value.
  for (long limit : {-1L, 1L << 40}) {
    WorkFileWriteLimit = limit;
    ASSERT_EQ(SaveWorkFile((work + "/large.qvb").c_str()), 1);
    // The limit is a global, so it is lifted again before the later saves.
    WorkFileWriteLimit = -1;
    const std::string written = ReadFile(work + "/large.qvb");
    size_t at = 0;
    while (at < written.size() && at < f.b.size() && written[at] == f.b[at]) ++at;
    EXPECT_EQ(written.size(), f.b.size()) << "limit " << limit;
    EXPECT_EQ(at, f.b.size()) << "limit " << limit << ": first difference at byte " << at;
  }
  // Read back in pieces of its own, the drawing saves the same bytes again.
  FreeAllLayers();
  // The old layers are gone by now, so the second save can show only what the reader took from the
  // file.
  NewLayerAtHead();
  ASSERT_EQ(LoadWorkFile((work + "/large.qvb").c_str()), 1);
  ASSERT_EQ(SaveWorkFile((work + "/again.qvb").c_str()), 1);
  // A plain comparison keeps megabytes of binary data out of the failure message.
  EXPECT_TRUE(ReadFile(work + "/again.qvb") == f.b);
}

// Texture records in their file form, the work texture file, the chooser's list file and the
// declarations of the scene file.
#include "files/texture.h"

#include <sys/stat.h>

#include <cmath>
#include <cstring>

#include "files/pov_export.h"
#include "files_fixture.h"
#include "ui/console.h"

namespace {

// memcpy reads a field at any offset without needing an aligned pointer. The bytes are taken in
// the host's order, so the expected values hold for the little-endian file on a little-endian
// machine; I32At and F64At work the same way.
float F32At(const unsigned char* p, int at) {
  float v;
  memcpy(&v, p + at, 4);
  return v;
}
int32_t I32At(const unsigned char* p, int at) {
  int32_t v;
  memcpy(&v, p + at, 4);
  return v;
}
double F64At(const unsigned char* p, int at) {
  double v;
  memcpy(&v, p + at, 8);
  return v;
}

// Everything but the name keeps the value the constructor gives, so a test sets just the fields it
// is about. strcpy checks no length, and the file's name field has room for 19 characters and the
// NUL.
TextureRecord Named(const char* name) {
  TextureRecord t;
  strcpy(t.name, name);
  return t;
}

// A record with every field away from its new value.
TextureRecord Busy() {
  TextureRecord t = Named("Busy");
  PigmentRecord& p = t.pigment;
  p.colour1 = {0.1f, 0.2f, 0.3f, 0.4f};
  p.colour3 = {0.5f, 0.6f, 0.7f, 0.8f};
  p.kind = PIGMENT_IMAGE_MAP;
  p.pattern = 9;
  p.gradientAxis = 2;
  p.mandelIterations = 77;
  p.agateTurb = 1.5f;
  // Index 19 is the last of the 20 map entries, so a decoder that stopped one short would lose it
  // on the way back.
  p.mapColour[19] = {0, 0.5f, 1, 0};
  p.mapValue[19] = 0.75f;
  p.mapUsed[19] = 1;
  p.turbFlags = 7;
  p.frequency = 3;
  p.octaves = 4;
  p.phase = 0.25f;
  p.turbulence = 0.3f;
  p.omega = 0.6f;
  p.lambda = 2.5f;
  strcpy(p.imageFile, "image.tga");
  p.imageType = MAP_TGA;
  p.mapType = 1;
  p.interpolate = 4;
  p.interpolateWritten = 1;
  p.once = 1;
  p.transform.scale = Vector3(2, 3, 4);
  NormalRecord& n = t.normal;
  n.kind = NORMAL_BUMP_MAP;
  n.bumps = 0.1f, n.dents = 0.2f, n.ripples = 0.3f, n.waves = 0.4f, n.wrinkles = 0.5f;
  n.turbFlags = 4, n.turbulence = 0.9f, n.octaves = 3, n.frequency = 2;
  strcpy(n.bumpFile, "bump.gif");
  n.interpolate = 2, n.mapType = 2, n.bumpType = MAP_GIF, n.once = 1, n.useIndex = 1;
  n.interpolateWritten = 1, n.bumpSize = 3.5f;
  n.transform.translate = Vector3(1, 2, 3);
  t.finish.flags = 0x1FF;
  t.finish.ior = 1.33f;
  t.kind = TEXTURE_LAYERED;
  strcpy(t.tile2, "TileTwo");
  strcpy(t.layer2, "LayerTwo");
  strcpy(t.layer3, "LayerThree");
  t.transform.rotate = Vector3(10, 20, 30);
  return t;
}

std::string Declaration(const TextureRecord& t) {
  // Static storage lets the lambda below use the copy without capturing it. The names are reset
  // before each declaration, because one test declares several records that share the name T.
  static TextureRecord record;
  record = t;
  ResetPovTextureNames();
  return CaptureExport([] { WritePovTexture(&record); });
}

}  // namespace

// The new record lands at the offsets of the file, little-endian, with the new values.
TEST_F(FilesTest, NewTextureRecordFileLayout) {
  unsigned char raw[kTextureRecordSize];
  EncodeTextureRecord(TextureRecord(), raw);
  // Offsets count from the start of the record. The pigment begins at 20, so its omega at 20 + 508
  // is 528; the normal begins at 628, so its bump size at 628 + 72 is 700; the finish floats begin
  // at 776, so phong size, the seventh, is at 776 + 24 = 800.
  struct {
    int at;
    float value;
  } floats[] = {{20, 1},  {32, 0},     {84, 0},     {88, 1},      {408, 0}, {528, 0.5f},
                {532, 2}, {632, 0},    {660, 0.5f}, {664, 2},     {700, 5}, {776, 0.6f},
                {780, 1}, {788, 0.1f}, {800, 40},   {808, 0.05f}, {816, 1}};
  for (auto& f : floats) EXPECT_EQ(F32At(raw, f.at), f.value) << "offset " << f.at;
  EXPECT_EQ(I32At(raw, 72), 6);          // marble
  EXPECT_EQ(I32At(raw, 512), 1);         // pigment frequency
  EXPECT_EQ(I32At(raw, 516), 6);         // pigment octaves
  EXPECT_EQ(raw[551], 2);                // interpolate value
  EXPECT_EQ(I32At(raw, 672), 6);         // normal octaves
  EXPECT_EQ(I32At(raw, 676), 1);         // normal frequency
  EXPECT_EQ(I32At(raw, 820), 0);         // finish flags
  // A transform is three vectors of 24 bytes, translate, rotate and scale, so the scale begins 48
  // bytes in. Scale is the one part whose new value is 1 instead of 0, and its z is another 16
  // bytes on, at 64.
  EXPECT_EQ(F64At(raw, 556 + 48), 1.0);  // pigment scale x
  EXPECT_EQ(F64At(raw, 704 + 48), 1.0);  // normal scale x
  EXPECT_EQ(F64At(raw, 888 + 48), 1.0);  // texture scale x
  EXPECT_EQ(F64At(raw, 888 + 64), 1.0);  // texture scale z
}

// A record whose every field holds its own value, against an image of the 960 bytes built
// from the record's offset tables: the encoder puts each field at its offset, and the decoder
// reads each from there.
struct RecordImage {
  // bytes is the expected file image and used marks the offsets that a field has claimed. Padding
  // stays unmarked, and the comparisons skip it.
  unsigned char bytes[kTextureRecordSize] = {};
  bool used[kTextureRecordSize] = {};
  // next numbers the float, integer and double fields together, and nextByte numbers the one-byte
  // fields apart from them. The record has 37 of those, so their values stay distinct and fit in a
  // byte.
  int next = 0, nextByte = 0;
  void Put(int at, const void* v, int size) {
    memcpy(bytes + at, v, size);
    for (int i = at; i < at + size; ++i) {
      // A wrong offset in the test's own table shows up here as an overlap, before the encoder is
      // blamed for it.
      EXPECT_FALSE(used[i]) << "offset " << i << " twice";
      used[i] = true;
    }
  }
  void F32(int at, float& field) {
    // Steps of a quarter are exact in a float, so bytes can be compared without a tolerance: the
    // first field gets 1.75 and the second 2.0. Swapped neighbours would differ.
    field = 1.5f + 0.25f * ++next;
    Put(at, &field, 4);
  }
  void I32(int at, int32_t& field) {
    field = 100 + ++next;
    Put(at, &field, 4);
  }
  template <typename Byte>
  void U8(int at, Byte& field) {
    // These are running numbers, not meaningful kinds or flags: the pigment kind gets 1, its
    // gradient axis 2 and the first mapUsed entry 3. The round trip therefore also needs the
    // decoder to pass such bytes through unchanged.
    field = static_cast<Byte>(++nextByte);
    Put(at, &field, 1);
  }
  void F64(int at, double& field) {
    field = 0.5 + ++next;
    Put(at, &field, 8);
  }
  void Text(int at, char* field, int size, const char* text) {
    strcpy(field, text);
    // The whole field is claimed as zeros first and the text laid over it, so the encoder must
    // also clear what follows the NUL. "Tile_two" in a 20-byte field leaves 12 zero bytes to
    // check. The buffer limits size to 20.
    unsigned char zero[20] = {};
    Put(at, zero, size);
    memcpy(bytes + at, text, strlen(text));
  }
  void Colour(int at, ColorRGBF& c) {
    F32(at, c.r), F32(at + 4, c.g), F32(at + 8, c.b), F32(at + 12, c.filter);
  }
  void Vec(int at, Vector3& v) { F64(at, v.x), F64(at + 8, v.y), F64(at + 16, v.z); }
  void Transform(int at, PovTransform& t) {
    Vec(at, t.translate), Vec(at + 24, t.rotate), Vec(at + 48, t.scale);
  }
};

// Fills a record and its expected image side by side, then checks the encoder against the image,
// and the decoder by encoding what it read from that image.
TEST_F(FilesTest, TextureRecordFieldsAtTheirOffsets) {
  TextureRecord t;
  RecordImage m;
  // Nineteen characters and the NUL fill the 20-byte field exactly; the two file names below do
  // the same with 12 characters in 13 bytes.
  m.Text(0, t.name, 20, "Every_field_own_19c");
  PigmentRecord& p = t.pigment;
  const int pg = 20;
  m.Colour(pg + 0, p.colour1), m.Colour(pg + 16, p.colour2), m.Colour(pg + 32, p.colour3);
  m.U8(pg + 48, p.kind), m.I32(pg + 52, p.pattern), m.U8(pg + 56, p.gradientAxis);
  m.I32(pg + 60, p.mandelIterations), m.F32(pg + 64, p.agateTurb);
  for (int i = 0; i < 20; ++i) m.Colour(pg + 68 + 16 * i, p.mapColour[i]);
  for (int i = 0; i < 20; ++i) m.F32(pg + 388 + 4 * i, p.mapValue[i]);
  for (int i = 0; i < 20; ++i) m.U8(pg + 468 + i, p.mapUsed[i]);
  m.U8(pg + 488, p.turbFlags), m.I32(pg + 492, p.frequency), m.I32(pg + 496, p.octaves);
  m.F32(pg + 500, p.phase), m.F32(pg + 504, p.turbulence), m.F32(pg + 508, p.omega);
  m.F32(pg + 512, p.lambda), m.Text(pg + 516, p.imageFile, 13, "pigment1.tga");
  m.U8(pg + 529, p.imageType), m.U8(pg + 530, p.mapType), m.U8(pg + 531, p.interpolate);
  m.U8(pg + 532, p.interpolateWritten), m.U8(pg + 533, p.once);
  m.Transform(pg + 536, p.transform);
  NormalRecord& n = t.normal;
  const int nm = 628;
  m.U8(nm + 0, n.kind), m.F32(nm + 4, n.bumps), m.F32(nm + 8, n.dents);
  m.F32(nm + 12, n.ripples), m.F32(nm + 16, n.waves), m.F32(nm + 20, n.wrinkles);
  m.U8(nm + 24, n.turbFlags), m.F32(nm + 28, n.turbulence), m.F32(nm + 32, n.omega);
  m.F32(nm + 36, n.lambda), m.F32(nm + 40, n.phase), m.I32(nm + 44, n.octaves);
  m.I32(nm + 48, n.frequency), m.Text(nm + 52, n.bumpFile, 13, "normal12.gif");
  m.U8(nm + 65, n.interpolate), m.U8(nm + 66, n.mapType), m.U8(nm + 67, n.bumpType);
  m.U8(nm + 68, n.once), m.U8(nm + 69, n.useIndex), m.U8(nm + 70, n.interpolateWritten);
  m.F32(nm + 72, n.bumpSize), m.Transform(nm + 76, n.transform);
  FinishRecord& f = t.finish;
  // The array follows the order of the file, not necessarily that of the struct, since the loop
  // below turns the index into an offset: roughness, index 8, goes to 776 + 32 = 808.
  float* finish[] = {&f.diffuse,    &f.brilliance, &f.crand,     &f.ambient,
                     &f.reflection, &f.phong,      &f.phongSize, &f.specular,
                     &f.roughness,  &f.refraction, &f.ior};
  for (int i = 0; i < 11; ++i) m.F32(776 + 4 * i, *finish[i]);
  f.flags = 0x1A5;
  m.Put(820, &f.flags, 4);
  m.U8(824, t.kind);
  m.Text(825, t.tile2, 20, "Tile_two");
  m.Text(845, t.layer2, 20, "Layer_two");
  m.Text(865, t.layer3, 20, "Layer_three");
  m.Transform(888, t.transform);
  int covered = 0;
  for (bool u : m.used) covered += u;
  // The 21 unclaimed bytes are the gaps before aligned fields: 3 + 3 + 3 + 2 in the pigment, 3 + 3
  // + 1 in the normal and 3 before the last transform. A field left out of the table above would
  // lower the count.
  EXPECT_EQ(covered, kTextureRecordSize - 21);  // all but the padding

  unsigned char raw[kTextureRecordSize];
  EncodeTextureRecord(t, raw);
  for (int i = 0; i < kTextureRecordSize; ++i)
    if (m.used[i]) ASSERT_EQ(raw[i], m.bytes[i]) << "encoded byte " << i;
  TextureRecord back;
  // Decoding starts from the hand-built image, not from the encoder's output, so the same mistake
  // in both directions cannot cancel out. The encoder has passed by now, so a mismatch below
  // points at the decoder.
  DecodeTextureRecord(m.bytes, &back);
  EncodeTextureRecord(back, raw);
  for (int i = 0; i < kTextureRecordSize; ++i)
    if (m.used[i]) ASSERT_EQ(raw[i], m.bytes[i]) << "decoded byte " << i;
}

TEST_F(FilesTest, TextureRecordSurvivesItsFileForm) {
  unsigned char a[kTextureRecordSize], b[kTextureRecordSize];
  EncodeTextureRecord(Busy(), a);
  TextureRecord back;
  EXPECT_EQ(DecodeTextureRecord(a, &back), 0);
  EncodeTextureRecord(back, b);
  // The comparison takes in the padding too, so the encoder has to write all 960 bytes the same
  // way each time; neither buffer is initialised here.
  EXPECT_EQ(memcmp(a, b, sizeof a), 0);
  // Equal images alone would also result if both directions dropped the same field, so a few
  // values are checked directly.
  EXPECT_STREQ(back.layer3, "LayerThree");
  EXPECT_EQ(back.normal.transform.translate.z, 3);
  EXPECT_EQ(F32At(a, 20), 0.1f);
}

// Names without their NUL end inside their field; numbers that are not finite take the new
// values.
TEST_F(FilesTest, HostileTextureRecordIsMended) {
  unsigned char raw[kTextureRecordSize];
  EncodeTextureRecord(TextureRecord(), raw);
  memset(raw, 'A', 20);        // name
  memset(raw + 536, 'B', 13);  // image file name
  // From 825 to 884 there is no NUL at all, so a reader that trusted the text would run from one
  // name into the next.
  memset(raw + 825, 'C', 60);  // the three part names
  float nan = NAN, inf = INFINITY;
  memcpy(raw + 20, &nan, 4);   // colour 1 red
  memcpy(raw + 776, &inf, 4);  // diffuse
  double dnan = NAN;
  memcpy(raw + 888, &dnan, 8);  // translate x
  TextureRecord t;
  // The result counts the numbers that were replaced: red, diffuse and translate x. The five names
  // cut to fit are not counted.
  EXPECT_EQ(DecodeTextureRecord(raw, &t), 3);
  EXPECT_EQ(strlen(t.name), 19u);
  EXPECT_EQ(strlen(t.pigment.imageFile), 12u);
  EXPECT_EQ(strlen(t.tile2), 19u);
  EXPECT_EQ(t.pigment.colour1.r, 1.0f);
  EXPECT_EQ(t.finish.diffuse, 0.6f);
  EXPECT_EQ(t.transform.translate.x, 0.0);
}

// Follows one work file through stores and deletes, using its size as a record count at 960 bytes
// each and the finish flags to tell records of one name apart.
TEST_F(FilesTest, StoreAndDeleteWorkTextures) {
  std::string wrk = work + "/textures.wrk";
  TextureRecord a = Named("Gold2");
  ASSERT_EQ(StoreWorkTexture(&a), 1);
  EXPECT_EQ(ReadFile(wrk).size(), 960u);
  EXPECT_STREQ(CurrentTextureName, "Gold2");

  // A name differing only in case replaces the record.
  TextureRecord b = Named("GOLD2");
  b.finish.flags = FINISH_METALLIC;
  ASSERT_EQ(StoreWorkTexture(&b), 1);
  EXPECT_EQ(ReadFile(wrk).size(), 960u);
  TextureRecord found;
  ASSERT_EQ(FindWorkTexture(&found, "gold2"), 1);
  EXPECT_EQ(found.finish.flags, FINISH_METALLIC);

  // Two records of one name: a store replaces the first, a delete removes both.
  TextureRecord c = Named("Other");
  ASSERT_EQ(StoreWorkTexture(&c), 1);
  std::string two = ReadFile(wrk) + ReadFile(wrk).substr(0, 960);  // Gold2, Other, Gold2
  WriteFile(wrk, two);
  TextureRecord d = Named("gold2");
  d.finish.flags = FINISH_PHONG;
  ASSERT_EQ(StoreWorkTexture(&d), 1);
  std::string now = ReadFile(wrk);
  ASSERT_EQ(now.size(), 2880u);
  EXPECT_EQ(I32At(reinterpret_cast<const unsigned char*>(now.data()), 820), FINISH_PHONG);
  // The third record starts at 2 * 960 = 1920. Its flags still hold the earlier value, which shows
  // that a store stops at the first match.
  EXPECT_EQ(I32At(reinterpret_cast<const unsigned char*>(now.data()), 1920 + 820), FINISH_METALLIC);
  ASSERT_EQ(DeleteWorkTexture("GOLD2"), 1);
  EXPECT_EQ(ReadFile(wrk).size(), 960u);
  EXPECT_EQ(FindWorkTexture(&found, "Gold2"), 0);
  EXPECT_STREQ(CurrentTextureName, "");

  // Deleting a name that is not there leaves the file as it was.
  std::string before = ReadFile(wrk);
  strcpy(CurrentTextureName, "Other");
  ASSERT_EQ(DeleteWorkTexture("Missing"), 1);
  EXPECT_EQ(ReadFile(wrk), before);
  // The current name is cleared even though nothing was deleted and Other is still in the file.
  EXPECT_STREQ(CurrentTextureName, "");
  EXPECT_EQ(ListDir(work), "textures.wrk ");
}

// A store that cannot write its temporary file changes nothing and says so.
TEST_F(FilesTest, FailedTextureStoreKeepsTheFile) {
  TextureRecord a = Named("Kept");
  ASSERT_EQ(StoreWorkTexture(&a), 1);
  std::string before = ReadFile(work + "/textures.wrk");
  // A directory of that name makes the create fail whatever the user's rights, where a read-only
  // mode would not stop root.
  ASSERT_EQ(mkdir((work + "/work.tmp").c_str(), 0755), 0);  // work.tmp cannot be a file
  TextureRecord b = Named("Lost");
  CmdTranscriptClear();
  EXPECT_EQ(StoreWorkTexture(&b), 0);
  EXPECT_EQ(DeleteWorkTexture("Kept"), 0);
  EXPECT_EQ(ReadFile(work + "/textures.wrk"), before);
  EXPECT_NE(CmdTranscript().find("Can't open/create work.tmp"), std::string::npos);
  // The current name changes just when a store succeeds, so the two failures leave it on Kept.
  EXPECT_STREQ(CurrentTextureName, "Kept");
}

// A short last record is no record.
TEST_F(FilesTest, ShortTailOfTheTextureFileIsIgnored) {
  TextureRecord a = Named("Whole");
  ASSERT_EQ(StoreWorkTexture(&a), 1);
  std::string wrk = work + "/textures.wrk";
  std::string tail(500, 'x');
  WriteFile(wrk, ReadFile(wrk) + tail);
  TextureRecord t;
  EXPECT_EQ(FindWorkTexture(&t, "xxxx"), 0);
  EXPECT_EQ(FindWorkTexture(&t, "whole"), 1);
  TextureRecord b = Named("Second");
  ASSERT_EQ(StoreWorkTexture(&b), 1);
  // The store drops the 500-byte tail instead of writing after it: 960 + 960 = 1920. Kept in
  // place, the tail would put the new record off the 960-byte grid and out of reach of the search
  // below.
  EXPECT_EQ(ReadFile(wrk).size(), 1920u);
  EXPECT_EQ(FindWorkTexture(&t, "Second"), 1);
}

TEST_F(FilesTest, TextureListHoldsWorkThenLibraryNames) {
  TextureRecord a = Named("Mine");
  ASSERT_EQ(StoreWorkTexture(&a), 1);
  // Covers the line forms of the library list: a CRLF ending, a name too long for an entry, an
  // empty line that makes no entry, and a last line without an ending.
  WriteFile(support + "/textures.dat", "Jade\r\nA_Name_Longer_Than_Twenty\n\nLast");
  ASSERT_EQ(BuildTextureList(), 1);
  EXPECT_TRUE(TextureListOpen);
  ASSERT_EQ(TextureListCount(), 4);
  // An entry holds up to 20 characters, one more than the name field of a texture record, so the
  // buffer needs 21 with the NUL.
  char name[21];
  const char* expected[] = {"Mine", "Jade", "A_Name_Longer_Than_T", "Last"};
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(TextureListName(i, name));
    EXPECT_STREQ(name, expected[i]);
  }
  EXPECT_FALSE(TextureListName(4, name));
  EXPECT_EQ(ReadFile(work + "/texture.tmp").size(), 4u * 22u);
  RemoveTextureList();
  EXPECT_FALSE(FileExists(work + "/texture.tmp"));

  remove((support + "/textures.dat").c_str());
  CmdTranscriptClear();
  // The library list is required: the build fails without it even though the work file still holds
  // Mine.
  EXPECT_EQ(BuildTextureList(), 0);
  EXPECT_EQ(CmdTranscript(), "Can't open textures.dat");
}

// ---- declarations ----------------------------------------------------------------------

TEST_F(FilesTest, NewPlainTextureDeclaration) {
  // Parts still at their new values are left out, so there is no normal, finish or transform here,
  // while the pigment is written even when it is plain white.
  EXPECT_EQ(Declaration(Named("Plain")),
            "\n\n#declare Plain = texture {"
            "\n    pigment { color rgbf<1, 1, 1, 0>"
            "\n    }"
            "\n}");
}

TEST_F(FilesTest, TextureDeclarationParts) {
  TextureRecord t = Named("T");
  t.transform.scale = Vector3(1, 1, 2);
  // Two bits are set and two finish parts come out, phong with its size and metallic; the other
  // finish numbers stay unwritten although they have values. The size 40 is the new value, and one
  // scale component away from 1 brings out the whole vector.
  t.finish.flags = 0x120;
  t.finish.phong = 0.5f;
  EXPECT_EQ(Declaration(t),
            "\n\n#declare T = texture {"
            "\n    pigment { color rgbf<1, 1, 1, 0>"
            "\n    }"
            "\n    finish {"
            "\n        phong 0.5  phong_size 40"
            "\n        metallic"
            "\n    }"
            "\n    scale <1, 1, 2>"
            "\n}");

  // Each text is a fragment looked for in the declaration, not the whole of it, so a case pins
  // down just the part it changes.
  struct {
    const char* what;
    void (*set)(TextureRecord*);
    const char* text;
  } cases[] = {
      {"checker", [](TextureRecord* r) { r->pigment.kind = PIGMENT_CHECKER; },
       " checker color rgbf<1, 1, 1, 0> color rgbf<1, 1, 1, 0>\n    }"},
      {"three colours tile as a hexagon",
       [](TextureRecord* r) { r->pigment.kind = PIGMENT_CHECKER3; },
       " hexagon color rgbf<1, 1, 1, 0> color rgbf<1, 1, 1, 0> color rgbf<1, 1, 1, 0>"},
      {"gradient with map and turbulence",
       [](TextureRecord* r) {
         r->pigment.kind = PIGMENT_PATTERN;
         r->pigment.pattern = PATTERN_GRADIENT;
         r->pigment.gradientAxis = 1;
         // Entry 1 is used and entry 0 is not, so the map has a single line: unused entries are
         // skipped, not taken as the end of the map. With turbFlags 7 the turbulence, frequency
         // and phase lines appear even where their value is 0.
         r->pigment.mapUsed[1] = 1;
         r->pigment.mapValue[1] = 0.5f;
         r->pigment.turbFlags = 7;
       },
       " gradient y\n        color_map {\n            [0.5  color rgbf<1, 1, 1, 0>]\n        }"
       "\n        turbulence 0\n        octaves 6\n        omega 0.5\n        lambda 2"
       "\n        frequency 1\n        phase 0\n    }"},
      {"agate",
       [](TextureRecord* r) {
         r->pigment.kind = 3, r->pigment.pattern = 3, r->pigment.mapUsed[0] = 1;
       },
       " agate   agate_turb 0\n"},
      {"image map",
       [](TextureRecord* r) {
         r->pigment.kind = PIGMENT_IMAGE_MAP;
         r->pigment.imageType = MAP_TGA;
         strcpy(r->pigment.imageFile, "a.tga");
         r->pigment.once = 1;
       },
       "\n        image_map {\n            tga \"a.tga\" once\n            map_type 0\n        }"},
      {"ripples",
       [](TextureRecord* r) { r->normal.kind = NORMAL_RIPPLES, r->normal.ripples = 0.3f; },
       "\n    normal {\n        ripples 0.3\n    }"},
      {"bump map",
       [](TextureRecord* r) {
         r->normal.kind = NORMAL_BUMP_MAP;
         // The type and the size are left at their new values, which give gif and bump_size 5.
         // once is unset, so nothing follows the file name, unlike in the image map case.
         strcpy(r->normal.bumpFile, "b.gif");
       },
       "\n        bump_map {\n            gif \"b.gif\"\n            use_color\n            "
       "bump_size 5"
       "\n            map_type 0\n        }"},
      {"tiles", [](TextureRecord* r) { r->kind = TEXTURE_TILES, strcpy(r->tile2, "Jade"); },
       "\n        }\n    tile2\n        texture { Jade }\n    }\n}"},
      {"layered",
       [](TextureRecord* r) {
         // A layered texture is a row of texture blocks after the equals sign, the record's own
         // first, then layer2 and layer3. The other kinds open a single block on the declaration's
         // line.
         r->kind = TEXTURE_LAYERED, strcpy(r->layer2, "Jade"), strcpy(r->layer3, "Glass");
       },
       "\n\n#declare T =\n    texture {\n    pigment { color rgbf<1, 1, 1, 0>\n    }"
       "\n    }\n    texture { Jade }\n    texture { Glass }"},
  };
  for (auto& c : cases) {
    // A fresh record for each case keeps the settings of one from reaching the next.
    TextureRecord r = Named("T");
    c.set(&r);
    std::string text = Declaration(r);
    EXPECT_NE(text.find(c.text), std::string::npos) << c.what << ":\n" << text;
  }
}

// Declarations the ray tracer could not read are mended: a dump map, a map type it refuses.
TEST_F(FilesTest, UnreadableTexturePartsAreMended) {
  TextureRecord t = Named("T");
  t.pigment.kind = PIGMENT_IMAGE_MAP;
  // The image map is dropped as a whole and colour 1 is written in its place.
  t.pigment.imageType = MAP_DUMP;
  std::string text = Declaration(t);
  EXPECT_EQ(text.find("dump"), std::string::npos);
  EXPECT_NE(text.find("pigment { color rgbf<1, 1, 1, 0>"), std::string::npos);
  t.pigment.imageType = MAP_GIF;
  // Here the map itself stays and just its type is replaced, with a message in the transcript.
  t.pigment.mapType = 3;
  text = Declaration(t);
  EXPECT_NE(text.find("map_type 0"), std::string::npos);
  EXPECT_NE(CmdTranscript().find("map_type 3 written as 0"), std::string::npos);
}

namespace {
void UseTexture(Layer* l, const char* name) {
  strcpy(l->texture, name);
}
}  // namespace

// Only textures the visible scene uses are declared; parts before their users; references
// in the spelling of the declaration; cycles and unknown names left out with a warning.
TEST_F(FilesTest, SceneTexturesInDependencyOrder) {
  TextureRecord top = Named("Top Coat");  // a name that is no identifier
  // Top is stored ahead of Base but uses it, so writing in file order would put the declarations
  // the wrong way round.
  top.kind = TEXTURE_LAYERED;
  strcpy(top.layer2, "base");
  strcpy(top.layer3, "jade");  // the library spells it Jade
  TextureRecord hidden = Named("Hidden");
  TextureRecord base = Named("Base");
  TextureRecord loopA = Named("LoopA");
  loopA.kind = TEXTURE_TILES;
  strcpy(loopA.tile2, "LoopB");
  TextureRecord loopB = Named("LoopB");
  loopB.kind = TEXTURE_TILES;
  // The two loop records name each other, one of them in another case, so the cycle is found only
  // if names are compared without regard to case.
  strcpy(loopB.tile2, "loopa");
  for (TextureRecord* t : {&top, &hidden, &base, &loopA, &loopB}) ASSERT_EQ(StoreWorkTexture(t), 1);

  // A texture is used in two ways here, by a layer and by a single object, and both references
  // differ in case from the stored names.
  UseTexture(FirstLayer, "top coat");
  ObjectNode* n = AddPrimitiveNode(Sphere(1));
  strcpy(n->texture, "LOOPA");
  Layer* off = NewLayerAtTail();
  off->visible = 0;
  UseTexture(off, "Hidden");
  AddPrimitiveNode(Sphere(2));
  CmdTranscriptClear();
  std::string text = CaptureExport([] { WritePovTextures(); });

  EXPECT_EQ(text.find("Hidden"), std::string::npos);
  size_t baseAt = text.find("#declare Base = texture {");
  size_t topAt = text.find("#declare Top_Coat =");
  ASSERT_NE(baseAt, std::string::npos);
  ASSERT_NE(topAt, std::string::npos);
  EXPECT_LT(baseAt, topAt);
  EXPECT_NE(text.find("texture { Base }"), std::string::npos);
  EXPECT_NE(text.find("texture { Jade }"), std::string::npos);
  // The scene enters the cycle at LoopA, so LoopB is declared first as its part, and the reference
  // from LoopB back to LoopA is the one that gets the warning.
  EXPECT_LT(text.find("#declare LoopB"), text.find("#declare LoopA"));
  EXPECT_NE(CmdTranscript().find("refers back to itself"), std::string::npos);
  // The names remain known after the declarations are written, so references can still be looked
  // up. Cherry_Wood is not used by this scene but resolves to the library's spelling, while an
  // unknown name gives null and a message.
  EXPECT_STREQ(PovTextureReference("TOP COAT"), "Top_Coat");
  EXPECT_STREQ(PovTextureReference("loopa"), "LoopA");
  EXPECT_STREQ(PovTextureReference("cherry_wood"), "Cherry_Wood");
  EXPECT_EQ(PovTextureReference("Nowhere"), nullptr);
  EXPECT_NE(CmdTranscript().find("texture <Nowhere> not found"), std::string::npos);
  // The table of names outlives the test body, so it is emptied here for whatever runs next.
  ResetPovTextureNames();
}

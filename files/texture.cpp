// Texture records, the work texture file, the library list and the name list of the chooser.
// The declarations of the scene file are written in texture_pov.cpp.
#include "files/texture.h"

#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "base/text.h"
#include "files/replace_file.h"
#include "ui/config.h"
#include "ui/console.h"

static_assert(std::endian::native == std::endian::little, "the texture file is little-endian");

char CurrentTextureName[21];
FILE* TextureListFile = nullptr;
int TextureListOpen = 0;

// ---- paths -----------------------------------------------------------------------------

static void JoinPath(char* out, size_t size, const char* dir, const char* name) {
  snprintf(out, size, "%s/%s", dir, name);
}

void WorkTexturePath(char* out, size_t size) {
  JoinPath(out, size, WorkDir, "textures.wrk");
}
// The temporary of a rewrite of textures.wrk, beside it.
static const char kWorkTextureTemp[] = "work.tmp";
void WorkTextureTempPath(char* out, size_t size) {
  JoinPath(out, size, WorkDir, kWorkTextureTemp);
}
void TextureLibraryPath(char* out, size_t size) {
  JoinPath(out, size, SupportDir, "textures.dat");
}
void TextureListPath(char* out, size_t size) {
  JoinPath(out, size, WorkDir, "texture.tmp");
}

// ---- the record in its file form -------------------------------------------------------

namespace {

struct Bytes {
  unsigned char* p;
  void U8(int at, uint8_t v) { p[at] = v; }
  void I32(int at, int32_t v) { memcpy(p + at, &v, 4); }
  void U32(int at, uint32_t v) { memcpy(p + at, &v, 4); }
  void F32(int at, float v) { memcpy(p + at, &v, 4); }
  void F64(int at, double v) { memcpy(p + at, &v, 8); }
  void Text(int at, const char* s, int n) {
    size_t len = strnlen(s, n);
    memcpy(p + at, s, len);  // the rest stays zero
  }
  void Colour(int at, const ColorRGBF& c) {
    F32(at, c.r);
    F32(at + 4, c.g);
    F32(at + 8, c.b);
    F32(at + 12, c.filter);
  }
  void Vec(int at, const Vector3& v) {
    F64(at, v.x);
    F64(at + 8, v.y);
    F64(at + 16, v.z);
  }
  void Transform(int at, const PovTransform& t) {
    Vec(at, t.translate);
    Vec(at + 24, t.rotate);
    Vec(at + 48, t.scale);
  }
};

struct Reader {
  const unsigned char* p;
  int repaired = 0;
  uint8_t U8(int at) const { return p[at]; }
  int8_t I8(int at) const { return static_cast<int8_t>(p[at]); }
  template <class T>
  T Raw(int at) const {
    T v;
    memcpy(&v, p + at, sizeof v);
    return v;
  }
  // A number that is not finite takes the given new-record value.
  template <class T>
  T Finite(int at, T fallback) {
    T v = Raw<T>(at);
    if (!std::isfinite(v)) {
      ++repaired;
      return fallback;
    }
    return v;
  }
  int32_t I32(int at) const { return Raw<int32_t>(at); }
  uint32_t U32(int at) const { return Raw<uint32_t>(at); }
  float F32(int at, float fallback) { return Finite<float>(at, fallback); }
  double F64(int at, double fallback) { return Finite<double>(at, fallback); }
  // n raw bytes into a char[n] field, the last byte always a NUL.
  void Text(int at, char* out, int n) {
    memcpy(out, p + at, n);
    out[n - 1] = '\0';
  }
  ColorRGBF Colour(int at) {
    ColorRGBF c;
    c.r = F32(at, 1.0f);
    c.g = F32(at + 4, 1.0f);
    c.b = F32(at + 8, 1.0f);
    c.filter = F32(at + 12, 0.0f);
    return c;
  }
  Vector3 Vec(int at, double fallback) {
    return Vector3(F64(at, fallback), F64(at + 8, fallback), F64(at + 16, fallback));
  }
  PovTransform Transform(int at) {
    PovTransform t;
    t.translate = Vec(at, 0.0);
    t.rotate = Vec(at + 24, 0.0);
    t.scale = Vec(at + 48, 1.0);
    return t;
  }
};

// Offsets of the parts in the record.
constexpr int kPigmentAt = 20;
constexpr int kNormalAt = 628;
constexpr int kFinishAt = 776;

}  // namespace

void EncodeTextureRecord(const TextureRecord& t, unsigned char out[kTextureRecordSize]) {
  memset(out, 0, kTextureRecordSize);
  Bytes b{out};
  b.Text(0, t.name, kTextureRecordNameSize);

  const PigmentRecord& pg = t.pigment;
  const int p = kPigmentAt;
  b.Colour(p + 0, pg.colour1);
  b.Colour(p + 16, pg.colour2);
  b.Colour(p + 32, pg.colour3);
  b.U8(p + 48, pg.kind);
  b.I32(p + 52, pg.pattern);
  b.U8(p + 56, pg.gradientAxis);
  b.I32(p + 60, pg.mandelIterations);
  b.F32(p + 64, pg.agateTurb);
  for (int i = 0; i < kColourMapEntries; ++i) {
    b.Colour(p + 68 + 16 * i, pg.mapColour[i]);
    b.F32(p + 388 + 4 * i, pg.mapValue[i]);
    b.U8(p + 468 + i, pg.mapUsed[i]);
  }
  b.U8(p + 488, pg.turbFlags);
  b.I32(p + 492, pg.frequency);
  b.I32(p + 496, pg.octaves);
  b.F32(p + 500, pg.phase);
  b.F32(p + 504, pg.turbulence);
  b.F32(p + 508, pg.omega);
  b.F32(p + 512, pg.lambda);
  b.Text(p + 516, pg.imageFile, kMapFileNameSize);
  b.U8(p + 529, pg.imageType);
  b.U8(p + 530, static_cast<uint8_t>(pg.mapType));
  b.U8(p + 531, static_cast<uint8_t>(pg.interpolate));
  b.U8(p + 532, pg.interpolateWritten);
  b.U8(p + 533, pg.once);
  b.Transform(p + 536, pg.transform);

  const NormalRecord& nm = t.normal;
  const int n = kNormalAt;
  b.U8(n + 0, nm.kind);
  b.F32(n + 4, nm.bumps);
  b.F32(n + 8, nm.dents);
  b.F32(n + 12, nm.ripples);
  b.F32(n + 16, nm.waves);
  b.F32(n + 20, nm.wrinkles);
  b.U8(n + 24, nm.turbFlags);
  b.F32(n + 28, nm.turbulence);
  b.F32(n + 32, nm.omega);
  b.F32(n + 36, nm.lambda);
  b.F32(n + 40, nm.phase);
  b.I32(n + 44, nm.octaves);
  b.I32(n + 48, nm.frequency);
  b.Text(n + 52, nm.bumpFile, kMapFileNameSize);
  b.U8(n + 65, static_cast<uint8_t>(nm.interpolate));
  b.U8(n + 66, static_cast<uint8_t>(nm.mapType));
  b.U8(n + 67, nm.bumpType);
  b.U8(n + 68, nm.once);
  b.U8(n + 69, nm.useIndex);
  b.U8(n + 70, nm.interpolateWritten);
  b.F32(n + 72, nm.bumpSize);
  b.Transform(n + 76, nm.transform);

  const FinishRecord& fn = t.finish;
  const int f = kFinishAt;
  const float values[11] = {fn.diffuse,    fn.brilliance, fn.crand,     fn.ambient,
                            fn.reflection, fn.phong,      fn.phongSize, fn.specular,
                            fn.roughness,  fn.refraction, fn.ior};
  for (int i = 0; i < 11; ++i) b.F32(f + 4 * i, values[i]);
  b.U32(f + 44, fn.flags);

  b.U8(824, t.kind);
  b.Text(825, t.tile2, kTextureRecordNameSize);
  b.Text(845, t.layer2, kTextureRecordNameSize);
  b.Text(865, t.layer3, kTextureRecordNameSize);
  b.Transform(888, t.transform);
}

int DecodeTextureRecord(const unsigned char in[kTextureRecordSize], TextureRecord* t) {
  *t = TextureRecord();
  Reader r{in};
  r.Text(0, t->name, kTextureRecordNameSize);

  PigmentRecord& pg = t->pigment;
  const int p = kPigmentAt;
  pg.colour1 = r.Colour(p + 0);
  pg.colour2 = r.Colour(p + 16);
  pg.colour3 = r.Colour(p + 32);
  pg.kind = r.U8(p + 48);
  pg.pattern = r.I32(p + 52);
  pg.gradientAxis = r.U8(p + 56);
  pg.mandelIterations = r.I32(p + 60);
  pg.agateTurb = r.F32(p + 64, 0.0f);
  for (int i = 0; i < kColourMapEntries; ++i) {
    pg.mapColour[i] = r.Colour(p + 68 + 16 * i);
    pg.mapValue[i] = r.F32(p + 388 + 4 * i, 0.0f);
    pg.mapUsed[i] = r.U8(p + 468 + i);
  }
  pg.turbFlags = r.U8(p + 488);
  pg.frequency = r.I32(p + 492);
  pg.octaves = r.I32(p + 496);
  pg.phase = r.F32(p + 500, 0.0f);
  pg.turbulence = r.F32(p + 504, 0.0f);
  pg.omega = r.F32(p + 508, 0.5f);
  pg.lambda = r.F32(p + 512, 2.0f);
  r.Text(p + 516, pg.imageFile, kMapFileNameSize);
  pg.imageType = r.U8(p + 529);
  pg.mapType = r.I8(p + 530);
  pg.interpolate = r.I8(p + 531);
  pg.interpolateWritten = r.U8(p + 532);
  pg.once = r.U8(p + 533);
  pg.transform = r.Transform(p + 536);

  NormalRecord& nm = t->normal;
  const int n = kNormalAt;
  nm.kind = r.U8(n + 0);
  nm.bumps = r.F32(n + 4, 0.0f);
  nm.dents = r.F32(n + 8, 0.0f);
  nm.ripples = r.F32(n + 12, 0.0f);
  nm.waves = r.F32(n + 16, 0.0f);
  nm.wrinkles = r.F32(n + 20, 0.0f);
  nm.turbFlags = r.U8(n + 24);
  nm.turbulence = r.F32(n + 28, 0.0f);
  nm.omega = r.F32(n + 32, 0.5f);
  nm.lambda = r.F32(n + 36, 2.0f);
  nm.phase = r.F32(n + 40, 0.0f);
  nm.octaves = r.I32(n + 44);
  nm.frequency = r.I32(n + 48);
  r.Text(n + 52, nm.bumpFile, kMapFileNameSize);
  nm.interpolate = r.I8(n + 65);
  nm.mapType = r.I8(n + 66);
  nm.bumpType = r.U8(n + 67);
  nm.once = r.U8(n + 68);
  nm.useIndex = r.U8(n + 69);
  nm.interpolateWritten = r.U8(n + 70);
  nm.bumpSize = r.F32(n + 72, 5.0f);
  nm.transform = r.Transform(n + 76);

  FinishRecord& fn = t->finish;
  const int f = kFinishAt;
  fn.diffuse = r.F32(f + 0, 0.6f);
  fn.brilliance = r.F32(f + 4, 1.0f);
  fn.crand = r.F32(f + 8, 0.0f);
  fn.ambient = r.F32(f + 12, 0.1f);
  fn.reflection = r.F32(f + 16, 0.0f);
  fn.phong = r.F32(f + 20, 0.0f);
  fn.phongSize = r.F32(f + 24, 40.0f);
  fn.specular = r.F32(f + 28, 0.0f);
  fn.roughness = r.F32(f + 32, 0.05f);
  fn.refraction = r.F32(f + 36, 0.0f);
  fn.ior = r.F32(f + 40, 1.0f);
  fn.flags = r.U32(f + 44);

  t->kind = r.U8(824);
  r.Text(825, t->tile2, kTextureRecordNameSize);
  r.Text(845, t->layer2, kTextureRecordNameSize);
  r.Text(865, t->layer3, kTextureRecordNameSize);
  t->transform = r.Transform(888);
  return r.repaired;
}

// ---- reading and rewriting textures.wrk ------------------------------------------------

// Opens textures.wrk for reading, creating it empty when there is none. Null (after the
// message) when neither works.
static FILE* OpenWorkTextures(bool create) {
  char path[512];
  WorkTexturePath(path, sizeof path);
  FILE* f = fopen(path, "rb");
  if (!f && errno == ENOENT && create) {
    FILE* made = fopen(path, "wb");
    if (made) {
      fclose(made);
      f = fopen(path, "rb");
    }
  }
  if (!f && (create || errno != ENOENT)) CmdPrintf("Can't open/create textures.wrk");
  return f;
}

// The next whole record of f; false at the end (a short last record ends the file).
static bool ReadTextureRecord(FILE* f, TextureRecord* t) {
  unsigned char raw[kTextureRecordSize];
  if (fread(raw, 1, sizeof raw, f) != sizeof raw) return false;
  DecodeTextureRecord(raw, t);
  return true;
}

// Every record of textures.wrk. 0 when the file exists but cannot be read (message printed);
// *missing tells that there is no file at all.
static int ReadAllWorkTextures(std::vector<TextureRecord>* all, bool* missing) {
  all->clear();
  char path[512];
  WorkTexturePath(path, sizeof path);
  FILE* f = fopen(path, "rb");
  *missing = false;
  if (!f) {
    if (errno == ENOENT) {
      *missing = true;
      return 1;
    }
    CmdPrintf("Can't open/create textures.wrk");
    return 0;
  }
  TextureRecord t;
  while (ReadTextureRecord(f, &t)) all->push_back(t);
  fclose(f);
  return 1;
}

// Writes all records to work.tmp, checks every write and the close, then lets work.tmp take
// the place of textures.wrk in one rename. On any failure the old file stays as it was.
static int ReplaceWorkTextures(const std::vector<TextureRecord>& all) {
  char path[512];
  WorkTexturePath(path, sizeof path);
  Replacement replacement;
  FILE* f = OpenReplacement(path, "wb", &replacement, kWorkTextureTemp);
  if (!f) {
    CmdPrintf("Can't open/create work.tmp");
    return 0;
  }
  bool ok = true;
  unsigned char raw[kTextureRecordSize];
  for (const TextureRecord& t : all) {
    EncodeTextureRecord(t, raw);
    if (fwrite(raw, 1, sizeof raw, f) != sizeof raw) {
      ok = false;
      break;
    }
  }
  ok = FinishReplacement(f, replacement, ok) && ok;
  if (!ok) {
    CmdPrintf("Can't write work.tmp, textures.wrk is unchanged");
  }
  return ok ? 1 : 0;
}

int FindWorkTexture(TextureRecord* out, const char* name) {
  FILE* f = OpenWorkTextures(true);
  if (!f) return 0;
  int found = 0;
  while (ReadTextureRecord(f, out)) {
    if (SameString(out->name, name)) {
      found = 1;
      break;
    }
  }
  fclose(f);
  return found;
}

int StoreWorkTexture(const TextureRecord* t) {
  std::vector<TextureRecord> all;
  bool missing;
  if (!ReadAllWorkTextures(&all, &missing)) return 0;
  bool replaced = false;
  for (TextureRecord& r : all) {
    if (SameString(r.name, t->name)) {
      r = *t;
      replaced = true;
      break;
    }
  }
  if (!replaced) all.push_back(*t);
  if (!ReplaceWorkTextures(all)) return 0;
  CopyText(CurrentTextureName, t->name);
  return 1;
}

int DeleteWorkTexture(const char* name) {
  std::vector<TextureRecord> all;
  bool missing;
  if (!ReadAllWorkTextures(&all, &missing)) return 0;
  if (missing) return 1;  // nothing to delete from
  std::vector<TextureRecord> kept;
  kept.reserve(all.size());
  for (const TextureRecord& r : all)
    if (!SameString(r.name, name)) kept.push_back(r);
  if (!ReplaceWorkTextures(kept)) return 0;
  CurrentTextureName[0] = '\0';
  return 1;
}

// ---- the library and the list file -----------------------------------------------------

// Reads one line of f (without its newline and a carriage return before it) cut to 20
// characters; false at the end of the file.
static bool ReadLibraryLine(FILE* f, char out[kLibraryNameSize]) {
  int c, n = 0;
  bool any = false;
  while ((c = fgetc(f)) != EOF) {
    any = true;
    if (c == '\n') break;
    if (n < kLibraryNameSize - 1) out[n++] = static_cast<char>(c);
  }
  if (n > 0 && out[n - 1] == '\r') --n;
  out[n] = '\0';
  return any;
}

void CloseTextureList() {
  if (TextureListFile) fclose(TextureListFile);
  TextureListFile = nullptr;
  TextureListOpen = 0;
}

void RemoveTextureList() {
  CloseTextureList();
  char path[512];
  TextureListPath(path, sizeof path);
  remove(path);
}

static bool WriteListSlot(FILE* f, const char* name) {
  unsigned char slot[kTextureListSlotSize] = {};
  memcpy(slot, name, strnlen(name, kLibraryNameSize - 1));
  return fwrite(slot, 1, sizeof slot, f) == sizeof slot;
}

int BuildTextureList() {
  char path[512];
  TextureLibraryPath(path, sizeof path);
  FILE* library = fopen(path, "rb");
  if (!library) {
    CmdPrintf("Can't open textures.dat");
    return 0;
  }
  FILE* work = OpenWorkTextures(true);
  if (!work) {
    fclose(library);
    return 0;
  }
  CloseTextureList();
  TextureListPath(path, sizeof path);
  FILE* list = fopen(path, "w+b");
  if (!list) {
    CmdPrintf("Can't open/create texture.tmp");
    fclose(work);
    fclose(library);
    return 0;
  }
  bool ok = true;
  TextureRecord t;
  while (ok && ReadTextureRecord(work, &t)) ok = WriteListSlot(list, t.name);
  char name[kLibraryNameSize];
  while (ok && ReadLibraryLine(library, name)) {
    if (name[0] == '\0') continue;  // a blank line names no texture
    ok = WriteListSlot(list, name);
  }
  fclose(work);
  fclose(library);
  if (!ok || fflush(list) != 0) {
    CmdPrintf("Can't open/create texture.tmp");
    fclose(list);
    return 0;
  }
  TextureListFile = list;
  TextureListOpen = 1;
  return 1;
}

int TextureListCount() {
  if (!TextureListFile) return 0;
  if (fseek(TextureListFile, 0, SEEK_END) != 0) return 0;
  long size = ftell(TextureListFile);
  return size < 0 ? 0 : static_cast<int>(size / kTextureListSlotSize);
}

bool TextureListName(int index, char out[kLibraryNameSize]) {
  out[0] = '\0';
  if (!TextureListFile || index < 0) return false;
  unsigned char slot[kTextureListSlotSize];
  if (fseek(TextureListFile, static_cast<long>(index) * kTextureListSlotSize, SEEK_SET) != 0)
    return false;
  if (fread(slot, 1, sizeof slot, TextureListFile) != sizeof slot) return false;
  memcpy(out, slot, kLibraryNameSize - 1);
  out[kLibraryNameSize - 1] = '\0';
  return true;
}

// The names of textures.dat in file order (blank lines left out); empty without the file.
std::vector<std::string> ReadTextureLibrary() {
  std::vector<std::string> names;
  char path[512];
  TextureLibraryPath(path, sizeof path);
  FILE* f = fopen(path, "rb");
  if (!f) return names;
  char name[kLibraryNameSize];
  while (ReadLibraryLine(f, name))
    if (name[0]) names.emplace_back(name);
  fclose(f);
  return names;
}

// Every record of textures.wrk, for the scene writer (no file: none).
std::vector<TextureRecord> ReadWorkTexturesForExport(int* repaired) {
  std::vector<TextureRecord> all;
  *repaired = 0;
  char path[512];
  WorkTexturePath(path, sizeof path);
  FILE* f = fopen(path, "rb");
  if (!f) return all;
  unsigned char raw[kTextureRecordSize];
  TextureRecord t;
  while (fread(raw, 1, sizeof raw, f) == sizeof raw) {
    *repaired += DecodeTextureRecord(raw, &t);
    all.push_back(t);
  }
  fclose(f);
  return all;
}

void ResetTextureState() {
  CloseTextureList();
  CurrentTextureName[0] = '\0';
}

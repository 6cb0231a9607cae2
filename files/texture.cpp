// Texture records, the work texture file, the library list and the name list of the chooser.
// The declarations of the scene file are written in texture_pov.cpp.
#include "files/texture.h"

#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cmath>
#include <cstddef>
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

// How a value is kept in the 960 bytes.
enum class Stored : uint8_t {
  Raw,     // bytes as they are in memory: one-byte values, int32_t and uint32_t
  Float,   // floats (one, a colour or a list): one that is not finite reads back as new
  Double,  // doubles (a transform): likewise
  Text,    // a char array: the text up to its NUL, then zeros; read back with a NUL last
};

// One value of the record: where it sits in the file, the member that holds it and its
// size (the same in the file and in memory).
struct RecordField {
  int at;
  size_t member;
  size_t bytes;
  Stored type;
};

// Offsets of the parts in the record.
constexpr int kPigmentAt = 20;
constexpr int kNormalAt = 628;
constexpr int kFinishAt = 776;

#define FIELD(at, member, type) \
  { at, offsetof(TextureRecord, member), sizeof(TextureRecord{}.member), Stored::type }
#define PIGMENT(at, member, type) FIELD(kPigmentAt + (at), pigment.member, type)
#define NORMAL(at, member, type) FIELD(kNormalAt + (at), normal.member, type)
#define FINISH(at, member) FIELD(kFinishAt + (at), finish.member, Float)

// The one layout of the record, read by the encoder and the decoder alike, in file order.
constexpr RecordField kRecordFields[] = {
    FIELD(0, name, Text),

    PIGMENT(0, colour1, Float),
    PIGMENT(16, colour2, Float),
    PIGMENT(32, colour3, Float),
    PIGMENT(48, kind, Raw),
    PIGMENT(52, pattern, Raw),
    PIGMENT(56, gradientAxis, Raw),
    PIGMENT(60, mandelIterations, Raw),
    PIGMENT(64, agateTurb, Float),
    PIGMENT(68, mapColour, Float),
    PIGMENT(388, mapValue, Float),
    PIGMENT(468, mapUsed, Raw),
    PIGMENT(488, turbFlags, Raw),
    PIGMENT(492, frequency, Raw),
    PIGMENT(496, octaves, Raw),
    PIGMENT(500, phase, Float),
    PIGMENT(504, turbulence, Float),
    PIGMENT(508, omega, Float),
    PIGMENT(512, lambda, Float),
    PIGMENT(516, imageFile, Text),
    PIGMENT(529, imageType, Raw),
    PIGMENT(530, mapType, Raw),
    PIGMENT(531, interpolate, Raw),
    PIGMENT(532, interpolateWritten, Raw),
    PIGMENT(533, once, Raw),
    PIGMENT(536, transform, Double),

    NORMAL(0, kind, Raw),
    NORMAL(4, bumps, Float),
    NORMAL(8, dents, Float),
    NORMAL(12, ripples, Float),
    NORMAL(16, waves, Float),
    NORMAL(20, wrinkles, Float),
    NORMAL(24, turbFlags, Raw),
    NORMAL(28, turbulence, Float),
    NORMAL(32, omega, Float),
    NORMAL(36, lambda, Float),
    NORMAL(40, phase, Float),
    NORMAL(44, octaves, Raw),
    NORMAL(48, frequency, Raw),
    NORMAL(52, bumpFile, Text),
    NORMAL(65, interpolate, Raw),
    NORMAL(66, mapType, Raw),
    NORMAL(67, bumpType, Raw),
    NORMAL(68, once, Raw),
    NORMAL(69, useIndex, Raw),
    NORMAL(70, interpolateWritten, Raw),
    NORMAL(72, bumpSize, Float),
    NORMAL(76, transform, Double),

    FINISH(0, diffuse),
    FINISH(4, brilliance),
    FINISH(8, crand),
    FINISH(12, ambient),
    FINISH(16, reflection),
    FINISH(20, phong),
    FINISH(24, phongSize),
    FINISH(28, specular),
    FINISH(32, roughness),
    FINISH(36, refraction),
    FINISH(40, ior),
    FIELD(kFinishAt + 44, finish.flags, Raw),

    FIELD(824, kind, Raw),
    FIELD(825, tile2, Text),
    FIELD(845, layer2, Text),
    FIELD(865, layer3, Text),
    FIELD(888, transform, Double),
};
#undef FIELD
#undef PIGMENT
#undef NORMAL
#undef FINISH

// Every value inside the record, after the one before it, and a whole number of its numbers.
constexpr bool LayoutIsSound() {
  int end = 0;
  for (const RecordField& f : kRecordFields) {
    if (f.at < end || f.at + static_cast<int>(f.bytes) > kTextureRecordSize) return false;
    if (f.type == Stored::Float && f.bytes % sizeof(float) != 0) return false;
    if (f.type == Stored::Double && f.bytes % sizeof(double) != 0) return false;
    end = f.at + static_cast<int>(f.bytes);
  }
  return true;
}
static_assert(LayoutIsSound(), "the fields of the texture record overlap or leave it");
static_assert(sizeof(ColorRGBF) == 4 * sizeof(float) && sizeof(PovTransform) == 9 * sizeof(double),
              "colours and transforms are kept as their numbers alone");

// The numbers of one Float or Double field from the file: each finite one is taken, each
// other leaves the member as it is (the new-record value); returns how many were left.
template <class T>
int TakeFinite(char* member, const unsigned char* in, size_t bytes) {
  int repaired = 0;
  for (size_t k = 0; k < bytes; k += sizeof(T)) {
    T v;
    memcpy(&v, in + k, sizeof v);
    if (std::isfinite(v))
      memcpy(member + k, &v, sizeof v);
    else
      ++repaired;
  }
  return repaired;
}

}  // namespace

void EncodeTextureRecord(const TextureRecord& t, unsigned char out[kTextureRecordSize]) {
  memset(out, 0, kTextureRecordSize);
  const char* base = reinterpret_cast<const char*>(&t);
  for (const RecordField& f : kRecordFields) {
    const char* member = base + f.member;
    if (f.type == Stored::Text)
      memcpy(out + f.at, member, strnlen(member, f.bytes));  // the rest stays zero
    else
      memcpy(out + f.at, member, f.bytes);
  }
}

int DecodeTextureRecord(const unsigned char in[kTextureRecordSize], TextureRecord* t) {
  *t = TextureRecord();
  char* base = reinterpret_cast<char*>(t);
  int repaired = 0;
  for (const RecordField& f : kRecordFields) {
    char* member = base + f.member;
    switch (f.type) {
      case Stored::Raw:
        memcpy(member, in + f.at, f.bytes);
        break;
      case Stored::Float:
        repaired += TakeFinite<float>(member, in + f.at, f.bytes);
        break;
      case Stored::Double:
        repaired += TakeFinite<double>(member, in + f.at, f.bytes);
        break;
      case Stored::Text:
        memcpy(member, in + f.at, f.bytes);
        member[f.bytes - 1] = '\0';
        break;
    }
  }
  return repaired;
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

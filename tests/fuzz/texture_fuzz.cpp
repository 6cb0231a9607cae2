// Fuzz target of the texture files: an input is split into textures.dat (the library names)
// and textures.wrk (the binary records). Both are read by the lookup, the chooser's name
// list and the scene writer's declarations (every record used by the scene); now and then a
// record is stored and deleted again, which rewrites the file. The record form must
// survive a decode and encode unchanged once decoded.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/text.h"
#include "files/pov_export.h"
#include "files/texture.h"
#include "fuzz_files.h"
#include "model/layer.h"
#include "model/records.h"
#include "ui/config.h"
#include "ui/console.h"

namespace {

std::string LibraryPath, WorkPath, ScenePath;

std::string RecordBytes(const TextureRecord& t) {
  unsigned char raw[kTextureRecordSize];
  EncodeTextureRecord(t, raw);
  return std::string(reinterpret_cast<char*>(raw), sizeof raw);
}

void WriteSeeds() {
  TextureRecord plain;
  CopyText(plain.name, "Plain");
  plain.finish.flags = FINISH_PHONG | FINISH_METALLIC;
  TextureRecord tiles = plain;
  CopyText(tiles.name, "Tiles");
  tiles.kind = TEXTURE_TILES;
  CopyText(tiles.tile2, "Plain");
  tiles.pigment.kind = PIGMENT_PATTERN;
  tiles.pigment.pattern = PATTERN_WOOD;
  tiles.pigment.mapUsed[0] = tiles.pigment.mapUsed[3] = 1;
  tiles.normal.kind = NORMAL_BUMP_MAP;
  TextureRecord layered = plain;
  CopyText(layered.name, "Layered");
  layered.kind = TEXTURE_LAYERED;
  CopyText(layered.layer2, "Layered");  // refers back to itself
  CopyText(layered.layer3, "Jade");
  layered.pigment.kind = PIGMENT_IMAGE_MAP;
  CopyText(layered.pigment.imageFile, "map.gif");
  const std::string library = "Jade\r\n\nStone_1\nA_name_longer_than_twenty\n";
  const std::string records = RecordBytes(plain) + RecordBytes(tiles) + RecordBytes(layered);
  std::string head(3, '\0');
  head[1] = char(library.size() & 0xFF), head[2] = char(library.size() >> 8);
  fuzz::Seed("three", head + library + records);
  fuzz::Seed("library", fuzz::SourceFile("support/textures.dat"));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::SilenceStdout();
  fuzz::MakeDir("texture");
  // No window: the console keeps its transcript only (its drawing is fuzzed elsewhere).
  SetDefaults();
  CopyText(WorkDir, fuzz::Dir().c_str());
  CopyText(SupportDir, fuzz::Dir().c_str());
  LibraryPath = fuzz::PathOf("textures.dat");
  WorkPath = fuzz::PathOf("textures.wrk");
  ScenePath = fuzz::PathOf("scene.pov");
  WriteSeeds();
  return 0;
}

// Input: a flag byte, the length of the textures.dat part (two bytes, little-endian), the
// textures.dat part, the rest textures.wrk.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  const uint8_t flags = data[0];
  size_t libraryLength = data[1] | (size_t(data[2]) << 8);
  data += 3, size -= 3;
  if (libraryLength > size) libraryLength = size;
  if (!fuzz::WriteFile(LibraryPath, data, libraryLength)) return 0;
  if (!fuzz::WriteFile(WorkPath, data + libraryLength, size - libraryLength)) return 0;
  CmdTranscriptClear();
  CurrentTextureName[0] = '\0';

  // Decoding is repair: a decoded record encodes to bytes that decode to the same bytes.
  int repaired = 0;
  std::vector<TextureRecord> records = ReadWorkTexturesForExport(&repaired);
  FUZZ_CHECK(records.size() == (size - libraryLength) / kTextureRecordSize);
  for (const TextureRecord& t : records) {
    FUZZ_CHECK(strnlen(t.name, sizeof t.name) < sizeof t.name);
    const std::string once = RecordBytes(t);
    TextureRecord again;
    FUZZ_CHECK(DecodeTextureRecord(reinterpret_cast<const unsigned char*>(once.data()), &again) ==
               0);
    FUZZ_CHECK(RecordBytes(again) == once);
  }
  const std::vector<std::string> library = ReadTextureLibrary();
  for (const std::string& name : library)
    FUZZ_CHECK(!name.empty() && name.size() < kLibraryNameSize);

  TextureRecord found;
  const char* wanted = records.empty() ? "Jade" : records.back().name;
  FUZZ_CHECK(FindWorkTexture(&found, wanted) == (records.empty() ? 0 : 1));

  if (BuildTextureList()) {
    const int count = TextureListCount();
    FUZZ_CHECK(count == int(records.size() + library.size()));
    char name[kLibraryNameSize];
    for (int i = -1; i <= count; ++i)
      FUZZ_CHECK(TextureListName(i, name) == (i >= 0 && i < count) && strlen(name) < sizeof name);
    RemoveTextureList();
  }

  // The scene: one layer naming the first record, one object per record naming it, and one
  // object naming a library texture that is not there.
  FreeAllLayers();
  Layer* layer = NewLayerAtHead();
  if (!records.empty()) CopyText(layer->texture, records[0].name);
  TriangleRecord tri{Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, 1)};
  for (size_t i = 0; i <= records.size() && i < 64; ++i) {
    ObjectNode* n = NewObjectNode(CloneObjectRecord(&tri, KIND_TRIANGLE), KIND_TRIANGLE);
    CopyText(n->texture, i < records.size() ? records[i].name : "Not_There");
  }
  ExportFile = fopen(ScenePath.c_str(), "w");
  if (ExportFile) {
    WritePovTextures();
    for (const TextureRecord& t : records) {
      PovTextureReference(t.name);
      WritePovTexture(&t);
    }
    fclose(ExportFile);
    ExportFile = nullptr;
  }
  ResetPovTextureNames();
  FreeAllLayers();

  // Storing and deleting rewrites the whole file (with an fsync): only now and then.
  if (flags % 16 == 0 && !records.empty()) {
    TextureRecord t = records[0];
    if (!t.name[0]) CopyText(t.name, "Unnamed");
    FUZZ_CHECK(StoreWorkTexture(&t));
    FUZZ_CHECK(FindWorkTexture(&found, t.name) == 1);
    FUZZ_CHECK(DeleteWorkTexture(t.name));
    FUZZ_CHECK(FindWorkTexture(&found, t.name) == 0);
  }
  return 0;
}

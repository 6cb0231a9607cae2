// Textures: the named ray-tracer textures that layers and objects refer to by name. The
// user's own textures live in the binary work texture file "textures.wrk" of the work
// directory (one 960-byte record per texture, no header); the library "textures.dat" of the
// support directory lists names that the scene's include files declare. This module holds
// the record and its parts, the file operations, the name list "texture.tmp" for the
// chooser, and the writer of the texture declarations of the scene file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "model/vector3.h"

constexpr int kTextureRecordSize = 960;     // bytes of one record in textures.wrk
constexpr int kTextureListSlotSize = 22;    // bytes of one name slot in texture.tmp
constexpr int kTextureRecordNameSize = 20;  // name field of a record (19 characters)
constexpr int kLibraryNameSize = 21;        // a library name: 20 characters
constexpr int kMapFileNameSize = 13;        // image and bump map file names (8.3)
constexpr int kColourMapEntries = 20;

struct ColorRGBF {
  float r = 1.0f, g = 1.0f, b = 1.0f, filter = 0.0f;
};

struct PovTransform {
  Vector3 translate;
  Vector3 rotate;  // degrees
  Vector3 scale = Vector3(1, 1, 1);
};

// PigmentRecord kind.
enum : uint8_t {
  PIGMENT_COLOUR = 0,
  PIGMENT_CHECKER = 1,
  PIGMENT_CHECKER3 = 2,
  PIGMENT_PATTERN = 3,
  PIGMENT_IMAGE_MAP = 4,
};

// Pattern numbers of a pigment with a colour map.
enum : int32_t {
  PATTERN_MANDEL = 1,
  PATTERN_GRADIENT = 2,
  PATTERN_AGATE = 3,
  PATTERN_GRANITE = 4,
  PATTERN_LEOPARD = 5,
  PATTERN_MARBLE = 6,
  PATTERN_SPOTTED = 7,
  PATTERN_RADIAL = 8,
  PATTERN_BOZO = 9,
  PATTERN_WOOD = 10,
  PATTERN_ONION = 11,
};

// Turbulence flags of the pigment and the normal.
enum : uint8_t { TURB_FREQUENCY = 0x01, TURB_PHASE = 0x02, TURB_TURBULENCE = 0x04 };

// Image and bump map file types.
enum : uint8_t { MAP_GIF = 0, MAP_TGA = 1, MAP_IFF = 2, MAP_DUMP = 3 };

struct PigmentRecord {
  ColorRGBF colour1, colour2, colour3;
  uint8_t kind = PIGMENT_COLOUR;
  int32_t pattern = PATTERN_MARBLE;
  uint8_t gradientAxis = 0;  // 0 x, 1 y, 2 z
  int32_t mandelIterations = 0;
  float agateTurb = 0.0f;
  ColorRGBF mapColour[kColourMapEntries];
  float mapValue[kColourMapEntries] = {};
  uint8_t mapUsed[kColourMapEntries] = {};
  uint8_t turbFlags = 0;
  int32_t frequency = 1;
  int32_t octaves = 6;
  float phase = 0.0f;
  float turbulence = 0.0f;
  float omega = 0.5f;
  float lambda = 2.0f;
  char imageFile[kMapFileNameSize] = {};
  uint8_t imageType = MAP_GIF;
  int8_t mapType = 0;
  int8_t interpolate = 2;
  uint8_t interpolateWritten = 0;
  uint8_t once = 0;
  PovTransform transform;
};

// NormalRecord kind.
enum : uint8_t {
  NORMAL_NONE = 0,
  NORMAL_RIPPLES = 1,
  NORMAL_WAVES = 2,
  NORMAL_BUMPS = 3,
  NORMAL_DENTS = 4,
  NORMAL_WRINKLES = 5,
  NORMAL_BUMP_MAP = 6,
};

struct NormalRecord {
  uint8_t kind = NORMAL_NONE;
  float bumps = 0.0f;
  float dents = 0.0f;
  float ripples = 0.0f;
  float waves = 0.0f;
  float wrinkles = 0.0f;
  uint8_t turbFlags = 0;
  float turbulence = 0.0f;
  float omega = 0.5f;
  float lambda = 2.0f;
  float phase = 0.0f;
  int32_t octaves = 6;
  int32_t frequency = 1;
  char bumpFile[kMapFileNameSize] = {};
  int8_t interpolate = 2;
  int8_t mapType = 0;
  uint8_t bumpType = MAP_GIF;
  uint8_t once = 0;
  uint8_t useIndex = 0;  // 1 use_index, 0 use_color
  uint8_t interpolateWritten = 0;
  float bumpSize = 5.0f;
  PovTransform transform;
};

// FinishRecord flags: which items are written.
enum : uint32_t {
  FINISH_DIFFUSE = 0x001,
  FINISH_BRILLIANCE = 0x002,
  FINISH_CRAND = 0x004,
  FINISH_AMBIENT = 0x008,
  FINISH_REFLECTION = 0x010,
  FINISH_PHONG = 0x020,       // with phong_size
  FINISH_SPECULAR = 0x040,    // with roughness
  FINISH_REFRACTION = 0x080,  // with ior
  FINISH_METALLIC = 0x100,
};

struct FinishRecord {
  float diffuse = 0.6f;
  float brilliance = 1.0f;
  float crand = 0.0f;
  float ambient = 0.1f;
  float reflection = 0.0f;
  float phong = 0.0f;
  float phongSize = 40.0f;
  float specular = 0.0f;
  float roughness = 0.05f;
  float refraction = 0.0f;
  float ior = 1.0f;
  uint32_t flags = 0;
};

// TextureRecord kind.
enum : uint8_t { TEXTURE_PLAIN = 0, TEXTURE_TILES = 1, TEXTURE_LAYERED = 2 };

struct TextureRecord {
  char name[kTextureRecordNameSize] = {};
  PigmentRecord pigment;
  NormalRecord normal;
  FinishRecord finish;
  uint8_t kind = TEXTURE_PLAIN;
  char tile2[kTextureRecordNameSize] = {};   // kind 1
  char layer2[kTextureRecordNameSize] = {};  // kind 2
  char layer3[kTextureRecordNameSize] = {};  // kind 2
  PovTransform transform;
};

// The texture last stored or chosen (20 characters).
extern char CurrentTextureName[21];

// The open list file "texture.tmp" for the chooser, and whether it is open.
extern FILE* TextureListFile;
extern int TextureListOpen;
// Closes the list file and forgets the current texture name.
void ResetTextureState();

// ---- the record in its file form ----

// The 960 bytes of t at the offsets of textures.wrk (little-endian, IEEE floats; padding 0).
void EncodeTextureRecord(const TextureRecord& t, unsigned char out[kTextureRecordSize]);
// The record from its 960 bytes. Every text field ends in a NUL; a float or double that is not
// a finite number takes the new-record value. Returns the number of values so repaired.
int DecodeTextureRecord(const unsigned char in[kTextureRecordSize], TextureRecord* t);

// ---- the files ----

// Reads textures.wrk record by record into out; 1 at the first whose name equals name
// (ignoring case), else 0 (out then holds the last record read). Creates an empty file when
// there is none; "Can't open/create textures.wrk" when that fails.
int FindWorkTexture(TextureRecord* out, const char* name);
// Writes texture.tmp (the textures.wrk names, then the textures.dat names) and keeps it open.
int BuildTextureList();
// Number of name slots in the open list; the name of slot index (false past the end).
int TextureListCount();
bool TextureListName(int index, char out[kLibraryNameSize]);
// Closes the list file; RemoveTextureList also deletes texture.tmp from the work directory.
void CloseTextureList();
void RemoveTextureList();
// Replaces the first record of t's name (ignoring case) or appends t; sets CurrentTextureName.
// The file is rewritten through work.tmp, which then replaces it. 1 stored, 0 failed.
int StoreWorkTexture(const TextureRecord* t);
// Removes every record of that name and empties CurrentTextureName. 1 done, 0 failed (the
// file is then unchanged).
int DeleteWorkTexture(const char* name);

// Paths of the files (work or support directory + name).
void WorkTexturePath(char* out, size_t size);
void WorkTextureTempPath(char* out, size_t size);
void TextureLibraryPath(char* out, size_t size);
void TextureListPath(char* out, size_t size);

// ---- the scene file ----

// Writes the declaration of every textures.wrk record that a visible layer or an object of a
// visible layer uses, with the tile and layer parts they need declared before them; called by
// the scene export while ExportFile is open. It also settles the identifiers that
// PovTextureReference hands out until the next call.
void WritePovTextures();
// One declaration, written with PovPrintf.
void WritePovTexture(const TextureRecord* t);
// The identifier under which a texture name is declared or known to the scene (a textures.wrk
// record or a library name, matched ignoring case), or null when nothing declares it (a
// warning is printed once per name). Valid after WritePovTextures.
const char* PovTextureReference(const char* name);
// Forgets the names of the last WritePovTextures.
void ResetPovTextureNames();

// For the scene writer: every record of textures.wrk (none without the file), with the count
// of repaired numbers; the names of textures.dat in file order, blank lines left out.
std::vector<TextureRecord> ReadWorkTexturesForExport(int* repaired);
std::vector<std::string> ReadTextureLibrary();

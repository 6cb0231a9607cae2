// The texture declarations of the scene file: every work texture that the visible scene
// uses, each after the tile and layer parts it names, under identifiers the scene language
// accepts, and the references to them in that same spelling.
#include <cctype>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/text.h"
#include "files/pov_export.h"
#include "files/texture.h"
#include "model/layer.h"
#include "ui/console.h"

namespace {

// A record is kDeclaring while its parts are being resolved; meeting one in that state again means
// the chain of parts has closed on itself.
enum : int { kNotDeclared = 0, kDeclaring = 1, kDeclared = 2 };

// The names of the running export.
struct TextureNames {
  // While false, PovTextureReference answers with the bare identifier of a name and consults none
  // of the tables below.
  bool active = false;
  // records, ident and state run in parallel by index. They get their size before the first
  // Declare and keep it, because Declare holds references into records.
  std::vector<TextureRecord> records;
  std::vector<std::string> ident;  // empty for a later record of a name already taken
  std::vector<int> state;
  std::vector<std::string> library;
  // Names already reported by WarnOnce, so a missing texture used by many objects gives one
  // warning per export.
  std::vector<std::string> warned;
  // The record that answers each name: the first one given an identifier, by folded name.
  std::unordered_map<std::string, int> byName;
};
// Pointers returned by ResolvePart and PovTextureReference lead into this object, so they die when
// ResetPovTextureNames replaces it.
TextureNames Names;

// A name as the lookups compare it: case does not count (the rule of SameString).
std::string Folded(const char* name) {
  std::string key(name);
  // The cast to unsigned char is needed because tolower is undefined for negative values, which
  // accented letters can be where char is signed.
  for (char& c : key) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
  return key;
}

// Depth of nested part declarations beyond which a chain is treated like a cycle.
constexpr int kMaxPartDepth = 200;

// Index of the record that answers the name, or -1. Duplicates lead to the first record, the only
// one of them that has an identifier.
int FindRecord(const char* name) {
  auto it = Names.byName.find(Folded(name));
  return it == Names.byName.end() ? -1 : it->second;
}

int FindLibrary(const char* name) {
  for (size_t i = 0; i < Names.library.size(); ++i)
    if (SameString(Names.library[i].c_str(), name)) return static_cast<int>(i);
  return -1;
}

// The format must hold exactly one %s, which receives the name. Only the name decides whether a
// warning repeats, not the format.
void WarnOnce(const char* name, const char* format) {
  for (const std::string& w : Names.warned)
    if (SameString(w.c_str(), name)) return;
  Names.warned.emplace_back(name);
  CmdPrintf(format, name);
}

// ---- the text of one declaration -------------------------------------------------------

void WriteTransform(const PovTransform& t, const char* lead) {
  const Vector3& s = t.scale;
  const Vector3& r = t.rotate;
  const Vector3& m = t.translate;
  // The scene language applies transforms in the order written, so scale, rotate, translate keeps
  // the offset from being scaled or turned. A part that changes nothing is omitted; a scale of 1,
  // 1, 2 still writes all three numbers.
  if (s.x != 1 || s.y != 1 || s.z != 1)
    PovPrintf("%sscale <%g, %g, %g>", lead, PovNumber(s.x), PovNumber(s.y), PovNumber(s.z));
  if (r.x != 0 || r.y != 0 || r.z != 0)
    PovPrintf("%srotate <%g, %g, %g>", lead, PovNumber(r.x), PovNumber(r.y), PovNumber(r.z));
  if (m.x != 0 || m.y != 0 || m.z != 0)
    PovPrintf("%stranslate <%g, %g, %g>", lead, PovNumber(m.x), PovNumber(m.y), PovNumber(m.z));
}

void WriteColour(const ColorRGBF& c) {
  PovPrintf(" color rgbf<%g, %g, %g, %g>", PovNumber(c.r), PovNumber(c.g), PovNumber(c.b),
            PovNumber(c.filter));
}

// TURB_TURBULENCE governs four values together. withWaves tells whether the surrounding block may
// carry frequency and phase; when it is false they are dropped even if their flags are set.
void WriteTurbulence(uint8_t flags, float turbulence, int octaves, float omega, float lambda,
                     int frequency, float phase, bool withWaves) {
  if (flags & TURB_TURBULENCE) {
    PovPrintf("\n        turbulence %g", PovNumber(turbulence));
    PovPrintf("\n        octaves %d", octaves);
    PovPrintf("\n        omega %g", PovNumber(omega));
    PovPrintf("\n        lambda %g", PovNumber(lambda));
  }
  if ((flags & TURB_FREQUENCY) && withWaves) PovPrintf("\n        frequency %d", frequency);
  if ((flags & TURB_PHASE) && withWaves) PovPrintf("\n        phase %g", PovNumber(phase));
}

const char* MapTypeWord(uint8_t type) {
  switch (type) {
    case MAP_GIF:
      return "\n            gif";
    case MAP_TGA:
      return "\n            tga";
    case MAP_IFF:
      return "\n            iff";
    default:
      return "\n            dump";
  }
}

// The ray tracer refuses map types other than 0, 1, 2 and 5.
int SafeMapType(int mapType, const char* name) {
  // A map type of 3, for example, gives a console warning and is written as 0, so the scene file
  // still parses.
  if (mapType == 0 || mapType == 1 || mapType == 2 || mapType == 5) return mapType;
  CmdPrintf("\nWarning: texture <%s>: map_type %d written as 0", name, mapType);
  return 0;
}

// Indexed directly by the pattern number, so the order must follow the PATTERN_ values. The null
// entries are never printed: WritePigment rejects numbers below PATTERN_MANDEL and writes mandel,
// gradient and agate, which take parameters, in branches of their own.
const char* const kPatternWords[] = {nullptr,    nullptr,    nullptr,   nullptr,
                                     " granite", " leopard", " marble", " spotted",
                                     " radial",  " bozo",    " wood",   " onion"};

void WritePigment(const PigmentRecord& p, const char* name) {
  PovPrintf("\n    pigment {");
  // A working copy: a pigment that cannot be expressed is lowered to a plain colour here, while
  // the record keeps its kind.
  int kind = p.kind;
  if (kind == PIGMENT_PATTERN) {
    // One used entry is enough to keep the pattern; with none the color_map block would be empty.
    // The range test beside it also keeps the later index into kPatternWords within the table.
    bool anyEntry = false;
    for (int i = 0; i < kColourMapEntries; ++i) anyEntry = anyEntry || p.mapUsed[i];
    if (p.pattern < PATTERN_MANDEL || p.pattern > PATTERN_ONION || !anyEntry) {
      CmdPrintf("\nWarning: texture <%s>: pattern without colour map, written as a colour", name);
      kind = PIGMENT_COLOUR;
    }
  } else if (kind > PIGMENT_PATTERN && p.imageType > MAP_IFF) {
    CmdPrintf("\nWarning: texture <%s>: dump image maps are not supported, written as a colour",
              name);
    kind = PIGMENT_COLOUR;
  }
  if (kind == PIGMENT_COLOUR) {
    WriteColour(p.colour1);
  } else if (kind == PIGMENT_CHECKER) {
    PovPrintf(" checker");
    WriteColour(p.colour1);
    WriteColour(p.colour2);
  } else if (kind == PIGMENT_CHECKER3) {
    // The three-colour tiling of the scene language is the hexagon; checker takes two.
    PovPrintf(" hexagon");
    WriteColour(p.colour1);
    WriteColour(p.colour2);
    WriteColour(p.colour3);
  } else if (kind == PIGMENT_PATTERN) {
    if (p.pattern == PATTERN_MANDEL) {
      PovPrintf(" mandel %d", p.mandelIterations);
    } else if (p.pattern == PATTERN_GRADIENT) {
      PovPrintf(p.gradientAxis == 0   ? " gradient x"
                : p.gradientAxis == 1 ? " gradient y"
                                      : " gradient z");
    } else if (p.pattern == PATTERN_AGATE) {
      PovPrintf(" agate   agate_turb %g", PovNumber(p.agateTurb));
    } else {
      PovPrintf("%s", kPatternWords[p.pattern]);
    }
    PovPrintf("\n        color_map {");
    // Used entries are written in slot order and gaps are skipped; nothing here sorts them by
    // value.
    for (int i = 0; i < kColourMapEntries; ++i) {
      if (!p.mapUsed[i]) continue;
      const ColorRGBF& c = p.mapColour[i];
      PovPrintf("\n            [%g  color rgbf<%g, %g, %g, %g>]", PovNumber(p.mapValue[i]),
                PovNumber(c.r), PovNumber(c.g), PovNumber(c.b), PovNumber(c.filter));
    }
    PovPrintf("\n        }");
  } else {
    PovPrintf("\n        image_map {");
    PovPrintf("%s", MapTypeWord(p.imageType));
    PovPrintf(" \"%s\"", PovPlainText(p.imageFile, true).c_str());
    if (p.once) PovPrintf(" once");
    PovPrintf("\n            map_type %d", SafeMapType(p.mapType, name));
    if (p.interpolateWritten) PovPrintf("\n            interpolate %d", p.interpolate);
    PovPrintf("\n        }");
  }
  // This tests the lowered kind, so a pattern that fell back to a colour also loses its frequency
  // and phase.
  WriteTurbulence(p.turbFlags, p.turbulence, p.octaves, p.omega, p.lambda, p.frequency, p.phase,
                  kind == PIGMENT_PATTERN);
  // Written inside the pigment braces, this moves the pigment alone; the transform of the whole
  // texture follows in WriteDeclaration.
  WriteTransform(p.transform, "\n        ");
  PovPrintf("\n    }");
}

void WriteNormal(const NormalRecord& n, const char* name) {
  // Leaving before the opening brace means that no empty normal block is written.
  if (n.kind == NORMAL_NONE || n.kind > NORMAL_BUMP_MAP) return;
  if (n.kind == NORMAL_BUMP_MAP && n.bumpType > MAP_IFF) {
    CmdPrintf("\nWarning: texture <%s>: dump bump maps are not supported, normal left out", name);
    return;
  }
  PovPrintf("\n    normal {");
  switch (n.kind) {
    case NORMAL_RIPPLES:
      PovPrintf("\n        ripples %g", PovNumber(n.ripples));
      break;
    case NORMAL_WAVES:
      PovPrintf("\n        waves %g", PovNumber(n.waves));
      break;
    case NORMAL_BUMPS:
      PovPrintf("\n        bumps %g", PovNumber(n.bumps));
      break;
    case NORMAL_DENTS:
      PovPrintf("\n        dents %g", PovNumber(n.dents));
      break;
    case NORMAL_WRINKLES:
      PovPrintf("\n        wrinkles %g", PovNumber(n.wrinkles));
      break;
    // Kinds above NORMAL_BUMP_MAP have already returned, so this branch serves the bump map.
    default:
      PovPrintf("\n        bump_map {");
      PovPrintf("%s", MapTypeWord(n.bumpType));
      PovPrintf(" \"%s\"", PovPlainText(n.bumpFile, true).c_str());
      if (n.once) PovPrintf(" once");
      PovPrintf(n.useIndex ? "\n            use_index" : "\n            use_color");
      PovPrintf("\n            bump_size %g", PovNumber(n.bumpSize));
      PovPrintf("\n            map_type %d", SafeMapType(n.mapType, name));
      if (n.interpolateWritten) PovPrintf("\n            interpolate %d", n.interpolate);
      PovPrintf("\n        }");
      break;
  }
  // Only ripples and waves are wave patterns, so the other normals get no frequency or phase.
  WriteTurbulence(n.turbFlags, n.turbulence, n.octaves, n.omega, n.lambda, n.frequency, n.phase,
                  n.kind == NORMAL_RIPPLES || n.kind == NORMAL_WAVES);
  WriteTransform(n.transform, "\n        ");
  PovPrintf("\n    }");
}

void WriteFinish(const FinishRecord& f) {
  // Without a finish block the texture keeps the ray tracer's default finish. Likewise each value
  // below is written only when its flag is set, so an unset one is left to that default.
  if (f.flags == 0) return;
  PovPrintf("\n    finish {");
  if (f.flags & FINISH_DIFFUSE) PovPrintf("\n        diffuse %g", PovNumber(f.diffuse));
  if (f.flags & FINISH_BRILLIANCE) PovPrintf("\n        brilliance %g", PovNumber(f.brilliance));
  if (f.flags & FINISH_CRAND) PovPrintf("\n        crand %g", PovNumber(f.crand));
  if (f.flags & FINISH_AMBIENT) PovPrintf("\n        ambient %g", PovNumber(f.ambient));
  if (f.flags & FINISH_REFLECTION) PovPrintf("\n        reflection %g", PovNumber(f.reflection));
  if (f.flags & FINISH_PHONG)
    PovPrintf("\n        phong %g  phong_size %g", PovNumber(f.phong), PovNumber(f.phongSize));
  if (f.flags & FINISH_SPECULAR)
    PovPrintf("\n        specular %g  roughness %g", PovNumber(f.specular), PovNumber(f.roughness));
  if (f.flags & FINISH_REFRACTION)
    PovPrintf("\n        refraction %g  ior %g", PovNumber(f.refraction), PovNumber(f.ior));
  if (f.flags & FINISH_METALLIC) PovPrintf("\n        metallic");
  PovPrintf("\n    }");
}

// One declaration under ident; tile2 and layer2 null write the plain form, layer3 null
// leaves the third layer out.
void WriteDeclaration(const TextureRecord& t, const char* ident, const char* tile2,
                      const char* layer2, const char* layer3) {
  // A tiled or layered record whose second part could not be resolved comes out as a plain texture
  // made of its own pigment, normal and finish.
  bool tiles = t.kind == TEXTURE_TILES && tile2;
  bool layered = t.kind == TEXTURE_LAYERED && layer2;
  if (tiles) {
    PovPrintf("\n\n#declare %s = texture {", ident);
    PovPrintf("\n    tiles {");
    PovPrintf("\n        texture {");
  } else if (layered) {
    // A layered texture is a row of texture blocks with no braces around them, so the identifier
    // is followed directly by the first block.
    PovPrintf("\n\n#declare %s =", ident);
    PovPrintf("\n    texture {");
  } else {
    PovPrintf("\n\n#declare %s = texture {", ident);
  }
  // The record's own parts form the first tile or the bottom layer. The transform is written
  // before that inner block closes, so it does not move tile2 or the upper layers.
  WritePigment(t.pigment, t.name);
  WriteNormal(t.normal, t.name);
  WriteFinish(t.finish);
  WriteTransform(t.transform, "\n    ");
  if (tiles) {
    PovPrintf("\n        }");
    PovPrintf("\n    tile2");
    PovPrintf("\n        texture { %s }", tile2);
    PovPrintf("\n    }");
    PovPrintf("\n}");
  } else if (layered) {
    PovPrintf("\n    }");
    PovPrintf("\n    texture { %s }", layer2);
    if (layer3) PovPrintf("\n    texture { %s }", layer3);
  } else {
    PovPrintf("\n}");
  }
}

// Declared ahead because ResolvePart and Declare call each other.
void Declare(int index, int depth);

// The identifier of a part that record index names, declaring a work texture first; null
// when the part cannot be referred to (nothing declares it, or it closes a cycle).
const char* ResolvePart(int index, const char* part, int depth) {
  if (!part[0]) return nullptr;
  int j = FindRecord(part);
  if (j >= 0) {
    // Declaring the part here puts its text ahead of the texture that names it, as the scene
    // language needs. At kMaxPartDepth the part stays undeclared and falls through to the warning.
    if (Names.state[j] == kNotDeclared && depth < kMaxPartDepth) Declare(j, depth + 1);
    // If A names B and B names A, declaring A declares B, which finds A still kDeclaring. B is
    // then written without A, and A afterwards with its reference to B.
    if (Names.state[j] == kDeclared) return Names.ident[j].c_str();
    CmdPrintf("\nWarning: texture <%s> refers back to itself through <%s>, left out",
              Names.records[index].name, part);
    return nullptr;
  }
  // The library is searched only when no record has the name, so a work texture hides a library
  // texture of the same name. Library textures are referred to but not declared here.
  int k = FindLibrary(part);
  if (k >= 0) return Names.library[k].c_str();
  WarnOnce(part, "\nWarning: texture <%s> not found, left out");
  return nullptr;
}

void Declare(int index, int depth) {
  // Must be set before any part is resolved, or a cycle would recurse until the depth limit
  // instead of stopping at once.
  Names.state[index] = kDeclaring;
  const TextureRecord& t = Names.records[index];
  const char *tile2 = nullptr, *layer2 = nullptr, *layer3 = nullptr;
  // Copies: a nested Declare may not move the records, but keep the texts stable anyway.
  std::string a, b, c;
  if (t.kind == TEXTURE_TILES) {
    if (const char* r = ResolvePart(index, t.tile2, depth)) a = r, tile2 = a.c_str();
  } else if (t.kind == TEXTURE_LAYERED) {
    if (const char* r = ResolvePart(index, t.layer2, depth)) b = r, layer2 = b.c_str();
    // The third layer is resolved only when the second was, so it never moves down into the second
    // place, nor is it declared just for a layer that will be dropped.
    if (layer2)
      if (const char* r = ResolvePart(index, t.layer3, depth)) c = r, layer3 = c.c_str();
  }
  // All parts are resolved by now, so no nested declaration can land in the middle of this one.
  WriteDeclaration(t, Names.ident[index].c_str(), tile2, layer2, layer3);
  Names.state[index] = kDeclared;
}

// The folded names that a visible layer or an object of a visible layer uses: one walk of
// the scene, however many records there are.
std::unordered_set<std::string> UsedByVisibleScene() {
  std::unordered_set<std::string> used;
  for (Layer* l = FirstLayer; l; l = l->next) {
    // A hidden layer is skipped with all its objects; a texture used only there is declared only
    // if a declared texture names it as a part.
    if (!l->visible) continue;
    if (l->texture[0]) used.insert(Folded(l->texture));
    for (ObjectNode* n = l->firstObject; n; n = n->next)
      if (n->texture[0]) used.insert(Folded(n->texture));
  }
  return used;
}

}  // namespace

// Also ends the active state, after which PovTextureReference returns bare identifiers again.
void ResetPovTextureNames() {
  Names = TextureNames();
}

// Has to run before the references of an export are written, since PovTextureReference accepts a
// work texture only once it is declared.
void WritePovTextures() {
  ResetPovTextureNames();
  Names.active = true;
  int repaired = 0;
  Names.records = ReadWorkTexturesForExport(&repaired);
  Names.library = ReadTextureLibrary();
  if (repaired)
    CmdPrintf("\nWarning: textures.wrk holds %d invalid numbers, defaults used", repaired);
  size_t count = Names.records.size();
  Names.ident.assign(count, std::string());
  Names.state.assign(count, kNotDeclared);
  // Identifiers in file order; a later record of a name already taken is never used.
  std::set<std::string> taken;
  for (size_t i = 0; i < count; ++i) {
    const char* name = Names.records[i].name;
    // Unnamed records and repeated names keep an empty identifier, which the declaring loop below
    // skips. FindRecord sees repeats because byName is filled in this same loop.
    if (!name[0] || FindRecord(name) >= 0) continue;
    std::string id = PovIdentifier(name);
    std::string unique = id;
    // Different names can yield the same identifier: if three of them give Red_Oak, they become
    // Red_Oak, Red_Oak_2 and Red_Oak_3 in file order.
    for (int k = 2; taken.count(unique); ++k) unique = id + "_" + std::to_string(k);
    taken.insert(unique);
    Names.ident[i] = unique;
    Names.byName.emplace(Folded(name), static_cast<int>(i));
  }
  const std::unordered_set<std::string> used = UsedByVisibleScene();
  for (size_t i = 0; i < count; ++i) {
    // A record may already be declared here, as a part of an earlier one; declaring it again would
    // write it twice.
    if (Names.ident[i].empty() || Names.state[i] != kNotDeclared) continue;
    if (used.count(Folded(Names.records[i].name))) Declare(static_cast<int>(i), 0);
  }
}

const char* PovTextureReference(const char* name) {
  if (!name || !name[0]) return nullptr;
  if (!Names.active) {
    // Outside an export the text lives in this one buffer, so the next such call overwrites it.
    static std::string plain;
    plain = PovIdentifier(name);
    return plain.c_str();
  }
  int j = FindRecord(name);
  // A record that exists but was not declared gets the warning and null; the library is not tried
  // in its place.
  if (j >= 0 && Names.state[j] == kDeclared) return Names.ident[j].c_str();
  if (j < 0) {
    int k = FindLibrary(name);
    if (k >= 0) return Names.library[k].c_str();
  }
  WarnOnce(name, "\nWarning: texture <%s> not found, left out");
  return nullptr;
}

// Writes a single record without declaring the parts it names; they are only referred to, and one
// without a reference is left out.
void WritePovTexture(const TextureRecord* t) {
  std::string id = PovIdentifier(t->name);
  std::string a, b, c;
  const char *tile2 = nullptr, *layer2 = nullptr, *layer3 = nullptr;
  // Each reference is copied into the caller's string, because a second call of
  // PovTextureReference may overwrite the text of the first.
  auto ref = [](const char* part, std::string* keep) -> const char* {
    if (!part[0]) return nullptr;
    const char* r = PovTextureReference(part);
    if (!r) return nullptr;
    *keep = r;
    return keep->c_str();
  };
  if (t->kind == TEXTURE_TILES) tile2 = ref(t->tile2, &a);
  if (t->kind == TEXTURE_LAYERED) {
    layer2 = ref(t->layer2, &b);
    if (layer2) layer3 = ref(t->layer3, &c);
  }
  WriteDeclaration(*t, id.c_str(), tile2, layer2, layer3);
}

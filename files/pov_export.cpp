// The ray-tracer scene export: the file, its fixed parts, the block declarations and the
// layer tree with primitives, instances, textures and transforms.
#include "files/pov_export.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/text.h"
#include "files/pov_camera.h"
#include "files/render_settings.h"
#include "files/replace_file.h"
#include "files/texture.h"
#include "model/records.h"
#include "model/user_break.h"
#include "model/walks.h"
#include "ui/command_loop.h"
#include "ui/config.h"
#include "ui/console.h"
#include "ui/prompt.h"
#include "ui/viewport.h"

std::string PovIndentString = "\n";
// AspectRatio is defined with the viewports (ui/viewport.cpp); the camera view shares it.
int LooseTrianglesPending = 0;
int LooseFacesPending = 0;

// ---- identifiers -----------------------------------------------------------------------

static bool IdentifierChar(char c) {
  // Plain ASCII ranges, independent of the locale. A letter outside ASCII fails for each of its
  // bytes, so a two-byte UTF-8 letter becomes two underscores.
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

std::string PovPlainText(const char* text, bool quoted) {
  std::string out;
  for (const char* p = text ? text : ""; *p; ++p) {
    // Compared as unsigned, because bytes from 128 up would be negative in a signed char and be
    // taken for control characters.
    const unsigned char c = static_cast<unsigned char>(*p);
    out += (c < 32 || c == 127 || (quoted && c == '"')) ? '_' : *p;
  }
  return out;
}

// The order matters: the reserved-word test sees the mended text. "2 red" becomes "2_red" and then
// "T_2_red". Different names can meet in one identifier, as "a b" and "a-b" both give "a_b".
std::string PovIdentifier(const char* name) {
  std::string id;
  for (const char* p = name ? name : ""; *p; ++p) id += IdentifierChar(*p) ? *p : '_';
  if (id.empty() || (id[0] >= '0' && id[0] <= '9')) id = "T_" + id;
  if (PovReservedWord(id.c_str())) id += "_";
  return id;
}

// ---- the running export ----------------------------------------------------------------

namespace {

// DeclareBlock moves a block through these states in order. The middle one marks a block whose
// text is still being written, which is how a block that shows itself is recognised.
enum : int { kBlockNotDeclared = 0, kBlockDeclaring = 1, kBlockDeclared = 2 };

// CollectBlocks chooses the name; only DeclareBlock changes the state afterwards.
struct BlockInfo {
  std::string name;
  int state = kBlockNotDeclared;
};

// Block layers of the running export with their identifiers and declaration state.
std::map<const Layer*, BlockInfo> Blocks;
// Names of layers already warned about by InstanceWritable, so that a layer written more than once
// is reported once per export.
std::vector<std::string> WarnedLayers;
// Objects of the running export that no writer took, by kind.
int LeftOut[kObjectKindCount + 1];

// Indexed by the layer's CSG kind minus 1, so the order must follow the constants from CSG_UNION
// to CSG_DIFFERENCE.
const char* const kCsgKeywords[] = {"union", "merge", "intersection", "difference"};

// An unknown kind still yields a keyword, because the caller opens a brace after it and the
// statement has to stay well formed.
const char* CsgKeyword(const Layer* layer) {
  if (layer->csg >= CSG_UNION && layer->csg <= CSG_DIFFERENCE) return kCsgKeywords[layer->csg - 1];
  CmdPrintf("\nWarning: layer <%s> has CSG kind %d, written as union", layer->name, layer->csg);
  return "union";
}

// Gathers the layers that some layer instances, then names them in list order. It has to run
// before any DeclareBlock or PovBlockName, which look the names up in Blocks.
void CollectBlocks() {
  Blocks.clear();
  WarnedLayers.clear();
  std::set<std::string> taken;
  std::set<const Layer*> instanced;
  for (Layer* l = FirstLayer; l; l = l->next)
    if (l->instanceOf) instanced.insert(l->instanceOf);
  for (Layer* l = FirstLayer; l; l = l->next) {
    if (!instanced.count(l)) continue;
    std::string base = "BLOCK_Layer_";
    for (const char* p = l->name; *p; ++p) base += IdentifierChar(*p) ? *p : '_';
    std::string unique = base;
    // Counts up until the name is free: two blocks called "arm" become BLOCK_Layer_arm and
    // BLOCK_Layer_arm_2. Checking every candidate also covers a block whose own name is already
    // "arm_2".
    for (int k = 2; taken.count(unique); ++k) unique = base + "_" + std::to_string(k);
    taken.insert(unique);
    Blocks[l].name = unique;
  }
}

// The instance reference of a layer may be written: its block is visible and declared.
bool InstanceWritable(const Layer* layer) {
  // A hidden block is left out without a warning, since hiding it is the user's choice and
  // DeclareBlock is not run for it either.
  const Layer* block = layer->instanceOf;
  if (!block || !block->visible) return false;
  auto it = Blocks.find(block);
  if (it != Blocks.end() && it->second.state == kBlockDeclared) return true;
  for (const std::string& w : WarnedLayers)
    if (w == layer->name) return false;
  WarnedLayers.emplace_back(layer->name);
  CmdPrintf("\nWarning: layer <%s> instances <%s> inside itself, instance left out", layer->name,
            block->name);
  return false;
}

// Declares a block after the blocks its subtree shows, because the scene language needs a name
// declared before it is used. If A shows B, A is marked as declaring, B is written in full, and
// only then does the text of A begin. The subtree is the run of following layers with a greater
// depth.
void DeclareBlock(Layer* block, int depth) {
  BlockInfo& info = Blocks[block];
  // Set before the recursion, so a block reached again through its own contents no longer counts
  // as undeclared and the recursion ends.
  info.state = kBlockDeclaring;
  // The blocks this one shows are declared before it.
  for (Layer* l = block; l && (l == block || l->depth > block->depth); l = l->next) {
    Layer* used = l->instanceOf;
    if (!l->visible || !used || !used->visible) continue;
    auto it = Blocks.find(used);
    if (it != Blocks.end() && it->second.state == kBlockNotDeclared && depth < 50)
      DeclareBlock(used, depth + 1);
  }
  PovPrintf("\n#declare %s =", Blocks[block].name.c_str());
  // PovWriteLayer starts with an indent, so the body begins on its own line, four blanks in, below
  // the #declare.
  PovIndentString = "\n    ";
  PovWriteLayer(block);
  PovIndentString = "\n";
  PovIndent();
  // Only now may others refer to the block. While its body was being written, InstanceWritable
  // refused any reference back to it.
  Blocks[block].state = kBlockDeclared;
}

// "<x, y, z>" of a vector as the scene may hold it.
void PutVector(PovText& out, const Vector3& v) {
  out.Put("<");
  out.Number(PovNumber(v.x));
  out.Put(", ");
  out.Number(PovNumber(v.y));
  out.Put(", ");
  out.Number(PovNumber(v.z));
  out.Put(">");
}

// With xyz set, one rotate statement carries all three angles. Otherwise each axis gets its own
// statement in the order x, z, y, and since the ray tracer applies transforms as written,
// reordering these blocks would turn the object differently. Angles of 0 are dropped: <90, 0, 45>
// gives a rotate about x, then one about z. lead is extra indentation.
void WriteRotation(PovText& out, const Vector3& r, int xyz, const char* lead) {
  if (r.x == 0 && r.y == 0 && r.z == 0) return;
  if (xyz) {
    out.Indent();
    out.Text(lead);
    out.Put("rotate ");
    PutVector(out, r);
    return;
  }
  if (r.x != 0) {
    out.Indent();
    out.Text(lead);
    out.Put("rotate <");
    out.Number(PovNumber(r.x));
    out.Put(", .0, .0>");
  }
  if (r.z != 0) {
    out.Indent();
    out.Text(lead);
    out.Put("rotate <.0, .0, ");
    out.Number(PovNumber(r.z));
    out.Put(">");
  }
  if (r.y != 0) {
    out.Indent();
    out.Text(lead);
    out.Put("rotate <.0, ");
    out.Number(PovNumber(r.y));
    out.Put(", .0>");
  }
}

// Scale, rotate and translate must stay in this order: the scaling and turning happen about the
// origin before the move. Parts that change nothing are left out.
void WriteTransformOf(const Vector3& scale, const Vector3& rotate, const Vector3& translate,
                      int xyz) {
  // The gathered text reaches ExportFile when out is destroyed at the end of the function, so no
  // PovPrintf may be added in between.
  PovText out;
  if (scale.x != 1 || scale.y != 1 || scale.z != 1) {
    out.Indent();
    out.Put("scale ");
    PutVector(out, scale);
  }
  WriteRotation(out, rotate, xyz, "");
  if (translate.x != 0 || translate.y != 0 || translate.z != 0) {
    out.Indent();
    out.Put("translate ");
    PutVector(out, translate);
  }
}

// One header line: the text in the 81-character frame.
void WriteFrameLine(const char* text) {
  // Three characters of frame on each side and 75 of text make 81, plus the terminating zero. The
  // format pads short text and cuts long text to 75.
  char line[82];
  snprintf(line, sizeof line, "/* %-75.75s */", text);
  PovPrintf("%s\n", line);
}

void WriteHeader() {
  PovPrintf("/* This is a Persistence of Vision Ray Tracer (POV-Ray) Version 2.2 Scene file */\n");
  WriteFrameLine("Scene of a drawing, written for the ray tracer by the modeller.");
  WriteFrameLine("");
  PovPrintf(
      "/* This file was generated using \"Quorvantelbrisamer\" Version 2.10             */\n");
  WriteFrameLine("Edits made here are lost when the drawing is exported again.");
  WriteFrameLine("");
  WriteFrameLine("");
  PovPrintf("/********************************* HEADER **************************************/\n");
}

// The lines of include.dat, unchanged (never used as a format).
void CopyIncludeFile() {
  char path[512];
  snprintf(path, sizeof path, "%s/include.dat", SupportDir);
  // The file is optional: without it the export carries on and says nothing.
  FILE* f = fopen(path, "rb");
  if (!f) return;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, f)) > 0) fwrite(buffer, 1, n, ExportFile);
  fclose(f);
}

void WriteGlobals() {
  const RenderOptions& r = RenderSettings;
  PovPrintf("\n\n#max_trace_level %d\n", r.maxTraceLevel);
  PovPrintf("#max_intersections %d\n", r.maxIntersections);
  if (r.fogOn) {
    PovPrintf("\nfog {");
    // "%g" would print a non-finite value as a word such as nan, so every real number here passes
    // through PovNumber.
    PovPrintf("\n    color rgb<%g, %g, %g>", PovNumber(r.fogColor.x), PovNumber(r.fogColor.y),
              PovNumber(r.fogColor.z));
    PovPrintf("\n    distance %g", PovNumber(r.fogDistance));
    PovPrintf("\n}\n");
  }
  if (r.backgroundOn)
    PovPrintf("\nbackground { color rgb<%g, %g, %g> }\n", PovNumber(r.backgroundColor.x),
              PovNumber(r.backgroundColor.y), PovNumber(r.backgroundColor.z));
}

void WritePrimitive(PovText& out, ObjectNode* node);

}  // namespace

// The pointer refers to the string held in Blocks and dies when that map is cleared. A layer that
// is not a block gets the bare prefix.
const char* PovBlockName(const Layer* layer) {
  auto it = Blocks.find(layer);
  return it == Blocks.end() ? "BLOCK_Layer_" : it->second.name.c_str();
}

// Searches the whole layer list rather than Blocks, so it also works outside an export. Hidden
// layers that instance it count too.
int IsBlockLayer(const Layer* layer) {
  for (Layer* l = FirstLayer; l; l = l->next)
    if (l->instanceOf == layer) return 1;
  return 0;
}

void PovWriteLayerTransform(Layer* layer) {
  WriteTransformOf(layer->scale, layer->rotate, layer->translate, layer->rotateXYZ);
}

// The texture has its own scale, angles and offset but shares the layer's rotation order flag.
void PovWriteTextureTransform(Layer* layer) {
  PovIndentString += "    ";
  WriteTransformOf(layer->textureScale, layer->textureRotate, layer->textureTranslate,
                   layer->rotateXYZ);
  PovIndentString.resize(PovIndentString.size() - 4);
}

// Writes the layer as one CSG statement: its own objects, the instanced block, the deeper layers
// by recursion, then texture and transform. A hidden layer consumes only itself, so the layers
// below it go back to the caller, which treats each by its own visibility.
Layer* PovWriteLayer(Layer* layer) {
  Layer* next = layer->next;
  if (!layer->visible) return next;
  PovIndent();
  // The name stands in a line comment, so a line break in it would spill the rest into the scene;
  // PovPlainText turns it into '_'.
  PovPrintf("%s {  // Layer name: %s", CsgKeyword(layer), PovPlainText(layer->name, false).c_str());
  PovIndentString += "    ";
  // Raised anew for each layer. The sublayers raise them again, which does no harm because this
  // layer's objects are written before the recursion.
  LooseTrianglesPending = 1;
  LooseFacesPending = 1;
  for (ObjectNode* n = layer->firstObject; n; n = n->next) PovWriteObject(n, layer);
  if (layer->instanceOf && InstanceWritable(layer)) {
    PovIndent();
    PovPrintf("object { %s }", PovBlockName(layer->instanceOf));
  }
  // Each call returns the first layer it did not consume. With depths 0, 1, 2, 1, 0 the outer
  // layer makes two calls here, the first of which takes the layer of depth 2 along, and it stops
  // at the last layer.
  while (next && next->depth > layer->depth) {
    PovIndent();
    next = PovWriteLayer(next);
  }
  if (layer->texture[0]) {
    if (const char* id = PovTextureReference(layer->texture)) {
      PovIndent();
      PovIndent();
      PovPrintf("texture { %s ", id);
      PovWriteTextureTransform(layer);
      PovPrintf("}");
    }
  }
  // Comes after the texture so that the layer's transform carries the texture along with the
  // shape.
  PovWriteLayerTransform(layer);
  PovIndentString.resize(PovIndentString.size() - 4);
  PovIndent();
  PovPrintf("}");
  return next;
}

void PovWriteObject(ObjectNode* node, Layer* layer) {
  (void)layer;
  switch (node->kind) {
    case KIND_PRIMITIVE: {
      // Destroyed at the end of this case, which puts the text into the file before anything else
      // is printed.
      PovText out;
      out.Indent();
      WritePrimitive(out, node);
      break;
    }
    default:
      // Polyline objects, triangles, faces and lights are written by their own modules.
      if (node->kind >= 1 && node->kind <= kObjectKindCount) {
        // An object without a writer is only counted; WritePovScene reports the counts at the end.
        if (PovObjectWriters[node->kind])
          PovObjectWriters[node->kind](node, layer);
        else
          ++LeftOut[node->kind];
      }
      break;
  }
}

namespace {

// The directory of the scene being written, where the ray tracer runs.
std::string SceneDirectory;

// 1 when the ray tracer can find the file: as given, or under the scene directory or one
// of the library paths it is given.
bool HeightFieldFileFound(const char* name) {
  if (!name || !name[0]) return false;
  struct stat st;
  auto readable = [&st](const std::string& path) {
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), R_OK) == 0;
  };
  if (readable(name)) return true;
  // An absolute name has been tried already and is not looked up below the directories.
  if (name[0] == '/') return false;
  // Unset directories are skipped by the loop, since an empty one would turn the name into a path
  // from the root.
  const char* const dirs[] = {SceneDirectory.c_str(), LibraryDir, ScenesDir, PovOutDir};
  for (const char* dir : dirs)
    if (dir[0] && readable(std::string(dir) + "/" + name)) return true;
  return false;
}

// Indexed by object kind, with entry 0 unused; the order must match the kinds.
const char* const kKindNames[kObjectKindCount + 1] = {"",     "polyline",  "triangle",
                                                      "face", "primitive", "light"};

// One primitive: its shape, texture and transform, gathered into one write.
void WritePrimitive(PovText& out, ObjectNode* node) {
  const PrimitiveRecord* r = static_cast<const PrimitiveRecord*>(node->data);
  if (!r) return;
  switch (r->kind) {
    case PRIM_SPHERE:
      out.Put("sphere { <0.0, 0.0, 0.0>, ");
      out.Number(PovNumber(r->r1));
      out.Put(" ");
      break;
    case PRIM_CONE:
      // Tested after PovNumber, so a length that is not finite counts as 0 here, just as it would
      // be written.
      if (PovNumber(r->length) == 0) {
        // The ray tracer refuses a cone without height.
        CmdPrintf("\nWarning: cone of length 0 left out");
        return;
      }
      out.Put("cone { <0.0, 0.0, 0.0>, ");
      out.Number(PovNumber(r->r1));
      out.Put(", <0.0, ");
      out.Number(PovNumber(r->length));
      out.Put(", 0.0>, ");
      out.Number(PovNumber(r->r2));
      out.Put(" ");
      out.Text((r->flags & PRIM_OPEN) ? "open " : " ");
      break;
    case PRIM_TORUS:
      out.Put("torus { ");
      out.Number(PovNumber(r->r1));
      out.Put(", ");
      out.Number(PovNumber(r->r2));
      out.Put(" ");
      if (OptimizePovOut) out.Put("sturm ");
      break;
    case PRIM_DISC:
      out.Put("disc { <0.0, 0.0, 0.0>, <0.0, 1.0, 0.0>, ");
      // The ray tracer takes the outer radius first and the hole second, hence r2 before r1.
      out.Number(PovNumber(r->r2));
      out.Put(", ");
      out.Number(PovNumber(r->r1));
      out.Put(" ");
      break;
    case PRIM_PLANE:
      out.Put("plane { y, 0.0 ");
      break;
    case PRIM_CUBE:
      out.Put("box { <0.0, 0.0, 0.0>, ");
      PutVector(out, r->size);
      out.Put(" ");
      break;
    case PRIM_HEIGHTFIELD: {
      // The ray tracer stops on the whole scene for a height field it cannot read.
      if (!HeightFieldFileFound(r->fileName)) {
        CmdPrintf("\nWarning: height field without a readable file <%s> left out",
                  PovPlainText(r->fileName, false).c_str());
        return;
      }
      out.Put("height_field { ");
      out.Text(r->hfType == HF_GIF ? "gif" : r->hfType == HF_TGA ? "tga" : "pot");
      out.Put(" \"");
      // Quoted mode also replaces '"', which would otherwise end the string early.
      out.Text(PovPlainText(r->fileName, true).c_str());
      out.Put("\"  water_level ");
      out.Number(PovNumber(r->r1));
      out.Put(" ");
      if (node->flags & OBJ_SMOOTH) out.Put("smooth ");
      break;
    }
    default:
      break;
  }
  // Counts the modifier lines, to decide where the closing brace goes. A plain sphere of radius 2
  // stays on one line as "sphere { <0.0, 0.0, 0.0>, 2 }"; with any modifier the brace gets its own
  // line.
  int items = 0;
  const char* texture = node->texture[0] ? PovTextureReference(node->texture) : nullptr;
  if (texture) {
    out.Indent();
    out.Put("    texture { ");
    out.Text(texture);
    out.Put(" }");
    ++items;
  }
  // The transforms follow the texture so that they apply to it as well, in the order scale,
  // rotate, translate.
  const Vector3& s = r->scale;
  if (s.x != 1 || s.y != 1 || s.z != 1) {
    out.Indent();
    out.Put("    scale ");
    PutVector(out, s);
    ++items;
  }
  const Vector3& rot = r->rotate;
  if (rot.x != 0 || rot.y != 0 || rot.z != 0) {
    WriteRotation(out, rot, r->flags & PRIM_ROTATE_XYZ, "    ");
    ++items;
  }
  const Vector3& p = r->position;
  if (p.x != 0 || p.y != 0 || p.z != 0) {
    out.Indent();
    out.Put("    translate ");
    PutVector(out, p);
    ++items;
  }
  if (node->flags & OBJ_NO_SHADOW) {
    out.Indent();
    out.Put("    no_shadow");
    ++items;
  }
  if (items) out.Indent();
  out.Put("}");
}

}  // namespace

// Writes no indent first, unlike the primitive case of PovWriteObject; the caller places the text.
void PovWritePrimitive(ObjectNode* node) {
  PovText out;
  WritePrimitive(out, node);
}

void (*PovObjectWriters[kObjectKindCount + 1])(ObjectNode* node, Layer* layer) = {};

// ---- the file --------------------------------------------------------------------------

// Large enough that the file goes out in few writes.
static char ExportBuffer[1 << 18];

// Writes the scene in the order the ray tracer needs: textures and blocks are declared before the
// layer tree that refers to them. A user break ends the layer loops, and the unfinished file is
// then given up.
int WritePovScene(const char* path) {
  // Written beside the target and renamed over it once everything is on disk.
  Replacement replacement;
  ExportFile = OpenReplacement(path, "w", &replacement);
  if (!ExportFile) {
    CmdPrintf("\nError: Creating file <%s>", path);
    return 0;
  }
  // Has to come before the first write to the file. The buffer is static because it must last
  // until the file is closed.
  setvbuf(ExportFile, ExportBuffer, _IOFBF, sizeof ExportBuffer);
  BeginBreakableWork();
  PovIndentString = "\n";
  memset(LeftOut, 0, sizeof LeftOut);
  // "/tmp/a.pov" gives "/tmp", a bare "a.pov" gives ".", and "/a.pov" gives an empty string that
  // becomes "/".
  const char* slash = strrchr(path, '/');
  SceneDirectory = slash ? std::string(path, slash - path) : std::string(".");
  if (SceneDirectory.empty()) SceneDirectory = "/";

  WriteHeader();
  PovPrintf("#include \"colors.inc\"\n");
  PovPrintf("#include \"textures.inc\"\n\n");
  CopyIncludeFile();
  WriteGlobals();
  WritePovCamera(ExportFile, &WorkView);
  PovPrintf("\n\n\n/******************* TEXTURES *********************/\n");
  WritePovTextures();

  PovPrintf("\n\n\n/******************* BLOCK LAYERS *****************/\n");
  FaceOutMode = FACE_POV;
  CollectBlocks();
  for (Layer* l = FirstLayer; l && !UserBreak; l = l->next) {
    // A block may already have been declared by the recursion for an earlier one, so its state is
    // checked as well.
    auto it = Blocks.find(l);
    if (it != Blocks.end() && l->visible && it->second.state == kBlockNotDeclared)
      DeclareBlock(l, 0);
  }

  PovPrintf("\n\n\n/******************* ACTION ************************/\n");
  FaceOutMode = FACE_POV;
  for (Layer* l = FirstLayer; l && !UserBreak;) {
    // A block's contents already stand in its declaration, so a reference is enough and the walk
    // jumps to the next layer of depth 0. For a hidden block the jump still happens but nothing is
    // written.
    if (Blocks.count(l)) {
      if (l->visible) {
        PovIndent();
        PovPrintf("object { %s }", PovBlockName(l));
      }
      l = l->next;
      while (l && l->depth != 0) l = l->next;
      continue;
    }
    PovIndent();
    l = PovWriteLayer(l);
  }
  FaceOutMode = FACE_SCREEN;
  EndBreakableWork();
  // A scene broken off is not kept, nor is a half of it left behind.
  const bool complete = !UserBreak;
  if (!complete) CmdPrintf(" Terminated...");
  for (int kind = 1; complete && kind <= kObjectKindCount; ++kind)
    if (LeftOut[kind])
      CmdPrintf("\nWarning: %d %s object%s left out (not written to the scene yet)", LeftOut[kind],
                kKindNames[kind], LeftOut[kind] == 1 ? "" : "s");

  const bool ok = FinishReplacement(ExportFile, replacement, complete);
  ExportFile = nullptr;
  // The map is keyed by layer pointers, which must not outlive the export.
  Blocks.clear();
  ResetPovTextureNames();
  if (!complete) return 0;
  if (!ok) {
    CmdPrintf("\nError: Writing file <%s>", path);
    return 0;
  }
  return 1;
}

int Com_ExportPov() {
  PendingCommand = 0;
  const char* dir = ScenesDir[0] ? ScenesDir : PovDir;
  const char* scene = SceneName[0] ? SceneName : "untitled";
  char path[512];
  // snprintf returns the length it needed, so a path that does not fit is refused instead of being
  // written under a shortened name.
  if (snprintf(path, sizeof path, "%s/%s.pov", dir, scene) >= static_cast<int>(sizeof path)) {
    CmdPrintf("\nError: Creating file <%s>", path);
    return 2;
  }
  struct stat st;
  if (!PovNoOverwritePrompt && stat(path, &st) == 0) {
    const int answer = AskYesNo("\nEXPORTPOV> File already Exists, Overwrite it (Yes,No)? <Y>:");
    if (!answer) return 0;
    if (answer == 2) {
      CmdPrintf("\nExport aborted");
      return 2;
    }
  }
  CmdPrintf("\nMaking <%s.pov>", scene);
  return WritePovScene(path) ? 1 : 2;
}

// Not to be called during an export: PovWriteLayer takes back the four blanks it added, and an
// indent reset to one character would make that subtraction wrap around.
void ResetPovExportState() {
  PovIndentString = "\n";
  LooseTrianglesPending = LooseFacesPending = 0;
  Blocks.clear();
  WarnedLayers.clear();
  for (int& n : LeftOut) n = 0;
  SceneDirectory.clear();
}

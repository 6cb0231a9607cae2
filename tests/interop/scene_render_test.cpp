// Exported scenes rendered by the ray tracer: a table of scenes (every primitive kind, every
// CSG kind, nested layers with transforms, a block shown by instances, fog and background,
// textures of the library and of textures.wrk, names with blanks and digits) must parse and
// show their objects where they project.
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "commands/layers_dialog.h"
#include "dialog_script.h"
#include "files/pov_export.h"
#include "files/render_settings.h"
#include "files/texture.h"
#include "files_fixture.h"
#include "model/primitive.h"
#include "platform/headless/headless.h"
#include "platform/x11.h"
#include "render_support.h"
#include "ui/config.h"
#include "ui/screen.h"
#include "ui/viewport.h"

namespace {

// Renders dir/name.pov into dir/name.ppm; the ray tracer's messages in *log.
int Render(const std::string& dir, const std::string& name, std::string* log, int width = 160,
           int height = 120) {
  int status = RunIn(dir,
                     {"povray", "+I" + name + ".pov", "+O" + name + ".ppm", "+FP",
                      "+W" + std::to_string(width), "+H" + std::to_string(height), "-D", "-V",
                      "+MV2.2", "+L/usr/share/povray-3.7/include"},
                     name + ".log");
  *log = ReadFile(dir + "/" + name + ".log");
  return status;
}

// An uncompressed 24-bit image file whose red channel rises row by row: the ray tracer takes
// red as the high byte of a height.
void WriteHillTga(const std::string& path) {
  const int w = 16, h = 16;
  unsigned char header[18] = {0, 0, 2};
  header[12] = w, header[14] = h, header[16] = 24;
  std::string data(reinterpret_cast<char*>(header), sizeof header);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) data += std::string{0, 0, static_cast<char>(255 * y / (h - 1))};
  WriteFile(path, data);
}

PrimitiveRecord Prim(int kind, Vector3 at) {
  PrimitiveRecord r;
  r.kind = kind;
  r.position = at;
  r.scale = Vector3(1, 1, 1);
  r.segments = 12;
  return r;
}

Layer* NamedLayer(const char* name, int depth) {
  Layer* l = NewLayerAtTail();
  strcpy(l->name, name);
  l->depth = depth;
  return l;
}

TextureRecord Texture(const char* name) {
  TextureRecord t;
  strcpy(t.name, name);
  t.pigment.colour1 = {0.9f, 0.8f, 0.2f, 0};
  t.finish.flags = FINISH_AMBIENT;
  t.finish.ambient = 0.8f;
  return t;
}

// A move as the scene file writes it: scale, then the rotations, then translate. The ray
// tracer turns about x, y and z in that order for one rotate <x, y, z>; the export writes
// x, z, y as three rotations unless the object or layer turns in x-y-z order.
struct Move {
  Vector3 scale = Vector3(1, 1, 1);
  Vector3 rotate;
  Vector3 translate;
  bool xyz = false;
};

Vector3 Turn(Vector3 p, int axis, double degrees) {
  const double a = degrees * 3.141592653589793 / 180.0, c = std::cos(a), s = std::sin(a);
  if (axis == 0) return Vector3(p.x, p.y * c - p.z * s, p.y * s + p.z * c);
  if (axis == 1) return Vector3(p.x * c + p.z * s, p.y, -p.x * s + p.z * c);
  return Vector3(p.x * c - p.y * s, p.x * s + p.y * c, p.z);
}

// Where the local point p of an object lands: the moves from the object's own outwards.
Vector3 Placed(Vector3 p, std::initializer_list<Move> chain) {
  for (const Move& m : chain) {
    p = Vector3(p.x * m.scale.x, p.y * m.scale.y, p.z * m.scale.z);
    p = Turn(p, 0, m.rotate.x);
    p = m.xyz ? Turn(Turn(p, 1, m.rotate.y), 2, m.rotate.z)
              : Turn(Turn(p, 2, m.rotate.z), 1, m.rotate.y);
    p = Vector3(p.x + m.translate.x, p.y + m.translate.y, p.z + m.translate.z);
  }
  return p;
}

Move At(Vector3 t) {
  Move m;
  m.translate = t;
  return m;
}

// A world point of the scene and what the render must show around its pixel: some object,
// or (where a hole or a CSG operation leaves nothing) only the background.
struct Probe {
  std::string what;
  Vector3 at;
  bool background = false;
};

struct Scene {
  const char* name;
  std::function<void(const std::string& scenes)> build;
  std::vector<Probe> probes;
};

void Spheres(int count, double radius) {
  for (int i = 0; i < count; ++i) {
    double x = (i - (count - 1) / 2.0) * 2.2 * radius;
    PrimitiveRecord s = Prim(PRIM_SPHERE, Vector3(x, 0, 0));
    s.r1 = radius;
    NewPrimitiveObject(&s);
  }
}

// Layer "kind k" at x = (k - 1.5) * 2.5 holds sphere a (radius 1 at (-0.3, 0, 0)) and then b
// (0.8 at (0.4, 0, -0.2)). A layer lists its newest object first, so the difference is b
// without a.
std::vector<Probe> CsgProbes() {
  const Vector3 a(-0.3, 0, 0), b(0.4, 0, -0.2), aOnly(-1.2, 0, 0), bOnly(1.1, 0, -0.2);
  const Vector3 both(0.05, 0, -0.1);
  auto in = [](int k, Vector3 p) { return Placed(p, {At(Vector3((k - 1.5) * 2.5, 0, 0))}); };
  return {{"union a", in(0, a)},
          {"union b", in(0, b)},
          {"union a's far side", in(0, aOnly)},
          {"union b's far side", in(0, bOnly)},
          {"merge a", in(1, a)},
          {"merge b", in(1, b)},
          {"merge a's far side", in(1, aOnly)},
          {"merge b's far side", in(1, bOnly)},
          {"intersection: the overlap", in(2, both)},
          {"intersection cuts a's far side", in(2, Vector3(-1.1, 0, 0)), true},
          {"intersection cuts b's far side", in(2, bOnly), true},
          {"difference: what b keeps", in(3, bOnly)},
          {"difference cuts a out of b", in(3, a), true},
          {"difference leaves a out", in(3, aOnly), true}};
}

// The outer layer scales by a half and turns x, z, y; "inner 1" (x-y-z order) carries a
// sphere of radius 2 minus the scaled spheres of "2 deep", which lie inside it.
std::vector<Probe> NestedProbes() {
  const Move root{{0.5, 0.5, 0.5}, {0, 45, 10}, {}, false};
  const Move inner{{1, 1, 1}, {5, 10, 15}, {4, 0, 0}, true};
  return {{"outer sphere", Placed(Vector3(), {root})},
          {"outer sphere's near side", Placed(Vector3(0, 0, -2.5), {root})},
          {"inner sphere", Placed(Vector3(), {inner, root})},
          {"inner sphere's far end", Placed(Vector3(1.6, 0, 0), {inner, root})}};
}

// One sphere per texture in rows of five.
std::vector<Probe> TextureProbes() {
  const int count = 3 + (PATTERN_ONION - PATTERN_MANDEL + 1) + 5;
  std::vector<Probe> probes;
  for (int i = 0; i < count; ++i)
    probes.push_back({"texture sphere " + std::to_string(i),
                      Vector3((i % 5 - 2) * 1.6, (i / 5 - 1.5) * 1.6, 0)});
  return probes;
}

// The cube's own move (it turns in x-y-z order).
const Move kCubeMove{{1, 1, 1}, {10, 20, 30}, {-1, -1, -1}, true};

const Scene kScenes[] = {
    {"sphere", [](const std::string&) { Spheres(1, 2); },
     {{"centre", Vector3()}, {"right side", Vector3(1.6, 0.5, 0)}}},
    {"cone",
     [](const std::string&) {
       PrimitiveRecord c = Prim(PRIM_CONE, Vector3(0, -2, 0));
       c.r1 = 2, c.r2 = 0.5, c.length = 4;
       NewPrimitiveObject(&c);
     },
     {{"middle", Placed(Vector3(0, 2, 0), {At(Vector3(0, -2, 0))})},
      {"wide base", Placed(Vector3(1.6, 0.2, 0), {At(Vector3(0, -2, 0))})},
      {"narrow top", Placed(Vector3(0, 3.8, 0), {At(Vector3(0, -2, 0))})}}},
    {"open_cylinder",
     [](const std::string&) {
       PrimitiveRecord c = Prim(PRIM_CONE, Vector3(0, -2, 0));
       c.r1 = c.r2 = 1.5, c.length = 4, c.flags = PRIM_OPEN;
       c.rotate = Vector3(30, 0, 20);
       NewPrimitiveObject(&c);
     },
     // A tube: points on its wall.
     {{"front wall", Placed(Vector3(0, 2, -1.5), {{{1, 1, 1}, {30, 0, 20}, {0, -2, 0}}})},
      {"low end", Placed(Vector3(0.9, 0.3, -1.2), {{{1, 1, 1}, {30, 0, 20}, {0, -2, 0}}})},
      {"high end", Placed(Vector3(-0.9, 3.7, -1.2), {{{1, 1, 1}, {30, 0, 20}, {0, -2, 0}}})}}},
    {"torus",
     [](const std::string&) {
       PrimitiveRecord t = Prim(PRIM_TORUS, Vector3());
       t.r1 = 2, t.r2 = 0.8, t.rotate = Vector3(-60, 0, 0);
       NewPrimitiveObject(&t);
       OptimizePovOut = 1;
     },
     // The ring lies in the x-z plane before its turn; the hole faces the camera.
     {{"tube right", Placed(Vector3(2, 0, 0), {{{1, 1, 1}, {-60, 0, 0}, {}}})},
      {"tube left", Placed(Vector3(-2, 0, 0), {{{1, 1, 1}, {-60, 0, 0}, {}}})},
      {"tube far", Placed(Vector3(0, 0, 2), {{{1, 1, 1}, {-60, 0, 0}, {}}})},
      {"tube near", Placed(Vector3(0, 0, -2), {{{1, 1, 1}, {-60, 0, 0}, {}}})},
      {"hole", Vector3(), true}}},
    {"disc",
     [](const std::string&) {
       PrimitiveRecord d = Prim(PRIM_DISC, Vector3());
       d.r1 = 0.2, d.r2 = 3, d.rotate = Vector3(-70, 0, 0);
       NewPrimitiveObject(&d);
     },
     {{"right", Placed(Vector3(1.6, 0, 0), {{{1, 1, 1}, {-70, 0, 0}, {}}})},
      {"left", Placed(Vector3(-1.6, 0, 0), {{{1, 1, 1}, {-70, 0, 0}, {}}})},
      {"far", Placed(Vector3(0, 0, 1.6), {{{1, 1, 1}, {-70, 0, 0}, {}}})},
      {"near", Placed(Vector3(0, 0, -1.6), {{{1, 1, 1}, {-70, 0, 0}, {}}})},
      {"hole", Vector3(), true}}},
    {"plane",
     [](const std::string&) {
       PrimitiveRecord p = Prim(PRIM_PLANE, Vector3(0, -1, 0));
       p.scale = Vector3(5, 5, 5);
       NewPrimitiveObject(&p);
     },
     {{"under the look-at point", Placed(Vector3(), {{{5, 5, 5}, {}, {0, -1, 0}}})},
      {"near right", Placed(Vector3(0.6, 0, -0.6), {{{5, 5, 5}, {}, {0, -1, 0}}})},
      {"far left", Placed(Vector3(-0.8, 0, 0.4), {{{5, 5, 5}, {}, {0, -1, 0}}})}}},
    {"cube",
     [](const std::string&) {
       PrimitiveRecord b = Prim(PRIM_CUBE, Vector3(-1, -1, -1));
       b.size = Vector3(2, 2, 2), b.rotate = Vector3(10, 20, 30), b.flags = PRIM_ROTATE_XYZ;
       NewPrimitiveObject(&b);
     },
     {{"centre", Placed(Vector3(1, 1, 1), {kCubeMove})},
      {"low corner", Placed(Vector3(0.3, 0.3, 0.3), {kCubeMove})},
      {"high corner", Placed(Vector3(1.7, 1.7, 0.3), {kCubeMove})}}},
    {"height_field",
     [](const std::string& dir) {
       WriteHillTga(dir + "/hill.tga");
       PrimitiveRecord h = Prim(PRIM_HEIGHTFIELD, Vector3(-2, -1, -2));
       h.size = Vector3(1, 1, 1), h.scale = Vector3(4, 2, 4), h.hfType = HF_TGA, h.r1 = 0;
       strcpy(h.fileName, "hill.tga");
       ObjectNode* n = NewPrimitiveObject(&h);
       n->flags = OBJ_SMOOTH | OBJ_NO_SHADOW;
     },
     // Below the surface (half way up at the middle row) and above the floor.
     {{"middle", Placed(Vector3(0.5, 0.2, 0.5), {{{4, 2, 4}, {}, {-2, -1, -2}}})},
      {"left", Placed(Vector3(0.15, 0.2, 0.5), {{{4, 2, 4}, {}, {-2, -1, -2}}})},
      {"right", Placed(Vector3(0.85, 0.2, 0.5), {{{4, 2, 4}, {}, {-2, -1, -2}}})}}},
    // A fresh height field has no file yet: the rest of the scene still renders.
    {"height_field_without_file",
     [](const std::string&) {
       PrimitiveRecord h = Prim(PRIM_HEIGHTFIELD, Vector3(-2, -1, -2));
       h.size = Vector3(1, 1, 1), h.scale = Vector3(4, 2, 4);
       NewPrimitiveObject(&h);
       PrimitiveRecord s = Prim(PRIM_SPHERE, Vector3());
       s.r1 = 1;
       NewPrimitiveObject(&s);
     },
     {{"sphere", Vector3()}}},
    {"csg_kinds",
     [](const std::string&) {
       const int kinds[] = {CSG_UNION, CSG_MERGE, CSG_INTERSECTION, CSG_DIFFERENCE};
       strcpy(FirstLayer->name, "Group");
       for (int k = 0; k < 4; ++k) {
         char name[13];
         snprintf(name, sizeof name, "kind %d", kinds[k]);
         Layer* l = NamedLayer(name, 1);
         l->csg = kinds[k];
         l->translate = Vector3((k - 1.5) * 2.5, 0, 0);
         PrimitiveRecord a = Prim(PRIM_SPHERE, Vector3(-0.3, 0, 0));
         a.r1 = 1;
         NewPrimitiveObject(&a);
         PrimitiveRecord b = Prim(PRIM_SPHERE, Vector3(0.4, 0, -0.2));
         b.r1 = 0.8;
         NewPrimitiveObject(&b);
       }
     },
     CsgProbes()},
    // The same two spheres made a difference by three clicks on the layers dialog's CSG
    // field: b with a bite taken out of it by a.
    {"dialog_difference",
     [](const std::string&) {
       PrimitiveRecord a = Prim(PRIM_SPHERE, Vector3(-0.3, 0, 0));
       a.r1 = 1;
       NewPrimitiveObject(&a);
       PrimitiveRecord b = Prim(PRIM_SPHERE, Vector3(0.4, 0, -0.2));
       b.r1 = 0.8;
       NewPrimitiveObject(&b);
       ScriptDialog("layers.dlg", {{9, ""}, {9, ""}, {9, ""}, {1, ""}}, nullptr);
       Com_Layers();
       StopDialogScript();
       EXPECT_EQ(FirstLayer->csg, CSG_DIFFERENCE);
     },
     {{"what b keeps", Vector3(1.1, 0, -0.2)},
      {"the bite", Vector3(-0.3, 0, 0), true},
      {"a itself is left out", Vector3(-1.2, 0, 0), true}}},
    {"nested_transforms",
     [](const std::string&) {
       FirstLayer->scale = Vector3(0.5, 0.5, 0.5);
       FirstLayer->rotate = Vector3(0, 45, 10);
       Spheres(1, 3);
       Layer* inner = NamedLayer("inner 1", 1);
       inner->translate = Vector3(4, 0, 0);  // sticks out of the outer sphere
       inner->rotate = Vector3(5, 10, 15);
       inner->rotateXYZ = 1;
       inner->csg = CSG_DIFFERENCE;
       Spheres(1, 2);
       Layer* deeper = NamedLayer("2 deep", 2);
       deeper->scale = Vector3(1, 2, 1);
       Spheres(2, 0.5);
       Layer* hidden = NamedLayer("hidden", 1);
       hidden->visible = 0;
       Layer* under = NamedLayer("under hidden", 2);
       (void)under;
       Spheres(1, 0.3);
     },
     NestedProbes()},
    {"block_instances",
     [](const std::string&) {
       Layer* block = NamedLayer("Wheel 4", 0);
       Spheres(1, 1);
       Layer* part = NamedLayer("hub", 1);
       (void)part;
       PrimitiveRecord c = Prim(PRIM_CONE, Vector3(0, -0.5, 0));
       c.r1 = c.r2 = 0.3, c.length = 1;
       NewPrimitiveObject(&c);
       for (int i = 0; i < 3; ++i) {
         char name[13];
         snprintf(name, sizeof name, "copy %d", i);
         Layer* l = NamedLayer(name, 0);
         l->instanceOf = block;
         l->translate = Vector3(-3 + 3 * i, -1.5, 0);
       }
       Layer* self = NamedLayer("self", 0);
       self->instanceOf = self;
       Spheres(1, 0.2);
       block->translate = Vector3(0, 1.5, 0);
     },
     // The block's own move, then the instance's.
     {{"the block itself", Placed(Vector3(), {At(Vector3(0, 1.5, 0))})},
      {"copy 0", Placed(Vector3(), {At(Vector3(0, 1.5, 0)), At(Vector3(-3, -1.5, 0))})},
      {"copy 1", Placed(Vector3(), {At(Vector3(0, 1.5, 0)), At(Vector3(0, -1.5, 0))})},
      {"copy 2", Placed(Vector3(), {At(Vector3(0, 1.5, 0)), At(Vector3(3, -1.5, 0))})}}},
    {"fog_background",
     [](const std::string&) {
       RenderSettings.fogOn = 1;
       RenderSettings.fogColor = Vector3(0.5, 0.5, 0.5);
       RenderSettings.fogDistance = 30;
       Spheres(3, 1);
     },
     {{"left", Vector3(-2.2, 0, 0)}, {"middle", Vector3()}, {"right", Vector3(2.2, 0, 0)}}},
    {"textures",
     [](const std::string& dir) {
       WriteHillTga(dir + "/img.tga");
       ASSERT_EQ(RunIn(dir, {"convert", "-size", "8x8", "pattern:checkerboard", "bump.gif"},
                       "convert.log"),
                 0);
       std::vector<TextureRecord> all;
       TextureRecord plain = Texture("plain 1");
       all.push_back(plain);
       TextureRecord checker = Texture("2 checks");
       checker.pigment.kind = PIGMENT_CHECKER;
       checker.transform.scale = Vector3(0.3, 0.3, 0.3);
       all.push_back(checker);
       TextureRecord three = Texture("three");
       three.pigment.kind = PIGMENT_CHECKER3;
       all.push_back(three);
       for (int p = PATTERN_MANDEL; p <= PATTERN_ONION; ++p) {
         char name[20];
         snprintf(name, sizeof name, "pattern %d", p);
         TextureRecord t = Texture(name);
         t.pigment.kind = PIGMENT_PATTERN, t.pigment.pattern = p, t.pigment.mandelIterations = 20;
         t.pigment.mapUsed[0] = t.pigment.mapUsed[1] = 1;
         t.pigment.mapValue[1] = 1, t.pigment.mapColour[1] = {0.1f, 0.2f, 0.9f, 0};
         t.pigment.turbFlags = 7, t.pigment.turbulence = 0.3f, t.pigment.frequency = 2;
         t.normal.kind = static_cast<uint8_t>(1 + p % 5);
         t.normal.turbFlags = 7, t.normal.turbulence = 0.1f;
         t.normal.ripples = t.normal.waves = t.normal.bumps = t.normal.dents = t.normal.wrinkles =
             0.4f;
         t.normal.transform.scale = Vector3(0.5, 0.5, 0.5);
         t.pigment.transform.rotate = Vector3(0, 30, 0);
         all.push_back(t);
       }
       TextureRecord image = Texture("image");
       image.pigment.kind = PIGMENT_IMAGE_MAP, image.pigment.imageType = MAP_TGA;
       strcpy(image.pigment.imageFile, "img.tga");
       image.pigment.interpolateWritten = 1, image.pigment.mapType = 1;
       image.normal.kind = NORMAL_BUMP_MAP, image.normal.bumpType = MAP_GIF;
       strcpy(image.normal.bumpFile, "bump.gif");
       image.normal.interpolateWritten = 1;
       all.push_back(image);
       TextureRecord shiny = Texture("shiny");
       shiny.finish.flags = 0x1FF;
       all.push_back(shiny);
       TextureRecord tiles = Texture("tiles");
       tiles.kind = TEXTURE_TILES;
       strcpy(tiles.tile2, "Jade");
       all.push_back(tiles);
       TextureRecord layered = Texture("layered");
       layered.kind = TEXTURE_LAYERED;
       strcpy(layered.layer2, "late part");  // declared later in the file
       strcpy(layered.layer3, "glass");      // the library's Glass
       all.push_back(layered);
       TextureRecord late = Texture("late part");
       late.pigment.colour1.filter = 0.5f;
       all.push_back(late);
       for (const TextureRecord& t : all) ASSERT_EQ(StoreWorkTexture(&t), 1);
       // One sphere per texture, and the layer in a library texture.
       strcpy(FirstLayer->texture, "cherry_wood");
       FirstLayer->textureScale = Vector3(0.2, 0.2, 0.2);
       int i = 0;
       for (const TextureRecord& t : all) {
         PrimitiveRecord s = Prim(PRIM_SPHERE, Vector3((i % 5 - 2) * 1.6, (i / 5 - 1.5) * 1.6, 0));
         s.r1 = 0.75;
         ObjectNode* n = NewPrimitiveObject(&s);
         strcpy(n->texture, t.name);
         ++i;
       }
       PrimitiveRecord lib = Prim(PRIM_SPHERE, Vector3(0, 0, 2));
       lib.r1 = 0.5;
       NewPrimitiveObject(&lib);
     },
     TextureProbes()},
};

// The colour of a ray that meets nothing: the background, or the fog's colour when fog is on.
struct Backdrop {
  int rgb[3];
  bool Shows(const unsigned char* p) const {
    for (int c = 0; c < 3; ++c)
      if (std::abs(p[c] - rgb[c]) > 8) return false;
    return true;
  }
};

Backdrop SceneBackdrop() {
  const Vector3 c = RenderSettings.fogOn ? RenderSettings.fogColor : RenderSettings.backgroundColor;
  return {{static_cast<int>(std::lround(255 * c.x)), static_cast<int>(std::lround(255 * c.y)),
           static_cast<int>(std::lround(255 * c.z))}};
}

// Pixels of the neighbourhood of (x, y) reaching r pixels out that show the backdrop, and
// how many it has.
int BackdropPixels(const Image& img, const Backdrop& back, int x, int y, int r, int* total) {
  int n = 0;
  *total = 0;
  for (int j = y - r; j <= y + r; ++j)
    for (int i = x - r; i <= x + r; ++i) {
      if (i < 0 || j < 0 || i >= img.width || j >= img.height) continue;
      ++*total;
      n += back.Shows(img.At(i, j));
    }
  return n;
}

class SceneRender : public FilesTest {};

}  // namespace

TEST_F(SceneRender, EveryExportedSceneRenders) {
  if (!OnPath("povray")) GTEST_SKIP() << "povray is not installed";
  const Viewport saved = WorkView;
  for (const Scene& scene : kScenes) {
    SCOPED_TRACE(scene.name);
    FreeAllLayers();
    NewLayerAtHead();
    remove((work + "/textures.wrk").c_str());
    SetRenderDefaults();
    OptimizePovOut = 0;
    RenderSettings.backgroundOn = 1;
    RenderSettings.backgroundColor = Vector3(0, 0, 1);
    // The default camera seen in a 160 x 120 camera view: the render has the view's height and
    // the screen's aspect.
    WorkView = saved;
    SetViewportRect(&WorkView, 0, 0, 160, 120);
    const Vector3 camera = WorkView.camera, target = WorkView.target;
    SetCamera(&WorkView, &camera, &target);
    SetCameraAngle(&WorkView, WorkView.fov);
    SetViewType(&WorkView, kViewCamera);
    const int height = 2 * WorkView.halfHeight;
    const int width = height * ScreenInfo.maxX / ScreenInfo.maxY;
    ASSERT_EQ(height, 120);
    ASSERT_EQ(width, 160);
    scene.build(scenes);
    std::string path = scenes + "/" + scene.name + ".pov";
    ASSERT_EQ(WritePovScene(path.c_str()), 1);
    std::string log;
    int rc = Render(scenes, scene.name, &log, width, height);
    EXPECT_EQ(rc, 0) << log;
    EXPECT_EQ(log.find("Parse Error"), std::string::npos) << log;
    Image img;
    ASSERT_TRUE(ReadPpm(scenes + "/" + scene.name + ".ppm", &img)) << log;
    ASSERT_EQ(img.width, width);
    ASSERT_EQ(img.height, height);
    const Backdrop back = SceneBackdrop();
    // The backdrop shows somewhere, so a probe that sees no backdrop saw an object.
    int backdrop = 0;
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x) backdrop += back.Shows(img.At(x, y));
    EXPECT_GT(backdrop, 0) << "no pixel shows the background";
    // Every object shows in the 5 x 5 pixels around where the program's camera view draws it
    // (the ray tracer's pixel centres lie half a pixel after the drawn pixel). Holes and what
    // CSG cuts away show only the backdrop in the 3 x 3 pixels around it (the disc's hole is
    // about five pixels across).
    ASSERT_FALSE(scene.probes.empty());
    int objects = 0;
    for (const Probe& probe : scene.probes) {
      SCOPED_TRACE(probe.what);
      int x = -1, y = -1;
      ASSERT_TRUE(DrawnPixel(probe.at, &x, &y)) << "not in the camera view";
      ASSERT_TRUE(x >= 2 && y >= 2 && x < width - 2 && y < height - 2) << x << ", " << y;
      int total = 0;
      const int seen = BackdropPixels(img, back, x, y, probe.background ? 1 : 2, &total);
      if (probe.background) {
        EXPECT_EQ(seen, total) << "something shows at pixel " << x << ", " << y;
      } else {
        EXPECT_LT(seen, total) << "only the background shows at pixel " << x << ", " << y;
        ++objects;
      }
    }
    EXPECT_GT(objects, 0);
  }
  WorkView = saved;
}

// Every name of the shipped texture library is a texture the scene's includes declare.
TEST_F(SceneRender, LibraryTexturesExist) {
  if (!OnPath("povray")) GTEST_SKIP() << "povray is not installed";
  std::vector<std::string> names = ReadTextureLibrary();
  ASSERT_GT(names.size(), 20u);
  int i = 0;
  for (const std::string& name : names) {
    PrimitiveRecord s = Prim(PRIM_SPHERE, Vector3(i % 10 - 4.5, i / 10 - 3.5, 0));
    s.r1 = 0.4;
    ObjectNode* n = NewPrimitiveObject(&s);
    strcpy(n->texture, name.c_str());
    ++i;
  }
  std::string path = scenes + "/library.pov";
  ASSERT_EQ(WritePovScene(path.c_str()), 1);
  std::string scene = ReadFile(path);
  for (const std::string& name : names)
    EXPECT_NE(scene.find("texture { " + name + " }"), std::string::npos) << name;
  std::string log;
  EXPECT_EQ(Render(scenes, "library", &log), 0) << log;
  EXPECT_EQ(log.find("Parse Error"), std::string::npos) << log;
}

// Exported scenes rendered by the ray tracer: a table of scenes (every primitive kind, every
// CSG kind, nested layers with transforms, a block shown by instances, fog and background,
// textures of the library and of textures.wrk, names with blanks and digits) must parse and
// show their objects where they project.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "files/pov_export.h"
#include "files/render_settings.h"
#include "files/texture.h"
#include "files_fixture.h"
#include "model/primitive.h"
#include "ui/config.h"

namespace {

bool HavePovray() {
  return system("command -v povray >/dev/null 2>&1") == 0;
}

struct Image {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  const unsigned char* At(int x, int y) const { return &rgb[3 * (y * width + x)]; }
};

// Reads a binary PPM (P6, maxval 255; comment lines allowed in the header).
bool ReadPpm(const std::string& path, Image* img) {
  std::ifstream in(path, std::ios::binary);
  auto word = [&in] {
    std::string w;
    for (;;) {
      in >> std::ws;
      if (in.peek() != '#') break;
      std::string comment;
      std::getline(in, comment);
    }
    in >> w;
    return w;
  };
  std::string magic = word();
  img->width = atoi(word().c_str());
  img->height = atoi(word().c_str());
  int maxval = atoi(word().c_str());
  if (magic != "P6" || maxval != 255) return false;
  in.get();
  img->rgb.resize(3 * img->width * img->height);
  in.read(reinterpret_cast<char*>(img->rgb.data()), img->rgb.size());
  return static_cast<size_t>(in.gcount()) == img->rgb.size();
}

// Renders dir/name.pov into dir/name.ppm; the ray tracer's messages in *log.
int Render(const std::string& dir, const std::string& name, std::string* log) {
  std::string cmd = "cd " + dir + " && povray +I" + name + ".pov +O" + name +
                    ".ppm +FP +W160 +H120 -D -V +MV2.2 +L/usr/share/povray-3.7/include > " + name +
                    ".log 2>&1";
  int status = system(cmd.c_str());
  *log = ReadFile(dir + "/" + name + ".log");
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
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

struct Scene {
  const char* name;
  std::function<void(const std::string& scenes)> build;
};

void Spheres(int count, double radius) {
  for (int i = 0; i < count; ++i) {
    double x = (i - (count - 1) / 2.0) * 2.2 * radius;
    PrimitiveRecord s = Prim(PRIM_SPHERE, Vector3(x, 0, 0));
    s.r1 = radius;
    NewPrimitiveObject(&s);
  }
}

const Scene kScenes[] = {
    {"sphere", [](const std::string&) { Spheres(1, 2); }},
    {"cone",
     [](const std::string&) {
       PrimitiveRecord c = Prim(PRIM_CONE, Vector3(0, -2, 0));
       c.r1 = 2, c.r2 = 0.5, c.length = 4;
       NewPrimitiveObject(&c);
     }},
    {"open_cylinder",
     [](const std::string&) {
       PrimitiveRecord c = Prim(PRIM_CONE, Vector3(0, -2, 0));
       c.r1 = c.r2 = 1.5, c.length = 4, c.flags = PRIM_OPEN;
       c.rotate = Vector3(30, 0, 20);
       NewPrimitiveObject(&c);
     }},
    {"torus",
     [](const std::string&) {
       PrimitiveRecord t = Prim(PRIM_TORUS, Vector3());
       t.r1 = 2, t.r2 = 0.8, t.rotate = Vector3(-60, 0, 0);
       NewPrimitiveObject(&t);
       OptimizePovOut = 1;
     }},
    {"disc",
     [](const std::string&) {
       PrimitiveRecord d = Prim(PRIM_DISC, Vector3());
       d.r1 = 0.2, d.r2 = 3, d.rotate = Vector3(-70, 0, 0);
       NewPrimitiveObject(&d);
     }},
    {"plane",
     [](const std::string&) {
       PrimitiveRecord p = Prim(PRIM_PLANE, Vector3(0, -1, 0));
       p.scale = Vector3(5, 5, 5);
       NewPrimitiveObject(&p);
     }},
    {"cube",
     [](const std::string&) {
       PrimitiveRecord b = Prim(PRIM_CUBE, Vector3(-1, -1, -1));
       b.size = Vector3(2, 2, 2), b.rotate = Vector3(10, 20, 30), b.flags = PRIM_ROTATE_XYZ;
       NewPrimitiveObject(&b);
     }},
    {"height_field",
     [](const std::string& dir) {
       WriteHillTga(dir + "/hill.tga");
       PrimitiveRecord h = Prim(PRIM_HEIGHTFIELD, Vector3(-2, -1, -2));
       h.size = Vector3(1, 1, 1), h.scale = Vector3(4, 2, 4), h.hfType = HF_TGA, h.r1 = 0;
       strcpy(h.fileName, "hill.tga");
       ObjectNode* n = NewPrimitiveObject(&h);
       n->flags = OBJ_SMOOTH | OBJ_NO_SHADOW;
     }},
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
     }},
    {"nested_transforms",
     [](const std::string&) {
       FirstLayer->scale = Vector3(0.5, 0.5, 0.5);
       FirstLayer->rotate = Vector3(0, 45, 10);
       Spheres(1, 3);
       Layer* inner = NamedLayer("inner 1", 1);
       inner->translate = Vector3(1, 0, 0);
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
     }},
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
     }},
    {"fog_background",
     [](const std::string&) {
       RenderSettings.fogOn = 1;
       RenderSettings.fogColor = Vector3(0.5, 0.5, 0.5);
       RenderSettings.fogDistance = 30;
       Spheres(3, 1);
     }},
    {"textures",
     [](const std::string& dir) {
       WriteHillTga(dir + "/img.tga");
       std::string cmd = "convert -size 8x8 pattern:checkerboard " + dir + "/bump.gif";
       ASSERT_EQ(system(cmd.c_str()), 0);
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
     }},
};

class SceneRender : public FilesTest {};

}  // namespace

TEST_F(SceneRender, EveryExportedSceneRenders) {
  if (!HavePovray()) GTEST_SKIP() << "povray is not installed";
  for (const Scene& scene : kScenes) {
    SCOPED_TRACE(scene.name);
    FreeAllLayers();
    NewLayerAtHead();
    remove((work + "/textures.wrk").c_str());
    SetRenderDefaults();
    OptimizePovOut = 0;
    RenderSettings.backgroundOn = 1;
    RenderSettings.backgroundColor = Vector3(0, 0, 1);
    scene.build(scenes);
    std::string path = scenes + "/" + scene.name + ".pov";
    ASSERT_EQ(WritePovScene(path.c_str()), 1);
    std::string log;
    int rc = Render(scenes, scene.name, &log);
    EXPECT_EQ(rc, 0) << log;
    EXPECT_EQ(log.find("Parse Error"), std::string::npos) << log;
    Image img;
    ASSERT_TRUE(ReadPpm(scenes + "/" + scene.name + ".ppm", &img)) << log;
    // Everything is placed around the look-at point: the middle of the picture shows it.
    int objectPixels = 0;
    for (int y = 40; y < 80; ++y)
      for (int x = 60; x < 100; ++x) {
        const unsigned char* p = img.At(x, y);
        objectPixels += !(p[0] < 8 && p[1] < 8 && p[2] > 247);
      }
    EXPECT_GT(objectPixels, 200) << "the objects do not show";
  }
}

// Every name of the shipped texture library is a texture the scene's includes declare.
TEST_F(SceneRender, LibraryTexturesExist) {
  if (!HavePovray()) GTEST_SKIP() << "povray is not installed";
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

// Textures made through the texture dialogs, one sphere each, exported and rendered by the
// ray tracer: the scene parses, and every sphere looks different from the same sphere
// without a texture. Skipped when povray is not installed.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/text.h"
#include "dialog_steps.h"
#include "files/pov_export.h"
#include "files/render_settings.h"
#include "files/texture.h"
#include "files/texture_dialogs.h"
#include "model/layer.h"
#include "model/primitive.h"
#include "platform/headless/headless.h"
#include "render_support.h"
#include "session.h"
#include "ui/config.h"
#include "ui/screen.h"
#include "ui/viewport.h"

namespace {

// Builds textures through one long dialog run, then compares a render of bare spheres with a
// render of the same spheres wearing them. Variants lists names and clicks, and the test wraps
// each entry in the clicks that create, name and store it. The names then serve three times: to
// find the records in the work file, to fill the spheres' texture fields and to label failures.
// Camera, image size and sphere grid must agree, because the comparison looks at the pixels where
// the sphere centres are drawn.
const char* kChooser = "texture.dlg";
const char* kMake = "maketext.dlg";
const char* kPigment = "pigment.dlg";
const char* kMap = "colormap.dlg";
const char* kNormal = "normal.dlg";
const char* kFinish = "finish.dlg";

// A texture the dialogs make: the clicks inside the make-texture dialog after its name.
struct Variant {
  std::string name;
  std::vector<Step> steps;
};

// Puts the click that opens the pigment dialog before the given steps and its OK after them. The
// list is taken by value, so it can be extended in place.
std::vector<Step> Pigment(std::vector<Step> inner) {
  inner.insert(inner.begin(), Click(kMake, 4));
  inner.push_back(Click(kPigment, 1));
  return inner;
}

// A pattern with a colour map of three entries (red, then blue at 0.5, then white).
std::vector<Step> Pattern(int pattern) {
  // Pattern buttons follow one another from 14, so Gradient, number 2, is element 15. Element 2
  // moves on to the next entry after red and after blue at 0.5. The third entry has to be switched
  // on with element 10 before its value of 1 counts; its colour is left as it stands.
  return Pigment({Click(kPigment, 3), Click(kMap, 13 + pattern),
                  Click(kMap, 11),    Click(kMap, 6),
                  Type("1"),          Click(kMap, 7),
                  Type("0"),          Click(kMap, 8),
                  Type("0"),          Click(kMap, 2),
                  Click(kMap, 5),     Type("0.5"),
                  Click(kMap, 6),     Type("0"),
                  Click(kMap, 7),     Type("0"),
                  Click(kMap, 8),     Type("1"),
                  Click(kMap, 2),     Click(kMap, 10),
                  Click(kMap, 5),     Type("1"),
                  Click(kMap, 1)});
}

// Kind buttons start at 3 and amount fields at 9, so Dents, kind 4, is button 6 with its amount in
// field 12. Kinds above 5 get no amount typed.
std::vector<Step> Normal(int kind, const char* amount) {
  std::vector<Step> s{Click(kMake, 5), Click(kNormal, kind + 2)};
  if (kind <= 5) s.insert(s.end(), {Click(kNormal, 8 + kind), Type(amount)});
  s.push_back(Click(kNormal, 1));
  return s;
}

// The order of the list matters. A new texture starts with the settings of the one before, so an
// entry clicks just what it changes, and moving or removing one alters those after it.
std::vector<Variant> Variants() {
  std::vector<Variant> v;
  // A plain colour first, so the textures after it carry a yellow colour 1.
  v.push_back(
      {"Plain", Pigment({Click(kPigment, 7), Click(kPigment, 10), Type("1"), Click(kPigment, 11),
                         Type("0.8"), Click(kPigment, 12), Type("0")})});
  // Colour 1 is still the yellow of Plain; only colour 2 is typed, as blue, which gives the checks
  // their contrast.
  v.push_back(
      {"Checker", Pigment({Click(kPigment, 8), Click(kPigment, 14), Type("0"), Click(kPigment, 15),
                           Type("0"), Click(kPigment, 16), Type("1")})});
  v.push_back(
      {"Checker3", Pigment({Click(kPigment, 9), Click(kPigment, 18), Type("0"), Click(kPigment, 19),
                            Type("1"), Click(kPigment, 20), Type("0")})});
  v.push_back({"Image", Pigment({Click(kPigment, 22), Click(kPigment, 23), Type("hill.tga"),
                                 Click(kPigment, 24)})});
  // Must stay in the order of the map dialog's pattern buttons: pattern numbers start at 1, hence
  // the p - 1.
  const char* patterns[] = {"Mandel",  "Gradient", "Agate", "Granite", "Leopard", "Marble",
                            "Spotted", "Radial",   "Bozo",  "Wood",    "Onion"};
  for (int p = 1; p <= 11; ++p) v.push_back({patterns[p - 1], Pattern(p)});
  // Turbulence on the last pattern, then plain colour again for the normals and finishes.
  v.push_back({"Turbulent", Pigment({Click(kPigment, 29), Click(kPigment, 30), Type("0.6")})});
  v.push_back({"Ripples", Pigment({Click(kPigment, 7)})});
  // The same clicks as Normal(1, "1"), added to a variant that first returns the pigment to a
  // plain colour.
  v.back().steps.insert(v.back().steps.end(), {Click(kMake, 5), Click(kNormal, 3),
                                               Click(kNormal, 9), Type("1"), Click(kNormal, 1)});
  v.push_back({"Waves", Normal(2, "1")});
  v.push_back({"Bumps", Normal(3, "1")});
  v.push_back({"Dents", Normal(4, "1")});
  v.push_back({"Wrinkles", Normal(5, "1")});
  // Written out because this kind needs an image file and a size, which Normal does not type.
  std::vector<Step> bump{Click(kMake, 5),  Click(kNormal, 8),  Click(kNormal, 26),
                         Type("hill.tga"), Click(kNormal, 28), Click(kNormal, 29),
                         Type("3"),        Click(kNormal, 1)};
  v.push_back({"Bumpmap", bump});
  // Switches and values are clicked separately: element 5 turns ambient on and 14 takes its 0.9.
  // The 0 typed at element 19 is the roughness, which the dialog raises to a small positive
  // number.
  v.push_back(
      {"Shiny", {Click(kMake, 5),    Click(kNormal, 31), Click(kNormal, 1),  Click(kMake, 6),
                 Click(kFinish, 5),  Click(kFinish, 14), Type("0.9"),        Click(kFinish, 6),
                 Click(kFinish, 15), Type("0.4"),        Click(kFinish, 9),  Click(kFinish, 20),
                 Type("1"),          Click(kFinish, 8),  Click(kFinish, 18), Type("0.8"),
                 Click(kFinish, 19), Type("0"),          Click(kFinish, 10), Click(kFinish, 7),
                 Click(kFinish, 16), Type("0.5"),        Click(kFinish, 17), Type("1.3"),
                 Click(kFinish, 1)}});
  // Refers to Checker by name, so that texture has to be made earlier in the list.
  v.push_back({"Tiled",
               {Click(kMake, 8), Click(kMake, 10), Type("Checker"), Click(kMake, 7),
                Click("trans.dlg", 5), Type("0.3"), Click("trans.dlg", 1)}});
  // Shiny is made above, whereas Jade comes from the texture library.
  v.push_back(
      {"Layered",
       {Click(kMake, 13), Click(kMake, 11), Type("Jade"), Click(kMake, 12), Type("Shiny")}});
  return v;
}

// An uncompressed 24-bit image whose red channel rises row by row and green column by
// column, over a blue that keeps every pixel well clear of the bare sphere's colour.
void WriteTga(const std::string& path) {
  const int w = 8, h = 8;
  unsigned char header[18] = {0, 0, 2};
  // Width and height are two-byte fields with the low byte first, so setting one byte is enough
  // for sizes below 256. Byte 2 marks uncompressed true colour, and byte 16 gives the bits per
  // pixel.
  header[12] = w, header[14] = h, header[16] = 24;
  FILE* f = fopen(path.c_str(), "wb");
  fwrite(header, 1, sizeof header, f);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // TGA stores blue, green, red in that order. The largest step is 7 * 30 = 210, which fits a
      // byte.
      const unsigned char px[3] = {200, static_cast<unsigned char>(x * 30),
                                   static_cast<unsigned char>(y * 30)};
      fwrite(px, 1, 3, f);
    }
  fclose(f);
}

bool RenderScene(const std::string& dir, const std::string& name, Image* img, std::string* log) {
  const std::string pov = dir + "/" + name + ".pov";
  // If the export fails, the log keeps what it held before, since it is cleared further down.
  if (WritePovScene(pov.c_str()) != 1) return false;
  // The image size must equal the work view's 160 x 120, because pixel positions computed for the
  // view are used directly in the image. +FP asks for the PPM format that ReadPpm reads, and -D
  // keeps the tracer from opening a window.
  const int rc = RunIn(dir,
                       {"povray", "+I" + name + ".pov", "+O" + name + ".ppm", "+FP", "+W160",
                        "+H120", "-D", "-V", "+MV2.2", "+L/usr/share/povray-3.7/include"},
                       name + ".log");
  // The log is read whatever the exit code, so a failed render can still be explained by the
  // caller's message.
  FILE* f = fopen((dir + "/" + name + ".log").c_str(), "r");
  log->clear();
  for (int c; f && (c = fgetc(f)) != EOF;) *log += static_cast<char>(c);
  if (f) fclose(f);
  return rc == 0 && ReadPpm(dir + "/" + name + ".ppm", img);
}

TEST(TextureRender, EveryTextureTheDialogsMakeRenders) {
  if (!OnPath("povray")) GTEST_SKIP() << "povray is not installed";
  StartSession();
  const std::string dir = UseTempWorkDir();
  // The tracer runs in this directory, so the image named in the Image and Bumpmap textures is
  // found without a path.
  WriteTga(dir + "/hill.tga");
  const std::vector<Variant> variants = Variants();
  // All textures are made in a single chooser session; the chooser is closed once, after the last.
  std::vector<Step> steps{Type("TEXTURE")};
  for (const Variant& v : variants) {
    steps.insert(steps.end(), {Click(kChooser, kChooserMake), Click(kMake, 9), Type(v.name)});
    steps.insert(steps.end(), v.steps.begin(), v.steps.end());
    steps.push_back(Click(kMake, 1));
  }
  steps.push_back(Click(kChooser, kChooserOk));
  RunDialogSteps(steps);
  for (const Variant& v : variants) {
    TextureRecord t;
    // Stops before the slow renders if the dialogs failed to store a texture, and names it.
    ASSERT_EQ(FindWorkTexture(&t, v.name.c_str()), 1) << v.name;
  }

  // One sphere per texture in a camera view of 160 x 120 pixels.
  FreeAllLayers();
  NewLayerAtHead();
  SetRenderDefaults();
  OptimizePovOut = 0;
  RenderSettings.backgroundOn = 1;
  RenderSettings.backgroundColor = Vector3(0, 0, 0.3);
  SetViewportRect(&WorkView, 0, 0, 160, 120);
  const Vector3 camera(0, 0, -14), target;
  SetCamera(&WorkView, &camera, &target);
  SetCameraAngle(&WorkView, 45);
  SetViewType(&WorkView, kViewCamera);
  std::vector<ObjectNode*> spheres;
  std::vector<Vector3> centres;
  const int n = static_cast<int>(variants.size());
  for (int i = 0; i < n; ++i) {
    PrimitiveRecord s;
    s.kind = PRIM_SPHERE;
    // Six columns, with the row from integer division: sphere 7 is in column 1 of row 1, at x =
    // -2.25 and y = -1.45. The spacing of 1.45 exceeds the diameter of 1.3, so spheres do not
    // overlap. The 25 variants fill rows 0 to 4, centred on y = 0; more rows would move towards
    // the edge of the view.
    s.position = Vector3((i % 6 - 2.5) * 1.5, (i / 6 - 2) * 1.45, 0);
    s.scale = Vector3(1, 1, 1);
    s.r1 = 0.65;
    s.segments = 8;
    spheres.push_back(NewPrimitiveObject(&s));
    centres.push_back(s.position);
  }
  Image bare, textured;
  std::string log;
  // Rendered before the spheres get their texture names, so the textures are the sole change
  // between the two images.
  ASSERT_TRUE(RenderScene(dir, "bare", &bare, &log)) << log;
  for (int i = 0; i < n; ++i) CopyText(spheres[i]->texture, variants[i].name.c_str());
  // No light: the scene shows what the textures' ambient lights.
  ASSERT_TRUE(RenderScene(dir, "textured", &textured, &log)) << log;
  EXPECT_EQ(log.find("Parse Error"), std::string::npos) << log;
  for (int i = 0; i < n; ++i) {
    int x = -1, y = -1;
    ASSERT_TRUE(DrawnPixel(centres[i], &x, &y)) << variants[i].name;
    // Leaves room for the patch of 9 x 9 pixels around the centre: with x at most 155, x + 4 is
    // 159, the last column.
    ASSERT_TRUE(x >= 4 && y >= 4 && x < 156 && y < 116) << variants[i].name << " " << x << "," << y;
    int differ = 0;
    for (int j = y - 4; j <= y + 4; ++j)
      for (int k = x - 4; k <= x + 4; ++k) {
        const unsigned char *a = bare.At(k, j), *b = textured.At(k, j);
        // The comparison yields 0 or 1, so this counts pixels. Differences of 10, 10 and 5 add up
        // to 25 and count; a total of 24 does not.
        differ += std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 24;
      }
    // A clear difference over most of the patch: one odd pixel is no texture.
    EXPECT_GE(differ, 61) << variants[i].name << " looks untextured at " << x << ", " << y << ": "
                          << int(bare.At(x, y)[0]) << " " << int(bare.At(x, y)[1]) << " "
                          << int(bare.At(x, y)[2]);
  }
  FreeAllLayers();
}

}  // namespace

// Work files of triangles, faces and lights: a scene of each kind, saved, loaded and saved
// again, gives the same bytes and the same records.
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "commands/face_commands.h"
#include "commands/light_commands.h"
#include "files/work_file.h"
#include "files_fixture.h"

namespace {

// build adds its objects to the current scene, so the test empties the scene and makes a layer
// before calling it.
struct KindScene {
  const char* name;
  int kind;
  std::function<void()> build;
};

// strcpy checks no length, so the texture names in the scenes must fit the field of the node.
void Flagged(ObjectNode* n, uint8_t flags, const char* texture) {
  n->flags = flags;
  strcpy(n->texture, texture);
}

const KindScene kScenes[] = {
    {"triangles", KIND_TRIANGLE,
     [] {
       // Values such as 0.1 and 1e-7 have no exact binary form, and the sizes range widely, so a
       // loss of precision on the way through the file would show.
       const Vector3 a[3] = {{1.5, -2, 3}, {0.1, 1e-7, -4e5}, {7, 8, 9}};
       Flagged(NewTriangleObject(a), OBJ_SMOOTH, "Jade");
       const Vector3 b[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
       Flagged(NewTriangleObject(b), OBJ_NO_SHADOW, "");
     }},
    {"faces", KIND_FACE,
     [] {
       const Vector3 a[4] = {{1, 2, 3}, {-4, 5, -6}, {0.3, 0.2, 0.1}, {9e9, -1e-9, 0}};
       Flagged(NewFaceObject(a), OBJ_SMOOTH | OBJ_NO_SHADOW, "cherry_wood");
     }},
    {"lights", KIND_LIGHT,
     [] {
       // The numeric fields hold different values, so two that were swapped in saving or loading
       // would be noticed.
       LightRecord l;
       l.flags = LIGHT_AREA | LIGHT_SPOT | LIGHT_JITTER;
       l.position = Vector3(1, 2, 3);
       l.colour = Vector3(0.5, 0.25, 0.125);
       l.coneSegments = 24;
       l.samples1 = 3;
       l.samples2 = 7;
       l.adaptive = 2;
       l.height = 1.25;
       l.width = 2.5;
       l.pointAt = Vector3(-1, -2, -3);
       l.radius = 20;
       l.falloff = 33.5;
       l.tightness = 55;
       Flagged(AddLightObject(&l), 0, "");
       LightRecord point;
       Flagged(AddLightObject(&point), OBJ_SMOOTH, "Gold");
     }},
};

// Every field of the node and its record, exactly (lights have padding between fields).
std::string Describe(const ObjectNode* n) {
  std::string d = std::string(n->texture) + "/" + std::to_string(n->flags) + ":";
  auto v = [&d](const Vector3& p) {
    // %a writes a double exactly, in at most 24 characters here: three of them, the separators and
    // the ending zero need 76 bytes.
    char t[96];
    snprintf(t, sizeof t, "%a,%a,%a;", p.x, p.y, p.z);
    d += t;
  };
  if (n->kind == KIND_TRIANGLE) {
    const TriangleRecord* t = static_cast<const TriangleRecord*>(n->data);
    v(t->c0), v(t->c1), v(t->c2);
  } else if (n->kind == KIND_FACE) {
    const FaceRecord* f = static_cast<const FaceRecord*>(n->data);
    v(f->c0), v(f->c1), v(f->c2), v(f->c3);
  } else if (n->kind == KIND_LIGHT) {
    const LightRecord* l = static_cast<const LightRecord*>(n->data);
    v(l->position), v(l->colour), v(l->pointAt);
    // Six integers of up to 11 characters, four doubles of up to 24, nine spaces and the ending
    // zero make 172 bytes.
    char t[200];
    snprintf(t, sizeof t, "%d %d %d %d %d %a %a %a %a %d", l->flags, l->coneSegments, l->samples1,
             l->samples2, l->adaptive, l->height, l->width, l->radius, l->falloff, l->tightness);
    d += t;
  }
  return d + "\n";
}

}  // namespace

TEST_F(FilesTest, TrianglesFacesAndLightsSurviveSaveAndLoad) {
  for (const KindScene& s : kScenes) {
    SCOPED_TRACE(s.name);
    FreeAllLayers();
    NewLayerAtHead();
    s.build();
    std::string built;
    for (ObjectNode* n = FirstLayer->firstObject; n; n = n->next) built += Describe(n);
    const std::string path = work + "/" + s.name + ".qvb";
    ASSERT_EQ(SaveWorkFile(path.c_str()), 1);
    const std::string first = ReadFile(path);
    // The built scene is freed before the load, so the records compared below can come only from
    // the file. The texts are joined in list order, so the order of the objects must survive too.
    FreeAllLayers();
    ASSERT_EQ(LoadWorkFile(path.c_str()), 1);
    std::string loaded;
    for (ObjectNode* n = FirstLayer->firstObject; n; n = n->next) {
      EXPECT_EQ(n->kind, s.kind);
      loaded += Describe(n);
    }
    EXPECT_EQ(loaded, built);
    // Writes over the same path; the bytes of the first save are already held in first.
    ASSERT_EQ(SaveWorkFile(path.c_str()), 1);
    EXPECT_EQ(ReadFile(path), first);
  }
}

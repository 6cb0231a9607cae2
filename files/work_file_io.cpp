// The typed reads and writes of the work file, the header check and the sections of
// settings, scene options, viewports and layers.
#include <strings.h>

#include <bit>
#include <cmath>
#include <cstring>

#include "base/text.h"
#include "files/render_settings.h"
#include "files/work_file.h"
#include "model/selection.h"
#include "ui/command_loop.h"
#include "ui/config.h"
#include "ui/console.h"
#include "ui/crosshair.h"
#include "ui/drawing_aids.h"
#include "ui/shade.h"
#include "ui/view_commands.h"
#include "ui/viewport.h"

static_assert(std::endian::native == std::endian::little, "the work file is little-endian");

const char kWorkHeader[kWorkHeaderSize] = "Quorvantelbrisamer 2.10 work file!";
const char kWorkHeaderLegacy[kWorkHeaderSize] = "Quorvantelbrisamer 2.0A work file!";

FILE* WorkFileHandle = nullptr;
int WriteError = 0;
int WorkFileEnded = 0;
long WorkFileWriteLimit = -1;
WorkLoadReport WorkLoad;

// ---- typed reads ----------------------------------------------------------------------

// The reads go through a buffer of their own: the file is read in large pieces, not one
// stdio call per value.
static unsigned char ReadBuffer[65536];
static size_t ReadAt = 0, ReadHave = 0;
// The writes gather in a buffer that goes to the file in large pieces.
static unsigned char WriteBuffer[65536];
static size_t WriteHave = 0;

void ResetWorkFileBuffers() {
  ReadAt = ReadHave = 0;
  WriteHave = 0;
}

static bool FillReadBuffer() {
  if (!WorkFileHandle) return false;
  ReadHave = fread(ReadBuffer, 1, sizeof ReadBuffer, WorkFileHandle);
  ReadAt = 0;
  return ReadHave > 0;
}

static bool ReadRawSlow(void* out, size_t n) {
  unsigned char* p = static_cast<unsigned char*>(out);
  size_t done = 0;
  while (!WorkFileEnded && done < n) {
    if (ReadAt == ReadHave && !FillReadBuffer()) break;
    size_t take = ReadHave - ReadAt < n - done ? ReadHave - ReadAt : n - done;
    memcpy(p + done, ReadBuffer + ReadAt, take);
    ReadAt += take;
    done += take;
  }
  if (done < n) {
    WorkFileEnded = 1;
    memset(out, 0, n);
    return false;
  }
  return true;
}

static inline bool ReadRaw(void* out, size_t n) {
  if (ReadHave - ReadAt >= n && !WorkFileEnded) {
    memcpy(out, ReadBuffer + ReadAt, n);
    ReadAt += n;
    return true;
  }
  return ReadRawSlow(out, n);
}

long WorkFileBytesLeft() {
  if (!WorkFileHandle) return 0;
  long here = ftell(WorkFileHandle);
  if (here < 0 || fseek(WorkFileHandle, 0, SEEK_END) != 0) return 0;
  long end = ftell(WorkFileHandle);
  fseek(WorkFileHandle, here, SEEK_SET);
  return (end > here ? end - here : 0) + static_cast<long>(ReadHave - ReadAt);
}

int ReadChar() {
  signed char c;
  return ReadRaw(&c, 1) ? c : 0;
}

int ReadByte() {
  unsigned char c;
  return ReadRaw(&c, 1) ? c : 0;
}

int ReadInt() {
  int32_t v;
  return ReadRaw(&v, 4) ? v : 0;
}

double ReadDouble() {
  double v;
  return ReadRaw(&v, 8) ? v : 0.0;
}

Vector3 ReadVector() {
  Vector3 v;
  v.x = ReadDouble();
  v.y = ReadDouble();
  v.z = ReadDouble();
  return WorkFileEnded ? Vector3() : v;
}

void ReadBytes(void* buffer, int n) {
  unsigned char* p = static_cast<unsigned char*>(buffer);
  if (n > 0 && ReadHave - ReadAt >= static_cast<size_t>(n) && !WorkFileEnded) {
    ReadRaw(p, static_cast<size_t>(n));
    return;
  }
  for (int i = 0; i < n; ++i) {
    unsigned char c;
    if (!ReadRaw(&c, 1)) return;  // the rest of the buffer stays as it was
    p[i] = c;
  }
}

// ---- typed writes ----------------------------------------------------------------------

int FlushWorkFile() {
  if (WriteHave && !WriteError) {
    if (!WorkFileHandle || fwrite(WriteBuffer, 1, WriteHave, WorkFileHandle) != WriteHave)
      WriteError = 1;
  }
  WriteHave = 0;
  return WriteError ? 0 : 1;
}

static int WriteRaw(const void* data, size_t n) {
  if (WriteError || !WorkFileHandle) {
    WriteError = 1;
    return 0;
  }
  if (WorkFileWriteLimit >= 0) {
    if (static_cast<long>(n) > WorkFileWriteLimit) {
      WorkFileWriteLimit = 0;
      WriteError = 1;
      return 0;
    }
    WorkFileWriteLimit -= static_cast<long>(n);
  }
  if (WriteHave + n > sizeof WriteBuffer && !FlushWorkFile()) return 0;
  if (n > sizeof WriteBuffer) {
    if (fwrite(data, 1, n, WorkFileHandle) != n) WriteError = 1;
    return WriteError ? 0 : 1;
  }
  memcpy(WriteBuffer + WriteHave, data, n);
  WriteHave += n;
  return 1;
}

int WriteChar(int c) {
  unsigned char b = static_cast<unsigned char>(c);
  return WriteRaw(&b, 1);
}
int WriteInt(int v) {
  int32_t w = v;
  return WriteRaw(&w, 4);
}
int WriteDouble(double v) {
  return WriteRaw(&v, 8);
}
int WriteVector(const Vector3& v) {
  return WriteDouble(v.x) && WriteDouble(v.y) && WriteDouble(v.z);
}
int WriteBytes(const void* buffer, int n) {
  return WriteRaw(buffer, static_cast<size_t>(n));
}

int WriteText(const char* text, int n) {
  unsigned char field[64] = {};
  if (n > static_cast<int>(sizeof field)) return 0;
  memcpy(field, text, strnlen(text, n));
  return WriteRaw(field, static_cast<size_t>(n));
}

// ---- header ----------------------------------------------------------------------------

int CheckWorkHeader() {
  char header[kWorkHeaderSize + 1] = {};
  bool whole =
      WorkFileHandle && fread(header, 1, kWorkHeaderSize, WorkFileHandle) == kWorkHeaderSize;
  header[kWorkHeaderSize - 1] = '\0';
  if (whole && strcasecmp(header, kWorkHeader) == 0) return 1;
  if (whole && strcasecmp(header, kWorkHeaderLegacy) == 0) return 2;
  if (WorkFileHandle) fclose(WorkFileHandle);
  WorkFileHandle = nullptr;
  CmdPrintf("\nNot a Quorvantelbrisamer 2.0A or greater work file!");
  return 0;
}

// ---- checked values --------------------------------------------------------------------

// A number read from the file: kept when finite, else the old value stays (counted).
static void TakeDouble(double* field, double v) {
  if (std::isfinite(v))
    *field = v;
  else
    ++WorkLoad.repairedValues;
}

static void TakeVector(Vector3* field, const Vector3& v) {
  if (IsFiniteVector(v))
    *field = v;
  else
    ++WorkLoad.repairedValues;
}

static int Clamp(int v, int lo, int hi) {
  if (v < lo || v > hi) {
    ++WorkLoad.repairedValues;
    return v < lo ? lo : hi;
  }
  return v;
}

// ---- section 1: settings ---------------------------------------------------------------

namespace {

struct IntSetting {
  int subtag;
  int* value;
};

// The plain int settings, by sub-tag (19 to 21 are handled apart).
const IntSetting kIntSettings[] = {
    {1, &OrthoMode},
    {2, &BlipMode},
    {3, &CoordDisplayMode},
    {4, &ShadeType},
    {5, &UseEdgeColor},
    {6, &DefaultNoShadow},
    {7, &DefaultSmooth},
    {8, &DragPreview},
    {9, &AutoRedraw},
    {10, &RedrawAllOnAdd},
    {11, &DeselectAfter},
    {12, &EraseNoConfirm},
    {13, &AutoSegments},
    {14, &SegmentValue},
    {15, &WriteRenderBat},
    {16, &BatchReloadsWork},
    {17, &PovNoOverwritePrompt},
    {18, &ExportBeforeRender},
};

int* IntSettingOf(int subtag) {
  for (const IntSetting& s : kIntSettings)
    if (s.subtag == subtag) return s.value;
  return nullptr;
}

}  // namespace

int WriteSettings() {
  CurrentLayerNumber = 0;
  int n = 1;
  for (Layer* l = FirstLayer; l; l = l->next, ++n)
    if (l == CurrentLayer) CurrentLayerNumber = n;
  for (const IntSetting& s : kIntSettings)
    if (!WriteChar(s.subtag) || !WriteInt(*s.value)) return 0;
  if (!WriteChar(19) || !WriteInt(ViewportLayout)) return 0;
  if (!WriteChar(20) || !WriteInt(CurrentViewport)) return 0;
  if (!WriteChar(21) || !WriteInt(CurrentLayerNumber)) return 0;
  return WriteChar(WF_END);
}

int ReadSettings() {
  for (;;) {
    int tag = ReadByte();
    if (WorkFileEnded) return 0;
    if (tag == WF_END) return 1;
    if (int* var = IntSettingOf(tag)) {
      int v = ReadInt();
      if (WorkFileEnded) return 0;
      if (tag == 3) v = Clamp(v, 1, 3);
      if (tag == 14) v = Clamp(v, 2, 1000);
      *var = v;
    } else if (tag == 19) {
      int v = ReadInt();
      if (WorkFileEnded) return 0;
      SetViewportLayout(Clamp(v, 1, 7));
    } else if (tag == 20) {
      ReadInt();  // the current viewport is always 1 after a load
    } else if (tag == 21) {
      CurrentLayerNumber = ReadInt();
    } else {
      ++WorkLoad.unknownSubtags;
    }
  }
}

// ---- section 2: scene options ----------------------------------------------------------

namespace {

enum FieldType { kInt, kDouble, kVector, kText };

struct OptionField {
  int subtag;
  FieldType type;
  void* field;
  int lo, hi;  // range of an int (lo > hi: any value)
};

RenderOptions& R = RenderSettings;
const OptionField kOptionFields[] = {
    {1, kText, R.extraOptions, 0, 0},
    {2, kInt, &R.maxTraceLevel, 1, -1},
    {3, kInt, &R.maxIntersections, 1, -1},
    {4, kInt, &R.fogOn, 1, -1},
    {5, kDouble, &R.fogDistance, 0, 0},
    {6, kVector, &R.fogColor, 0, 0},
    {7, kInt, &R.backgroundOn, 1, -1},
    {8, kVector, &R.backgroundColor, 0, 0},
    {9, kInt, &R.palette, 0, kPaletteCount - 1},
    {10, kInt, &R.displayType, 0, kDisplayTypeCount - 1},
    {11, kInt, &R.displayOn, 1, -1},
    {12, kInt, &R.reserved1, 1, -1},
    {13, kInt, &R.verbose, 1, -1},
    {14, kInt, &R.width, 1, -1},
    {15, kInt, &R.height, 1, -1},
    {16, kInt, &R.partialOn, 1, -1},
    {17, kInt, &R.startRow, 1, -1},
    {18, kInt, &R.startColumn, 1, -1},
    {19, kInt, &R.endRow, 1, -1},
    {20, kInt, &R.quality, 1, -1},
    {21, kInt, &R.switchX, 1, -1},
    {22, kInt, &R.switchP, 1, -1},
    {23, kInt, &R.switchC, 1, -1},
    {24, kInt, &R.outputType, 0, kOutputTypeCount - 1},
    {25, kInt, &R.bufferSize, 1, -1},
    {26, kInt, &R.maxSymbols, 1, -1},
    {27, kInt, &R.boundingOn, 1, -1},
    {28, kInt, &R.boundingThreshold, 1, -1},
    {29, kInt, &R.antialiasOn, 1, -1},
    {30, kInt, &R.antialiasDepth, 1, -1},
    {31, kDouble, &R.antialiasThreshold, 0, 0},
    {32, kInt, &R.reserved2, 1, -1},
    {33, kDouble, &R.jitter, 0, 0},
    {34, kDouble, &R.reserved3, 0, 0},
};
constexpr int kExtraOptionsSize = sizeof(RenderOptions::extraOptions);

}  // namespace

int WriteSceneOptions() {
  for (const OptionField& f : kOptionFields) {
    if (!WriteChar(f.subtag)) return 0;
    int ok = 0;
    switch (f.type) {
      case kInt:
        ok = WriteInt(*static_cast<int*>(f.field));
        break;
      case kDouble:
        ok = WriteDouble(*static_cast<double*>(f.field));
        break;
      case kVector:
        ok = WriteVector(*static_cast<Vector3*>(f.field));
        break;
      case kText:
        ok = WriteText(static_cast<char*>(f.field), kExtraOptionsSize);
        break;
    }
    if (!ok) return 0;
  }
  return WriteChar(WF_END);
}

int ReadSceneOptions() {
  for (;;) {
    int tag = ReadByte();
    if (WorkFileEnded) return 0;
    if (tag == WF_END) return 1;
    const OptionField* f = nullptr;
    for (const OptionField& o : kOptionFields)
      if (o.subtag == tag) f = &o;
    if (!f) {
      ++WorkLoad.unknownSubtags;
      continue;
    }
    switch (f->type) {
      case kInt: {
        int v = ReadInt();
        if (WorkFileEnded) return 0;
        *static_cast<int*>(f->field) = f->lo <= f->hi ? Clamp(v, f->lo, f->hi) : v;
        break;
      }
      case kDouble: {
        double v = ReadDouble();
        if (WorkFileEnded) return 0;
        TakeDouble(static_cast<double*>(f->field), v);
        break;
      }
      case kVector: {
        Vector3 v = ReadVector();
        if (WorkFileEnded) return 0;
        TakeVector(static_cast<Vector3*>(f->field), v);
        break;
      }
      case kText: {
        char text[kExtraOptionsSize];
        memcpy(text, R.extraOptions, sizeof text);
        ReadBytes(text, kExtraOptionsSize);
        text[kExtraOptionsSize - 1] = '\0';
        // This text goes into the ray tracer's option file: no line breaks or other controls.
        for (char* p = text; *p; ++p)
          if (static_cast<unsigned char>(*p) < 32) *p = ' ';
        memcpy(R.extraOptions, text, sizeof text);
        if (WorkFileEnded) return 0;
        break;
      }
    }
  }
}

// ---- section 3: one viewport -----------------------------------------------------------

int WriteViewport(Viewport* v, int number) {
  return WriteInt(number) &&                          //
         WriteChar(1) && WriteVector(v->camera) &&    //
         WriteChar(2) && WriteVector(v->target) &&    //
         WriteChar(3) && WriteVector(v->up) &&        //
         WriteChar(4) && WriteDouble(v->fov) &&       //
         WriteChar(5) && WriteInt(v->showCamera) &&   //
         WriteChar(6) && WriteInt(v->showCenter) &&   //
         WriteChar(7) && WriteInt(v->showAxis) &&     //
         WriteChar(8) && WriteInt(v->showLabel) &&    //
         WriteChar(9) && WriteInt(v->snapOn) &&       //
         WriteChar(10) && WriteDouble(v->snap[0]) &&  //
         WriteChar(11) && WriteDouble(v->snap[1]) &&  //
         WriteChar(12) && WriteInt(v->showGrid) &&    //
         WriteChar(13) && WriteDouble(v->grid[0]) &&  //
         WriteChar(14) && WriteDouble(v->grid[1]) &&  //
         WriteChar(15) && WriteInt(v->world) &&       //
         WriteChar(16) && WriteDouble(v->pitch) &&    //
         WriteChar(17) && WriteDouble(v->heading) &&  //
         WriteChar(18) && WriteDouble(v->area) &&     //
         WriteChar(19) && WriteInt(v->viewType) &&    //
         WriteChar(20) && WriteVector(v->center) &&   //
         WriteChar(WF_END);
}

int ReadViewport() {
  int number = ReadInt();
  if (WorkFileEnded) return 0;
  Viewport copy;
  if (number >= 1 && number <= 4) copy = ViewportSlots[number - 1];
  Vector3 camera = copy.camera, target = copy.target;
  int result = 1;
  for (;;) {
    int tag = ReadByte();
    if (WorkFileEnded) {
      result = 0;
      break;
    }
    if (tag == WF_END) break;
    if (tag == 1 || tag == 2 || tag == 3 || tag == 20) {
      Vector3 v = ReadVector();
      if (WorkFileEnded) continue;
      if (!IsFiniteVector(v)) {
        ++WorkLoad.repairedValues;
        continue;
      }
      if (tag == 1) camera = v;
      if (tag == 2) target = v;
      if (tag == 3) copy.up = v;
      if (tag == 20) SetElevation(&copy, &v);
    } else if (tag == 4 || tag == 10 || tag == 11 || tag == 13 || tag == 14 || tag == 16 ||
               tag == 17 || tag == 18) {
      double d = ReadDouble();
      if (WorkFileEnded) continue;
      if (!std::isfinite(d) || (tag == 4 && (d <= 0 || d >= 180))) {
        ++WorkLoad.repairedValues;
        continue;
      }
      switch (tag) {
        case 4:
          SetCameraAngle(&copy, d);
          break;
        case 10:
          SetSnapX(&copy, d);
          break;
        case 11:
          SetSnapY(&copy, d);
          break;
        case 13:
          SetGridX(&copy, d);
          break;
        case 14:
          SetGridY(&copy, d);
          break;
        case 16:
          SetPitch(&copy, d);
          break;
        case 17:
          SetHeading(&copy, d);
          break;
        default:
          SetViewSize(&copy, d);
          break;
      }
    } else if ((tag >= 5 && tag <= 9) || tag == 12 || tag == 15 || tag == 19) {
      int v = ReadInt();
      if (WorkFileEnded) continue;
      switch (tag) {
        case 5:
          copy.showCamera = v;
          break;
        case 6:
          copy.showCenter = v;
          break;
        case 7:
          copy.showAxis = v;
          break;
        case 8:
          copy.showLabel = v;
          break;
        case 9:
          copy.snapOn = v;
          break;
        case 12:
          copy.showGrid = v;
          break;
        case 15:
          copy.world = v;
          break;
        default:
          SetViewType(&copy, Clamp(v, 1, 8));
          break;
      }
    } else {
      ++WorkLoad.unknownSubtags;
    }
  }
  if (camera.x == target.x && camera.y == target.y && camera.z == target.z) target.z += 1;
  SetCamera(&copy, &camera, &target);
  if (number >= 1 && number <= 4) ViewportSlots[number - 1] = copy;
  return result;
}

// ---- section 4: one layer --------------------------------------------------------------

int WriteLayer(Layer* l, int number, int instanceNumber) {
  return WriteChar(1) && WriteInt(number) &&                         //
         WriteChar(2) && WriteText(l->name, kLayerNameSize - 1) &&   //
         WriteChar(3) && WriteText(l->texture, kTextureNameSize) &&  //
         WriteChar(4) && WriteInt(l->csg) &&                         //
         WriteChar(5) && WriteInt(l->colour) &&                      //
         WriteChar(6) && WriteInt(l->visible) &&                     //
         WriteChar(7) && WriteInt(l->depth) &&                       //
         WriteChar(8) && WriteInt(instanceNumber) &&                 //
         WriteChar(9) && WriteInt(l->rotateXYZ) &&                   //
         WriteChar(10) && WriteVector(l->translate) &&               //
         WriteChar(11) && WriteVector(l->scale) &&                   //
         WriteChar(12) && WriteVector(l->rotate) &&                  //
         WriteChar(13) && WriteVector(l->textureTranslate) &&        //
         WriteChar(14) && WriteVector(l->textureScale) &&            //
         WriteChar(15) && WriteVector(l->textureRotate) &&           //
         WriteChar(WF_END);
}

int ReadLayer() {
  Layer* before = nullptr;
  int position = 1;
  for (Layer* l = FirstLayer; l; l = l->next, ++position) before = l;
  Layer* l = NewLayerAtTail();
  if (!l) {
    CmdPrintf("\nOut of Memory for Layers!");
    return 0;
  }
  int instanced = -1;
  int depth = 0;
  int result = 1;
  for (;;) {
    int tag = ReadByte();
    if (WorkFileEnded) {
      result = 0;
      break;
    }
    if (tag == WF_END) break;
    switch (tag) {
      case 1:
        ReadInt();
        break;  // the layer's own number: its position counts
      case 2: {
        char name[kLayerNameSize] = {};
        ReadBytes(name, kLayerNameSize - 1);
        if (!WorkFileEnded) memcpy(l->name, name, sizeof name);
        break;
      }
      case 3: {
        char texture[kTextureNameSize] = {};
        ReadBytes(texture, kTextureNameSize);
        texture[kTextureNameSize - 1] = '\0';
        if (!WorkFileEnded) memcpy(l->texture, texture, sizeof texture);
        break;
      }
      case 4: {
        int v = ReadInt();
        if (v < CSG_UNION || v > CSG_DIFFERENCE) v = CSG_UNION, ++WorkLoad.repairedValues;
        if (!WorkFileEnded) l->csg = v;
        break;
      }
      case 5:
        l->colour = Clamp(ReadInt(), 0, 255);
        break;
      case 6:
        l->visible = ReadInt();
        break;
      case 7:
        depth = ReadInt();
        break;
      case 8:
        instanced = ReadInt();
        break;
      case 9:
        l->rotateXYZ = ReadInt() ? 1 : 0;
        break;
      case 10:
        TakeVector(&l->translate, ReadVector());
        break;
      case 11:
        TakeVector(&l->scale, ReadVector());
        break;
      case 12:
        TakeVector(&l->rotate, ReadVector());
        break;
      case 13:
        TakeVector(&l->textureTranslate, ReadVector());
        break;
      case 14:
        TakeVector(&l->textureScale, ReadVector());
        break;
      case 15:
        TakeVector(&l->textureRotate, ReadVector());
        break;
      default:
        ++WorkLoad.unknownSubtags;
        break;
    }
  }
  // A layer nests at most one level below the one before it, and never deeper than the
  // instance stack of the drawing walks allows.
  int most = before ? before->depth + 1 : 0;
  if (most > 49) most = 49;
  l->depth = Clamp(depth, 0, most);
  if (instanced != -1) AddInstanceLink(position, instanced);
  return result;
}

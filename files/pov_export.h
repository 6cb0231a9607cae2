// The ray-tracer scene export (EXPORTPOV, command 108; RENDER runs it first when asked):
// one scene file of the ray tracer's 2.2 language with the header, the includes, the
// globals, fog and background, the camera, the texture declarations, the block layers and
// the layer tree with its CSG operations, instances, objects and transforms.
//
// Also the output primitives every scene writer uses (PovPrintf, PovIndent) and the one
// mapping of layer and texture names onto identifiers of the scene language.
#pragma once

#include <cstdio>
#include <cstring>
#include <string>

#include "base/number_text.h"
#include "model/face_sink.h"  // ExportFile, FaceOutMode
#include "model/layer.h"

// A newline and 4 blanks per nesting level of the scene body.
extern std::string PovIndentString;
// Per layer: its loose triangles (faces) have not been written yet.
extern int LooseTrianglesPending;
extern int LooseFacesPending;
// The indent, the pending flags and the bookkeeping of the last export back to their start
// values; the writer table is wiring and stays.
void ResetPovExportState();

// printf into ExportFile.
void PovPrintf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Writes PovIndentString.
void PovIndent();

// Scene text gathered in memory and written to ExportFile with one fwrite when it ends (or
// its buffer fills): what PovPrintf and PovIndent would print, without a format to read.
// Nothing else may write to ExportFile while one is open.
class PovText {
 public:
  PovText() = default;
  PovText(const PovText&) = delete;
  PovText& operator=(const PovText&) = delete;
  ~PovText() { Flush(); }

  void Put(const char* s, size_t len) {
    if (n_ + len > sizeof buf_) {
      Flush();
      if (len > sizeof buf_) {
        PutDirect(s, len);
        return;
      }
    }
    memcpy(buf_ + n_, s, len);
    n_ += len;
  }
  // A string literal.
  template <size_t N>
  void Put(const char (&s)[N]) {
    Put(s, N - 1);
  }
  // As "%s".
  void Text(const char* s) { Put(s, strlen(s)); }
  // As "%g".
  void Number(double v) { Advance(AppendNumberG(Reserve(), v)); }
  void Indent() { Put(PovIndentString.data(), PovIndentString.size()); }
  // Room for kNumberTextSize characters at the end; Advance(end) keeps what was put there.
  char* Reserve() {
    if (n_ + kNumberTextSize > sizeof buf_) Flush();
    return buf_ + n_;
  }
  void Advance(const char* end) { n_ = size_t(end - buf_); }
  void Flush();

 private:
  static void PutDirect(const char* s, size_t len);
  char buf_[1024];
  size_t n_ = 0;
};
// A real number as the scene may hold it: non-finite values become 0.
inline double PovNumber(double v) {
  return (v == v && v - v == 0.0) ? v : 0.0;
}

// Command 108. 1 written; 0 a command was chosen at the overwrite prompt; 2 the user kept the
// old file, or the file could not be written.
int Com_ExportPov();
// Writes the scene file to path without any prompt; 1 written, 0 failed (the old file at
// path is then untouched). Com_ExportPov and the tests use it.
int WritePovScene(const char* path);

// 1 when a layer (itself included) instances it.
int IsBlockLayer(const Layer* layer);
// Writes one layer with its subtree; returns the first layer after what it consumed.
Layer* PovWriteLayer(Layer* layer);
void PovWriteObject(ObjectNode* node, Layer* layer);
// Writers of the objects that are not primitives, by ObjectKind (polyline objects, triangles,
// faces and lights), set by the program's install step; a null entry writes nothing.
extern void (*PovObjectWriters[kObjectKindCount + 1])(ObjectNode* node, Layer* layer);
void PovWritePrimitive(ObjectNode* node);
// Text of the drawing (a layer name, a file name) as a scene comment or, when quoted, a
// string may hold it: control characters, and in a string '"', become '_'.
std::string PovPlainText(const char* text, bool quoted);
void PovWriteLayerTransform(Layer* layer);
void PovWriteTextureTransform(Layer* layer);

// The identifier of a name in the scene language: letters, digits and '_', not starting with
// a digit, not a reserved word. A valid identifier maps onto itself; anything else is mended
// the same way at every declaration and reference (a bad character becomes '_', a leading
// digit gets "T_" before it, a reserved word gets "_" after it, an empty name is "T_").
std::string PovIdentifier(const char* name);
// 1 when word is a reserved word of the scene language.
int PovReservedWord(const char* word);
// "BLOCK_Layer_" + the layer name as an identifier part, made unique among the blocks of
// the running export. Valid during WritePovScene.
const char* PovBlockName(const Layer* layer);

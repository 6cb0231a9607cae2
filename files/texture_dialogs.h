// The texture dialogs: the chooser of a texture name (the textures of textures.wrk and of
// the library, through the list file texture.tmp), the make-texture dialog that stores and
// deletes textures.wrk records, and its sub-dialogs for the pigment, the colour map, the
// normal, the finish and a transform. Each sub-dialog edits a working copy of its part and
// copies it back only on OK; Ctrl-C leaves the part as it was.
#pragma once

#include "files/texture.h"

struct Dialog;

// Element ids of texture.dlg.
enum : int {
  kChooserOk = 1,
  kChooserMake = 2,
  kChooserPageUp = 6,
  kChooserLineUp = 7,
  kChooserPageDown = 8,
  kChooserLineDown = 9,
  kChooserFirstRow = 10,  // 10..19
  kChooserName = 20,
};
constexpr int kChooserRows = 10;

int Com_Texture();  // 503
// 1 when closed with OK (CurrentTextureName holds the choice, possibly empty), else 0.
int ChooseTextureDialog(int unused);
// Shows ten names of the list file from offset on; the number of names in the file.
int FillTextureList(Dialog* d, int offset);
// maketext.dlg on a copy of t (or, with isNew, on the last edited texture under no name):
// 1 when closed with OK after storing.
int EditTextureDialog(const TextureRecord* t, int isNew);
int EditPigmentDialog(PigmentRecord* p);
int EditColorMapDialog(PigmentRecord* p);
int EditNormalDialog(NormalRecord* n);
int EditFinishDialog(FinishRecord* f);
int EditTransformDialog(PovTransform* t);

// The unit conversion of a typed colour component: |x|, at most 1; text that is no number
// reads 0.
float ParseColorComponent(const char* text);
// The editing record of the make-texture dialog back to its start value.
void ResetTextureDialogsState();
// "%g" of v; the next call overwrites the text.
const char* FormatTextureFloat(float v);

// trans.dlg, shared by every transform (objects, layers, textures): the value that field id
// (2..10) shows among translate (or position), scale and rotate; null for any other id.
double* TransformFieldSlot(int id, Vector3* translate, Vector3* scale, Vector3* rotate);
// The value typed into a transform field: 1 with *value set (rotations, ids 8..10, brought
// into 0..360 degrees), 0 when the text is not a finite number.
int TransformFieldValue(int id, const char* text, double* value);

// Shows the nine values in fields 2..10 of a loaded trans.dlg, each through format.
void ShowTransformFields(Dialog* d, Vector3* translate, Vector3* scale, Vector3* rotate,
                         const char* (*format)(double));
// Runs a loaded trans.dlg until OK (1) or Ctrl-C (0); each value typed is stored at once
// into the vectors (callers that store only on OK hand in working copies).
int RunTransformFields(Dialog* d, Vector3* translate, Vector3* scale, Vector3* rotate,
                       const char* (*format)(double));
// "%g" of v rounded to single precision, as the texture and layer transforms show values;
// the next call overwrites the text.
const char* FormatSingle(double v);

// A texture-name field of another dialog: the chooser, and the chosen name into
// name[size]; the field id shows the name afterwards.
void ChooseTextureInto(Dialog* d, int id, char* name, size_t size);

// Picture blocks: the small pictures of the dialogs' picture buttons, kept in the support
// directory as files "<name>.shp" (at most 8 characters before the extension) of PixelRun
// records (ui/screen_save.h) for a block 114 pixels wide and 72 high, coordinates relative to
// the block's top-left corner, 72 rows of records and no header. The SHAPE command captures
// such a block from the screen; the COMPLEX command opens the picture dialog that chooses a
// construction or solid command.
#pragma once

#include <cstdio>

constexpr int kPictureWidth = 114;
constexpr int kPictureHeight = 72;
constexpr int kPictureNameMax = 8;

// Codes a block of kPictureWidth x kPictureHeight colour indices (row-major) into f. 1 when
// every byte was written.
int WritePictureBlock(FILE* f, const int* pixels);

// Draws the picture file at path with its top-left corner at (left, top), in copy mode.
// Records outside the block, with a colour outside 0..255 or a negative run are skipped, and
// a short record at the end is ignored. Returns the number of records drawn, -1 when the file
// cannot be opened (nothing is drawn).
int DrawPictureFile(const char* path, int left, int top);

// Reads a picture file into pixels (kPictureWidth x kPictureHeight, filled with fill first).
// Returns the number of records taken, -1 when the file cannot be opened; *skipped (when
// given) receives the number of records refused as above.
int ReadPictureFile(const char* path, int* pixels, int fill, int* skipped);

// Captures the block whose top-left corner is (left, top) from the screen into f; pixels
// outside the window are taken as colour 0. 1 when every byte was written.
int CapturePictureBlock(FILE* f, int left, int top);

// A plain picture name for the support directory: not empty, no "/", not "." or "..".
int IsPlainPictureName(const char* name);

// Command 512 SHAPE: asks a name and a centre point and writes the block around it to
// SUPPORT_DIR/<name, at most 8 characters>.shp.
int Com_Shape();
// Command 219 COMPLEX: clears the pending command and returns ChooseComplexDialog().
int Com_Complex();
// The picture dialog "complex.dlg": 1 when a command was chosen (it is then the pending
// command), 0 otherwise.
int ChooseComplexDialog();
// The command that element id of the COMPLEX dialog chooses, 0 for none.
int ComplexCommandFor(int id);

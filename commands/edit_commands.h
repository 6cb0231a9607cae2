// The commands that change the selected objects as a group: MOVE, COPY, MIRROR, SCALE,
// ROTATE, ARRAY, GRAVITY, ASSIGN, CHANGE, ERASE and EXPLODE. Each makes sure there is a
// selection, asks its points and values, and hands one edit operation to the edit walk,
// which applies it to every selected object through the handler of the object's kind.
// Each returns 1 when done, 0 when a prompt was left for another command (nothing changed).
#pragma once

int Com_Erase();        // 301
int Com_Move();         // 303
int Com_Copy();         // 304
int Com_Rotate();       // 305
int Com_Scale();        // 306
int Com_ChangeLayer();  // 307
int Com_Assign();       // 308
int Com_Gravity();      // 309
int Com_Array();        // 310
int Com_Explode();      // 311
int Com_Mirror();       // 317

// ARRAY refuses more copies than this: each copy is a whole object, and a typing slip of a
// few more digits must not fill the memory.
constexpr int kMaxArrayCopies = 100000;

// The name of the texture last chosen: what ASSIGN Texture gives the selection (the model's
// texture hook).
const char* CurrentTexture();
// The console as the model prints to it: the text as it stands (the model's console hook).
void PrintModelText(const char* text);

// Binds 301 and 303 to 311 and 317 in the command table.
void RegisterEditCommands();

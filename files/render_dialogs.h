// The render option dialogs: the ray-tracer options (with the display-type and palette
// choosers), fog, background and limits, and the directories and file names. Each change is
// stored into the settings the moment its element is handled, so a dialog closed with Cancel
// keeps its changes and only reports the cancel.
#pragma once

#include <string>

int Com_RenderOptions();  // 802
int Com_DirOptions();     // 803
int Com_FogOptions();     // 804

// 1 closed by element 1, 0 by the cancel code or when the dialog file did not load.
int OptionsDialog();
int FogDialog();
int DirsDialog();
// The chosen table index (the pressed element's id minus 1, kept inside the table); 0 when
// cancelled or the file did not load.
int ChooseDisplayType();
int ChoosePalette();

// The conversions of the numeric fields: the leading integer's absolute value (0 when there
// is none), capped at limit (a negative limit: no cap); the leading integer with its sign;
// the leading real's absolute value capped at limit. A real that is not finite leaves *value.
int AbsIntOf(const char* text, long long limit);
int SignedIntOf(const char* text);
void AbsRealOf(const char* text, double limit, double* value);

// Why a typed name may not be stored in a text setting of capacity characters ("" when it
// may). file: it names a file in a directory, so it may not hold "/".
std::string TextSettingRefusal(const char* text, int capacity, bool file);

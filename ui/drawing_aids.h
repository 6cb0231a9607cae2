// Drawing-aid and camera settings: AREA, ELEVATION and VPOINT by typed numbers, the variables
// dialog (grid, snap, toggles and program-wide defaults), the camera by two points or by its
// dialog. Every value goes through the system variables, which clamp and spread it.
#pragma once

extern int EraseNoConfirm;  // ERASE asks no confirmation
void ResetDrawingAidsState();

// Commands (results as the command loop reads them).
int Com_Area();          // 602: 0 when a command was chosen at the prompt, else 1
int Com_Elevation();     // 603
int Com_VPoint();        // 604
int Com_Variables();     // 502: 1
int Com_CameraDialog();  // 510: 1
int Com_Camera();        // 231: 0 when cancelled, else 1

// 1 when OK stored the values; 0 when broken off (nothing stored) or the file did not load.
int VariablesDialog();
int CameraDialog();

// The dialogs' field rules for a typed text: 1 with *value set, 0 when the text is refused
// (not a finite number), so the field keeps its value.
int PitchFieldValue(const char* text, double* value);    // normalised; 90 and 270 kept off
int HeadingFieldValue(const char* text, double* value);  // normalised (also the field of view)
int SegmentFieldValue(const char* text, double* value);  // whole, positive, at least 2
int AspectFieldValue(const char* text, double* value);   // 0 stands for 1.333333
int PlainFieldValue(const char* text, double* value);

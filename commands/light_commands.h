// Point, area and spot lights: the object module of the light (constructor, the symbol drawn
// on screen, the light's text in the scene file, the edit-operation handler), the three
// commands that place lights and the light editor with its dialog (editlght.dlg).
#pragma once

#include "model/layer.h"
#include "model/records.h"

// A copy of l at the head of CurrentLayer; null when out of memory, nothing printed.
ObjectNode* AddLightObject(const LightRecord* l);

// By FaceOutMode: 0 the symbol in the working viewport, 1 the body of the scene file's
// light_source; other modes nothing. 1 when a screen line reported a hit or an interruption.
int OutputLight(LightRecord* l);
int OutputPointLight(LightRecord* l);
int OutputAreaLight(LightRecord* l);
int OutputSpotLight(LightRecord* l);

int Com_SpotLight();   // 228
int Com_PointLight();  // 229
int Com_AreaLight();   // 230

// EditOp applied to one light (its position and look-at point); 1, or 0 after "\nOut of
// Memory".
int LightOperation(ObjectNode* n);
// EDIT of a light: erased, edited in the dialog, drawn again; 1.
int EditLight(LightRecord* l);
// editlght.dlg on a working copy of l; 1 after OK (l takes the copy), 0 otherwise.
int LightDialog(LightRecord* l);

// The rule of dialog field id (5 to 21) for the typed text: the value stored into l, 1; or 0
// after a message when the text is no finite number or an angle outside 0..180 (l unchanged).
int SetLightField(LightRecord* l, int id, const char* text);
// The limits every dialog edit ends with: tightness within 1..100, falloff at least radius.
void ApplyLightLimits(LightRecord* l);
// The text field id shows for l.
void LightFieldText(const LightRecord* l, int id, char* out, int size);

// The two area-light axes of the scene file: the sides of the rectangle the symbol shows
// (2 width across, 2 height up), turned square to the look-at direction.
void AreaLightAxes(const LightRecord* l, Vector3* axis1, Vector3* axis2);

// The light kind's entries of the kind table (output and edit op by node) and its scene
// writer: "light_source { ... }" at the current indent.
int OutputLightNode(ObjectNode* n);
int EditLightNode(ObjectNode* n, Layer* l);
void WriteLightSource(ObjectNode* n, Layer* l);

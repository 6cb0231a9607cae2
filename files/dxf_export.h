// EXPORT DXF: the whole scene as 3DFACE entities under a layer table, every object in its own
// coordinates (layer transforms and instances are not expanded: a block layer's objects
// appear once, under its own name). The face sinks hand every face to WriteDxfFace.
#pragma once

#include <cstddef>

#include "model/layer.h"
#include "model/vector3.h"

// Command 122: WORK_DIR/WORK_FILENAME.dxf. 1 written, 2 failed (the message says which).
int Com_ExportDxf();
// "  8" and the export layer's DXF name, each on its own line, to ExportFile.
void DxfLayerGroup();
// The three coordinate groups of one corner: "  1<digit>" x, "  2<digit>" y, "  3<digit>" z.
void DxfPoint(const char* digit, const Vector3* p);
// name as DXF accepts it: characters DXF forbids in table names (and control characters)
// become '_', an empty name "_". out holds at least kLayerNameSize characters.
void DxfLayerName(const char* name, char* out, size_t size);
// The whole file to ExportFile (header, tables, entities, end); 0 when the user broke off.
int WriteDxfBody();
// One 3DFACE record of the export layer to ExportFile: its layer group and the four corners
// (a triangle repeats its last corner). The face sinks' DXF writer (Hooks.dxfFace).
void WriteDxfFace(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d);

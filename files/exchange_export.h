// The frame shared by the DXF and RAW exports: the file WORK_DIR/WORK_FILENAME<extension>
// is written beside its final name and renamed over it only when every byte reached the
// disk, so a failed or interrupted export never leaves a half file under that name.
#pragma once

struct Layer;
extern Layer* ExportLayer;  // the layer whose objects are being written
void ResetExchangeExportState();

// Makes l the export layer and sends its objects, newest first, wherever FaceOutMode points.
// 0 when the user broke off (" Terminated..." is printed), else 1.
int ExportLayerObjects(Layer* l);

// Clears the pending command, writes the file with body (ExportFile is open meanwhile; body
// returns 0 when the user broke off) and reports "\n<kind> file created <name>!" with the file
// name alone. Returns 1 written, 2 failed or broken off.
int RunExchangeExport(const char* extension, int (*body)(), const char* kind);

// The file commands of the File menu: NEW, OPEN, SAVE, SAVE AS, MERGE, the DXF and RAW
// imports, CLEAR, EXIT with its save question, and the command that reports information this
// version does not have. Every file name comes from the file browser.
//
// Saving never loses the drawing: SAVE reports a failed write (result 2), and EXIT, NEW and
// OPEN go on after "Save changes?" only when the save succeeded or the answer was No.
#pragma once

int Com_Exit();          // 101
int Com_New();           // 102
int Com_Open();          // 103
int Com_Save();          // 104: 1 saved, 0 SAVE AS of an untitled drawing cancelled, 2 failed
int Com_SaveAs();        // 105: 1 saved, 0 cancelled, 2 failed
int Com_Merge();         // 106
int Com_ImportDxf();     // 107
int Com_ImportRaw();     // 120
int Com_Clear();         // 150
int Com_NotAvailable();  // 511

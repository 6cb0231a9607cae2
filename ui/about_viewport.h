// The about box (command 901 ABOUT) and the layout chooser (command 420 VIEWPORT), two small
// dialogs of the support directory ("about.dlg", "viewport.dlg").
#pragma once

// 901: shows "about.dlg" until OK (id 1) or a cancel (-1). 0 when the file cannot be loaded.
int Com_About();
// 420: the layout chosen in "viewport.dlg" becomes the viewport layout; 0 when none was.
int Com_Viewport();
// The chooser: a layout 1..7, or 0 when cancelled or the dialog cannot be loaded.
int ChooseViewportDialog();

// Drawing-aid and camera settings: the program-wide switches the settings dialog edits. The
// dialog is not built yet; the work file carries these settings.
#pragma once

extern int EraseNoConfirm;  // ERASE asks no confirmation

// The selection prompts: "Select Objects>", which every editing command asks before it acts,
// and the selection commands picked from the menus (pick and window select, by object or by
// layer, adding or removing). They run on the model's pick walk (SearchObjects) and select
// mode; DESELECTALL (951) is the model's ClearSelection, run by the command loop itself.
#pragma once

// The "Select Objects>" sub-prompt with the keywords W (window), A (add), R (remove),
// E (exit) and B (by layer). Clears the selection first. Returns the number of selected
// objects, or 0 when the user chose another command or cancelled (the selection is then
// cleared). Callers may set SingleSelectMode just before: the prompt then ends at the first
// object selected; it is always 0 afterwards.
int SelectObjects();

// SELLAYER 952 (1, 0), DESELLAYER 953 (1, 1), SELECT 954 (0, 0), DESELECT 955 (0, 1):
// picks objects one click at a time until one is hit or no point is given. Returns 1.
int Com_PickSelect(int byLayer, int deselect);
// SELWINDOW 956 (0, 0), DESELWINDOW 957 (0, 1): two corners, every object in between.
// Returns 1.
int Com_WindowSelect(int byLayer, int deselect);

// Binds 952 to 957 in the command table of handlers.
void RegisterSelectionCommands();

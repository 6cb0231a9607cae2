// The input loop behind every prompt: prints the prompt, waits for X events and turns each
// pointer state and each key into at most one input kind (ui/prompt.h). Runs transparent
// commands, snaps and filters in between and carries the function keys that toggle the
// drawing aids at any prompt.
#pragma once

extern int MouseX, MouseY;     // the last pointer position the loop has seen
extern int PointerInView;      // 1 while the pointer is inside the working viewport
extern int CursorNotShown;     // 1 after a prompt was printed: the next poll draws the pointer
extern int SelectingViewport;  // set by DUPLICATE while it asks for a viewport
// The pointer globals and the record of the drawn cursor back to their start values.
void ResetInputState();

// The prompt loop: returns the input kind of the answer (1 a command was chosen).
int GetInput();
// One pointer state; an input kind or 0.
int InputMouseEvent(int x, int y, int buttons);
// One key if one is ready; an input kind or 0.
int InputKeyEvent();
// The Enter action on the typed line (keyboard Enter and any non-left button).
int InputEnter();
// Draws (1) or erases (0) the pointer at (x, y): the arrow, or the crosshair in the viewport.
void DrawCursor(int x, int y, int draw);
// Erases the pointer when it is drawn (at the place it was drawn); nothing otherwise. The
// prompt loop calls it before it hands over any answer, so commands, redraws and dialogs
// never run under a drawn XOR cursor.
void HideCursor();
// Prints the current prompt again (after a message), without clearing the typed line.
void PrintPromptAgain();

// The command loop: "Command:", one command number, one handler, its result. And the
// transparent dispatcher that runs view commands, snaps and filters inside any open prompt.
//
// Handler results: 1 done, 0 cancelled (the loop prints "*cancel* "), 2 aborted after the
// handler's own message. Handlers are bound to numbers in CommandHandlers; the binding of
// the handlers of the command and file modules is made by RegisterCommandHandlers (in app/),
// which the program's install step runs before the loop. A number without a handler does
// nothing.
#pragma once

#include "ui/command_numbers.h"

using CommandHandler = int (*)();

constexpr int kCommandNumberLimit = 1000;  // command numbers are 1..999

extern int PendingCommand;     // chosen and not yet run; 1 cancel
extern int RunningCommand;     // the command whose handler runs; 0 at the Command prompt
extern int LastCommand;        // what Space and an empty Enter repeat
extern int TransparentRunning; // 1 while a transparent command runs

// Handlers by number; null where none is bound. The selection commands that take arguments
// are bound through small wrappers.
extern CommandHandler CommandHandlers[kCommandNumberLimit];

// Binds (or with null unbinds) the handler of a number; numbers outside 1..999 are ignored.
void SetCommandHandler(int number, CommandHandler handler);

// 1 for the numbers that run inside any prompt (view commands and the like).
int IsTransparentCommand(int number);

void CommandLoop();
int GetCommand(const char* prompt);
// Called by the input loop with the kind of every answer: non-zero when the answer was
// consumed here and the prompt is asked again.
int DoTransparentCommand(int kind);

// Runs one command number as the loop does (used by the loop and by tests); returns the
// handler's result, 1 when none ran.
int RunCommand(int number);

// Set by the layers dialog when it changed a layer's colour; the loop then redraws all
// viewports after the layers command when AutoRedraw is on.
extern int LayerColorChanged;
// 1: the drawing is redrawn after a change of settings (work-file setting; the settings
// dialog and the commands that change views read it too).
extern int AutoRedraw;

// Counts GetInput calls, so the loop can tell a handler that asked nothing.
extern unsigned long PromptsAsked;
// The loop's globals back to their start values; the handler table is wiring and stays.
void ResetCommandLoopState();

// The command loop, its dispatch, and the transparent dispatcher.
#include "ui/command_loop.h"

#include "base/text.h"
#include "model/selection.h"
#include "ui/console.h"
#include "ui/crosshair.h"
#include "ui/input.h"
#include "ui/prompt.h"
#include "ui/startup.h"
#include "ui/typed_input.h"
#include "ui/view_commands.h"

int PendingCommand = 0;
int RunningCommand = 0;
int LastCommand = 0;
int TransparentRunning = 0;
int LayerColorChanged = 0;
int AutoRedraw = 1;
unsigned long PromptsAsked = 0;

CommandHandler CommandHandlers[kCommandNumberLimit];

namespace {

// Numbers whose handler runs inside any prompt.
bool TransparentNumber(int n) {
  switch (n) {
    case kCommandRedraw: case kCommandZoomIn: case kCommandZoomPrev: case kCommandNothing:
    case kCommandZoomAll: case kCommandPan: case kCommandZoomOut: case kCommandRedrawAll:
    case kCommandView3D: case kCommandWorld: case kCommandTop: case kCommandBottom:
    case kCommandRight: case kCommandLeft: case kCommandFront: case kCommandBack:
    case kCommandDuplicate: case kCommandArea: case kCommandElevation: case kCommandVPoint:
    case kCommandAbout:
      return true;
    default:
      return false;
  }
}

bool SnapOrFilterNumber(int n) {
  return n == kSnapEnd || n == kSnapMid || n == kSnapBasePoint || (n >= kFilterX && n <= kFilterYZ);
}

CommandHandler HandlerOf(int n) { return n > 0 && n < kCommandNumberLimit ? CommandHandlers[n] : nullptr; }

// Runs a handler; when it returned without asking anything and left its own number pending,
// the number is cleared, so a handler that forgot to do so is not run again and again.
int CallHandler(CommandHandler h, int number) {
  const unsigned long asked = PromptsAsked;
  int result = h();
  if (PromptsAsked == asked && PendingCommand == number) PendingCommand = 0;
  return result;
}

void ArmSnapOrFilter(int n) {
  switch (n) {
    case kSnapEnd:
      CmdPrintf("(End point of) ");
      CursorMode = 3;
      PendingSnap = kSnapEnd;
      break;
    case kSnapMid:
      CmdPrintf("(Mid point of) ");
      CursorMode = 3;
      PendingSnap = kSnapMid;
      break;
    case kSnapBasePoint:
      CmdPrintf("(Click Screen now!) ");
      PendingSnap = kSnapBasePoint;
      break;
    default: {
      static const char* const texts[] = {"(X point of) ",   "(Y point of) ",   "(Z point of) ",
                                          "(X,Y point of) ", "(X,Z point of) ", "(Y,Z point of) "};
      CmdPrintf("%s", texts[n - kFilterX]);
      SetPointFilter(n);
      break;
    }
  }
  PendingCommand = 0;
}

}  // namespace

void SetCommandHandler(int number, CommandHandler handler) {
  if (number > 0 && number < kCommandNumberLimit) CommandHandlers[number] = handler;
}

int IsTransparentCommand(int number) { return TransparentNumber(number) ? 1 : 0; }

int RunCommand(int number) {
  int result = 1;
  CommandHandler h = HandlerOf(number);
  switch (number) {
    case kCommandLayers:
      PendingCommand = 0;
      LayerColorChanged = 0;
      if (h) CallHandler(h, number);
      if (LayerColorChanged && AutoRedraw) RedrawAll();
      LayerColorChanged = 0;
      return 1;
    case kCommandDeselectAll:
      ClearSelection();
      PendingCommand = 0;
      return 1;
    case kCommandSelLayer: case kCommandDeselLayer: case kCommandSelect: case kCommandDeselect:
    case kCommandSelWindow: case kCommandDeselWindow:
      if (h) CallHandler(h, number);
      else PendingCommand = 0;
      return 1;
    default:
      break;
  }
  // Transparent numbers, snaps, filters and cancel chosen at the Command prompt are run by
  // the input loop already; here they, and numbers without a handler, do nothing.
  if (!h || TransparentNumber(number)) {
    PendingCommand = 0;
    return 1;
  }
  result = CallHandler(h, number);
  return result;
}

void CommandLoop() {
  PendingCommand = 0;
  bool done = false;
  while (!done) {
    RunningCommand = 0;
    RunningCommand = GetCommand("\nCommand: ");
    const int number = RunningCommand;
    int result = RunCommand(number);
    if ((number == kCommandExit || number == kCommandNew) && HandlerOf(number) && result != 0) {
      done = true;
      if (number == kCommandNew) RestartRequested = 1;
    }
    if (result == 0) {
      if (DeselectAfter) ClearSelection();
      CmdPrintf("*cancel* ");
    }
  }
  RunningCommand = 0;
}

int GetCommand(const char* prompt) {
  const bool pending = PendingCommand > 0;
  CopyText(PromptText, prompt ? prompt : "");
  if (!pending) {
    int kind;
    do {
      SetInputMode(0x11);
      kind = GetInput();
    } while (kind != kInputCommand);
  }
  if (PendingCommand != kCommandCancel) LastCommand = PendingCommand;
  return PendingCommand;
}

int DoTransparentCommand(int kind) {
  if (kind == kInputCommand && RunningCommand != 0 && SnapOrFilterNumber(PendingCommand)) {
    ArmSnapOrFilter(PendingCommand);
    return 1;
  }
  if (kind != kInputCommand) return 0;
  if (TransparentRunning) return 0;
  if (!TransparentNumber(PendingCommand)) return 0;

  // The number of the interrupted command (0 at the Command prompt), taken before the save
  // clears it: a view command run from the Command prompt becomes the last command.
  int saved = RunningCommand;
  StoreInputState(0);
  TransparentRunning = 1;
  int result = 0;
  for (;;) {
    const int number = PendingCommand;
    RunningCommand = number;
    if (!TransparentNumber(number)) break;
    CommandHandler h = HandlerOf(number);
    if (h) {
      result = CallHandler(h, number);
    } else {
      PendingCommand = 0;
      result = 1;
    }
    if (result == 0) CmdPrintf("*cancel* ");
    if (saved == 0) LastCommand = number;
    saved = number;
    if (PendingCommand == kCommandCancel) {
      result = 1;
      break;
    }
  }
  // A view command that failed on its own ("Unable to ZoomAll") with nothing else chosen
  // leaves the interrupted prompt open: only a chosen command makes it fail.
  if (PendingCommand == 0) result = 1;
  TransparentRunning = 0;
  StoreInputState(1);
  return result;
}

void ResetCommandLoopState() {
  PendingCommand = RunningCommand = LastCommand = TransparentRunning = 0;
  LayerColorChanged = 0;
  AutoRedraw = 1;
  PromptsAsked = 0;
}

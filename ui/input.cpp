// The prompt loop, the pointer and key handling, the typed line.
#include "ui/input.h"

#include "platform/x11.h"
#include "ui/command_loop.h"
#include "ui/command_table.h"
#include "ui/config.h"
#include "ui/console.h"
#include "ui/crosshair.h"
#include "ui/menu_bar.h"
#include "ui/mouse_navigation.h"
#include "ui/prompt.h"
#include "ui/screen.h"
#include "ui/side_menu.h"
#include "ui/startup.h"
#include "ui/typed_input.h"
#include "ui/view_commands.h"
#include "ui/viewport.h"
#include "model/selection.h"

int MouseX = 0, MouseY = 0;
int PointerInView = 0;
int CursorNotShown = 1;
int SelectingViewport = 0;

namespace {

// The pointer last drawn and not yet erased: drawn (0/1), where, and whether as the
// crosshair. Every XOR pass is undone at the same place, in the same form, before the loop
// hands control to a command, so no redraw, screen restore or dialog runs under a cursor that
// would be erased after it.
int CursorDrawn = 0;
int CursorDrawnX = 0, CursorDrawnY = 0;
int CursorDrawnInView = 0;

// The area under the pointer.
enum Area { kAreaElsewhere, kAreaMenuBar, kAreaSideMenu, kAreaViewport };

const char* OnOff(int flag) { return flag ? "ON" : "OFF"; }

// Left edge of the typed text on the input line.
int InputTextX() { return X11_GetTextExtent("INPUT: "); }

void DrawTypedChar(char c, int x, int colour) {
  char s[2] = {c, '\0'};
  X11_SetWriteMode(kWriteCopy);
  X11_SetColor(colour);
  X11_MoveTo(x, InputLineY + TextBaseline);
  X11_OutText(s);
}

// Waits until all buttons are up, sleeping in the pointer wait between polls (a key pressed
// meanwhile stays queued for the prompt). A signal or a close request ends the wait and stays
// pending for the prompt loop, which acts on it.
void WaitForButtonRelease() {
  int x, y, b;
  X11_GetMouse(&x, &y, &b);
  while (b != 0 && !ExitOrClosePending()) {
    X11_WaitPointerEvent();
    X11_GetMouse(&x, &y, &b);
  }
}

// The function keys and Insert (scan code in the high byte).
void ScanCodeKey(int scan, bool* erased) {
  auto erase = [&] {
    if (!*erased) DrawCursor(MouseX, MouseY, 0);
    *erased = true;
  };
  switch (scan) {
    case 0x3B:
      CmdPrintf("\nLargest available block (in bytes): (enough...) bytes");
      break;
    case 0x3C:
    case 0x3D:
    case 0x3E: {
      static const char* const names[] = {"ACTUAL", "POLAR", "RELATIVE"};
      static const int modes[] = {1, 3, 2};
      CoordDisplayMode = modes[scan - 0x3C];
      ShownCoordMode = -1;
      CmdPrintf("\nSwitching to %s coordinates", names[scan - 0x3C]);
      PrintPromptAgain();
      break;
    }
    case 0x3F:
      erase();
      WorkView.showGrid = !WorkView.showGrid;
      RedrawViewport();
      CmdPrintf("\nGRID = %s", OnOff(WorkView.showGrid));
      PrintPromptAgain();
      break;
    case 0x40:
      erase();
      WorkView.showCenter = !WorkView.showCenter;
      RedrawViewport();
      CmdPrintf("\nCENTER = %s", OnOff(WorkView.showCenter));
      PrintPromptAgain();
      break;
    case 0x41:
      erase();
      WorkView.showAxis = !WorkView.showAxis;
      RedrawViewport();
      CmdPrintf("\nAXIS = %s", OnOff(WorkView.showAxis));
      PrintPromptAgain();
      break;
    case 0x42:
      erase();
      OrthoMode = !OrthoMode;
      ShownCoordMode = -1;
      break;
    case 0x43:
      erase();
      if (SelectMode) {
        CmdPrintf("Unable to set SNAP in Select Mode");
      } else {
        WorkView.snapOn = !WorkView.snapOn;
        ShownCoordMode = -1;
      }
      break;
    case 0x44:
      erase();
      WorkView.showLabel = !WorkView.showLabel;
      RedrawAll();
      CmdPrintf("\nTEXT = %s", OnOff(WorkView.showLabel));
      PrintPromptAgain();
      break;
    case 0x52:
      erase();
      if (LayoutSwapped == 0)
        MaximizeViewport();
      else
        RestoreLayout();
      break;
    default:
      break;
  }
}

}  // namespace

void PrintPromptAgain() { CmdPrintf("%s", PromptText); }

void DrawCursor(int x, int y, int draw) {
  CursorDrawn = draw ? 1 : 0;
  CursorDrawnX = x;
  CursorDrawnY = y;
  CursorDrawnInView = PointerInView;
  if (!PointerInView) {
    DrawArrowPointer(x, y, ColourScheme.foreground ^ ColourScheme.background);
    return;
  }
  CursorDrawPass = draw ? 1 : 0;
  DrawCrosshair(x, y);
}

void HideCursor() {
  if (!CursorDrawn) return;
  const int inView = PointerInView;
  PointerInView = CursorDrawnInView;
  DrawCursor(CursorDrawnX, CursorDrawnY, 0);
  PointerInView = inView;
}

int InputEnter() {
  if (InputLength > 0) {
    int result = ParseTypedValue();
    if (result == 0) return MatchTypedWord();
    if (result == 1 || result == 2) {
      CmdPrintf("\nInvalid coordinates");
      X11_Beep();
      PrintPromptAgain();
      return 0;
    }
    if (result == 3) {
      CmdPrintf("\nInvalid number");
      X11_Beep();
      PrintPromptAgain();
      return 0;
    }
    if (result == kInputPoint) {
      // A typed point that was not taken (refused, a snap that found nothing, or one
      // coordinate of a filter) has been used up: the line is cleared for the next one.
      result = AcceptPoint();
      if (result == 0) ClearInputLine();
      return result;
    }
    return result;  // kInputNumber
  }
  if (RunningCommand != 0 && !(InputFlags & kInputEnterRepeats)) {
    InputResult = kAnswerEmpty;
    return kInputEmpty;
  }
  PendingCommand = TransparentRunning ? kCommandCancel : LastCommand;
  return 0;
}

int InputMouseEvent(int x, int y, int buttons) {
  if (x == MouseX && y == MouseY && buttons == 0 && !CursorNotShown) return 0;
  CursorNotShown = 0;
  HideCursor();
  MouseX = x;
  MouseY = y;

  Area area;
  int menuAnswer = MenuBarTrack(&MenuBar, x, y, buttons);
  int sideAnswer = -10;
  if (menuAnswer != -1) {
    area = kAreaMenuBar;
    PointerInView = 0;
  } else if ((sideAnswer = SideMenuHit(x, y, buttons)) != -10) {
    area = kAreaSideMenu;
    PointerInView = 0;
  } else if (PointInWorkView(x, y)) {
    area = kAreaViewport;
    PointerInView = 1;
  } else {
    area = kAreaElsewhere;
    PointerInView = 0;
  }

  if (buttons == 0) {
    DrawCursor(MouseX, MouseY, 1);
    return 0;
  }

  int result = 0;
  if (buttons & kButtonLeft) {
    switch (area) {
      case kAreaViewport:
        MenuDropDownClose(&MenuBar);
        // The crosshair computes the point under the pointer; a press that arrives together
        // with the move to it would otherwise pick the point of the previous position.
        DrawCursor(MouseX, MouseY, 1);
        DrawCursor(MouseX, MouseY, 0);
        result = ViewportClick();
        break;
      case kAreaMenuBar:
        PendingCommand = menuAnswer;
        PointerInView = PointInWorkView(x, y);
        break;
      case kAreaSideMenu:
        break;
      case kAreaElsewhere:
        MenuDropDownClose(&MenuBar);
        {
          const int before = CurrentViewport;
          SelectViewportAt(x, y);
          if (CurrentViewport != before && SelectingViewport == 1) result = kInputNumber;
        }
        break;
    }
  } else {
    MenuDropDownClose(&MenuBar);
    result = InputEnter();
  }

  WaitForButtonRelease();
  X11_SetMousePos(MouseX, MouseY);

  if (area == kAreaSideMenu && (buttons & kButtonLeft)) {
    switch (sideAnswer) {
      case -10:
      case -9:
        break;
      case -3:
        result = ParseTypedValue();
        if (result == 1 || result == 2 || result == 3) result = 0;
        break;
      case -4:
        if (RunningCommand != 0) result = MatchKeyword();
        if (result == 0) {
          CmdPrintf("\nCan't accept a KEYWORD, or Input value must match KEYWORD");
          X11_Beep();
          PrintPromptAgain();
        }
        break;
      case -2:
        if (RunningCommand != 0) result = AcceptTypedString();
        if (result == 0) {
          CmdPrintf("\nCan't accept a STRING value");
          PrintPromptAgain();
        }
        break;
      default:
        PendingCommand = sideAnswer;
        break;
    }
  }

  if (PendingCommand > 0)
    result = kInputCommand;
  else
    PendingCommand = 0;
  if (result != 0) return result;
  DrawCursor(MouseX, MouseY, 1);
  return 0;
}

int InputKeyEvent() {
  if (!X11_BiosKeyboard(1)) return 0;
  if (PendingCommand != 0) {
    X11_BiosKeyboard(0);
    return 0;
  }
  bool erased = false;
  auto erase = [&] {
    if (!erased) DrawCursor(MouseX, MouseY, 0);
    erased = true;
  };
  if (MenuDropDownShown) {
    erase();
    MenuDropDownClose(&MenuBar);
  }
  int word = X11_BiosKeyboard(0);
  int c = word & 0xFF;
  int result = 0;
  if (c != 0) {
    int hot = CommandForKey(c);
    if (hot) {
      PendingCommand = hot;
      erase();
      return kInputCommand;
    }
    switch (c) {
      case 3:
        erase();
        PendingCommand = kCommandCancel;
        result = kInputCommand;
        break;
      case 32:
        erase();
        PendingCommand = LastCommand;
        result = kInputCommand;
        break;
      case 13:
        erase();
        result = InputEnter();
        if (PendingCommand > 0) result = kInputCommand;
        break;
      case 8:
        if (InputLength > 0) {
          if (!PointerInView) erase();
          char last = InputText[--InputLength];
          InputText[InputLength] = '\0';
          DrawTypedChar(last, InputTextX() + X11_GetTextExtent(InputText), ColourScheme.background);
        }
        break;
      case 27:
        break;
      default: {
        int x = InputTextX() + X11_GetTextExtent(InputText);
        if (ScreenInfo.maxX >= x + X11_GetTextExtent("W") && InputLength <= kInputTextMax - 1) {
          if (!PointerInView) erase();
          InputText[InputLength++] = static_cast<char>(c);
          InputText[InputLength] = '\0';
          DrawTypedChar(static_cast<char>(c), x, ColourScheme.foreground);
        }
        break;
      }
    }
  } else {
    ScanCodeKey((word >> 8) & 0xFF, &erased);
  }
  if (result == 0 && erased) DrawCursor(MouseX, MouseY, 1);
  return result;
}

int GetInput() {
  ++PromptsAsked;
  PendingSnap = 0;
  PointFilter = 0;
  for (;;) {
    ClearInputLine();
    PendingCommand = 0;
    InputResult = 0;
    PrintPromptAgain();
    int kind = 0;
    CursorNotShown = 1;
    while (kind == 0) {
      // A modal loop may have taken the wake-up of a signal already: look before waiting.
      if (SignalExitRequest) ServiceSignalRequest();
      X11_WaitEvent();
      if (SignalExitRequest) ServiceSignalRequest();
      if (X11_TakeCloseRequest()) {
        // Closing the window runs EXIT, as the command would; the pointer and an open
        // drop-down go first, as before any command.
        HideCursor();
        MenuDropDownClose(&MenuBar);
        PendingCommand = kCommandExit;
        kind = kInputCommand;
        break;
      }
      int x, y, b;
      X11_GetMouse(&x, &y, &b);
      kind = InputMouseEvent(x, y, b);
      if (kind == 0) kind = InputKeyEvent();
      if (kind == kInputCommand && PendingCommand == kCommandCancel && RunningCommand == 0) {
        kind = 0;
        PendingCommand = 0;
        DrawCursor(MouseX, MouseY, 1);
      }
    }
    // Every answer leaves with the pointer erased (a no-op on the roads that erased it).
    HideCursor();
    if (DoTransparentCommand(kind)) continue;
    CursorMode = 1;
    return kind;
  }
}

void ResetInputState() {
  MouseX = MouseY = 0;
  PointerInView = 0;
  CursorNotShown = 1;
  SelectingViewport = 0;
  CursorDrawn = 0;
  CursorDrawnX = CursorDrawnY = 0;
  CursorDrawnInView = 0;
}

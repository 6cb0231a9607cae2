// Console printer. Text is wrapped by character at the window's right edge and drawn on the
// bottom row; each newline scrolls the bottom row up by one line through a saved image.
#include "ui/console.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/x11.h"
#include "ui/config.h"
#include "ui/screen.h"

int CmdCursorX = 0;

namespace {

// The console rectangle, used to clear the strip at set-up.
int ConsoleTop = 0, ConsoleLeft = 0, ConsoleBottom = 0, ConsoleRight = 0;

std::string Transcript;
FILE* TranscriptFile = nullptr;
std::string TranscriptName;  // the file TranscriptFile was opened for

void Record(const char* text) {
  if (X11_KeepsTranscript()) Transcript += text;
  const char* name = getenv("QVB_TRANSCRIPT");
  if (!name) name = "";
  if (TranscriptName != name) {
    if (TranscriptFile) fclose(TranscriptFile);
    TranscriptFile = *name ? fopen(name, "a") : nullptr;
    TranscriptName = name;
  }
  if (TranscriptFile) {
    fputs(text, TranscriptFile);
    fflush(TranscriptFile);
  }
}

int CharWidth(char c) {
  char one[2] = {c, '\0'};
  return X11_GetTextExtent(one);
}

// Draws text at CmdCursorX on the bottom row over a cleared band and advances nothing.
void DrawConsoleText(const char* text, int width) {
  int rowTop = ScreenInfo.maxY - LineHeight;
  X11_SetColor(ColourScheme.background);
  X11_Rectangle(3, CmdCursorX, rowTop, CmdCursorX + width + 2, ScreenInfo.maxY);
  X11_SetColor(ColourScheme.foreground);
  X11_MoveTo(CmdCursorX, rowTop + TextBaseline);
  X11_OutText(text);
}

// The bottom row moves one line up; the bottom row is cleared.
void ScrollConsole() {
  int rowTop = ScreenInfo.maxY - LineHeight;
  X11ImageHolder* holder = X11_AllocImage();
  if (holder) {
    if (X11_GetImage(0, rowTop, ScreenInfo.maxX, ScreenInfo.maxY, holder))
      X11_PutImage(0, rowTop - LineHeight, holder, 0);
    X11_FreeImage(holder);
  }
  X11_SetColor(ColourScheme.background);
  X11_Rectangle(3, 0, rowTop, ScreenInfo.maxX, ScreenInfo.maxY);
  CmdCursorX = 0;
}

}  // namespace

void InitCmdArea() {
  ConsoleTop = InputLineY + LineHeight;
  ConsoleLeft = 0;
  ConsoleBottom = ScreenInfo.maxY;
  ConsoleRight = ScreenInfo.maxX;
  CmdCursorX = 0;
  if (!X11_IsOpen()) return;
  int colour = X11_GetColor();
  X11_SetColor(ColourScheme.background);
  X11_Rectangle(3, ConsoleLeft, ConsoleTop, ConsoleRight, ConsoleBottom);
  X11_SetColor(colour);
}

void CmdPrintf(const char* format, ...) {
  char buffer[kConsoleLineSize];
  va_list args;
  va_start(args, format);
  int n = vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  if (n < 0) return;
  Record(buffer);
  if (!X11_IsOpen()) return;

  std::string text(buffer);
  int colour = X11_GetColor();

  // Wrap pass: a break goes in front of the first character that would not fit whole
  // inside the window. Once the text holds 254 characters no further break is inserted.
  int x = CmdCursorX;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') {
      x = 0;
      continue;
    }
    int w = CharWidth(text[i]);
    if (x > 0 && x + w > ScreenInfo.maxX) {
      if (text.size() + 1 > 254) break;
      text.insert(i, 1, '\n');
      x = 0;
      continue;
    }
    x += w;
  }

  // Output pass: each newline ends a segment and scrolls; the last segment stays.
  size_t start = 0;
  while (start < text.size()) {
    size_t nl = text.find('\n', start);
    std::string part = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
    if (!part.empty()) {
      int width = X11_GetTextExtent(part.c_str());
      DrawConsoleText(part.c_str(), width);
      CmdCursorX += width;
    }
    if (nl == std::string::npos) break;
    ScrollConsole();
    start = nl + 1;
  }
  X11_SetColor(colour);
}

const std::string& CmdTranscript() {
  return Transcript;
}

void CmdTranscriptClear() {
  Transcript.clear();
}

void ResetConsoleState() {
  CmdCursorX = 0;
  ConsoleTop = ConsoleLeft = ConsoleBottom = ConsoleRight = 0;
  Transcript.clear();
}

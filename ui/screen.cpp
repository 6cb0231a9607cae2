// Graphics start-up: metrics, palette, mouse limits, and the screen frame with the menus.
#include "ui/screen.h"

#include <cstdint>
#include <cstdio>

#include "base/text.h"
#include "platform/x11.h"
#include "ui/config.h"
#include "ui/console.h"
#include "ui/menu_bar.h"
#include "ui/side_menu.h"
#include "ui/startup.h"
#include "ui/view_commands.h"
#include "ui/viewport.h"

// Brings the display up in two stages and keeps the measurements shared by the drawing code.
// InitGraphics sets the mode and font, measures them through SetScreenMetrics and loads the
// palette; InitScreenAndMenus then draws the frame, sets the start-up view and loads both menus.
// The second stage reads ScreenInfo and InputLineY, so it has to run after the first.
ScreenInfoRecord ScreenInfo;
int LineHeight = 15;
int TextBaseline = 1;
int InputLineY = 435;

const unsigned char BasePalette[16][3] = {
    {0, 0, 0},   {0, 0, 37},   {0, 32, 0},   {0, 32, 32},  {37, 0, 0}, {32, 0, 32},
    {32, 32, 0}, {40, 40, 40}, {25, 25, 25}, {0, 0, 63},   {0, 63, 0}, {0, 63, 63},
    {63, 0, 0},  {63, 0, 63},  {63, 63, 0},  {56, 56, 63},
};

long ScreenPalette[256];

namespace {

long Pack(int r, int g, int b) {
  return long(r) + (long(g) << 8) + (long(b) << 16);
}

}  // namespace

void BuildScreenPalette(long palette[256], int colours) {
  for (int i = 0; i < 256; ++i) palette[i] = 0;
  for (int c = 0; c < 16; ++c)
    palette[c] = Pack(BasePalette[c][0], BasePalette[c][1], BasePalette[c][2]);
  if (colours <= 16) return;
  for (int c = 1; c < 16; ++c) {
    double r = BasePalette[c][0], g = BasePalette[c][1], b = BasePalette[c][2];
    if (c == 15) r = g = b = 63;
    double m = r;
    if (g > m) m = g;
    if (b > m) m = b;
    // The full colour lands at j = 15 and fifteen steps are gone by j = 0, which leaves a sixth of
    // the brightest component instead of black. For c = 1 (0, 0, 37) the step is about 2.06, so
    // entry 31 has blue 37 and entry 16 blue 6.
    double step = m / 18;
    for (int j = 15; j >= 0; --j) {
      palette[16 * c + j] = Pack(int(r), int(g), int(b));
      r -= step;
      g -= step;
      b -= step;
      // A weaker component runs out before the brightest; left negative, it would disturb the
      // neighbouring bytes in Pack.
      if (r < 0) r = 0;
      if (g < 0) g = 0;
      if (b < 0) b = 0;
    }
  }
}

// A 640 by 480 display with an "h" 8 pixels wide gives 32 text rows, 80 columns and InputLineY
// 435.
void SetScreenMetrics(int width, int height, int colours, int widthOfH, int widthOfTwelve) {
  TextBaseline = 1;
  LineHeight = 15;
  ScreenInfo.maxX = width;
  ScreenInfo.maxY = height;
  ScreenInfo.colours = colours;
  ScreenInfo.centerX = width / 2;
  ScreenInfo.centerY = height / 2;
  ScreenInfo.charHeight = LineHeight;
  ScreenInfo.charWidth = widthOfH;
  ScreenInfo.textRows = height / ScreenInfo.charHeight;
  // A font without width would divide by zero; a text column is then one pixel.
  ScreenInfo.textColumns = width / (widthOfH > 0 ? widthOfH : 1);
  ScreenInfo.sidePanelX = width - widthOfTwelve;
  InputLineY = height - 3 * LineHeight;
}

void InitMouse(int phase) {
  if (phase == 0) {
    if (X11_MouseReset() == 0) {
      printf("\nError: Mouse not found!");
      Shutdown();
    }
    return;
  }
  // Needs the metrics of SetScreenMetrics: the lower limit InputLineY - 1 keeps the pointer above
  // the input line.
  X11_SetMouseRatio(MouseSpeedX, MouseSpeedY);
  X11_SetMouseLimits(0, ScreenInfo.maxX, 0, InputLineY - 1);
}

void InitGraphics() {
  InitMouse(0);
  if (X11_SetVideoMode(VideoMode) != 1) FatalExit("Unable to set video mode");
  if (X11_RegisterFonts("qvb.fnt") < 1) FatalExit("Can't register fonts!");
  if (X11_SetFont("n1") == -1) FatalExit("Can not setfont!");
  int16_t config[3];
  X11_GetVideoConfig(config);
  // Both extents depend on the current font, so X11_SetFont has to come first.
  SetScreenMetrics(config[0], config[1], config[2], X11_GetTextExtent("h"),
                   X11_GetTextExtent("aaaaaaaaaaaa"));
  BuildScreenPalette(ScreenPalette, ScreenInfo.colours);
  X11_RemapAllPalette(ScreenPalette);
  InitMouse(1);
}

void InitScreenAndMenus() {
  X11_SetBkColor(ColourScheme.view_bkcolor);
  X11_SetColor(ColourScheme.background);
  X11_Rectangle(3, 0, 0, ScreenInfo.maxX, LineHeight);
  X11_Rectangle(3, ScreenInfo.sidePanelX, ScreenInfo.charHeight, ScreenInfo.maxX, ScreenInfo.maxY);
  X11_Rectangle(3, 0, InputLineY, ScreenInfo.maxX, ScreenInfo.maxY);
  InitCmdArea();
  X11_SetColor(ColourScheme.foreground);
  X11_MoveTo(0, InputLineY + TextBaseline);
  X11_OutText("INPUT:");

  // The default camera: from (0, 4, -10) at the origin, 45 degrees, the FRONT view.
  WorkView.up = Vector3(0, 1, 0);
  Vector3 location(0, 4, -10), lookAt(0, 0, 0);
  SetCamera(&WorkView, &location, &lookAt);
  SetCameraAngle(&WorkView, 45);
  SetViewType(&WorkView, 5);
  WorkView.world = 0;
  // Copied only after the camera, angle, view type and world are set, so DefaultView holds the
  // complete start-up view.
  DefaultView = WorkView;

  SetViewportLayout(1);

  CopyText(PathBuffer, SupportDir);
  AppendText(PathBuffer, "/");
  AppendText(PathBuffer, MainMenuName);
  CmdPrintf("\nLoading-> %s", MainMenuName);
  if (!MenuBarLoad(&MenuBar, PathBuffer)) FatalExit("Error: Unable to load Menu File");

  CmdPrintf("\nLoading-> %s", SideMenuName);
  LoadSideMenu(SideMenuName);
  if (SideMenuError()) {
    char text[256];
    GetSideMenuErrorText(text);
    FatalExit(text);
  }
}

// The strokes start on different pixels, because in XOR a pixel drawn twice would vanish. Removing
// the arrow takes the same x, y and colour. The write mode goes back to copy, but the current
// colour stays changed.
void DrawArrowPointer(int x, int y, int colour) {
  X11_SetWriteMode(kWriteXor);
  X11_SetColor(colour);
  X11_MoveTo(x, y);
  X11_LineTo(x, y + 14);
  X11_MoveTo(x + 1, y + 1);
  X11_LineTo(x + 10, y + 10);
  X11_MoveTo(x + 1, y + 2);
  X11_LineTo(x + 8, y + 20);
  X11_SetWriteMode(kWriteCopy);
}

void ResetScreenState() {
  ScreenInfo = ScreenInfoRecord();
  LineHeight = 15;
  TextBaseline = 1;
  InputLineY = 435;
  for (long& p : ScreenPalette) p = 0;
}

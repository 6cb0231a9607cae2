// The screen: its metrics as the graphics start-up reads them from the display, the
// 256-entry palette (sixteen base colours and a ramp of sixteen shades for each), and the
// start-up of the graphics and of the screen frame with the menus.
#pragma once

struct ScreenInfoRecord {
  int maxX = 639;        // width in pixels (a count, not the last coordinate)
  int maxY = 479;        // height in pixels
  int centerX = 0;       // maxX / 2
  int centerY = 0;       // maxY / 2
  int colours = 16;      // palette entries
  int textRows = 29;     // maxY / charHeight
  int textColumns = 79;  // maxX / charWidth
  int charHeight = 16;   // LineHeight
  int charWidth = 8;     // pixel width of "h"
  int sidePanelX = 12;   // left edge of the side-menu panel
};

extern ScreenInfoRecord ScreenInfo;

extern int LineHeight;    // 15: one text line (console rows, the menu-bar strip)
extern int TextBaseline;  // 1: offset of text inside its row
extern int InputLineY;    // maxY - 3 * LineHeight: top of the "INPUT:" line

// Sixteen base colours as 6-bit red, green, blue.
extern const unsigned char BasePalette[16][3];
// 0x00BBGGRR, 6-bit components: 0..15 the base colours, 16c..16c+15 the shades of c.
extern long ScreenPalette[256];
// The metrics and the palette back to their start values.
void ResetScreenState();

// Fills palette: entries 0..15 the base colours; when colours > 16 the ramps of colours
// 1..15, darkest first, made by repeated subtraction of a step of 1/18 of the brightest
// component. Entries without a ramp are 0.
void BuildScreenPalette(long palette[256], int colours);

// Fills ScreenInfo, LineHeight, TextBaseline and InputLineY from the display's size and
// colour count and the pixel widths of "h" and of twelve "a".
void SetScreenMetrics(int width, int height, int colours, int widthOfH, int widthOfTwelve);

// Mouse reset, video mode, font, metrics, palette, mouse limits. Fatal on failure.
void InitGraphics();
// Phase 0: reset the mouse (fatal when none); phase 1: ratio and pointer limits.
void InitMouse(int phase);
// Screen frame, console, "INPUT:", default camera, viewport layout 1, pull-down menu and
// side menu. Fatal on failure.
void InitScreenAndMenus();

// The arrow pointer with its tip at (x, y), drawn in XOR in colour (drawing it twice removes
// it): the pointer outside the working viewport and in the dialogs.
void DrawArrowPointer(int x, int y, int colour);

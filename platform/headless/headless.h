// Test control of the headless platform: the frame buffer, the scripted input queue and the
// recorded text. Only tests, benchmarks and fuzz targets include this header; the program
// itself sees nothing but platform/x11.h.
#pragma once

#include <string>
#include <vector>

// Forgets everything: closes the "display", clears the frame buffer, the queue, the shift
// state, the text log, the idle hook and the close request. Tests call it first.
void HeadlessReset();

// The frame buffer of colour indices (valid after X11_SetVideoMode); row-major, width x height.
int HeadlessWidth();
int HeadlessHeight();
int HeadlessPixel(int x, int y);  // -1 outside the buffer
const std::vector<unsigned char>& HeadlessFrame();
// The 256 palette entries last handed to X11_RemapAllPalette.
const long* HeadlessPalette();

// Scripted input, taken in order by the keyboard and mouse calls.
void HeadlessQueueKey(int keyWord);           // press (and release) of a non-modifier key
void HeadlessQueueText(const char* text);     // one key per character
void HeadlessQueueModifier(int keysym, int pressed);
void HeadlessQueueMotion(int x, int y);
void HeadlessQueueButton(int buttonBit, int pressed);  // kButtonLeft/Middle/Right
void HeadlessQueueClick(int x, int y, int buttonBit);  // motion, press, release
// The window manager's close: it reaches X11_TakeCloseRequest once everything queued before
// it has been taken.
void HeadlessQueueCloseRequest();
int HeadlessQueueLength();

// Called by X11_WaitEvent when the queue is empty, so a test can feed the next step. When the
// queue is still empty afterwards, the wait raises a close request (the program then runs its
// EXIT road); after 1000 empty waits in a row it aborts, so a script never hangs. A key read
// (X11_BiosKeyboard(0)) with no key queued waits once the same way and then answers 0.
void HeadlessSetIdleHook(void (*hook)());

// Every X11_OutText call, in order: text and the position it was drawn at.
struct HeadlessText {
  int x, y, colour;
  std::string text;
};
const std::vector<HeadlessText>& HeadlessTextLog();
void HeadlessClearTextLog();

// Whether the console keeps every line it prints for CmdTranscript (X11_KeepsTranscript): on
// after a reset, as the tests read it; off, the console keeps none, as on the real display.
void HeadlessKeepTranscript(int keep);

// Number of X11_Beep calls since the last reset.
int HeadlessBeeps();

// Waits since the last reset that came back at once although nothing was taken from the
// queue since the wait before: a loop that waits for what it never reads would spin on the
// real display. After 1000 of them in a row the wait raises a close request, so such a loop
// ends instead of hanging the test.
int HeadlessStalledWaits();

// Shared set-up of the menu and dialog tests: a headless 640 x 480 screen with the program's
// metrics, a temporary directory that can serve as the current or the support directory,
// scripted input in steps, and frame-buffer snapshots.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The headless screen in mode 18 with the start-up's metrics (8-pixel font); SupportDir is
// the shipped support directory; the rest of the program state as at start.
void StartScreen();

// A fresh temporary directory, removed when the test ends; Cd makes it the current directory
// for the test (the old one comes back afterwards).
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  void Cd();
  void Write(const std::string& name, const std::string& text) const;
  // Copies one file of the shipped support directory into this one.
  void CopySupport(const std::string& name) const;

 private:
  std::string path_;
  std::string oldCwd_;
};

std::vector<unsigned char> Snapshot();
// The number of pixels that differ between two snapshots inside x0..x1, y0..y1 (inclusive).
int DiffIn(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b, int x0, int y0,
           int x1, int y1);
// Fills the screen with a pattern of many colours, so a restore to the wrong place shows.
void FillPattern();

// Input in steps: each step is queued when the program waits on an empty queue (the first at
// its first wait, so a dialog's opening read of the pointer sees none of it). Call StopSteps
// when done.
void RunInSteps(std::vector<void (*)()> steps);
void StopSteps();

// The pixel centre of the cell (col, row) of the screen.
int CellX(int col);
int CellY(int row);
void QueueClickCell(int col, int row, int button = 1);
bool FileExists(const std::string& path);
std::string ReadFile(const std::string& path);

// Reading exchange files: the line reader both importers use, and the DXF reader of layers,
// 3DFACE entities, polylines, polygon meshes and polyface meshes (ImportDxf, files/import.h).
#pragma once

#include <cstdio>
#include <string>

// Lines of a text file read through one buffer. A line ends at "\n" (a "\r" in front of it is
// dropped too), and the last line counts whether or not a newline ends it. A Ctrl-Z byte ends
// the file, as on the systems whose editors wrote it. Lines longer than kLineLimit keep their
// first kLineLimit characters (longLines counts them); nothing valid is ever that long.
struct DxfReader {
  static constexpr size_t kLineLimit = 4096;

  FILE* file = nullptr;
  std::string line;
  int lineNumber = 0;
  int isOpen = 0;
  int longLines = 0;

  // Closes a file still open; 1 when path opened, 0 when not.
  int Open(const char* path);
  // 0 at the end of the file or with none open; else the next line is in line, 1.
  int ReadLine();
  void Close();
  ~DxfReader() { Close(); }

 private:
  char buffer_[1 << 16];
  size_t begin_ = 0, end_ = 0;
  bool ended_ = false;
  bool Fill();
};

// The progress counter of the importers: "." after about every 21 objects, kept across
// imports.
void ImportProgress();
// The progress count of the importers back to its start value.
void ResetImportState();

// What an import left out, reported once at its end ("\nSkipped ...").
struct ImportSkips {
  int badNumbers = 0;   // coordinates or values that were not finite numbers
  int badHeaderValues = 0;  // DXF grid, snap or view sizes of zero or less
  int badFaces = 0;     // polyface faces naming a position that does not exist
  int badMeshes = 0;    // meshes whose vertex count does not match their rows and columns
  int shortLines = 0;   // RAW number lines without nine numbers
  int outOfMemory = 0;  // objects that could not be created
};
// Prints what s counts, nothing when it counts nothing; includes reader.longLines.
void ReportImportSkips(const ImportSkips& s, int longLines);

// The file browser: a dialog ("browser.dlg") that lists the subdirectories and the matching
// files of one directory, ten rows at a time, and hands back the full path of a file. It
// opens where it was last left; only the name field starts from the mode each time.
#pragma once

#include <string>
#include <vector>

struct Dialog;

// Browser modes; the first five pick the name pattern, SAVE AS accepts a file that does not
// exist yet and names every file a work file.
enum : int {
  kBrowseAll = 0,
  kBrowsePrograms = 1,
  kBrowseDxf = 2,
  kBrowseRaw = 3,
  kBrowseWork = 4,
  kBrowseSaveAs = 5,
};

// Element ids of "browser.dlg".
enum : int {
  kBrowserOk = 1,
  kBrowserUp10 = 3,
  kBrowserUp1 = 4,
  kBrowserDown10 = 5,
  kBrowserDown1 = 6,
  kBrowserDriveField = 10,
  kBrowserNameField = 11,
  kBrowserDirField = 12,
  kBrowserFirstPattern = 13,  // 13..17: the patterns of modes 0..4
  kBrowserFirstRow = 20,      // 20..29: the list rows
};
constexpr int kBrowserRows = 10;
constexpr int kBrowserPatternCount = 5;
extern const char* const BrowserPatterns[kBrowserPatternCount];

constexpr int kBrowserDirectorySize = 256;
// The name field holds a whole Linux file name, so a long name picked from the list can be
// opened; typed work-file names are cut to eight characters and ".qvb" as always.
constexpr int kBrowserNameSize = 256;

extern char BrowserDrive[4];                          // shown only: a Linux path has no drive
extern char BrowserDirectory[kBrowserDirectorySize];  // absolute, no final "/"; "" the root
extern char BrowserName[kBrowserNameSize];            // a file name or a pattern
extern int BrowserFirstUse;                           // 1 until the browser has run once
extern int SaveAsMode;                                // 1 while SAVE AS runs the browser
// The remembered directory, name and mode back to their start values (the next use is a
// first use again).
void ResetFileBrowserState();

// Runs the browser in mode; 1 when a file was chosen (its path is in BrowserPath), 0 when it
// was cancelled or the dialog file is missing.
int BrowseFile(int mode);
extern std::string BrowserPath;

// The list of a directory: its rows as shown, which of them are directories, and why the
// directory could not be read ("" when it could).
struct BrowserList {
  std::vector<std::string> rows;
  std::vector<bool> directory;
  std::string why;
};

// Fills rows 20..29 with the entries from number top on and returns the number of entries;
// the whole list goes to *list when it is given.
int FillBrowserList(Dialog* d, const char* drive, const char* directory, const char* pattern,
                    int top, BrowserList* list = nullptr);

// ---- the pieces of the browser, for its callers and tests ----

// The entries of a directory as the list shows them: "[.]" and "[..]" (none in the root)
// first, then the subdirectories in brackets, then the files matching pattern ("*.*" is every
// name, case is ignored), each group in name order. The program's temporaries are left out.
BrowserList ListBrowserEntries(const char* directory, const char* pattern);
std::vector<std::string> BrowserEntries(const char* directory, const char* pattern);
// A work-file name as SAVE AS and OPEN take it: cut at the first "." or after 8 characters,
// whichever comes first, then ".qvb".
std::string WorkFileNameOf(const std::string& typed);
// The directory after a click on a bracketed row ("[.]", "[..]" or "[name]").
std::string EnterDirectory(const std::string& directory, const std::string& row);
// The path of name in directory.
std::string BrowserPathOf(const std::string& directory, const std::string& name);
// Why OPEN and the imports may not take name in directory ("" when they may).
std::string OpenRefusal(const std::string& directory, const std::string& name);
// Why SAVE AS may not write to name in directory ("" when it may).
std::string SaveAsRefusal(const std::string& directory, const std::string& name);

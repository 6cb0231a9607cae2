// Built-in defaults, the configuration file and the directory check.
#include "ui/config.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/text.h"
#include "model/selection.h"
#include "ui/definition.h"
#include "ui/startup.h"
#include "ui/viewport.h"

// Holds the program's settings and fills them in stages: built-in defaults, then the configuration
// file laid over them, then a check that the directories can be entered. SetDefaults has to run
// before ReadConfig, because a key missing from the file leaves its setting as it stands.
// ApplyConfigFile follows the sections and rewrites each line as a definition, which ApplyEntry
// matches against the key tables and stores. Three colours are copied on to the model after each
// of the first two stages.
char MainDir[kDirSize];
char WorkDir[kDirSize];
char SupportDir[kDirSize];
char PovDir[kDirSize];
char ScenesDir[kDirSize];
char PovOutDir[kDirSize];
char LibraryDir[kDirSize];
char MainMenuName[kMenuNameSize];
char SideMenuName[kMenuNameSize];
char RendererName[kRendererNameSize];
char WorkFileName[kWorkFileNameSize];
char SceneName[kSceneNameSize];
char ImageName[kImageNameSize];

// SetStartSwitches assigns these same values again, so a default changed here has to be changed
// there too.
int VideoMode = 18;
int OptimizePovOut = 1;
int BeepSounds = 1;
int BezierOutput = 1;
int CrosshairColor = 7;
int CrosshairType = 0;
int CrosshairSize = 10;
int MouseSpeedX = 8, MouseSpeedY = 8;

int OrthoMode = 0;
int BlipMode = 1;
int AutoSegments = 1;
int SegmentValue = 12;
int CoordDisplayMode = 1;

ColourSchemeRecord ColourScheme;
void (*RenderDefaultsHook)() = nullptr;
// Becomes 1 only when CheckDirectories has got through all its checks and ended in WorkDir.
int WorkDirEntered = 0;

namespace {

// The [VIDEO] colour keys in scheme order; entries 2 and 4 have none.
const char* const ColourKeys[kColourSchemeSize] = {
    "background",    "foreground",   nullptr,         "general_color", nullptr,
    "view_blip",     "view_bkcolor", "view_fgcolor",  "view_boarder",  "view_text",
    "view_center",   "view_xaxis",   "view_yaxis",    "view_zaxis",    "view_camera",
    "view_grid",     "dialog_bk",    "dialog_fg",     "dialog_trim",   "dialog_shadow",
    "menu_bkcolor",  "menu_fgcolor", "menu_selectbk", "menu_selectfg", "msub_shadow",
    "msub_bkcolor",  "msub_fgcolor", "msub_selectbk", "msub_selectfg", "side_selectbk",
    "side_selectfg",
};

// The position of a name is its colour number: BLACK is 0, YELLOW 14.
const char* const ColourNames[16] = {
    "BLACK", "BLUE",  "GREEN",  "CYAN",  "RED",  "MAGENTA",  "BROWN",  "GRAY",
    "DGRAY", "LBLUE", "LGREEN", "LCYAN", "LRED", "LMAGENTA", "YELLOW", "WHITE",
};

// The scheme's fields in key order.
int ColourSchemeRecord::*const SchemeFields[kColourSchemeSize] = {
    &ColourSchemeRecord::background,    &ColourSchemeRecord::foreground,
    &ColourSchemeRecord::unused2,       &ColourSchemeRecord::general_color,
    &ColourSchemeRecord::unused4,       &ColourSchemeRecord::view_blip,
    &ColourSchemeRecord::view_bkcolor,  &ColourSchemeRecord::view_fgcolor,
    &ColourSchemeRecord::view_boarder,  &ColourSchemeRecord::view_text,
    &ColourSchemeRecord::view_center,   &ColourSchemeRecord::view_xaxis,
    &ColourSchemeRecord::view_yaxis,    &ColourSchemeRecord::view_zaxis,
    &ColourSchemeRecord::view_camera,   &ColourSchemeRecord::view_grid,
    &ColourSchemeRecord::dialog_bk,     &ColourSchemeRecord::dialog_fg,
    &ColourSchemeRecord::dialog_trim,   &ColourSchemeRecord::dialog_shadow,
    &ColourSchemeRecord::menu_bkcolor,  &ColourSchemeRecord::menu_fgcolor,
    &ColourSchemeRecord::menu_selectbk, &ColourSchemeRecord::menu_selectfg,
    &ColourSchemeRecord::msub_shadow,   &ColourSchemeRecord::msub_bkcolor,
    &ColourSchemeRecord::msub_fgcolor,  &ColourSchemeRecord::msub_selectbk,
    &ColourSchemeRecord::msub_selectfg, &ColourSchemeRecord::side_selectbk,
    &ColourSchemeRecord::side_selectfg,
};

struct VideoModeName {
  const char* name;
  int mode;
};
const VideoModeName VideoModeNames[] = {
    {"640x480x16", 18},   {"640x400x256", 256}, {"640x480x256", 257},  {"800x600x16", 258},
    {"800x600x256", 259}, {"1024x768x16", 260}, {"1024x768x256", 261},
};

// The values index SectionNames, and SectionByHeader turns an index back into a Section, so both
// lists need the same order, with kDirectories the first real section and kOther the last.
enum Section { kNoSection, kDirectories, kFilenames, kVideo, kOther };
const char* const SectionNames[] = {"", "[DIRECTORIES]", "[FILENAMES]", "[VIDEO]", "[OTHER]"};

struct DirectoryKey {
  const char* key;
  char* buffer;
};
const DirectoryKey DirectoryKeys[] = {
    {"support", SupportDir}, {"scenes", ScenesDir}, {"pov_out", PovOutDir},  {"qvbwork", WorkDir},
    {"povray", PovDir},      {"qvbmain", MainDir},  {"library", LibraryDir},
};

struct NameKey {
  const char* key;
  char* buffer;
  size_t size;
};
// The key "povray" also stands in DirectoryKeys; the section decides whether it names the renderer
// or its directory.
const NameKey FileNameKeys[] = {
    {"povray", RendererName, sizeof RendererName},
    {"side", SideMenuName, sizeof SideMenuName},
    {"popup", MainMenuName, sizeof MainMenuName},
};

// Expanded values may grow past a line; this holds any of them whole.
constexpr size_t kValueSize = 1024;

// The directory the program was started in (relative directories are taken against it).
std::string StartDirectory() {
  char cwd[PATH_MAX];
  if (!getcwd(cwd, sizeof cwd)) return std::string();
  return cwd;
}

// An integer as atoi reads it, but clamped to the int range (never undefined).
int ToInt(const char* s) {
  errno = 0;
  // Text that does not start with a number gives 0, so "beep_sounds=yes" stores 0, while "12abc"
  // gives 12.
  long v = strtol(s, nullptr, 10);
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return int(v);
}

int AbsInt(int v) {
  // INT_MIN has no positive counterpart and negating it would overflow, so it becomes INT_MAX.
  return v < 0 ? (v == INT_MIN ? INT_MAX : -v) : v;
}

// Stores value into buffer when it fits; otherwise says so and keeps the old value.
void StoreValue(char* buffer, size_t size, const char* value, const char* key, int line) {
  // An equal length is refused too, because the closing zero needs a byte: a buffer of 13 takes at
  // most 12 characters.
  if (strlen(value) >= size) {
    fprintf(stderr,
            "qvb.ini line %d: the value of \"%s\" is longer than %d characters; keeping <%s>\n",
            line, key, int(size) - 1, buffer);
    return;
  }
  CopyText(buffer, size, value);
}

void StoreDirectory(char* buffer, const char* value, const char* key, int line) {
  std::string path(value);
  // Started in /home/u, "work" becomes /home/u/work; started in /, it becomes /work without a
  // doubled slash. The path has to be made absolute here because CheckDirectories changes the
  // current directory from one check to the next. When the start directory cannot be found, the
  // value stays relative.
  if (path[0] != '/') {
    std::string start = StartDirectory();
    path = start + (start.empty() || start.back() == '/' ? "" : "/") + path;
  }
  StoreValue(buffer, kDirSize, path.c_str(), key, line);
}

// Takes an entry already in the form key(value,second): field 0 is the key, 1 the value, 2 an
// optional second value. A known key returns from its branch even when its value is missing, so
// only unknown keys reach the message at the end.
void ApplyEntry(Section section, const char* entry, int line) {
  char key[kValueSize];
  char value[kValueSize];
  if (!ParseDefinitionLine(key, sizeof key, entry, 0)) return;
  int hasValue = ParseDefinitionLine(value, sizeof value, entry, 1) && value[0] != '\0';

  switch (section) {
    case kDirectories:
      for (const DirectoryKey& d : DirectoryKeys)
        if (SameString(key, d.key)) {
          if (hasValue) StoreDirectory(d.buffer, value, d.key, line);
          return;
        }
      break;
    case kFilenames:
      for (const NameKey& k : FileNameKeys)
        if (SameString(key, k.key)) {
          if (!hasValue) return;
          StoreValue(k.buffer, k.size, value, k.key, line);
          return;
        }
      break;
    case kVideo:
      if (SameString(key, "videomode")) {
        if (hasValue) VideoMode = VideoModeByName(value);
        return;
      }
      // Unlike the other keys, a colour is stored even when its value is missing or unknown; it
      // then becomes 16. Positions without a key are passed over.
      for (int i = 0; i < kColourSchemeSize; ++i)
        if (ColourKeys[i] && SameString(key, ColourKeys[i])) {
          *ColourSchemeEntry(i) = ColourIndexByName(entry);
          return;
        }
      break;
    case kOther:
      if (SameString(key, "optimize_povout")) {
        if (hasValue) OptimizePovOut = ToInt(value);
        return;
      }
      if (SameString(key, "beep_sounds")) {
        if (hasValue) BeepSounds = ToInt(value);
        return;
      }
      if (SameString(key, "bezier_output")) {
        if (hasValue) BezierOutput = ToInt(value);
        return;
      }
      if (SameString(key, "crosshairs_color")) {
        // The value is a switch and not a colour number: 1 or -1 gives 15, any other number gives
        // 7.
        if (hasValue) CrosshairColor = AbsInt(ToInt(value)) == 1 ? 15 : 7;
        return;
      }
      // The key is spelt this way in every existing file; the plain spelling is taken too.
      if (SameString(key, "chrosshairs_type") || SameString(key, "crosshairs_type")) {
        if (!hasValue) return;
        // Type 0 leaves the size alone. Any other number counts as type 1 and may carry a size, so
        // "crosshairs_type=1,5" asks for size 5; a sign is dropped and kCrosshairSizeMax is the
        // upper limit.
        if (AbsInt(ToInt(value)) == 0) {
          CrosshairType = 0;
        } else {
          CrosshairType = 1;
          char size[kValueSize];
          if (ParseDefinitionLine(size, sizeof size, entry, 2) && size[0])
            CrosshairSize = std::min(AbsInt(ToInt(size)), kCrosshairSizeMax);
        }
        return;
      }
      if (SameString(key, "mouse_speed")) {
        if (!hasValue) return;
        // With "mouse_speed=4,6" X becomes 4 and Y 6; with "mouse_speed=4" Y keeps its earlier
        // value.
        MouseSpeedX = ToInt(value);
        char y[kValueSize];
        if (ParseDefinitionLine(y, sizeof y, entry, 2) && y[0]) MouseSpeedY = ToInt(y);
        return;
      }
      break;
    case kNoSection:
      return;
  }
  fprintf(stderr, "qvb.ini line %d: unknown key \"%s\" in %s; ignored\n", line, key,
          SectionNames[section]);
}

Section SectionByHeader(const std::string& word) {
  for (int s = kDirectories; s <= kOther; ++s)
    if (SameString(word.c_str(), SectionNames[s])) return Section(s);
  return kNoSection;
}

// The scene walks of the model keep their own copies of three screen colours.
void PublishColoursToModel() {
  // The copies do not follow later changes, so this has to run again whenever one of the three
  // colours is set; SetDefaults and ApplyConfigFile both do so as their last step.
  ModelHighlightColor = ColourScheme.general_color;
  ModelBackgroundColor = ColourScheme.view_bkcolor;
  ModelCrosshairColor = CrosshairColor;
}

void TrimRight(std::string& s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
}

}  // namespace

// Gives access to a scheme colour by number, or null outside the range. ColourKeys and
// SchemeFields must stay in step: index 3 is "general_color" in both, and the unused fields 2 and
// 4 hold their places so that later numbers do not shift.
int* ColourSchemeEntry(int index) {
  if (index < 0 || index >= kColourSchemeSize) return nullptr;
  return &(ColourScheme.*SchemeFields[index]);
}

// The switches and numbers of the [VIDEO] and [OTHER] sections as the program starts with
// them, before qvb.ini is read.
static void SetStartSwitches() {
  VideoMode = 18;
  OptimizePovOut = 1;
  BeepSounds = 1;
  BezierOutput = 1;
  CrosshairColor = 7;
  CrosshairType = 0;
  CrosshairSize = 10;
  MouseSpeedX = MouseSpeedY = 8;
  OrthoMode = 0;
  BlipMode = 1;
  AutoSegments = 1;
  SegmentValue = 12;
  CoordDisplayMode = 1;
}

void SetDefaults() {
  CopyText(MainDir, "/qvb");
  CopyText(WorkDir, "/qvb/work");
  CopyText(SupportDir, "/qvb/support");
  CopyText(PovDir, "/povray");
  CopyText(ScenesDir, "/povray/scenes");
  CopyText(PovOutDir, "/povray/scenes");
  CopyText(LibraryDir, "/povray/include");
  CopyText(MainMenuName, "main.mnu");
  CopyText(SideMenuName, "side.mnu");
  CopyText(RendererName, "povray.exe");
  CopyText(WorkFileName, "qvb");
  CopyText(SceneName, "qvb");
  CopyText(ImageName, "qvb");

  SetStartSwitches();

  // The flags are cleared before the loop because all four viewport slots are copied from
  // WorkView.
  WorkView.showGrid = 0;
  WorkView.showAxis = 0;
  for (int i = 0; i < 4; ++i) ViewportSlots[i] = WorkView;

  // The hook runs before the colours are published, so a scheme colour it sets reaches the model
  // as well.
  if (RenderDefaultsHook) RenderDefaultsHook();
  PublishColoursToModel();
}

// Expects the whole entry, not just the value: "view_text(YELLOW)" gives 14. The result 16 lies
// one past the last name and means that no name matched or no value was there; callers must not
// use it as an index into ColourNames.
int ColourIndexByName(const char* entry) {
  char value[kValueSize];
  if (!ParseDefinitionLine(value, sizeof value, entry, 1)) return 16;
  for (int i = 0; i < 16; ++i)
    if (SameString(value, ColourNames[i])) return i;
  return 16;
}

int VideoModeByName(const char* name) {
  for (const VideoModeName& v : VideoModeNames)
    if (SameString(name, v.name)) return v.mode;
  printf("\nWarning: Couldn't find match <%s>, using default \"640x480x16\" mode\n", name);
  // The same mode as the built-in default, so an unknown name replaces whatever mode was set
  // before.
  return 18;
}

// Reads the open file to its end and leaves closing it to the caller. The section is the only
// state carried from line to line; name serves the messages only.
void ApplyConfigFile(FILE* f, const char* name) {
  Section section = kNoSection;
  int lineNumber = 0;
  std::string raw;
  int c = 0;
  while (c != EOF) {
    raw.clear();
    while ((c = fgetc(f)) != EOF && c != '\n') raw.push_back(char(c));
    // Only an empty rest at the end of the file is dropped. A last line without a newline still
    // has text in raw and is handled before the loop ends.
    if (c == EOF && raw.empty()) break;
    ++lineNumber;
    // A line ending in CR LF is read like one ending in LF.
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    // The length is measured before the remark after ';' is cut off, so a long remark can cause
    // the whole line to be ignored.
    if (raw.size() > size_t(kConfigLineMax)) {
      fprintf(stderr, "%s line %d is longer than %d characters; ignored\n", name, lineNumber,
              kConfigLineMax);
      continue;
    }
    // Without a ';' find returns npos, and substr then takes the whole line.
    std::string line = raw.substr(0, raw.find(';'));
    if (line.empty()) continue;

    if (section == kNoSection) {
      // Only the first word counts, so "[VIDEO] screen" opens the section. The word is empty when
      // the line starts with a blank, so an indented header opens nothing.
      std::string word = line.substr(0, line.find_first_of(" \t"));
      section = SectionByHeader(word);
      if (section == kNoSection && !word.empty() && word[0] == '[')
        fprintf(stderr, "%s line %d: unknown section %s; ignored\n", name, lineNumber,
                word.c_str());
      continue;
    }

    // The trimmed text serves only to catch near misses. "[END] ; done" leaves "[END] " with a
    // blank after the cut, which is not an exact match: it is reported and the section stays open.
    std::string trimmed = line;
    TrimRight(trimmed);
    size_t lead = trimmed.find_first_not_of(" \t");
    std::string head = lead == std::string::npos ? std::string() : trimmed.substr(lead);
    // Only a line that is "[END]" and nothing else closes the section; anything else,
    // another section's header included, is an entry (ignored when it is no key).
    if (SameString(line.c_str(), "[END]")) {
      section = kNoSection;
      continue;
    }
    if (SameString(head.c_str(), "[END]") ||
        SectionByHeader(head.substr(0, head.find_first_of(" \t"))) != kNoSection) {
      fprintf(stderr, "%s line %d: <%s> inside %s is no entry; ignored\n", name, lineNumber,
              line.c_str(), SectionNames[section]);
      continue;
    }

    std::string entry;
    // Brings the line into the form ParseDefinitionLine reads: "videomode=800x600x16" becomes
    // "videomode(800x600x16)".
    for (char ch : line) entry.push_back(ch == '=' ? '(' : ch);
    entry.push_back(')');
    ApplyEntry(section, entry.c_str(), lineNumber);
  }
  if (section != kNoSection)
    fprintf(stderr, "%s: %s has no [END]; it runs to the end of the file\n", name,
            SectionNames[section]);
  PublishColoursToModel();
}

// The current directory comes first, so this has to run before CheckDirectories moves away from
// it. If no file opens, the settings stay as they were.
void ReadConfig() {
  FILE* f = fopen("qvb.ini", "r");
  std::string name = "qvb.ini";
  if (!f) {
    const char* rc = getenv("QVBRC");
    const char* home = getenv("HOME");
    // A set QVBRC decides alone: if that file cannot be opened, no other place is tried.
    // Otherwise, with HOME set, .qvbrc there comes first, then qvb.ini in the QVB directory or,
    // without that variable, in /usr/local/lib/qvb. The name is updated along the way so that
    // messages mention the file really read.
    if (rc) {
      name = rc;
      f = fopen(rc, "r");
    } else if (home) {
      name = std::string(home) + "/.qvbrc";
      f = fopen(name.c_str(), "r");
      if (!f) {
        const char* dir = getenv("QVB");
        name = dir ? std::string(dir) + "/qvb.ini" : std::string("/usr/local/lib/qvb/qvb.ini");
        f = fopen(name.c_str(), "r");
      }
    }
  }
  if (!f) {
    printf("\nWARNING: Can't open qvb.ini");
    printf("\nPlease read QVB.DOC for help on installing QVB\n");
    return;
  }
  ApplyConfigFile(f, name.c_str());
  fclose(f);
}

namespace {

[[noreturn]] void FatalDirectory(const char* dir, const char* key, const char* last,
                                 int backToMain) {
  printf("\nFAITAL ERROR: QVB.INI contains an invalid directory");
  printf("\nDirectory in question: %s", dir);
  printf("\nPlease modify the \"%s\" statement in QVB.INI,", key);
  printf("\nand read QVB.DOC for more information on");
  printf("%s", last);
  // backToMain is 0 when MainDir itself is the directory that failed, since there is nothing to go
  // back to.
  if (backToMain && chdir(MainDir) != 0) {
    // The main directory was entered a moment ago; nothing more to do if it is gone now.
  }
  Shutdown();
}

void WarnDirectory(const char* dir, const char* key) {
  printf("\nWarning: QVB.INI contains an invalid directory");
  printf("\nDirectory in question: %s", dir);
  printf("\nPlease modify the \"%s\" statement in QVB.INI,", key);
  printf("\nand read QVB.DOC for more information on");
  printf("\nInstalling QVB before proceeding.");
  printf("\n\nPress any key to continue\n");
  WaitForKey();
}

}  // namespace

// Tests each directory by entering it. The program cannot go on without the main, work and support
// directories, so these end it; the three POV-Ray directories only cause a warning. LibraryDir is
// not tested.
void CheckDirectories() {
  if (chdir(MainDir) != 0) FatalDirectory(MainDir, "qvbmain", "\nInstalling QVB.", 0);
  if (chdir(WorkDir) != 0) FatalDirectory(WorkDir, "qvbwork", "\nInstalling QVB.\n", 1);
  if (chdir(SupportDir) != 0) FatalDirectory(SupportDir, "support", "\nInstalling QVB.\n", 1);
  if (chdir(PovDir) != 0) WarnDirectory(PovDir, "povray");
  if (chdir(ScenesDir) != 0) WarnDirectory(ScenesDir, "scenes");
  if (chdir(PovOutDir) != 0) WarnDirectory(PovOutDir, "pov_out");
  // Entered a second time because the checks in between moved elsewhere; the program has to be
  // left in the work directory.
  if (chdir(WorkDir) != 0) FatalDirectory(WorkDir, "qvbwork", "\nInstalling QVB.\n", 1);
  WorkDirEntered = 1;
}

void WaitForKey() {}

// Empties the paths and names instead of restoring their defaults, so SetDefaults has to run
// before they are used again. The model's copies of the colours also keep their old values until
// then.
void ResetConfigState() {
  for (char* d : {MainDir, WorkDir, SupportDir, PovDir, ScenesDir, PovOutDir, LibraryDir})
    d[0] = '\0';
  MainMenuName[0] = SideMenuName[0] = RendererName[0] = '\0';
  WorkFileName[0] = SceneName[0] = ImageName[0] = '\0';
  SetStartSwitches();
  ColourScheme = ColourSchemeRecord();
  WorkDirEntered = 0;
}

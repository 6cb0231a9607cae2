// Fuzz target of the configuration file: every input is read as qvb.ini over the built-in
// defaults (through ReadConfig when $QVBRC may name it, else ApplyConfigFile), then every
// setting is checked against what the rest of the program relies on.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz_files.h"
#include "ui/config.h"

namespace {

std::string IniPath;
bool ThroughReadConfig = false;

bool Terminated(const char* buffer, size_t size) {
  return strnlen(buffer, size) < size;
}

void CheckSettings() {
  const struct {
    const char* buffer;
    size_t size;
  } texts[] = {
      {MainDir, sizeof MainDir},           {WorkDir, sizeof WorkDir},
      {SupportDir, sizeof SupportDir},     {PovDir, sizeof PovDir},
      {ScenesDir, sizeof ScenesDir},       {PovOutDir, sizeof PovOutDir},
      {LibraryDir, sizeof LibraryDir},     {MainMenuName, sizeof MainMenuName},
      {SideMenuName, sizeof SideMenuName}, {RendererName, sizeof RendererName},
      {WorkFileName, sizeof WorkFileName}, {SceneName, sizeof SceneName},
      {ImageName, sizeof ImageName},
  };
  for (const auto& t : texts) FUZZ_CHECK(Terminated(t.buffer, t.size));
  // Directories are absolute after the relative ones were taken against the start directory.
  for (const char* d : {MainDir, WorkDir, SupportDir, PovDir, ScenesDir, PovOutDir, LibraryDir})
    FUZZ_CHECK(d[0] == '/');
  FUZZ_CHECK(VideoMode == 18 || (VideoMode >= 256 && VideoMode <= 261));
  for (int i = 0; i < kColourSchemeSize; ++i) {
    const int c = *ColourSchemeEntry(i);
    FUZZ_CHECK(c >= 0 && c <= 16);
  }
  FUZZ_CHECK(CrosshairColor == 7 || CrosshairColor == 15);
  FUZZ_CHECK(CrosshairType == 0 || CrosshairType == 1);
  FUZZ_CHECK(CrosshairSize >= 0);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::SilenceStdout();
  fuzz::MakeDir("config");
  IniPath = fuzz::PathOf("qvb.ini");
  // Values expand %NAME% and "~": one short, one far longer than any buffer.
  setenv("QVB_FUZZ_SHORT", "/opt/qvb", 1);
  setenv("QVB_FUZZ_LONG", std::string(400, 'x').c_str(), 1);
  setenv("HOME", fuzz::Dir().c_str(), 1);
  // ReadConfig looks at ./qvb.ini first; only without one may $QVBRC lead it to the input.
  FILE* here = fopen("qvb.ini", "r");
  if (here) {
    fclose(here);
  } else {
    setenv("QVBRC", IniPath.c_str(), 1);
    ThroughReadConfig = true;
  }
  fuzz::Seed("template.ini", fuzz::SourceFile("support/qvb.ini.in"));
  fuzz::Seed("small.ini",
             "[DIRECTORIES]\nqvbmain=%QVB_FUZZ_SHORT%\nsupport=~/s ; c\n[END]\n[FILENAMES]\r\n"
             "popup=\"a b.mnu\"\n[VIDEO]\nvideomode=800x600x16\nview_text=LRED\n[OTHER]\n"
             "chrosshairs_type=1,-2147483648\nmouse_speed=3,99999999999\n[END]\n");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SetDefaults();  // the names, directories and settings; the colours are not among them
  ColourScheme = ColourSchemeRecord();
  if (!fuzz::WriteFile(IniPath, data, size)) return 0;
  if (ThroughReadConfig && size % 2) {
    ReadConfig();
  } else {
    FILE* f = fopen(IniPath.c_str(), "r");
    if (!f) return 0;
    ApplyConfigFile(f, "qvb.ini");
    fclose(f);
  }
  CheckSettings();
  return 0;
}

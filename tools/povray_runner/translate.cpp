// The translation of a 2.x option file for POV-Ray 3.7.
//
// The option file holds one group of switches per line. The library paths (+L) and the scene
// (+I) take the whole rest of their line, and the output (+O) everything up to its format
// switch, so names with blanks survive; every other line is a list of switches, or an INI
// line of its own ("Key=value").
#include "translate.h"

#include <strings.h>

#include <cctype>
#include <cstdlib>
#include <sstream>

#include "base/number_text.h"

namespace {

bool StartsWith(const std::string& s, const char* prefix) {
  return s.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

// A path as a 3.7 INI switch value: quoted, so blanks and ";" stay part of it. 3.7 takes
// single quotes as well, which keeps a '"' in a name; a name with both kinds cannot be
// passed ("" then).
std::string Quoted(const std::string& path) {
  if (path.find('"') == std::string::npos) return "\"" + path + "\"";
  if (path.find('\'') == std::string::npos) return "'" + path + "'";
  return std::string();
}

std::string Number(double v) {
  char text[kNumberTextSize];
  return std::string(text, AppendNumberG(text, v));
}

// The number that makes up all of text; false when text is not one.
bool WholeNumber(const std::string& text, double* value) {
  if (text.empty()) return false;
  char* end = nullptr;
  *value = strtod(text.c_str(), &end);
  return end == text.c_str() + text.size();
}

std::string WithExtension(const std::string& path, const char* ext) {
  size_t slash = path.rfind('/');
  size_t dot = path.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + ext;
  return path.substr(0, dot) + ext;
}

// The threshold range both versions compare colour differences in (the sum of the three
// channel differences).
constexpr double kMaxThreshold = 3.0;

bool IsIniKey(const std::string& key, const char* name) {
  return strcasecmp(key.c_str(), name) == 0;
}

struct Translator {
  bool haveDisplay;
  RunnerPlan plan;
  bool versionGiven = false;
  bool droppedDisplay = false;
  bool noFile = false;  // the image is not what the output line names

  void Emit(const std::string& line) { plan.ini += line + "\n"; }

  // switchName (+L, +I, +O) with the path quoted; "" and the plan's error when the path
  // cannot be quoted.
  std::string PathSwitch(const char* switchName, const std::string& path) {
    std::string quoted = Quoted(path);
    if (quoted.empty() && plan.error.empty())
      plan.error = "POV-Ray 3.7 cannot read a name that holds both ' and \": " + path;
    return switchName + quoted;
  }

  // The output file: its name kept, its format mapped to one that 3.7 writes. 3.7 adds the
  // extension of its format to any other name, so the name gets that extension here.
  void Output(const std::string& path, const std::string& format) {
    std::string f = format;
    for (char& c : f) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    if (f == "+FR" || f == "+FD" || f == "+F" || f.empty()) {
      std::string png = WithExtension(path, ".png");
      const char* what = f == "+FR" ? "RAW" : f == "+FD" ? "dump" : "default-format";
      plan.notes.push_back(std::string("POV-Ray 3.7 cannot write ") + what +
                           " files; the image is " + png + " (PNG)");
      plan.image = png;
      Emit(PathSwitch("+O", png) + " +FN");
    } else if (f == "+FT") {
      plan.image = WithExtension(path, ".tga");
      Emit(PathSwitch("+O", plan.image) + " +FT");
    } else {
      plan.image = path;
      Emit(PathSwitch("+O", path) + " " + format);
    }
  }

  // +A<threshold>: 3.7 takes only thresholds below 1 in the switch and stops on any other,
  // so the threshold goes through its INI key. False when token is no such switch.
  bool Antialias(const std::string& token, const std::string& name, std::vector<std::string>* ini) {
    double threshold;
    if (token[0] != '+' || name[0] != 'A' || !WholeNumber(name.substr(1), &threshold)) return false;
    if (threshold != threshold) return false;  // NaN: left for 3.7 to refuse
    double kept = threshold < 0 ? 0 : threshold > kMaxThreshold ? kMaxThreshold : threshold;
    if (threshold >= 1 || kept != threshold)
      plan.notes.push_back(token + " is Antialias=on Antialias_Threshold=" + Number(kept) +
                           " for POV-Ray 3.7");
    ini->push_back("Antialias=on");
    ini->push_back("Antialias_Threshold=" + Number(kept));
    return true;
  }

  void Switches(const std::string& line) {
    std::istringstream in(line);
    std::string token, out;
    std::vector<std::string> ini;
    while (in >> token) {
      std::string up = token;
      for (char& c : up) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
      if (up[0] != '+' && up[0] != '-') {
        // A bare name is an INI file to 3.7, whose keys would pass unfiltered.
        plan.notes.push_back("the INI file " + token + " was left out");
        continue;
      }
      if (up.size() >= 2) {
        std::string name = up.substr(1);
        if (name[0] == 'B' && (name.size() == 1 || isdigit(static_cast<unsigned char>(name[1])))) {
          plan.notes.push_back("POV-Ray 3.7 has no output buffer: " + token + " was left out");
          continue;
        }
        if (StartsWith(name, "MS")) {
          plan.notes.push_back("POV-Ray 3.7 has no symbol table limit: " + token + " was left out");
          continue;
        }
        if (Antialias(token, name, &ini)) continue;
        // Row and column 1 of the partial window: 3.7 reads an end of 1 as 100%, and a pixel
        // number with a fraction as that pixel.
        if (up[0] == '+' && (name == "ER1" || name == "EC1")) {
          plan.notes.push_back(token + " (row or column 1) is " + token + ".5 for POV-Ray 3.7");
          token += ".5";
        }
        if (StartsWith(name, "MV")) versionGiven = true;
        if (name[0] == 'F') noFile = true;  // no image, or one of another format
        if (name == "FR" || name == "FD") {
          plan.notes.push_back("POV-Ray 3.7 cannot write " + token + " files; writing PNG (+FN)");
          token = "+FN";
        }
        if (up[0] == '+' && name[0] == 'D' && !haveDisplay) {
          droppedDisplay = true;  // no X display for the preview window
          token = "-D";
        }
      }
      if (!out.empty()) out += " ";
      out += token;
    }
    if (!out.empty()) Emit(out);
    for (const std::string& l : ini) Emit(l);
  }

  void Line(std::string line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
      line.pop_back();
    size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos) return;
    line = line.substr(start);
    if (line[0] == ';' || line[0] == '[') {
      Emit(line);  // an INI comment or section name
    } else if (StartsWith(line, "+L") || StartsWith(line, "-L")) {
      std::string dir = line.substr(2);
      if (dir.empty()) {
        plan.notes.push_back("an empty library path was left out");
        return;
      }
      Emit(PathSwitch("+L", dir));
    } else if (StartsWith(line, "+I")) {
      Emit(PathSwitch("+I", line.substr(2)));
    } else if (StartsWith(line, "+O")) {
      std::string rest = line.substr(2);
      size_t format = rest.rfind(" +F");
      if (format == std::string::npos) {
        Output(rest, "");
      } else {
        std::string after = rest.substr(format + 1);
        size_t end = after.find_first_of(" \t");
        std::string sw = after.substr(0, end);
        Output(rest.substr(0, format), sw);
        if (end != std::string::npos) Switches(after.substr(end));
      }
    } else if (line.find('=') != std::string::npos && line[0] != '+' && line[0] != '-') {
      // An INI line. The keys that run shell commands are not passed on: the line may come
      // from a work file of unknown origin. Nor is an included INI file, whose keys would
      // pass unfiltered.
      std::string key = line.substr(0, line.find('='));
      while (!key.empty() && isspace(static_cast<unsigned char>(key.back()))) key.pop_back();
      if (key.size() > 8 && strcasecmp(key.c_str() + key.size() - 8, "_Command") == 0) {
        plan.notes.push_back("the shell command setting " + key + " was left out");
        return;
      }
      if (IsIniKey(key, "Include_Ini")) {
        plan.notes.push_back("the included INI file of " + line + " was left out");
        return;
      }
      if (IsIniKey(key, "Output_to_File") || IsIniKey(key, "Output_File_Type")) noFile = true;
      Emit(line);
    } else {
      Switches(line);
    }
  }
};

}  // namespace

RunnerPlan TranslateOptions(const std::string& text, bool haveDisplay) {
  Translator t;
  t.haveDisplay = haveDisplay;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) t.Line(line);
  if (!t.versionGiven) t.Emit("+MV2.2");
  if (t.droppedDisplay) t.plan.notes.push_back("no X display: rendering without the preview");
  if (t.noFile) t.plan.image.clear();  // set otherwise than the runner can follow
  return t.plan;
}

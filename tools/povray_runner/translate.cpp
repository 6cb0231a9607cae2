// The translation of a 2.x option file for POV-Ray 3.7.
//
// The option file holds one group of switches per line. The library paths (+L) and the scene
// (+I) take the whole rest of their line, and the output (+O) everything up to its format
// switch, so names with blanks survive; every other line is a list of switches, or an INI
// line of its own ("Key=value").
#include "translate.h"

#include <strings.h>

#include <cctype>
#include <sstream>

namespace {

bool StartsWith(const std::string& s, const char* prefix) {
  return s.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

// A path as a 3.7 INI switch value: quoted, so blanks and ";" stay part of it.
std::string Quoted(const std::string& path) {
  if (path.find('"') != std::string::npos) return path;
  return "\"" + path + "\"";
}

std::string WithExtension(const std::string& path, const char* ext) {
  size_t slash = path.rfind('/');
  size_t dot = path.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + ext;
  return path.substr(0, dot) + ext;
}

struct Translator {
  bool haveDisplay;
  RunnerPlan plan;
  bool versionGiven = false;
  bool droppedDisplay = false;

  void Emit(const std::string& line) { plan.ini += line + "\n"; }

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
      Emit("+O" + Quoted(png) + " +FN");
    } else if (f == "+FT") {
      Emit("+O" + Quoted(WithExtension(path, ".tga")) + " +FT");
    } else {
      Emit("+O" + Quoted(path) + " " + format);
    }
  }

  void Switches(const std::string& line) {
    std::istringstream in(line);
    std::string token, out;
    while (in >> token) {
      std::string up = token;
      for (char& c : up) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
      if ((up[0] == '+' || up[0] == '-') && up.size() >= 2) {
        std::string name = up.substr(1);
        if (name[0] == 'B' && (name.size() == 1 || isdigit(static_cast<unsigned char>(name[1])))) {
          continue;  // 3.7 has no output buffer switch and stops on one
        }
        if (StartsWith(name, "MS")) {
          continue;  // 3.7 has no symbol table limit and stops on one
        }
        if (StartsWith(name, "MV")) versionGiven = true;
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
  }

  void Line(std::string line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
      line.pop_back();
    size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos) return;
    line = line.substr(start);
    if (StartsWith(line, "+L") || StartsWith(line, "-L")) {
      std::string dir = line.substr(2);
      if (dir.empty()) {
        plan.notes.push_back("an empty library path was left out");
        return;
      }
      Emit("+L" + Quoted(dir));
    } else if (StartsWith(line, "+I")) {
      Emit("+I" + Quoted(line.substr(2)));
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
      // from a work file of unknown origin.
      std::string key = line.substr(0, line.find('='));
      while (!key.empty() && isspace(static_cast<unsigned char>(key.back()))) key.pop_back();
      if (key.size() > 8 && strcasecmp(key.c_str() + key.size() - 8, "_Command") == 0) {
        plan.notes.push_back("the shell command setting " + key + " was left out");
        return;
      }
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
  return t.plan;
}

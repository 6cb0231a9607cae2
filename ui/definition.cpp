// Definition-line splitter and environment expansion.
#include "ui/definition.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The cleaning walk: drops spaces outside quotes up to the first unquoted ")" or "//".
// Returns 0 for a comment line or an unclosed quote, 1 otherwise; *closed tells whether the
// walk met the closing ")".
int CleanLine(std::string& s, bool* closed) {
  // The kept characters are moved down in place (w <= r); on an early return the rest of
  // the line stays after them as it was.
  bool quoted = false;
  const size_t n = s.size();
  char* p = s.data();
  size_t w = 0;
  *closed = false;
  for (size_t r = 0; r < n; ++r) {
    const char c = p[r];
    if (!quoted && c == ')') {
      *closed = true;
      s.erase(w, r - w);
      return 1;
    }
    if (!quoted && c == '/' && r + 1 < n && p[r + 1] == '/') {
      const int result = w == 0 ? 0 : 1;
      s.erase(w, r - w);
      return result;
    }
    if (c == '"')
      quoted = !quoted;
    else if (!quoted && c == ' ')
      continue;
    p[w++] = c;
  }
  s.resize(w);
  return quoted ? 0 : 1;
}

// The argument walk of the n-th argument (n >= 1): on success s holds the argument; on
// failure s holds what follows the last "(" or "," the walk passed.
int PickArgument(std::string& s, int n) {
  bool quoted = false;
  bool inList = false;
  int commas = 0;
  size_t from = 0;  // where the argument under the walk starts
  const size_t size = s.size();
  const char* p = s.data();
  for (size_t i = 0; i < size; ++i) {
    const char c = p[i];
    if (c == '"') {
      quoted = !quoted;
    } else if (!quoted && c == '(') {
      from = i + 1;
      inList = true;
    } else if (!quoted && inList && c == ',') {
      ++commas;
      if (commas == n) {
        s.resize(i);
        s.erase(0, from);
        return 1;
      }
      from = i + 1;
    } else if (!quoted && inList && c == ')') {
      if (commas + 1 == n) {
        s.resize(i);
        s.erase(0, from);
        return 1;
      }
      s.erase(0, from);
      return 0;
    }
  }
  s.erase(0, from);
  return 0;
}

}  // namespace

int ParseDefinitionLine(char* out, size_t outSize, const char* line, int n) {
  if (!out || outSize == 0) return 0;
  out[0] = '\0';
  if (!line || n < 0) return 0;
  // The readers ask for the arguments of one line one after another: the cleaning walk of
  // the last line is kept for the next call on the same text. One scratch line serves every
  // call (the parse is not reentrant); a fresh string each time was most of what a line cost.
  static std::string lastLine, lastCleaned, s;
  static bool lastClosed = false;
  static int lastClean = 0;
  const size_t length = strlen(line);
  if (length != lastLine.size() || memcmp(lastLine.data(), line, length) != 0) {
    lastLine.assign(line, length);
    lastCleaned = lastLine;
    lastClean = CleanLine(lastCleaned, &lastClosed);
  }
  s = lastCleaned;
  const bool closed = lastClosed;
  if (!lastClean) {
    CopyText(out, outSize, s.c_str());
    return 0;
  }
  // A list that never closes is malformed: none of its arguments is taken, not only the last.
  if (n >= 1 && !closed) {
    CopyText(out, outSize, s.c_str());
    return 0;
  }
  if (n == 0) {
    size_t open = s.find('(');
    if (open != std::string::npos) s.resize(open);
  } else if (!PickArgument(s, n)) {
    CopyText(out, outSize, s.c_str());
    return 0;
  }
  s.erase(std::remove(s.begin(), s.end(), '"'), s.end());
  CopyText(out, outSize, s.c_str());
  ExpandEnvironment(out, outSize);
  return 1;
}

int ParseDefinitionLine(char* out, const char* line, int n) {
  return ParseDefinitionLine(out, kDefinitionLineSize, line, n);
}

int ExpandEnvironment(char* text, size_t size) {
  if (!text || size == 0) return 1;
  const size_t length = strnlen(text, size);
  // Nothing to expand: the text stays as it is.
  if (length < size && !memchr(text, '%', length) && !memchr(text, '~', length)) return 1;
  std::string src(text, length);
  std::string result;
  result.reserve(src.size());
  for (size_t i = 0; i < src.size(); ++i) {
    char c = src[i];
    if (c == '%') {
      size_t close = src.find('%', i + 1);
      if (close != std::string::npos) {
        std::string name = src.substr(i + 1, close - i - 1);
        const char* value = name.empty() ? nullptr : getenv(name.c_str());
        if (value) {
          result += value;
          i = close;
          continue;
        }
      }
      result.push_back('%');
    } else if (c == '~') {
      const char* home = getenv("HOME");
      if (home)
        result += home;
      else
        result.push_back('~');
    } else {
      result.push_back(c);
    }
  }
  return CopyText(text, size, result.c_str()) ? 1 : 0;
}

// The scene text writer every exporter prints through: printf's own text, byte for byte,
// at a fraction of its cost on the numbers.
#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/number_text.h"
#include "files/pov_export.h"

void PovText::PutDirect(const char* s, size_t len) {
  if (ExportFile) fwrite_unlocked(s, 1, len, ExportFile);
}

void PovText::Flush() {
  if (n_) PutDirect(buf_, n_);
  n_ = 0;
}

namespace {

// One conversion the quick forms below do not cover, through snprintf with its own text.
template <class T>
void PutBySnprintf(PovText& out, const char* spec, int stars, int a, int b, T v) {
  char small[256];
  int n = stars == 0   ? snprintf(small, sizeof small, spec, v)
          : stars == 1 ? snprintf(small, sizeof small, spec, a, v)
                       : snprintf(small, sizeof small, spec, a, b, v);
  if (n < 0) return;
  if (size_t(n) < sizeof small) {
    out.Put(small, size_t(n));
    return;
  }
  std::string big(size_t(n) + 1, '\0');
  n = stars == 0   ? snprintf(big.data(), big.size(), spec, v)
      : stars == 1 ? snprintf(big.data(), big.size(), spec, a, v)
                   : snprintf(big.data(), big.size(), spec, a, b, v);
  if (n > 0) out.Put(big.data(), size_t(n));
}

}  // namespace

// printf's own text for every format, without its format parsing and its slow number
// conversion on the forms the exporters write millions of: "%g", "%.<n>f", "%d" and "%s"
// without flags or width.
void PovPrintf(const char* fmt, ...) {
  if (!ExportFile) return;
  va_list ap;
  va_start(ap, fmt);
  PovText out;
  const char* p = fmt;
  for (;;) {
    const char* q = p;
    while (*q && *q != '%') ++q;
    if (q > p) out.Put(p, size_t(q - p));
    if (!*q) break;
    const char* spec = q++;
    if (*q == '%') {
      out.Put("%", 1);
      p = q + 1;
      continue;
    }
    bool plain = true;  // no flags, no width
    while (*q == '-' || *q == '+' || *q == ' ' || *q == '#' || *q == '0' || *q == '\'') {
      ++q;
      plain = false;
    }
    int stars = 0, starArgs[2] = {0, 0};
    if (*q == '*') {
      starArgs[stars++] = va_arg(ap, int);
      ++q;
      plain = false;
    }
    while (*q >= '0' && *q <= '9') {
      ++q;
      plain = false;
    }
    int precision = -1;
    if (*q == '.') {
      ++q;
      precision = 0;
      if (*q == '*') {
        starArgs[stars++] = va_arg(ap, int);
        precision = -2;  // given by argument
        ++q;
      }
      while (*q >= '0' && *q <= '9') precision = precision * 10 + (*q++ - '0');
    }
    char length[3] = {0, 0, 0};
    while (*q == 'h' || *q == 'l' || *q == 'L' || *q == 'q' || *q == 'j' || *q == 'z' ||
           *q == 't') {
      if (length[1]) break;
      length[length[0] ? 1 : 0] = *q++;
    }
    const char conv = *q;
    if (!conv) break;  // a cut format: printf prints nothing for it
    p = q + 1;
    char sp[64];
    const size_t specLen = size_t(p - spec);
    if (specLen >= sizeof sp) break;  // no format of this program is that long
    memcpy(sp, spec, specLen);
    sp[specLen] = '\0';
    const bool noLength = !length[0];
    switch (conv) {
      case 'g':
        if (plain && precision == -1 && (noLength || (length[0] == 'l' && !length[1]))) {
          out.Number(va_arg(ap, double));
        } else if (length[0] == 'L') {
          PutBySnprintf(out, sp, stars, starArgs[0], starArgs[1], va_arg(ap, long double));
        } else {
          PutBySnprintf(out, sp, stars, starArgs[0], starArgs[1], va_arg(ap, double));
        }
        break;
      case 'f':
        if (plain && precision >= 0 && precision <= 17 && noLength) {
          const double v = va_arg(ap, double);
          if (v < 1e15 && v > -1e15) {  // the quick form's range (NaN fails it too)
            char* at = out.Reserve();
            out.Advance(AppendNumberFixed(at, v, precision));
          } else {
            PutBySnprintf(out, sp, stars, starArgs[0], starArgs[1], v);
          }
          break;
        }
        [[fallthrough]];
      case 'G':
      case 'F':
      case 'e':
      case 'E':
      case 'a':
      case 'A':
        if (length[0] == 'L')
          PutBySnprintf(out, sp, stars, starArgs[0], starArgs[1], va_arg(ap, long double));
        else
          PutBySnprintf(out, sp, stars, starArgs[0], starArgs[1], va_arg(ap, double));
        break;
      case 'd':
      case 'i':
      case 'o':
      case 'u':
      case 'x':
      case 'X':
      case 'c':
        if (length[0] == 'l' && length[1] == 'l') {
          PutBySnprintf(out, sp, stars, starArgs[0], starArgs[1], va_arg(ap, long long));
        } else if (length[0] == 'l' || length[0] == 'z' || length[0] == 'j' || length[0] == 't' ||
                   length[0] == 'q') {
          // long, size_t, intmax_t and ptrdiff_t are all one machine word here.
          PutBySnprintf(out, sp, stars, starArgs[0], starArgs[1], va_arg(ap, long));
        } else if (plain && precision == -1 && noLength && (conv == 'd' || conv == 'i')) {
          char* at = out.Reserve();
          out.Advance(std::to_chars(at, at + kNumberTextSize, va_arg(ap, int)).ptr);
        } else {
          PutBySnprintf(out, sp, stars, starArgs[0], starArgs[1], va_arg(ap, int));
        }
        break;
      case 's': {
        const char* text = va_arg(ap, const char*);
        if (plain && precision == -1 && noLength && text)
          out.Put(text, strlen(text));
        else
          PutBySnprintf(out, sp, stars, starArgs[0], starArgs[1], text);
        break;
      }
      case 'p':
        PutBySnprintf(out, sp, stars, starArgs[0], starArgs[1], va_arg(ap, void*));
        break;
      case 'n':
        (void)va_arg(ap, int*);  // writes nothing into the caller's memory
        break;
      default:
        out.Put(sp, specLen);  // an unknown conversion stays as written
        break;
    }
  }
  va_end(ap);
}

void PovIndent() {
  if (ExportFile) fwrite_unlocked(PovIndentString.data(), 1, PovIndentString.size(), ExportFile);
}

// A font asked for by name: the adapter's own open (for names that end in "-*") and
// XLoadQueryFont must give the same font with the same metrics, and both nothing (the
// program still running) for a name the server does not know.
// gtest first: Xlib's macros (None, Bool, ...) would break its templates.
#include <gtest/gtest.h>
// clang-format off
#include <X11/Xlib.h>
// clang-format on

#include <string>
#include <vector>

#include "platform/x11.h"
#include "platform/x11/x11_port.h"

namespace {

// Everything of a font but its id, as bytes.
std::string Metrics(Display* d, XFontStruct* f) {
  if (!f) return "none";
  std::string s;
  auto add = [&s](const void* p, size_t n) { s.append(static_cast<const char*>(p), n); };
  add(&f->direction, sizeof f->direction);
  add(&f->min_char_or_byte2, sizeof f->min_char_or_byte2);
  add(&f->max_char_or_byte2, sizeof f->max_char_or_byte2);
  add(&f->min_byte1, sizeof f->min_byte1);
  add(&f->max_byte1, sizeof f->max_byte1);
  add(&f->all_chars_exist, sizeof f->all_chars_exist);
  add(&f->default_char, sizeof f->default_char);
  add(&f->min_bounds, sizeof f->min_bounds);
  add(&f->max_bounds, sizeof f->max_bounds);
  add(&f->ascent, sizeof f->ascent);
  add(&f->descent, sizeof f->descent);
  const size_t chars = size_t(f->max_char_or_byte2 - f->min_char_or_byte2 + 1) *
                       size_t(f->max_byte1 - f->min_byte1 + 1);
  if (f->per_char) add(f->per_char, chars * sizeof(XCharStruct));
  for (int i = 0; i < f->n_properties; ++i) {
    char* name = XGetAtomName(d, f->properties[i].name);
    s += name ? name : "?";
    XFree(name);
    add(&f->properties[i].card32, sizeof f->properties[i].card32);
  }
  const char text[] = "Command: INPUT 0123456789 ~|{}";
  const int width = XTextWidth(f, text, int(sizeof text - 1));
  add(&width, sizeof width);
  return s;
}

TEST(X11Font, OwnOpenAndXlibGiveTheSameFont) {
  ASSERT_EQ(X11_SetVideoMode(18), 1);
  Display* d = Port.display;
  for (const char* name :
       {"-misc-fixed-*-*-*-*-12-*-*-*-*-80-*-*", "-misc-fixed-*-*-*-*-13-*-*-*-*-*-*-*",
        "-*-*-*-*-*-*-*-*-*-*-*-*-*-*", "fixed", "-nosuch-font-*-*-*-*-*-*-*-*-*-*-*-*",
        "nosuchfont", "-misc-fixed-*-*-*-*-12-*-*-*-*-80-iso8859-*"}) {
    SCOPED_TRACE(name);
    Port.fontsThroughXlib = 1;
    XFontStruct* xlib = X11PortLoadFont(d, name);
    Port.fontsThroughXlib = 0;
    XFontStruct* own = X11PortLoadFont(d, name);
    EXPECT_EQ(own == nullptr, xlib == nullptr);
    EXPECT_TRUE(Metrics(d, own) == Metrics(d, xlib));
    if (own) XFreeFont(d, own);
    if (xlib) XFreeFont(d, xlib);
  }
  // The program's font is found, and every failure above was taken without an X error.
  XFontStruct* f = X11PortLoadFont(d, "-misc-fixed-*-*-*-*-12-*-*-*-*-80-*-*");
  ASSERT_NE(f, nullptr);
  XFreeFont(d, f);
  XSync(d, False);
}

}  // namespace

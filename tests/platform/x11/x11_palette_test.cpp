// The palette's 256 colours are asked for all at once (every request sent before a reply is
// read) or one XAllocColor after the other: both must leave the same pixel and the same
// allocated mark in every entry, on a TrueColor screen and on an 8-bit PseudoColor one whose
// colormap runs out of cells, and the same pixels on the screen.
// gtest first: Xlib's macros (None, Bool, ...) would break its templates.
#include <gtest/gtest.h>
// clang-format off
#include <X11/Xlib.h>
#include <X11/Xutil.h>
// clang-format on
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/x11.h"
#include "platform/x11/x11_port.h"

namespace {

struct Table {
  std::vector<unsigned long> pixel;
  std::vector<bool> allocated;
  std::string screen;  // every index drawn, as the window shows it
};

Table Remap(const long pal[256], bool oneByOne) {
  X11PortSetColoursOneByOne(oneByOne ? 1 : 0);
  X11_RemapAllPalette(pal);
  X11PortSetColoursOneByOne(0);
  Table t;
  for (int i = 0; i < 256; ++i) {
    t.pixel.push_back(Port.pixel[i]);
    t.allocated.push_back(Port.allocated[i]);
    X11_SetColor(i);
    X11_Rectangle(3, (i % 32) * 20, (i / 32) * 20, (i % 32) * 20 + 19, (i / 32) * 20 + 19);
  }
  X11_GetPixel(0, 0);  // a round trip: everything drawn has reached the server
  XImage* img = XGetImage(Port.display, Port.window, 0, 0, 640, 160, AllPlanes, ZPixmap);
  if (img) {
    t.screen.assign(img->data, size_t(img->bytes_per_line) * size_t(img->height));
    XDestroyImage(img);
  }
  return t;
}

// Palettes with repeats, greys, the corners of the cube and a run of near neighbours.
std::vector<std::vector<long>> Palettes() {
  std::vector<std::vector<long>> all;
  std::vector<long> p(256);
  for (int i = 0; i < 256; ++i) p[size_t(i)] = (i & 63) | long((i >> 6) * 20) << 8;
  all.push_back(p);
  for (int i = 0; i < 256; ++i)
    p[size_t(i)] = long(i % 7) * 9 | long(i % 5) * 12 << 8 | long(i % 3) << 16;
  all.push_back(p);
  for (int i = 0; i < 256; ++i)
    p[size_t(i)] = long(i & 63) | long((i * 7) & 63) << 8 | long((i * 13) & 63) << 16;
  all.push_back(p);
  return all;
}

void ExpectSameTables(const std::vector<std::vector<long>>& palettes) {
  for (size_t k = 0; k < palettes.size(); ++k) {
    SCOPED_TRACE("palette " + std::to_string(k));
    // Each road after the other, and after itself, on the cells the other left.
    const Table a = Remap(palettes[k].data(), true);
    const Table b = Remap(palettes[k].data(), false);
    ASSERT_EQ(b.pixel, a.pixel);  // (a wrong cell freed next would end the test unexplained)
    ASSERT_EQ(b.allocated, a.allocated);
    EXPECT_TRUE(b.screen == a.screen);
    const Table c = Remap(palettes[k].data(), true);
    EXPECT_EQ(c.pixel, a.pixel);
    EXPECT_EQ(c.allocated, a.allocated);
  }
}

TEST(X11Palette, TogetherAndOneByOneGiveTheSameCells) {
  ASSERT_EQ(X11_SetVideoMode(18), 1);
  ExpectSameTables(Palettes());
}

// A server of its own with an 8-bit PseudoColor screen: its shared colormap has fewer free
// cells than a palette of 256 distinct colours asks for, so the last entries are refused.
TEST(X11Palette, RefusedCellsOnAFullColormapStayUnallocated) {
  struct Server {
    pid_t pid = -1;
    ~Server() {
      if (pid <= 0) return;
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
  } server;
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  server.pid = fork();
  ASSERT_GE(server.pid, 0);
  if (server.pid == 0) {
    // The server ends with the test, even when an X error ends the test first.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    dup2(fds[1], 5);
    const int null = open("/dev/null", O_RDWR);
    dup2(null, 1);
    dup2(null, 2);
    execlp("Xvfb", "Xvfb", "-displayfd", "5", "-screen", "0", "1280x1024x8", "-nolisten", "tcp",
           static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  char number[32] = {};
  ssize_t n = 0;
  for (ssize_t r; n < ssize_t(sizeof number) - 1 && (r = read(fds[0], number + n, 1)) == 1; ++n)
    if (number[n] == '\n') break;
  close(fds[0]);
  number[n] = 0;
  ASSERT_GT(n, 0) << "Xvfb did not start";
  setenv("DISPLAY", (":" + std::string(number)).c_str(), 1);

  ASSERT_EQ(X11_SetVideoMode(18), 1);
  ASSERT_FALSE(Port.trueColour);
  std::vector<std::vector<long>> palettes = Palettes();
  std::vector<long> distinct(256);
  for (int i = 0; i < 256; ++i)
    distinct[size_t(i)] = long(i & 63) | long((i >> 2) & 63) << 8 | long(63 - (i & 63)) << 16;
  palettes.push_back(distinct);
  ExpectSameTables(palettes);
  // The distinct palette did run out of cells (the test would prove nothing otherwise).
  int refused = 0;
  for (int i = 0; i < 256; ++i) refused += Port.allocated[i] ? 0 : 1;
  EXPECT_GT(refused, 0);
  X11_Shutdown();
}

}  // namespace

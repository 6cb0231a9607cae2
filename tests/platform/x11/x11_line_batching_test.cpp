// The adapter queues lines and sends them as one request: random sequences of drawing calls
// in every write mode, with reads in between, must leave byte-identical pixels on the pixmap
// and on the window with batching on and off, at every read. With batching off a chain of
// lines in one call is drawn line by line as X11_LineTo draws each.
// gtest first: Xlib's macros (None, Bool, ...) would break its templates.
#include <gtest/gtest.h>
// clang-format off
#include <X11/Xlib.h>
#include <X11/Xutil.h>
// clang-format on

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "platform/x11.h"
#include "platform/x11/x11_port.h"

namespace {

// Everything a read can observe, in order: pixel reads, image reads and the window as a
// second client sees it.
struct Observed {
  std::vector<int> pixels;
  std::vector<std::string> images;
};

std::string ImageBytes(XImage* img) {
  return std::string(img->data, size_t(img->bytes_per_line) * size_t(img->height));
}

std::string WindowBytes(Display* peer, Window w) {
  XImage* img = XGetImage(peer, w, 0, 0, 640, 480, AllPlanes, ZPixmap);
  if (!img) return "no image";
  std::string s = ImageBytes(img);
  XDestroyImage(img);
  return s;
}

// Coordinates mostly on the screen, some just off it, a few past 16 bits.
int Coordinate(std::mt19937& rng, int size) {
  switch (rng() % 10) {
    case 0:
      return int(rng() % 200) - 100 + (rng() % 2 ? size : 0);
    case 1:
      return int(rng() % 80000) - 40000;
    default:
      return int(rng() % unsigned(size));
  }
}

Observed DrawAndRead(unsigned seed, Display* peer, Window w, X11ImageHolder* saved) {
  std::mt19937 rng(seed);
  Observed o;
  X11_SetWriteMode(kWriteCopy);
  X11_SetColor(0);
  X11_Rectangle(3, 0, 0, 639, 479);
  X11ImageHolder* image = X11_AllocImage();
  const int colours[4] = {0, 7, 15, int(rng() % 256)};
  for (int step = 0; step < 3000; ++step) {
    const unsigned op = rng() % 100;
    if (op < 70) {
      // Runs of lines in one state, as a redraw draws them, some as one chain in one call.
      const int n = 1 + int(rng() % 60);
      X11_MoveTo(Coordinate(rng, 640), Coordinate(rng, 480));
      if (rng() % 3 == 0) {
        std::vector<int> chain;
        for (int i = 0; i < n; ++i) {
          chain.push_back(Coordinate(rng, 640));
          chain.push_back(Coordinate(rng, 480));
        }
        X11_LinesTo(chain.data(), n);
      } else {
        for (int i = 0; i < n; ++i) {
          if (rng() % 4 == 0) X11_MoveTo(Coordinate(rng, 640), Coordinate(rng, 480));
          X11_LineTo(Coordinate(rng, 640), Coordinate(rng, 480));
        }
      }
    } else if (op < 78) {
      X11_SetWriteMode(int(rng() % 4));
    } else if (op < 86) {
      X11_SetColor(colours[rng() % 4]);
    } else if (op < 88) {
      X11_SetPixel(Coordinate(rng, 640), Coordinate(rng, 480));
    } else if (op < 91) {
      o.pixels.push_back(X11_GetPixel(int(rng() % 640), int(rng() % 480)));
    } else if (op < 93) {
      X11_Rectangle(int(rng() % 2) + 2, Coordinate(rng, 640), Coordinate(rng, 480),
                    Coordinate(rng, 640), Coordinate(rng, 480));
    } else if (op < 94) {
      X11_MoveTo(int(rng() % 600), int(rng() % 460));
      X11_OutText("Ab");
    } else if (op < 96) {
      const int x = int(rng() % 600), y = int(rng() % 440);
      XImage* img = static_cast<XImage*>(X11_GetImage(x, y, x + 39, y + 39, image));
      if (img) o.images.push_back(ImageBytes(img));
    } else if (op < 97) {
      X11_PutImage(int(rng() % 600), int(rng() % 440), saved, 0);
    } else if (op < 98) {
      X11_SetBkColor(colours[rng() % 4]);
    } else {
      // What a peer sees once the adapter has been served (a read is a round trip).
      X11_GetPixel(0, 0);
      o.images.push_back(WindowBytes(peer, w));
    }
  }
  XImage* whole = static_cast<XImage*>(X11_GetImage(0, 0, 639, 479, image));
  o.images.push_back(whole ? ImageBytes(whole) : "no image");
  o.images.push_back(WindowBytes(peer, w));
  X11_FreeImage(image);
  return o;
}

TEST(X11LineBatching, SameBytesOnPixmapAndWindowAtEveryRead) {
  ASSERT_EQ(X11_SetVideoMode(18), 1);
  long pal[256];
  for (int i = 0; i < 256; ++i) pal[i] = (i & 63) | long((i >> 6) * 20) << 8;
  X11_RemapAllPalette(pal);
  Display* peer = XOpenDisplay(nullptr);
  ASSERT_NE(peer, nullptr);
  const Window w = Window(X11_WindowId());
  // A picture to put back now and then.
  X11_SetColor(9);
  X11_Rectangle(3, 0, 0, 39, 39);
  X11ImageHolder* saved = X11_AllocImage();
  ASSERT_NE(X11_GetImage(0, 0, 39, 39, saved), nullptr);

  const unsigned base = unsigned(std::random_device{}());
  printf("line batching seeds %u..%u\n", base, base + 3);
  for (unsigned k = 0; k < 4; ++k) {
    const unsigned seed = base + k;
    X11PortSetLineBatching(0);
    const Observed plain = DrawAndRead(seed, peer, w, saved);
    X11PortSetLineBatching(1);
    const Observed batched = DrawAndRead(seed, peer, w, saved);
    SCOPED_TRACE("seed " + std::to_string(seed));
    EXPECT_EQ(batched.pixels, plain.pixels);
    ASSERT_EQ(batched.images.size(), plain.images.size());
    for (size_t i = 0; i < plain.images.size(); ++i)
      EXPECT_TRUE(batched.images[i] == plain.images[i]) << "read " << i << " differs";
  }
  X11_FreeImage(saved);
  XCloseDisplay(peer);
}

}  // namespace

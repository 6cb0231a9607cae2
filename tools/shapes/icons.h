// The line icons of the picture buttons, drawn into 114 x 72 blocks of colour indices.
#pragma once

#include <vector>

constexpr int kIconWidth = 114;
constexpr int kIconHeight = 72;

struct Icon {
  const char* name;  // file name without ".shp", at most 8 characters
  void (*draw)(int* pixels);
};

// Every icon of the support directory, in a fixed order.
const std::vector<Icon>& AllIcons();

// The timing the benchmarks print their ratios from: the median wall time of several runs.
#pragma once

#include <algorithm>
#include <chrono>
#include <vector>

inline double MedianSeconds(void (*f)(), int runs) {
  std::vector<double> t;
  for (int i = 0; i < runs; ++i) {
    const auto a = std::chrono::steady_clock::now();
    f();
    t.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - a).count());
  }
  std::sort(t.begin(), t.end());
  return t[t.size() / 2];
}

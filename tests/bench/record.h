// How the benchmarks print their figures for bench.py: one line per figure, tab-separated: what was
// measured, whose figure it is, then the value of every repetition in the order they ran, so that
// repetitions of the same round can be paired. Lines that begin with "#" are notes.
#pragma once

#include <cstdio>
#include <string_view>
#include <vector>

namespace bench {

inline void PrintRecord(std::string_view what, std::string_view who, const std::vector<double>& values,
                        double scale = 1) {
  std::printf("%.*s\t%.*s", static_cast<int>(what.size()), what.data(), static_cast<int>(who.size()),
              who.data());
  for (const double v : values) std::printf("\t%.3f", v * scale);
  std::printf("\n");
}

}  // namespace bench

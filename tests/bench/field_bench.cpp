// The folder field with long texts: how long writing a text into it takes (its layout), and how long
// one repaint of the window's picture takes with the caret at the text's start and at its end. A kit
// window holding one read-only edit box of the main window's size and font. Not a test: run it by hand
// and read the numbers.
//
//   field_bench [RUNS] [LENGTH...]    default: 7 runs of 100, 1000, 8000 and 32767 characters
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "tests/bench/measure.h"
#include "tests/windows/kit_test_support.h"

namespace {

enum Id { kSkin = 1, kField };

// A folder path of `length` characters, Chinese and Latin mixed as a game folder's may be.
std::wstring LongPath(std::size_t length) {
  std::wstring path = L"D:\\Games\\英雄联盟";
  while (path.size() < length) path += L"\\很长的目录名称\\folder name";
  path.resize(length);
  return path;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const int runs = argc > 1 ? std::max(1, _wtoi(argv[1])) : 7;
  std::vector<std::size_t> lengths;
  for (int i = 2; i < argc; ++i) lengths.push_back(static_cast<std::size_t>(_wtoi(argv[i])));
  if (lengths.empty()) lengths = {100, 1000, 8000, 32767};

  kit_test::TestWindow window(300, 60);
  kit::Host* host =
      kit::Host::Attach(window.get(), {.settings = {.kind = kit::Kind::WindowSkin, .id = kSkin}});
  if (host == nullptr || !host->AddControl({.settings = {.kind = kit::Kind::EditBox,
                                                         .id = kField,
                                                         .x = 10,
                                                         .y = 10,
                                                         .width = 250,
                                                         .height = 30,
                                                         .input_mode = kit::InputMode::ReadOnly}})) {
    std::fprintf(stderr, "no kit window\n");
    return 1;
  }
  // The kit's focus, so that keys reach the field and its caret is laid out as when the user clicks.
  SendMessageW(window.get(), WM_LBUTTONDOWN, MK_LBUTTON, kit_test::At(15, 25));
  SendMessageW(window.get(), WM_LBUTTONUP, 0, kit_test::At(15, 25));
  host->scene_dc();

  for (const std::size_t length : lengths) {
    const std::wstring text = LongPath(length);
    std::vector<double> fill, paint_start, paint_end;
    for (int run = 0; run < runs; ++run) {
      host->SetText(kField, L"");
      host->scene_dc();
      double t = bench::NowMs();
      host->SetText(kField, text);
      fill.push_back(bench::NowMs() - t);
      t = bench::NowMs();
      host->scene_dc();  // the repaint after the write
      paint_start.push_back(bench::NowMs() - t);
      SendMessageW(window.get(), WM_KEYDOWN, VK_END, 0);
      t = bench::NowMs();
      host->scene_dc();
      paint_end.push_back(bench::NowMs() - t);
    }
    std::printf("%6zu characters: fill median %8.2f ms, repaint at the start %6.2f ms, at the end %6.2f ms\n",
                length, bench::Median(fill), bench::Median(paint_start), bench::Median(paint_end));
  }
  return 0;
}

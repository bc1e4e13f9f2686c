// Picture boxes: an animated GIF advances frame by frame on its own timer, each frame for its delay.
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "kit/kit.h"
#include "tests/windows/kit_test_support.h"

namespace {

using namespace kit_test;
using Clock = std::chrono::steady_clock;

constexpr std::uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF;
enum Id { kSkin = 1, kPicture };

struct Shown {
  int frame;
  Clock::time_point since;
};

TEST(AnimatedPicture, ShowsEachFrameInOrderForItsDelay) {
  // Delays in hundredths: 0 counts as 10 (100 ms), then 50 ms and 300 ms.
  const Bytes gif = MakeGif(4, 4, {{kRed, 0}, {kGreen, 5}, {kBlue, 30}});
  TestWindow window(100, 100);
  kit::Host* host =
      kit::Host::Attach(window.get(), {.settings = {.kind = kit::Kind::WindowSkin, .id = kSkin}});
  ASSERT_NE(host, nullptr);
  ASSERT_TRUE(host->AddControl(
      {.settings =
           {.kind = kit::Kind::PictureBox, .id = kPicture, .x = 10, .y = 10, .width = 45, .height = 45},
       .pictures = {Span(gif)}}));
  const std::uint32_t colours[] = {kRed, kGreen, kBlue};

  std::vector<Shown> shown{{host->ActiveFrame(kPicture), Clock::now()}};
  ASSERT_EQ(shown.front().frame, 0);
  PumpUntil(
      [&] {
        const int frame = host->ActiveFrame(kPicture);
        if (frame != shown.back().frame) {
          shown.push_back({frame, Clock::now()});
          // The picture box draws the active frame, stretched over the whole box.
          EXPECT_EQ(ScenePixel(*host, 10, 10) & 0xFFFFFF, colours[frame]) << "frame " << frame;
          EXPECT_EQ(ScenePixel(*host, 54, 54) & 0xFFFFFF, colours[frame]) << "frame " << frame;
        }
        return shown.size() >= 8;
      },
      3000);
  ASSERT_GE(shown.size(), 8u) << "the animation kept going";

  const int expected_ms[] = {100, 50, 300};
  for (std::size_t i = 1; i < shown.size(); ++i) {
    EXPECT_EQ(shown[i].frame, (shown[i - 1].frame + 1) % 3) << "frames in order, then from the start";
    if (i == 1) continue;  // the first frame's start is the test's, not the timer's
    const auto stayed =
        std::chrono::duration_cast<std::chrono::milliseconds>(shown[i].since - shown[i - 1].since).count();
    const int expected = expected_ms[shown[i - 1].frame];
    EXPECT_GE(stayed, expected - 15) << "frame " << shown[i - 1].frame;
    EXPECT_LE(stayed, expected + 150) << "frame " << shown[i - 1].frame;
  }
}

TEST(AnimatedPicture, StillPictureHasOneFrameAndABadPictureIsRefused) {
  const Bytes gif = MakeGif(4, 4, {{kGreen, 7}});
  const Bytes garbage{'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c'};
  TestWindow window(100, 100);
  kit::Host* host =
      kit::Host::Attach(window.get(), {.settings = {.kind = kit::Kind::WindowSkin, .id = kSkin}});
  ASSERT_NE(host, nullptr);
  ASSERT_TRUE(host->AddControl(
      {.settings = {.kind = kit::Kind::PictureBox, .id = kPicture, .width = 20, .height = 20},
       .pictures = {Span(gif)}}));
  PumpFor(150);
  EXPECT_EQ(host->ActiveFrame(kPicture), 0);
  EXPECT_EQ(ScenePixel(*host, 5, 5), 0xFF00FF00u);
  EXPECT_FALSE(
      host->AddControl({.settings = {.kind = kit::Kind::PictureBox, .id = 3, .width = 20, .height = 20},
                        .pictures = {Span(garbage)}}));
  EXPECT_EQ(host->Placeholder(3), nullptr) << "a refused control leaves nothing behind";
  EXPECT_EQ(host->ActiveFrame(99), -1);
}

}  // namespace

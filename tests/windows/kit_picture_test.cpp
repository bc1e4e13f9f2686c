// Picture boxes: an animated GIF advances frame by frame on its own timer, each frame for its delay.
// Skin materials fitted to their controls.
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "kit/kit.h"
#include "kit/resources.h"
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

// A button is made with its normal face only, the face it shows at once: one that cannot be decoded
// refuses the button. The mouse-over and pressed faces are decoded when first shown, and one that cannot
// be decoded shows the normal face instead.
TEST(ButtonFaces, TheOthersAreDecodedWhenFirstShownWithTheNormalOneStandingIn) {
  constexpr std::uint32_t kNormal = 0xFFC62828, kPressed = 0xFF1565C0;
  const Bytes normal = SolidPng(8, 8, kNormal), pressed = SolidPng(8, 8, kPressed);
  const Bytes garbage{'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c'};
  TestWindow window(100, 60);
  kit::Host* host =
      kit::Host::Attach(window.get(), {.settings = {.kind = kit::Kind::WindowSkin, .id = kSkin}});
  ASSERT_NE(host, nullptr);
  auto button = [&](int id, const Bytes& normal_face, const Bytes& hover_face) {
    return host->AddControl(
        {.settings = {.kind = kit::Kind::Button, .id = id, .x = 10, .y = 10, .width = 60, .height = 30},
         .pictures = {Span(normal_face), Span(hover_face), Span(pressed)}});
  };
  EXPECT_FALSE(button(3, garbage, normal)) << "a normal face that cannot be decoded";
  ASSERT_TRUE(button(2, normal, garbage)) << "the mouse-over face is not decoded yet";
  EXPECT_EQ(ScenePixel(*host, 20, 20), kNormal);
  SendMessageW(window.get(), WM_MOUSEMOVE, 0, At(20, 20));
  EXPECT_EQ(ScenePixel(*host, 20, 20), kNormal) << "under the mouse, for a mouse-over face that cannot be";
  SendMessageW(window.get(), WM_LBUTTONDOWN, MK_LBUTTON, At(20, 20));
  EXPECT_EQ(ScenePixel(*host, 20, 20), kPressed) << "decoded for the repaint that first shows it";
  SendMessageW(window.get(), WM_LBUTTONUP, 0, At(20, 20));
}

// The kit keeps a material's outer six pixels as its edges and corners. A material whose nine slices are
// each one colour shows any pixel fitted from the wrong slice, or left out, at every size.
TEST(FittedMaterial, EachSliceKeepsItsOwnColourWithoutSeams) {
  constexpr int kSourceWidth = 212, kSourceHeight = 69, kEdge = 6;
  const std::uint32_t colours[3][3] = {{0xFFC00000, 0xFF00C000, 0xFF0000C0},
                                       {0xFFC0C000, 0xFF00C0C0, 0xFFC000C0},
                                       {0xFF804020, 0xFF208040, 0xFF402080}};
  const int source_columns[] = {0, kEdge, kSourceWidth - kEdge, kSourceWidth};
  const int source_rows[] = {0, kEdge, kSourceHeight - kEdge, kSourceHeight};
  const Bytes material = EncodePicture(kSourceWidth, kSourceHeight, [&](Gdiplus::Graphics& g) {
    for (int row = 0; row < 3; ++row) {
      for (int column = 0; column < 3; ++column) {
        Gdiplus::SolidBrush brush{Gdiplus::Color(colours[row][column])};
        g.FillRectangle(&brush, source_columns[column], source_rows[row],
                        source_columns[column + 1] - source_columns[column],
                        source_rows[row + 1] - source_rows[row]);
      }
    }
  });
  ASSERT_FALSE(material.empty());
  const struct { int width, height; } sizes[] = {{385, 44}, {385, 170}, {32, 32}, {13, 13}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(testing::Message() << size.width << " x " << size.height);
    kit::FittedPicture picture(Span(material), size.width, size.height, kit::Fit::NineSlice);
    Gdiplus::GpBitmap* const fitted = picture.Frame(0);
    ASSERT_NE(fitted, nullptr);
    ASSERT_EQ(picture.frame_count(), 1);
    const int columns[] = {0, kEdge, size.width - kEdge, size.width};
    const int rows[] = {0, kEdge, size.height - kEdge, size.height};
    int wrong = 0;
    for (int y = 0; y < size.height; ++y) {
      for (int x = 0; x < size.width; ++x) {
        const int row = y < rows[1] ? 0 : y < rows[2] ? 1 : 2;
        const int column = x < columns[1] ? 0 : x < columns[2] ? 1 : 2;
        Gdiplus::ARGB pixel = 0;
        ASSERT_EQ(Gdiplus::DllExports::GdipBitmapGetPixel(fitted, x, y, &pixel), Gdiplus::Ok);
        if (pixel != colours[row][column] && wrong++ < 10) {
          ADD_FAILURE() << "at " << x << ", " << y << ": " << std::hex << pixel << " instead of "
                        << colours[row][column];
        }
      }
    }
    EXPECT_EQ(wrong, 0);
  }
}

}  // namespace

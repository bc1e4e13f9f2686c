// A sample host with one control of each kind, rendered and saved as build/win64/artifacts/kit_sample.png.
#include <gtest/gtest.h>

#include <filesystem>

#include "kit/kit.h"
#include "tests/windows/kit_test_support.h"

namespace {

using namespace kit_test;
namespace gp = Gdiplus;

// Each control gets its own id, and kTitleFrame and kBodyFrame are also used as the parent_id of
// the controls placed on them.
enum Id {
  kSkin = 1,
  kTitleFrame,
  kPicture,
  kTitle,
  kClose,
  kBodyFrame,
  kNotice,
  kField,
  kButton,
  kWide,
  kNarrow
};

// Encoded pictures for the controls: a framed vertical gradient that backs the body frame and the
// close button, a horizontal gradient for the title frame, a gold circle on a transparent ground,
// and three solid button faces.
struct Pictures {
  // The pen is 2 pixels wide and centred on a rectangle drawn one pixel in, so the light edge
  // covers the outer two pixels of the 120 x 60 picture and stays inside it.
  Bytes frame_skin = EncodePicture(120, 60, [](gp::Graphics& g) {
    gp::LinearGradientBrush fill(gp::Point(0, 0), gp::Point(0, 60), gp::Color(255, 40, 70, 120),
                                 gp::Color(255, 20, 30, 60));
    g.FillRectangle(&fill, 0, 0, 120, 60);
    gp::Pen edge(gp::Color(255, 120, 160, 220), 2);
    g.DrawRectangle(&edge, 1, 1, 117, 57);
  });
  // Encoded as JPEG, so this picture carries no alpha; the test checks first that this encoding
  // gave any bytes.
  Bytes title_skin = EncodePicture(
      200, 80,
      [](gp::Graphics& g) {
        gp::LinearGradientBrush fill(gp::Point(0, 0), gp::Point(200, 0), gp::Color(255, 150, 40, 40),
                                     gp::Color(255, 60, 20, 90));
        g.FillRectangle(&fill, 0, 0, 200, 80);
      },
      L"image/jpeg");
  Bytes picture = EncodePicture(64, 64, [](gp::Graphics& g) {
    // Cleared to full transparency before the anti-aliased circle, so the picture's corners let
    // the title frame show through while its middle is solid gold.
    g.Clear(gp::Color(0, 0, 0, 0));
    g.SetSmoothingMode(gp::SmoothingModeAntiAlias);
    gp::SolidBrush gold(gp::Color(255, 240, 190, 40));
    g.FillEllipse(&gold, 4, 4, 56, 56);
  });
  // Normal, mouse-over and pressed faces in that order: the checks below expect the first colour
  // at rest and the second under the mouse.
  std::array<Bytes, 3> faces{SolidPng(60, 20, 0xFF2E7D32), SolidPng(60, 20, 0xFF43A047),
                             SolidPng(60, 20, 0xFF1B5E20)};
};

TEST(KitSample, RendersEveryKindOfControl) {
  Pictures pictures;
  ASSERT_FALSE(pictures.title_skin.empty());
  // Both frames are 385 wide at x = 1, so columns 0 and 386 are never covered; the skin checks
  // below read there.
  TestWindow window(387, 262);
  // With no border drawn by the skin, pixels no frame covers stay transparent white, as the first
  // checks below expect.
  kit::ControlArgs skin{.settings = {.kind = kit::Kind::WindowSkin, .id = kSkin, .border = kit::SkinBorder::None},
                        .text = L"sample"};
  kit::Host* host = kit::Host::Attach(window.get(), skin);
  ASSERT_NE(host, nullptr);

  const kit::Font title_font{L"微软雅黑", 15, true};
  // An ASSERT inside a lambda returns only from the lambda, so a refused control fails the test
  // while the later controls are still added.
  auto add = [&](kit::ControlArgs args) {
    ASSERT_TRUE(host->AddControl(args)) << "control " << args.settings.id;
  };
  // Children are placed relative to their parent frame: the picture at 5, 5 on a frame at 1, 1
  // lands at 6, 6 in the window, which is where the gold-centre check looks.
  add({.settings =
           {.kind = kit::Kind::ShapeFrame, .id = kTitleFrame, .x = 1, .y = 1, .width = 385, .height = 44},
       .pictures = {Span(pictures.title_skin)}});
  add({.settings = {.kind = kit::Kind::PictureBox,
                    .id = kPicture,
                    .parent_id = kTitleFrame,
                    .x = 5,
                    .y = 5,
                    .width = 35,
                    .height = 35},
       .pictures = {Span(pictures.picture)}});
  add({.settings = {.kind = kit::Kind::Label,
                    .id = kTitle,
                    .parent_id = kTitleFrame,
                    .x = 45,
                    .y = 3,
                    .width = 168,
                    .height = 38,
                    .font = title_font,
                    .text_colour = 0xFFFFFFFF},
       .text = L"Tavrel怀旧界面UI"});
  // The close button sits at window x 348 to 380 on the title frame and takes the bordered
  // gradient as its picture.
  add({.settings = {.kind = kit::Kind::SuperButton,
                    .id = kClose,
                    .parent_id = kTitleFrame,
                    .x = 347,
                    .y = 6,
                    .width = 32,
                    .height = 32,
                    .font = {L"微软雅黑", 18, true},
                    .text_colour = 0xFFFFFFFF},
       .text = L"X",
       .pictures = {Span(pictures.frame_skin)}});
  // The body frame starts at y = 46, so its children land 1 pixel right and 46 down: the field at
  // 91, 53 and the button at 26, 206.
  add({.settings =
           {.kind = kit::Kind::ShapeFrame, .id = kBodyFrame, .x = 1, .y = 46, .width = 385, .height = 215},
       .pictures = {Span(pictures.frame_skin)}});
  // Lays out at window 6, 90, the rectangle whose white ink is counted below; the text is long
  // enough to wrap and has a line break.
  add({.settings = {.kind = kit::Kind::Label,
                    .id = kNotice,
                    .parent_id = kBodyFrame,
                    .x = 5,
                    .y = 44,
                    .width = 375,
                    .height = 100,
                    .font = title_font,
                    .text_colour = 0xFFFFFFFF},
       .text = L"　　游戏目录：一段会换行的较长说明文字，检查中文字形、换行和垂直居中是否都正确。\r\n　　第二"
               L"段。"});
  // Read-only, yet the drag further down still selects part of its text.
  add({.settings = {.kind = kit::Kind::EditBox,
                    .id = kField,
                    .parent_id = kBodyFrame,
                    .x = 90,
                    .y = 7,
                    .width = 250,
                    .height = 30,
                    .input_mode = kit::InputMode::ReadOnly},
       .text = L"C:\\游戏\\英雄联盟"});
  add({.settings = {.kind = kit::Kind::Button,
                    .id = kButton,
                    .parent_id = kBodyFrame,
                    .x = 25,
                    .y = 160,
                    .width = 120,
                    .height = 40,
                    .font = {L"微软雅黑", 16, true},
                    .text_colour = 0xFFFFFFFF},
       .text = L"修改",
       .pictures = {Span(pictures.faces[0]), Span(pictures.faces[1]), Span(pictures.faces[2])}});
  // Two one-character labels: with real glyphs "国" carries far more ink than "一"; missing glyphs
  // would draw the same box for both.
  add({.settings = {.kind = kit::Kind::Label,
                    .id = kWide,
                    .parent_id = kBodyFrame,
                    .x = 190,
                    .y = 150,
                    .width = 60,
                    .height = 60,
                    .font = {L"微软雅黑", 30, true},
                    .text_colour = 0xFFFFFFFF},
       .text = L"国"});
  // Lands at window 261, 196 beside the wide label; the two ink counts below compare these same 60
  // x 60 boxes.
  add({.settings = {.kind = kit::Kind::Label,
                    .id = kNarrow,
                    .parent_id = kBodyFrame,
                    .x = 260,
                    .y = 150,
                    .width = 60,
                    .height = 60,
                    .font = {L"微软雅黑", 30, true},
                    .text_colour = 0xFFFFFFFF},
       .text = L"一"});

  // Created if absent so the two PNG files have a directory to go to.
  const std::filesystem::path directory = std::filesystem::path(QUENDRIX_ARTIFACT_DIR);
  std::filesystem::create_directories(directory);
  // Saves the host's scene picture, the same pixels ScenePixel and Copy32 read.
  ASSERT_TRUE(SaveScenePng(*host, (directory / "kit_sample.png").wstring()));

  // The skin, which draws no border, leaves uncovered pixels as transparent white; frames are opaque.
  EXPECT_EQ(ScenePixel(*host, 0, 0), 0x00FFFFFFu);
  // Column 386 lies right of both frames, so it is bare skin.
  EXPECT_EQ(ScenePixel(*host, 386, 100), 0x00FFFFFFu);
  // One point inside each frame: frames are fully opaque.
  EXPECT_EQ(ScenePixel(*host, 100, 10) >> 24, 0xFFu);
  EXPECT_EQ(ScenePixel(*host, 10, 150) >> 24, 0xFFu);
  // The picture box's circle sits on the title frame: its centre is gold, its corner the frame.
  EXPECT_EQ(ScenePixel(*host, 6 + 17, 6 + 17), 0xFFF0BE28u);
  // The button's normal face, the edit field's light inside.
  EXPECT_EQ(ScenePixel(*host, 27, 208), 0xFF2E7D32u);
  // The low byte of a pixel is blue; at window 92, 55, just inside the field, it is near full for
  // the field's light inside.
  EXPECT_GT(ScenePixel(*host, 92, 55) & 0xFF, 0xF0u);

  // One snapshot of the scene; the ink counts below all read from it.
  const Copy32 scene(*host);
  ASSERT_TRUE(scene.ok());
  auto ink = [&](int left, int top, int width, int height, auto is_ink) {
    return scene.Count(left, top, width, height, is_ink);
  };
  // Both tests look only at the blue and green bytes, which the red-heavy gradients keep low, so
  // the backgrounds are neither white nor, on the light field, dark.
  auto white = [](std::uint32_t p) { return (p & 0xFF) > 0xC0 && ((p >> 8) & 0xFF) > 0xC0; };
  auto dark = [](std::uint32_t p) { return (p & 0xFF) < 0x60 && ((p >> 8) & 0xFF) < 0x60; };
  EXPECT_GT(ink(46, 4, 168, 38, white), 60) << "title text";
  EXPECT_GT(ink(6, 90, 375, 100, white), 300) << "notice text";
  EXPECT_GT(ink(95, 56, 240, 26, dark), 40) << "field text";
  EXPECT_GT(ink(26, 207, 120, 40, white), 40) << "button text";
  // A real 国 covers far more pixels than 一; missing glyphs would draw the same box for both and
  // fail the comparison.
  const int wide = ink(191, 196, 60, 60, white), narrow = ink(261, 196, 60, 60, white);
  EXPECT_GT(narrow, 5) << "a glyph for 一";
  EXPECT_GT(wide, 2 * narrow) << "国 and 一 drawn alike: no Chinese glyphs";

  // The same window with the field focused, part of its text selected, and the button under the mouse.
  SetFocus(window.get());
  // Pressing at window 93, 68 and dragging to 140, 68, both inside the field (rows 53 to 83),
  // selects the text between.
  SendMessageW(window.get(), WM_LBUTTONDOWN, MK_LBUTTON, At(93, 68));
  SendMessageW(window.get(), WM_MOUSEMOVE, MK_LBUTTON, At(140, 68));
  SendMessageW(window.get(), WM_LBUTTONUP, 0, At(140, 68));
  // A move with no button held over the button (26 to 146, 206 to 246), which brings up its
  // mouse-over face.
  SendMessageW(window.get(), WM_MOUSEMOVE, 0, At(60, 225));
  ASSERT_TRUE(SaveScenePng(*host, (directory / "kit_sample_focused.png").wstring()));
  const Copy32 focused(*host);
  // The selection tints the light field blue: less red than blue.
  EXPECT_GT(
      focused.Count(92, 54, 60, 28, [](std::uint32_t p) { return ((p >> 16) & 0xFF) + 20 < (p & 0xFF); }),
      100);
  // Taken from the snapshot made after the mouse moved over the button.
  EXPECT_EQ(focused.at(27, 208), 0xFF43A047u) << "the mouse-over face";
}

}  // namespace

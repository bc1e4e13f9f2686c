/*
 * These tests plan the zoom-and-fade window animation. ChooseZoomFadeParameters turns a window
 * size and a given step and delay into an amplitude, a step and a delay. ForEachZoomFadeFrame then
 * calls back once per frame for Show or Hide, and Frames gathers those callbacks so they can be
 * checked against tables. In every expected frame the alpha equals t and the margin is amplitude
 * minus t; width and height are the window's minus twice the margin, and they may go negative.
 */
#include "effects/zoom_fade_plan.h"

#include <gtest/gtest.h>

#include <vector>

namespace effects {
namespace {

// Frames are stored in the order the callback receives them.
std::vector<ZoomFadeFrame> Frames(EffectMode mode, int w, int h, const ZoomFadeParameters& p) {
  std::vector<ZoomFadeFrame> frames;
  ForEachZoomFadeFrame(mode, w, h, p, [&](const ZoomFadeFrame& f) { frames.push_back(f); });
  return frames;
}

// The main window: both animations frame by frame (t, margin, width, height; alpha = t).
TEST(ZoomFadePlan, MainWindowFramesFollowTheWorkedExample) {
  // A step and delay of 0 let the plan choose its own values.
  const auto p = ChooseZoomFadeParameters(387, 262, 0, 0);
  EXPECT_EQ(p.amplitude, 174);
  EXPECT_EQ(p.step, 14);
  EXPECT_EQ(p.delay, 10);

  // Show raises t by 14 from 1, so the margin falls. For example, t = 57 gives margin 117, width
  // 387 - 234 = 153 and height 262 - 234 = 28.
  const int show[13][4] = {{1, 173, 41, -84},   {15, 159, 69, -56},  {29, 145, 97, -28},  {43, 131, 125, 0},
                           {57, 117, 153, 28},  {71, 103, 181, 56},  {85, 89, 209, 84},   {99, 75, 237, 112},
                           {113, 61, 265, 140}, {127, 47, 293, 168}, {141, 33, 321, 196}, {155, 19, 349, 224},
                           {169, 5, 377, 252}};
  // Hide starts at t = 174, the full amplitude, where the margin is 0 and the window is 387x262,
  // and lowers t by 14.
  const int hide[13][4] = {{174, 0, 387, 262}, {160, 14, 359, 234}, {146, 28, 331, 206}, {132, 42, 303, 178},
                           {118, 56, 275, 150}, {104, 70, 247, 122}, {90, 84, 219, 94},   {76, 98, 191, 66},
                           {62, 112, 163, 38},  {48, 126, 135, 10},  {34, 140, 107, -18}, {20, 154, 79, -46},
                           {6, 168, 51, -74}};
  for (const auto& [mode, table] : {std::pair{EffectMode::Show, show}, std::pair{EffectMode::Hide, hide}}) {
    const auto frames = Frames(mode, 387, 262, p);
    ASSERT_EQ(frames.size(), 13u);
    for (size_t i = 0; i < frames.size(); ++i) {
      SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(mode) << " frame " << i + 1);
      EXPECT_EQ(frames[i].t, table[i][0]);
      EXPECT_EQ(frames[i].alpha, table[i][0]);
      EXPECT_EQ(frames[i].margin, table[i][1]);
      EXPECT_EQ(frames[i].width, table[i][2]);
      EXPECT_EQ(frames[i].height, table[i][3]);
    }
  }
  // The transparent frames: show 1-4 and hide 11-13 draw nothing.
  const auto shown = Frames(EffectMode::Show, 387, 262, p);
  // In these tables the frames that draw nothing are those with height 0 or below. Show frame 4
  // has height 0, and hide frame 11 has height -18.
  EXPECT_FALSE(shown[3].Draws());
  EXPECT_TRUE(shown[4].Draws());
  const auto hidden = Frames(EffectMode::Hide, 387, 262, p);
  EXPECT_TRUE(hidden[9].Draws());
  EXPECT_FALSE(hidden[10].Draws());
}

// given_step and given_delay are inputs. frames is the expected count for each mode, and the four
// t values are each mode's first and last.
struct SizeCase {
  int w, h, given_step, given_delay;
  int amplitude, step, delay, frames;
  int first_show_t, last_show_t, first_hide_t, last_hide_t;
};

TEST(ZoomFadePlan, ParametersAndFrameCountsBySize) {
  // The rows fit these rules: amplitude is two thirds of the shorter side, rounded down and capped
  // at 250; the step is amplitude / 12, at least 1; a delay of 0 becomes 10. Show goes 1, 1+S, ...
  // up to the amplitude, and hide goes from the amplitude down by S while above 0. For example,
  // 250 with step 20 gives 13 frames from 1 to 241.
  const SizeCase cases[] = {
      {387, 262, 0, 0, 174, 14, 10, 13, 1, 169, 174, 6},
      {400, 400, 0, 0, 250, 20, 10, 13, 1, 241, 250, 10},   // capped amplitude
      {18, 18, 0, 0, 12, 1, 10, 12, 1, 12, 12, 1},
      {35, 60, 0, 0, 23, 1, 10, 23, 1, 23, 23, 1},
      {387, 262, 50, 25, 174, 50, 25, 4, 1, 151, 174, 24},  // given step and delay are kept
      {387, 262, 0, -5, 174, 14, -5, 13, 1, 169, 174, 6},   // a negative delay is kept (paced as 0 ms)
      {17, 17, 0, 0, 11, 1, 10, 11, 1, 11, 11, 1},          // S would be 0: raised to 1
      {5, 3, 0, 0, 2, 1, 10, 2, 1, 2, 2, 1},
      {1, 1, 0, 0, 0, 1, 10, 0, 0, 0, 0, 0},                // A = 0: nothing to draw
      {387, 262, -3, 0, 174, 1, 10, 174, 1, 174, 174, 1},   // a negative step is raised to 1
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " step " << c.given_step);
    const auto p = ChooseZoomFadeParameters(c.w, c.h, c.given_step, c.given_delay);
    EXPECT_EQ(p.amplitude, c.amplitude);
    EXPECT_EQ(p.step, c.step);
    EXPECT_EQ(p.delay, c.delay);
    const auto show = Frames(EffectMode::Show, c.w, c.h, p);
    const auto hide = Frames(EffectMode::Hide, c.w, c.h, p);
    ASSERT_EQ(show.size(), static_cast<size_t>(c.frames));
    ASSERT_EQ(hide.size(), static_cast<size_t>(c.frames));
    // With no frames, front and back would have nothing to read.
    if (c.frames == 0) continue;
    EXPECT_EQ(show.front().t, c.first_show_t);
    EXPECT_EQ(show.back().t, c.last_show_t);
    EXPECT_EQ(hide.front().t, c.first_hide_t);
    EXPECT_EQ(hide.back().t, c.last_hide_t);
  }
}

TEST(ZoomFadePlan, FirstAndLastDrawnFramesOfTheMainWindow) {
  const auto p = ChooseZoomFadeParameters(387, 262, 0, 0);
  std::vector<ZoomFadeFrame> drawn_show, drawn_hide;
  for (const auto& f : Frames(EffectMode::Show, 387, 262, p))
    if (f.Draws()) drawn_show.push_back(f);
  for (const auto& f : Frames(EffectMode::Hide, 387, 262, p))
    if (f.Draws()) drawn_hide.push_back(f);
  ASSERT_FALSE(drawn_show.empty());
  ASSERT_FALSE(drawn_hide.empty());
  // The first drawn show frame is table row 5, and the last drawn hide frame is row 10.
  EXPECT_EQ(drawn_show.front().t, 57);
  EXPECT_EQ(drawn_show.front().margin, 117);
  EXPECT_EQ(drawn_show.front().width, 153);
  EXPECT_EQ(drawn_show.front().height, 28);
  EXPECT_EQ(drawn_show.back().t, 169);
  EXPECT_EQ(drawn_hide.front().width, 387);
  EXPECT_EQ(drawn_hide.front().alpha, 174);
  EXPECT_EQ(drawn_hide.back().t, 48);
  EXPECT_EQ(drawn_hide.back().height, 10);
}

TEST(ZoomFadePlan, OtherModesHaveNoFrames) {
  const auto p = ChooseZoomFadeParameters(387, 262, 0, 0);
  // None of these integers yields a single callback.
  for (int mode : {0, 3, -1}) {
    EXPECT_TRUE(Frames(static_cast<EffectMode>(mode), 387, 262, p).empty()) << mode;
  }
}

}  // namespace
}  // namespace effects

#include "platform/screen/terminal_render.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "platform/screen/cp437.h"
#include "platform/screen/screen.h"
#include "support/terminal_model.h"

namespace kalvo {
namespace {

using testing::TerminalModel;

// ANSI numbers of the PC colours 0-7 (black, blue, green, cyan, red,
// magenta, brown, white).
constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Every visible cell of the model shows the screen's glyph and colours.
void ExpectShows(const TerminalModel& model, const Screen& screen, int rows = 25, int cols = 80) {
  for (int r = 1; r <= rows; ++r) {
    for (int c = 1; c <= cols; ++c) {
      const Cell& want = screen.At(r, c);
      const TerminalModel::Cell& got = model.At(r, c);
      ASSERT_EQ(got.glyph, cp437::Glyph(want.ch)) << r << "," << c;
      ASSERT_EQ(got.fg, kAnsi[want.fg & 7] + (want.fg >= 8 ? 8 : 0)) << r << "," << c;
      ASSERT_EQ(got.bg, kAnsi[want.bg & 7]) << r << "," << c;
      ASSERT_EQ(got.blink, want.blink || want.bg >= 8) << r << "," << c;
    }
  }
  EXPECT_FALSE(model.wrapped());
  EXPECT_TRUE(model.unknown().empty()) << model.unknown().front();
}

Screen BoxScreen() {
  Screen s;
  s.SetColor(14, 1);
  s.Locate(2, 3);
  s.Print("\xC9\xCD\xCD\xCD\xBB");
  s.Locate(3, 3);
  s.Print("\xBA\x01\x7F\x82\xBA");
  s.SetColor(28, 8);  // blinking red on a background above 7
  s.Locate(25, 75);
  s.Print("corner");  // wraps nowhere: the last cell of the screen is filled
  s.Locate(10, 20);
  return s;
}

TEST(TerminalRenderTest, FullDrawShowsEveryCellAndTheCursor) {
  Screen s = BoxScreen();
  TerminalModel model(25, 80);
  model.Feed(RenderFrame(nullptr, TerminalFrame::Of(s), {25, 80}));
  ExpectShows(model, s);
  EXPECT_EQ(model.Text(2, 3, 5), "╔═══╗");
  EXPECT_EQ(model.Text(3, 3, 5), "║☺⌂é║");
  EXPECT_EQ(model.At(2, 3).fg, 11);   // bright yellow
  EXPECT_EQ(model.At(2, 3).bg, 4);    // on blue
  EXPECT_EQ(model.At(25, 80).bg, 0);  // background 8 is shown as 0, blinking
  EXPECT_TRUE(model.At(25, 80).blink);
  EXPECT_EQ(model.row(), 10);
  EXPECT_EQ(model.col(), 20);
  EXPECT_TRUE(model.cursor_visible());
}

// Random edits, drawn as differences one frame after the other, always
// leave the model terminal showing the screen, and cost few bytes.
TEST(TerminalRenderTest, DifferencesKeepTheTerminalInStep) {
  Screen s;
  TerminalModel model(25, 80);
  TerminalFrame shown = TerminalFrame::Of(s);
  model.Feed(RenderFrame(nullptr, shown, {25, 80}));
  std::mt19937 rng(7);
  for (int step = 0; step < 200; ++step) {
    const int edits = 1 + static_cast<int>(rng() % 5);
    for (int e = 0; e < edits; ++e) {
      s.SetColor(static_cast<int>(rng() % 32), static_cast<int>(rng() % 16));
      s.Locate(1 + static_cast<int>(rng() % 25), 1 + static_cast<int>(rng() % 80));
      std::string text;
      for (int k = static_cast<int>(rng() % 12); k > 0; --k)
        text.push_back(static_cast<char>(rng()));
      s.Print(text);
    }
    s.SetCursorVisible(rng() % 4 != 0);
    TerminalFrame next = TerminalFrame::Of(s);
    model.Feed(RenderFrame(&shown, next, {25, 80}));
    shown = next;
    ExpectShows(model, s);
    EXPECT_EQ(model.cursor_visible(), s.cursor_visible());
    if (s.cursor_visible()) {
      EXPECT_EQ(model.row() * 100 + model.col(), s.row() * 100 + s.col());
    }
  }
}

TEST(TerminalRenderTest, OnlyChangedCellsAreSent) {
  Screen s = BoxScreen();
  TerminalFrame before = TerminalFrame::Of(s);
  EXPECT_EQ(RenderFrame(&before, before, {25, 80}), "");
  s.Locate(12, 40);
  s.Print("x");
  s.Locate(10, 20);
  TerminalFrame after = TerminalFrame::Of(s);
  const std::string bytes = RenderFrame(&before, after, {25, 80});
  EXPECT_LT(bytes.size(), 50u);
  EXPECT_EQ(bytes.find("\x1b[2J"), std::string::npos);
}

TEST(TerminalRenderTest, SmallTerminalGetsANoticeAndAClippedPicture) {
  Screen s = BoxScreen();
  for (int r = 1; r <= 25; ++r) {
    s.Locate(r, 1);
    s.Print(std::string(80, 'a' + r % 26));
  }
  TerminalModel model(20, 60);
  TerminalFrame frame = TerminalFrame::Of(s);
  model.Feed(RenderFrame(nullptr, frame, {20, 60}));
  ExpectShows(model, s, 19, 60);
  EXPECT_EQ(model.Text(20, 1, 9), "Terminal ");
  EXPECT_TRUE(model.At(20, 1).reverse);
  // Later differences stay inside the clipped part.
  s.Locate(25, 80);
  s.Print("z");
  s.Locate(5, 5);
  s.Print("q");
  TerminalFrame next = TerminalFrame::Of(s);
  model.Feed(RenderFrame(&frame, next, {20, 60}));
  ExpectShows(model, s, 19, 60);
  EXPECT_EQ(model.Text(20, 1, 9), "Terminal ");
}

}  // namespace
}  // namespace kalvo

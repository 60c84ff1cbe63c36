#include <gtest/gtest.h>

#include "support/headless.h"

namespace kalvo {
namespace {

TEST(PauseTest, TypedKeyEndsAPauseAndStaysPending) {
  HeadlessPlatform host("/tmp");
  host.keys.Press("x", 1.5);
  EXPECT_TRUE(host.platform().Pause(4));
  EXPECT_NEAR(host.clock.Seconds(), 1.5, 0.06);
  EXPECT_EQ(host.keyboard.Poll(), "x");
}

TEST(PauseTest, PipedAnswersDoNotCutAPauseShort) {
  // A lock wait of a program whose standard input is a script keeps its
  // length; the answer waits for its prompt.
  HeadlessPlatform host("/tmp");
  host.keys.SetTyped(false);
  host.keys.Type(" 9999\r");
  EXPECT_FALSE(host.platform().Pause(4));
  EXPECT_NEAR(host.clock.Seconds(), 4, 1e-9);
  EXPECT_EQ(host.keyboard.Poll(), " ");
}

TEST(PauseTest, ReadingPauseIsSkippedWhenNobodyWatches) {
  HeadlessPlatform host("/tmp", /*watched=*/false);
  EXPECT_FALSE(host.platform().ReadingPause(3));
  EXPECT_EQ(host.clock.Seconds(), 0);
}

}  // namespace
}  // namespace kalvo

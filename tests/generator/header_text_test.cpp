// The update time and the header text of a DIR header file.
#include "generator/header_text.h"

#include <gtest/gtest.h>

namespace kalvo {
namespace {

TEST(HeaderTextTest, TwelveHourClock) {
  struct Case {
    int hour, minute;
    const char* text;
  };
  // Only the hours from 13 on lose 12, so 13:45 gives 01:45. Midnight keeps 00 and noon keeps 12.
  const Case cases[] = {{0, 5, "00:05 am"},
                        {11, 59, "11:59 am"},
                        {12, 30, "12:30 pm"},
                        {13, 45, "01:45 pm"},
                        {23, 0, "11:00 pm"}};
  for (const Case& c : cases) {
    EXPECT_EQ(ClockTime12(DateTime{1994, 12, 21, c.hour, c.minute, 0}), c.text);
  }
}

TEST(HeaderTextTest, DirectiveText) {
  EXPECT_EQ(HeaderTextFromDirective(";H"), "");
  EXPECT_EQ(HeaderTextFromDirective(";h New files"), " New files");
  // Only a @CLS@ directly after ;H is replaced by the longer code sequence; the later one stays as
  // text.
  EXPECT_EQ(HeaderTextFromDirective(";H@CLS@Welcome @CLS@"), "@X00@X07@CLS@@XFFWelcome @CLS@");
  // The limit of 80 applies to the text after ;H, so 80 of the 90 characters remain.
  EXPECT_EQ(HeaderTextFromDirective(";H" + std::string(90, 'x')), std::string(80, 'x'));
}

}  // namespace
}  // namespace kalvo

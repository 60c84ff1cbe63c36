// The list in UTF-8: the CP437 list with every printed character of CP437
// in its UTF-8 form and every other byte as it was, so the lines, the line
// ends and the page breaks are the same, for the full list and the list of
// new files, to OUTFILE= or to --out.
#include <algorithm>
#include <map>

#include "common/text_helpers.h"
#include "list_fixture.h"
#include "listbuild/list_options.h"
#include "platform/screen/cp437.h"
#include "support/fault_seam.h"

namespace kalvo::testing {
namespace {

/// The CP437 list as the UTF-8 list must be: ASCII and the control bytes
/// kept, 7Fh and above as the character the PC shows for them.
std::string Utf8Form(const std::string& cp437_list) {
  std::string utf8;
  for (const char c : cp437_list) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x7F) {
      utf8.push_back(c);
    } else {
      cp437::AppendUtf8(cp437::CodePoint(byte), &utf8);
    }
  }
  return utf8;
}

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t count = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
    ++count;
  }
  return count;
}

/// Every byte from 7Fh up, in lines of 32.
std::vector<std::string> HighBytes() {
  std::vector<std::string> lines;
  for (int first = 0x7F; first < 0x100; first += 32) {
    std::string line;
    for (int byte = first; byte < std::min(first + 32, 0x100); ++byte) line.push_back(char(byte));
    lines.push_back(line);
  }
  return lines;
}

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

/// A DIR file entry dated `date` with a description of CP437 text.
std::string Entry(const std::string& name, const std::string& date, const std::string& text) {
  return FitWidth(name, 12) + "     1000  " + date + "  " + text;
}

struct Utf8Case {
  const char* name;
  std::vector<std::string> arguments;  ///< besides --utf8
  std::string config;
  std::map<std::string, std::string> files;
  const char* list;  ///< the list file the run writes
};

std::vector<Utf8Case> Utf8Cases() {
  // Lines of multi-byte characters past two list buffers: their UTF-8
  // form is longer than the bytes the buffer holds.
  std::vector<std::string> many;
  for (int i = 0; i < 12000; ++i) {
    many.push_back(Entry("F" + std::to_string(i) + ".ZIP", "12-20-26",
                         std::string(i % 40, '\xDB') + "\x84\xCD"));
  }
  const std::string control_bytes = "tab\there \x01\x02 arrow\x1A\x1B sound\x07";
  return {
      {"EveryByteWithPagesAndHeaders",
       {},
       Lines({"OUTFILE=LIST.TXT", "PAGEBRK=4", "BBSNAME=Caf\x82 \xB0\xB1\xB2", "TOPFILE=TOP",
              "BOTFILE=BOT", "DIR1", "/M:MID", "DIR2"}),
       {{"TOP", Lines({"\xC9\xCD\xCD\xBB", "\xBA top \xBA", "\xC8\xCD\xCD\xBC"})},
        {"BOT", JoinLines(HighBytes())},
        {"MID", Lines({control_bytes})},
        {"DIR1", Lines({"%KLV0000.001",
                        Entry("A.ZIP", "01-02-93",
                              "Fa\x87"
                              "ade \xAB\xBD\xBB"),
                        std::string(31, ' ') + "| \xE0\xE1\xE2 continued",
                        Entry("B.ZIP", "01-02-93", "\x7F house"), control_bytes})},
        // 7Eh and 7Fh side by side, and FFh before 7Eh, at every place of
        // an eight-byte word.
        {"DIR2", JoinLines(HighBytes()) +
                     Lines({"~\x7F~~~~~~~~\x7E\xFF\x7E~~~\x7F", "1234567\xFF~~~~~~~\x7F\x7F"})},
        {"KLV0000.001", Lines({"@X0E\xDA\xC4\xC4\xBF Header", "@X07\xC0\xC4\xC4\xD9"})}},
       "LIST.TXT"},
      {"NewFilesOnlyToAnotherFile",
       {"--new-days=7", "--out=NEW.TXT"},
       Lines({"OUTFILE=LIST.TXT", "PAGEBRK=3", "BBSNAME=\x8E\x99", "DIR1"}),
       {{"DIR1", Lines({"\xCD\xCD Heading", Entry("OLD.ZIP", "01-02-93", "Old \x9B"),
                        Entry("NEW1.ZIP", "12-20-26", "New \x9C"),
                        Entry("NEW2.ZIP", "12-21-26", "New \xF8"),
                        Entry("NEW3.ZIP", "12-22-26", "New \xFB\xFD")})},
        {"LIST.TXT", "yesterday's list\r\n"}},
       "NEW.TXT"},
      {"ALongLineAndManyLines",
       {},
       Lines({"OUTFILE=LIST.TXT", "PAGEBRK=60", "DIR1", "DIR2"}),
       {{"DIR1", Lines({"before", std::string(DosFiles::kMaxLineBytes + 40, '\xB1'), "after"})},
        {"DIR2", JoinLines(many)}},
       "LIST.TXT"},
  };
}

class Utf8ListTest : public ListBuildTest {
 protected:
  /// The list file `list` as a run with `arguments` writes it.
  std::string ListOf(const Utf8Case& c, const std::vector<std::string>& arguments) {
    for (const auto& [name, bytes] : c.files) Put(name, bytes);
    Put("KLVLIST.CFG", c.config);
    host_->clock.SetNow(DateTime{2026, 12, 22, 2, 0, 0});
    ListBuilder builder(host_->platform());
    EXPECT_EQ(builder.Run("KLVLIST.CFG", ParseListArguments(arguments).options),
              ListBuilder::kExitOk);
    return Get(c.list);
  }
};

TEST_F(Utf8ListTest, TheUtf8ListIsTheCp437ListCharacterForCharacter) {
  for (const Utf8Case& c : Utf8Cases()) {
    SCOPED_TRACE(c.name);
    const std::string cp437_list = ListOf(c, c.arguments);
    std::vector<std::string> utf8_arguments = c.arguments;
    utf8_arguments.push_back("--utf8");
    const std::string utf8_list = ListOf(c, utf8_arguments);
    ASSERT_NE(cp437_list, utf8_list);  // there is something to convert
    EXPECT_TRUE(utf8_list == Utf8Form(cp437_list));
    EXPECT_EQ(Count(utf8_list, "\r\n"), Count(cp437_list, "\r\n"));
    EXPECT_EQ(Count(utf8_list, "\f"), Count(cp437_list, "\f"));
    if (std::string(c.list) != "LIST.TXT") {
      EXPECT_EQ(Get("LIST.TXT"), c.files.at("LIST.TXT"));
    }
  }
}

TEST_F(Utf8ListTest, PageHeadingsAndControlBytesInUtf8) {
  const Utf8Case c = Utf8Cases()[0];
  const std::string list = ListOf(c, {"--utf8"});
  // A page break is the form feed and the heading, its double line in
  // box-drawing characters.
  EXPECT_NE(list.find("\r\n\f Caf\u00E9 \u2591\u2592\u2593"), std::string::npos);
  std::string double_line;
  for (int i = 0; i < 80; ++i) double_line += "\u2550";
  EXPECT_NE(list.find("\r\n" + double_line + "\r\n"), std::string::npos);
  // The control bytes of a line are the text's, not the PC's pictures.
  EXPECT_NE(list.find("\r\ntab\there \x01\x02 arrow\x1A\x1B sound\x07\r\n"), std::string::npos);
  EXPECT_NE(list.find("\u2302 house"), std::string::npos);
  EXPECT_NE(list.find("Fa\u00E7ade \u00BD\u255C\u2557"), std::string::npos);
}

TEST_F(Utf8ListTest, AFailedWriteKeepsThePreviousList) {
  // The second write fails: a line longer than the buffer goes out in
  // converted pieces of its own, other lines a buffer at a time.
  const struct {
    const char* name;
    std::string dir;
  } cases[] = {
      {"ALongLine", Lines({std::string(3 * ListWriter::kBufferSize, '\xCD')})},
      {"ManyLines", JoinLines(std::vector<std::string>(20000, "\xC9\xCD\xBB line"))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Put("DIR1", c.dir);
    Put("LIST.TXT", Lines({"Previous list"}));
    Put("KLVLIST.CFG", Lines({"OUTFILE=LIST.TXT", "DIR1"}));
    FaultPlan disk_full;
    disk_full.fail_write_at = 2;
    ScopedFaultPlan faults(disk_full);
    ListBuilder builder(host_->platform());
    EXPECT_EQ(builder.Run("KLVLIST.CFG", ParseListArguments({"--utf8"}).options),
              ListBuilder::kExitFileErrors);
    EXPECT_EQ(Get("LIST.TXT"), Lines({"Previous list"}));
    EXPECT_FALSE(Exists("LIST.TXT.NEW"));
  }
}

TEST(ListArguments, Utf8IsTakenOutInItsOneSpelling) {
  ListArguments parsed = ParseListArguments({"KLVLIST.CFG", "--utf8"});
  EXPECT_TRUE(parsed.options.utf8);
  EXPECT_EQ(parsed.rest, (std::vector<std::string>{"KLVLIST.CFG"}));
  // Any other spelling is left for the command line's rules, which refuse it.
  parsed = ParseListArguments({"KLVLIST.CFG", "--utf-8", "--UTF8", "--utf8=yes"});
  EXPECT_FALSE(parsed.options.utf8);
  EXPECT_EQ(parsed.rest.size(), 4u);
}

}  // namespace
}  // namespace kalvo::testing

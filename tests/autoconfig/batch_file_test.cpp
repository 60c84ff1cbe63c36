// HEADS.BAT as the option answers make it, from the listing of the
// configuration files in the current directory, and what a failure of the
// listing, its reading or the writing leaves.
#include <filesystem>
#include <optional>

#include "autoconfig_fixture.h"
#include "support/fault_seam.h"

namespace kalvo {
namespace {

const std::string kHead =
    Lines({"@ECHO OFF", "CLS", "REM THIS BATCH FILE CREATED BY KVCONFIG 12-22-2026 14:30:00"});

class BatchFileTest : public AutoConfigTest {
 protected:
  BatchFileTest() {
    // One conference without directories: no file is created, so the
    // listing shows the files that were there before.
    Put("PCB/MAIN/CNAMES", Cnames({{"Main", "", "", ""}}));
  }
  /// The run up to the offer, taken; `options` answers the option screen
  /// (and the questions after it); the closing screen's key.
  int RunWithOptions(const std::string& options) {
    return Run(Answers("9999") + "Y\r" + "\r" + options + "\r");
  }
};

TEST_F(BatchFileTest, OptionAnswersGiveTheLinesOptions) {
  struct Case {
    std::string keys;
    std::string conf0, conf12;
  };
  const Case cases[] = {
      {"TB\r", "/B/T", "/B/T"},
      {"MTB\r", "/B/M/T", "/B/M/T"},
      {"BB\r", "/B", "/B"},
      {"NONE\r", "", ""},
      {"N\r", "", ""},
      {"B,T\r", "/T", "/T"},
      {"B,\r", "", ""},
      {"tb\r", "/B/T", "/B/T"},
      {"P\rYNYnyy", "/B/T", "/M/T"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    MoveTo(root_);
    Put("CONF0012.CFG", "12");
    Put("CONF0000.CFG", "0");
    EXPECT_EQ(RunWithOptions(c.keys), 0);
    EXPECT_EQ(Get("HEADS.BAT"),
              kHead + Lines({"KALVO30 CONF0000.CFG" + c.conf0, "KALVO30 CONF0012.CFG" + c.conf12}));
  }
}

TEST_F(BatchFileTest, PromptModeAsksThreeQuestionsPerFileInListingOrder) {
  Put("CONF0012.CFG", "12");
  Put("CONF1.CFG", "1");
  Sighting backup{21, 20, " Backup    CONF0012  (Y/N) ? "};
  Sighting menu{21, 20, " Menu ONLY CONF1     (Y/N) ? "};
  Sighting test{21, 20, " Test ONLY CONF1     (Y/N) ? "};
  Watch({&backup, &menu, &test});
  EXPECT_EQ(RunWithOptions("P\rNNYYNN"), 0);
  // A name shorter than eight characters keeps the blanks of the listing.
  EXPECT_EQ(Get("HEADS.BAT"), kHead + Lines({"KALVO30 CONF0012.CFG/T", "KALVO30 CONF1   .CFG/B"}));
  for (const Sighting* s : {&backup, &menu, &test}) {
    ASSERT_TRUE(s->last.has_value()) << s->text;
    EXPECT_EQ(s->last->At(21, 20).fg, 10);
  }
}

TEST_F(BatchFileTest, RefusedOptionAnswersShowWhyAndAskAgain) {
  AtATerminal();
  Put("CONF0000.CFG", "0");
  Sighting with_p{20, 15, " P must NOT be entered with other Parameters! "};
  Sighting invalid{20, 14, " Invalid Parmeter (X) Must be B,T,or M)"};
  Watch({&with_p, &invalid});
  EXPECT_EQ(RunWithOptions("PB\r\rX\rT\r"), 0);
  // Typing took virtual time: the head's stamp is later than kHead's.
  EXPECT_TRUE(Get("HEADS.BAT").ends_with("\r\nKALVO30 CONF0000.CFG/T\r\n")) << Get("HEADS.BAT");
  ASSERT_TRUE(with_p.last.has_value());
  ASSERT_TRUE(invalid.last.has_value());
  EXPECT_EQ(invalid.last->At(20, 14).fg, 14);
  EXPECT_EQ(Beeps(), 3);  // "PB", the empty answer, "X"
}

TEST_F(BatchFileTest, NoConfigurationFileGivesTheHeadOnly) {
  // An older file of another case is replaced under its own name.
  Put("heads.bat", "old");
  Sighting done{8, 1, "                              Setup Done !"};
  Watch({&done});
  EXPECT_EQ(RunWithOptions("N\r"), 0);
  EXPECT_EQ(Get("heads.bat"), kHead);
  EXPECT_FALSE(Exists("HEADS.$$$"));
  EXPECT_NE(Get("CFG.LST").find("File not found"), std::string::npos);
  ASSERT_TRUE(done.last.has_value());
  EXPECT_EQ(RowOf(*done.last, 11), "              your HEADS.BAT file is Ready to Run....  Enjoy!");
  EXPECT_EQ(RowOf(*done.last, 22), "                               Press any Key...");
  // The closing screen is cleared when the key came.
  EXPECT_EQ(ScreenText(), std::string(25, '\n'));
}

TEST_F(BatchFileTest, FailuresKeepTheOldBatchFileAndSayWhy) {
  struct Case {
    const char* name;
    std::function<void()> spoil;
    std::string message;
  };
  testing::FaultPlan read_fault;
  read_fault.fail_read_at = 1;
  std::optional<testing::ScopedFaultPlan> faults;
  const Case cases[] = {
      {"listing", [this] { MakeFolder("cfg.lst"); },
       "     ** ERROR: The Listing of CONF????.CFG into CFG.LST Failed! 75"},
      {"reading",
       [&] {
         // Reads fail from the explanation screen on: the listing is the
         // next file read.
         on_step_ = [&] {
           if (host_->screen().TextAt(1, 9, 13) == "KVCONFIG Tip:" && !faults)
             faults.emplace(read_fault);
         };
       },
       "         ** ERROR: CFG.LST could NOT be Read!  DOS Error 57"},
      {"writing", [this] { MakeFolder("HEADS.$$$"); },
       "       ** ERROR: HEADS.BAT could NOT be Written!  DOS Error 75"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(Host("cfg.lst"));
    std::filesystem::remove_all(Host("HEADS.$$$"));
    MoveTo(root_);
    Put("CONF0000.CFG", "0");
    Put("HEADS.BAT", "old");
    Sighting failure{8, 1, c.message};
    Watch({&failure});
    on_step_ = nullptr;
    c.spoil();
    EXPECT_EQ(RunWithOptions("N\r"), 1);
    EXPECT_EQ(Get("HEADS.BAT"), "old");
    EXPECT_FALSE(std::filesystem::is_regular_file(Host("HEADS.$$$")));
    ASSERT_TRUE(failure.last.has_value());
    EXPECT_EQ(failure.last->At(8, 6).fg, 12);
    EXPECT_EQ(RowOf(*failure.last, 11), "              your HEADS.BAT file has NOT been Changed.");
    faults.reset();
  }
}

}  // namespace
}  // namespace kalvo

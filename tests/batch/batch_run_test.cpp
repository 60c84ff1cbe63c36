// kvbatch's run of a batch file against fake programs: which programs start,
// with which command line and in which folder, what it reports, and the
// status it returns.
#include "batch/batch_run.h"

#include <gtest/gtest.h>

#include <sstream>

#include "batch/batch_file.h"
#include "fake_programs.h"
#include "support/temp_folder.h"
#include "support/text_lines.h"

namespace kalvo {
namespace {

// Keeps the batch file in board and the fake programs in bin, so the log can tell in which of the
// two folders a program was started.
class BatchRunTest : public ::testing::Test {
 protected:
  void SetUp() override { folder_.MakeFolder("board"); }

  /// Runs batch file text `bytes` from board/HEADS.BAT; returns the status.
  int Run(const std::string& bytes, BatchOptions options = {}) {
    folder_.Put("board/HEADS.BAT", bytes);
    std::string error;
    const auto file = ReadBatchFile(folder_ / "board/HEADS.BAT", &error);
    EXPECT_TRUE(file.has_value()) << error;
    // The expectation above reports a failed read but does not end the function, so the empty
    // result must be caught before it is used. No test expects -1.
    if (!file) return -1;
    // Messages name the file as given here, HEADS.BAT, not by its full path.
    BatchRun run(fakes_.bin(), "HEADS.BAT", out_, err_, options);
    return run.Run(*file);
  }

  // Must stay ahead of fakes_, which keeps a reference to it and makes the bin folder in it when
  // constructed.
  TempFolder folder_;
  FakePrograms fakes_{folder_};
  // Both streams collect over all runs of one test, so a test that compares them whole calls Run
  // once.
  std::ostringstream out_;
  std::ostringstream err_;
};

TEST_F(BatchRunTest, EveryLineKindInOneFile) {
  fakes_.Install("kalvo30", 0);
  fakes_.Install("kvinclud", 2);
  fakes_.Install("klvlist", 0);
  const int status = Run(Lines({
      "@ECHO OFF",
      "CLS",
      "REM THIS BATCH FILE CREATED BY KVCONFIG 01-02-2026 03:04:05",
      "",
      "KALVO30 CONF0012.CFG/B/T",
      "d:\\kalvo\\kalvo30.exe  conf1   .cfg /m ",
      "@KvInclud.Exe",
      "GOTO END",
      "KVCOLORS",
      "ECHO Done for \x84mm\x84l\x84",
      "klvlist KLVLIST.CFG",
  }));

  // Each program in the batch file's folder, with the rest of its line as
  // its one argument, blanks inside and at the end kept.
  const std::string board = fakes_.Real("board");
  // Each entry has the name, the number of arguments and the folder, then the argument in
  // brackets. kvinclud had nothing after its name and so gets 0 arguments, not one empty one.
  EXPECT_EQ(fakes_.log(), "kalvo30 1 " + board + "\n[CONF0012.CFG/B/T]\n" +  //
                              "kalvo30 1 " + board + "\n[conf1   .cfg /m ]\n" + "kvinclud 0 " +
                              board + "\n" +  //
                              "klvlist 1 " + board + "\n[KLVLIST.CFG]\n");
  EXPECT_EQ(out_.str(),
            "kvbatch: HEADS.BAT line 5: KALVO30 CONF0012.CFG/B/T: exit status 0\n"
            "kvbatch: HEADS.BAT line 6: d:\\kalvo\\kalvo30.exe  conf1   .cfg /m : exit status 0\n"
            "kvbatch: HEADS.BAT line 7: @KvInclud.Exe: exit status 2\n"
            "Done for \xC3\xA4mm\xC3\xA4l\xC3\xA4\n"
            "kvbatch: HEADS.BAT line 11: klvlist KLVLIST.CFG: exit status 0\n"
            "kvbatch: HEADS.BAT: 5 programs, 2 failed, 1 line skipped; exit status 127\n");
  // The line that is not the suite's and the missing program stop nothing.
  EXPECT_EQ(err_.str(),
            "kvbatch: HEADS.BAT line 8: GOTO END: not a program of the suite, skipped\n"
            "kvbatch: HEADS.BAT line 9: KVCOLORS: kvcolors is not installed in " +
                fakes_.bin() + "\n");
  // The missing program's 127 outranks the 2 from kvinclud.
  EXPECT_EQ(status, kStatusNotInstalled);
}

TEST_F(BatchRunTest, WorstStatusOfTheProgramsRun) {
  struct Case {
    int first, second;
    std::string extra_line;
    int expected;
  };
  for (const Case& c : {Case{0, 0, "", 0}, Case{2, 1, "", 2}, Case{1, 0, "", 1},
                        Case{0, 0, "GOTO END", 1}, Case{0, 3, "GOTO END", 3}}) {
    SCOPED_TRACE(std::to_string(c.first) + " " + std::to_string(c.second) + " " + c.extra_line);
    // kvinclud's 2 is a failure (kalvo30's would stop the batch).
    fakes_.Install("kvinclud", c.first);
    fakes_.Install("klvlist", c.second);
    EXPECT_EQ(Run(Lines({"@ECHO OFF", "KVINCLUD", c.extra_line, "KLVLIST A.CFG"})), c.expected);
  }
}

TEST_F(BatchRunTest, EchoOnShowsEachLineThatHasNoAt) {
  fakes_.Install("kalvo30", 0);
  // Echo is on at the start. A line with @ is not shown even then, and ECHO by itself is shown
  // first and then answered with the state. Once echo is off only the answer remains.
  Run(Lines({"REM nightly", "@REM quiet", "ECHO", "KALVO30 CONF0000.CFG", "@ECHO OFF", "ECHO",
             "REM not shown"}));
  EXPECT_EQ(out_.str(),
            "REM nightly\n"
            "ECHO\nECHO is on\n"
            "KALVO30 CONF0000.CFG\n"
            "kvbatch: HEADS.BAT line 4: KALVO30 CONF0000.CFG: exit status 0\n"
            "ECHO is off\n"
            "kvbatch: HEADS.BAT: 1 program, 0 failed; exit status 0\n");
}

TEST_F(BatchRunTest, AUserStopInAProgramStopsTheBatch) {
  // kalvo30 ends with 2 after its Esc or Ctrl-C (it reads Ctrl-C as a key,
  // so kvbatch sees no signal), the other programs with 130 after Ctrl-C.
  // Any other status, 2 from another program too, is a failure: the batch
  // goes on.
  // So is kalvo30's 2 for a tail in the Linux form of an option, which it
  // refuses before it reads any key.
  struct Case {
    std::string program;
    int status;
    std::string stop;  // the reason kvbatch gives, empty when it goes on
    int expected;
    std::string tail = "X";
  };
  for (const Case& c : {
           Case{"kalvo30", 2, "kalvo30 was stopped by the user: status 2, its Esc or Ctrl-C", 130},
           Case{"kalvo30", 130, "kalvo30 was stopped by Ctrl-C: status 130", 130},
           Case{"kvinclud", 130, "kvinclud was stopped by Ctrl-C: status 130", 130},
           Case{"kvinclud", 2, "", 2},
           Case{"kalvo30", 1, "", 1},
           Case{"kalvo30", 2, "", 2, "--force"},
       }) {
    SCOPED_TRACE(c.program + " " + std::to_string(c.status));
    folder_.Put("calls.log", "");
    out_.str("");
    err_.str("");
    fakes_.Install(c.program, c.status);
    fakes_.Install("klvlist", 0);
    EXPECT_EQ(Run(Lines({"@ECHO OFF", c.program + " " + c.tail, "KLVLIST A.CFG"})), c.expected);
    const bool klvlist_ran = fakes_.log().find("klvlist") != std::string::npos;
    EXPECT_EQ(klvlist_ran, c.stop.empty());
    EXPECT_EQ(err_.str(), c.stop.empty() ? ""
                                         : "kvbatch: HEADS.BAT: stopped after line 2 (" + c.stop +
                                               "); the lines after it were not run\n");
  }
}

TEST_F(BatchRunTest, DriveChangesAndCdChooseTheFolderOfTheNextPrograms) {
  // C: is a board whose folders are spelled in lower case on disk; E: is
  // the batch file's folder, where the run starts.
  folder_.MakeFolder("c/pcb/gen");
  folder_.MakeFolder("board/sub");
  folder_.Put("board/DRIVES.CFG", Lines({"C:=" + fakes_.Real("c"), "E:=" + fakes_.Real("board")}));
  fakes_.Install("kalvo30", 0);
  const int status = Run(Lines({
      "@ECHO OFF",
      "C:",  // another drive: its root
      "KALVO30 ONE",
      "CD \\PCB\\GEN",  // any case, from the root of the current drive
      "KALVO30 TWO",
      "CD",  // shows where it is
      "cd ..",
      "E:",  // back to the drive the run started on, where it was
      "KALVO30 THREE",
      "C:",  // C: is where its CD left it
      "KALVO30 FOUR",
      "D:",            // not mapped
      "CD \\NOWHERE",  // no such folder
      "CHDIR E:SUB",   // another drive's folder: the current one stays
      "KALVO30 FIVE",
      "E:",
      ":: the last program runs in E:\\SUB",
      "KALVO30 SIX",
      ":END",
  }));

  const std::string c = fakes_.Real("c");
  const std::string board = fakes_.Real("board");
  EXPECT_EQ(fakes_.log(), "kalvo30 1 " + c + "\n[ONE]\n" +              //
                              "kalvo30 1 " + c + "/pcb/gen\n[TWO]\n" +  //
                              "kalvo30 1 " + board + "\n[THREE]\n" +    //
                              "kalvo30 1 " + c + "/pcb\n[FOUR]\n" +     //
                              "kalvo30 1 " + c + "/pcb\n[FIVE]\n" +     //
                              "kalvo30 1 " + board + "/sub\n[SIX]\n");
  EXPECT_NE(out_.str().find("line 5: KALVO30 TWO: exit status 0\nC:\\PCB\\GEN\n"),
            std::string::npos)
      << out_.str();
  EXPECT_NE(out_.str().find(": 6 programs, 0 failed, 2 lines skipped; exit status 1\n"),
            std::string::npos)
      << out_.str();
  // The lines that failed say why; a line that ends in a colon is quoted,
  // so no colon is doubled.
  EXPECT_EQ(err_.str(),
            "kvbatch: HEADS.BAT line 12: 'D:': drive D: is not mapped in " + board +
                "/DRIVES.CFG"
                ", skipped\n"
                "kvbatch: HEADS.BAT line 13: CD \\NOWHERE: no such folder (Linux path " +
                c + "/NOWHERE), skipped\n");
  EXPECT_EQ(status, 1);
}

TEST_F(BatchRunTest, WithoutDrivesCfgADriveChangeIsAnErrorOfItsLine) {
  fakes_.Install("kalvo30", 0);
  EXPECT_EQ(Run(Lines({"@ECHO OFF", "C:", "KALVO30 ONE"})), 1);
  EXPECT_EQ(fakes_.log(), "kalvo30 1 " + fakes_.Real("board") + "\n[ONE]\n");
  EXPECT_EQ(err_.str(),
            "kvbatch: HEADS.BAT line 2: 'C:': drive C: is not mapped, and no DRIVES.CFG was found "
            "in " +
                fakes_.Real("board") + ", skipped\n");
}

TEST_F(BatchRunTest, AMalformedDrivesCfgRunsNothing) {
  // Every program would stop at start for it.
  folder_.Put("board/DRIVES.CFG", "C:/srv/pcb\r\n");
  fakes_.Install("kalvo30", 0);
  EXPECT_EQ(Run(Lines({"@ECHO OFF", "KALVO30 ONE"})), 1);
  EXPECT_EQ(fakes_.log(), "<missing>");
  EXPECT_EQ(err_.str(),
            "kvbatch: HEADS.BAT: DRIVES.CFG line 1: \"C:/srv/pcb\" is not of the form X:=/host/dir "
            "(in " +
                fakes_.Real("board") + "); nothing was run\n");
}

TEST_F(BatchRunTest, PauseWaitsForAKeyOnlyWhenSomeoneWatches) {
  struct Case {
    bool watched;
    bool key;  // a key ended the wait (else Ctrl-C)
    int expected;
  };
  for (const Case& c : {Case{false, false, 0}, Case{true, true, 0}, Case{true, false, 130}}) {
    SCOPED_TRACE(std::to_string(c.watched) + " " + std::to_string(c.key));
    folder_.Put("calls.log", "");
    out_.str("");
    err_.str("");
    fakes_.Install("klvlist", 0);
    int waits = 0;
    BatchOptions options;
    if (c.watched) {
      options.wait_for_key = [&] {
        ++waits;
        return c.key;
      };
    }
    EXPECT_EQ(Run(Lines({"@ECHO OFF", "PAUSE", "KLVLIST A.CFG"}), options), c.expected);
    EXPECT_EQ(waits, c.watched ? 1 : 0);
    EXPECT_EQ(out_.str().find("Press any key to continue . . ."),
              c.watched ? 0 : std::string::npos);
    EXPECT_EQ(fakes_.log().empty(), c.expected != 0);
    EXPECT_EQ(err_.str(), c.expected == 0 ? ""
                                          : "kvbatch: HEADS.BAT: stopped after line 2 (Ctrl-C at "
                                            "PAUSE); the lines after it were not run\n");
  }
}

TEST_F(BatchRunTest, DryRunPassesItOnAndStartsNoOtherProgram) {
  // kalvo30, kvinclud and klvupd3 get --dry-run before their command line;
  // klvlist has no dry run, so it is only listed. The folder commands are
  // followed; at a terminal CLS and PAUSE do nothing.
  folder_.MakeFolder("board/sub");
  fakes_.Install("kalvo30", 0);
  fakes_.Install("kvinclud", 1);
  fakes_.Install("klvupd3", 0);
  fakes_.Install("klvlist", 0);
  BatchOptions options;
  options.dry_run = true;
  options.terminal = true;
  int waits = 0;
  options.wait_for_key = [&] { return ++waits, true; };
  const int status =
      Run(Lines({"ECHO nightly", "@ECHO OFF", "CLS", "KALVO30 CONF0012.CFG/F", "PAUSE", "CD SUB",
                 "KVINCLUD", "KLVUPD3", "KLVLIST KLVLIST.CFG", "KVCOLORS", "COPY A B"}),
          options);

  const std::string board = fakes_.Real("board");
  EXPECT_EQ(fakes_.log(), "kalvo30 2 " + board + "\n[--dry-run]\n[CONF0012.CFG/F]\n" +  //
                              "kvinclud 1 " + board + "/sub\n[--dry-run]\n" +           //
                              "klvupd3 1 " + board + "/sub\n[--dry-run]\n");
  EXPECT_EQ(waits, 0);
  EXPECT_EQ(out_.str(),
            "ECHO nightly\nnightly\n"
            "kvbatch: HEADS.BAT line 4: KALVO30 CONF0012.CFG/F: exit status 0\n"
            "kvbatch: HEADS.BAT line 7: KVINCLUD: exit status 1\n"
            "kvbatch: HEADS.BAT line 8: KLVUPD3: exit status 0\n"
            "kvbatch: HEADS.BAT line 9: KLVLIST KLVLIST.CFG: would run " +
                fakes_.bin() + "/klvlist 'KLVLIST.CFG' in " + board +
                "/sub; not run, klvlist has no dry run\n"
                "kvbatch: HEADS.BAT: dry run: 5 programs, 1 not run, 2 failed, 1 line skipped; "
                "exit status 127\n");
  EXPECT_EQ(err_.str(),
            "kvbatch: HEADS.BAT line 10: KVCOLORS: kvcolors is not installed in " + fakes_.bin() +
                "\n"
                "kvbatch: HEADS.BAT line 11: COPY A B: not a program of the suite, would be "
                "skipped\n");
  // The status the real run would end with, given the dry runs' statuses.
  EXPECT_EQ(status, kStatusNotInstalled);
}

TEST_F(BatchRunTest, QuietShowsOnlyWhatNeedsTheSysop) {
  // What went well is not shown, kvbatch's own lines (echo, ECHO, CD)
  // neither; a program that failed or wrote to standard error is shown
  // with its output, its standard error and its status line, then the
  // summary. At a terminal CLS and PAUSE do nothing.
  struct Case {
    std::string name;
    int status;
    std::string extra;       // what the generator's stand-in runs
    std::string extra_line;  // a last line of the batch file
    std::string out, err;
    int expected;
  };
  const std::string status_line = "kvbatch: HEADS.BAT line 6: KALVO30 CONF0012.CFG: exit status ";
  for (const Case& c : {
           Case{"all well", 0, "echo screen", "", "", "", 0},
           Case{"a warning", 0, "echo screen; echo 'kalvo30: warning' >&2", "",
                "screen\n" + status_line +
                    "0\nkvbatch: HEADS.BAT: 2 programs, 0 failed; exit status 0\n",
                "kalvo30: warning\n", 0},
           Case{"a failure", 1, "echo screen", "",
                "screen\n" + status_line +
                    "1\nkvbatch: HEADS.BAT: 2 programs, 1 failed; exit status 1\n",
                "", 1},
           Case{"a line skipped", 0, "echo screen", "GOTO END",
                "kvbatch: HEADS.BAT: 2 programs, 0 failed, 1 line skipped; exit status 1\n",
                "kvbatch: HEADS.BAT line 7: GOTO END: not a program of the suite, skipped\n", 1},
       }) {
    SCOPED_TRACE(c.name);
    out_.str("");
    err_.str("");
    fakes_.Install("klvlist", 0, "echo list built");
    fakes_.Install("kalvo30", c.status, c.extra);
    BatchOptions options;
    options.quiet = true;
    options.terminal = true;
    int waits = 0;
    options.wait_for_key = [&] { return ++waits, true; };
    EXPECT_EQ(Run(Lines({"ECHO nightly", "CLS", "CD", "KLVLIST A.CFG", "PAUSE",
                         "KALVO30 CONF0012.CFG", c.extra_line}),
                  options),
              c.expected);
    EXPECT_EQ(out_.str(), c.out);
    EXPECT_EQ(err_.str(), c.err);
    EXPECT_EQ(waits, 0);
  }
}

TEST_F(BatchRunTest, AProgramThatCannotStartIsReported) {
  // The file exists but has no execute permission, so this is a failed start and not a missing
  // program.
  folder_.Put("bin/klvlist", "not a program");  // not executable
  fakes_.Install("kalvo30", 0);
  EXPECT_EQ(Run(Lines({"@ECHO OFF", "KLVLIST A.CFG", "KALVO30 CONF0000.CFG"})), kStatusCannotStart);
  EXPECT_NE(err_.str().find("line 2: KLVLIST A.CFG: cannot start " + fakes_.bin() +
                            "/klvlist: Permission denied"),
            std::string::npos)
      << err_.str();
  // The batch went on to the next line after the failed start.
  EXPECT_EQ(fakes_.log(), "kalvo30 1 " + fakes_.Real("board") + "\n[CONF0000.CFG]\n");
}

TEST_F(BatchRunTest, ABatchFileIsFoundInAnyCase) {
  folder_.Put("board/HEADS.BAT", "KVCONFIG\r\n");
  std::string error;
  const auto file = ReadBatchFile(folder_ / "board/heads.bat", &error);
  ASSERT_TRUE(file.has_value()) << error;
  // The path has the spelling found on disk, not the one asked for.
  EXPECT_EQ(file->path, folder_ / "board/HEADS.BAT");
  EXPECT_EQ(file->lines, std::vector<std::string>{"KVCONFIG"});
  EXPECT_FALSE(ReadBatchFile(folder_ / "board/NIGHTLY.BAT", &error).has_value());
  EXPECT_NE(error.find("NIGHTLY.BAT: No such file or directory"), std::string::npos) << error;
  // A folder can be found by name but not read as a batch file, so it has its own message.
  EXPECT_FALSE(ReadBatchFile(folder_ / "board", &error).has_value());
  EXPECT_NE(error.find("Is a directory"), std::string::npos) << error;
}

}  // namespace
}  // namespace kalvo

// The HEADS.BAT offer after the configuration run: the explanation of the
// generator's options, the option screen, the listing of the configuration
// files and the batch file made from it.
#include "autoconfig/autoconfig.h"
#include "autoconfig/heads_bat.h"
#include "common/board_file_names.h"
#include "common/field_edit.h"
#include "common/temporary_file.h"
#include "common/text_helpers.h"

namespace kalvo {

namespace {

/// HEADS.BAT is written under this name and renamed over the old one when
/// whole.
constexpr std::string_view kBatchTemporary = "HEADS.$$$";

// Blank line of 68 columns, as wide as the text lines of the two option screens, so that printing
// it covers what a row held across the same width.
const std::string kBlank(68, ' ');

// The three refusals on the option screen all pass this name to Refused, so they are reported
// under one field.
constexpr std::string_view kOptionsField = "HEADS.BAT OPTIONS SELECTION";

}  // namespace

// Asks until the answer holds a Y or an N. Y goes on to MakeBatchFile, which records its own
// outcome; N records the refusal and leaves the exit status alone. Any other answer, an empty one
// included, is refused and the box is drawn again.
void AutoConfig::OfferBatchFile() {
  for (;;) {
    console_.PrintTexts({
        {17, 15, 10, 0, " I can create a HEADS.BAT file for you that can be used "},
        {18, 15, 10, 0, " to AutoMatically Create all your DIR HEADERS and MENUS."},
        {19, 15, 10, 0, std::string(56, ' ')},
        {20, 15, 10, 0, "      Would You like me to Create this for you?         "},
        {21, 15, 10, 0, " "},
        {22, 15, 10, 0, "                  (Y/N) => "},
    });
    const std::string answer = UpperAscii(FieldEdit(platform_, 22, 42, "GEN", 3));
    FlushKeyboard(platform_);
    // Y is looked for first and anywhere in the answer, so "yes" counts as Y and an answer with
    // both letters, such as "NY", also creates the file.
    if (answer.find('Y') != std::string::npos) {
      MakeBatchFile();
      return;
    }
    if (answer.find('N') != std::string::npos) {
      record_.batch_file = "not written (the offer was answered N)";
      return;
    }
    platform_.sound.Beep();
    Refused("Create HEADS.BAT (Y/N)", answer, "it holds neither Y nor N");
  }
}

// Works in a fixed order: options, listing, names from the listing, lines in memory, and only then
// the file. Each step that can fail returns a DOS error number; a failure is put in the record,
// shown by ClosingScreen and ends the offer, so the later steps never work on a partial result.
void AutoConfig::MakeBatchFile() {
  ExplainOptions();
  // Set by AskOptionLetters once it accepts an answer. When it is true the returned letters are
  // not used, because each configuration file gets its own options from PromptOptions.
  bool prompt = false;
  const std::string letters = AskOptionLetters(&prompt);
  console_.SetColor(7, 0);
  std::vector<std::string> names;
  if (int error = ListConfigFiles()) {
    files_.ReportFailure(error);
    record_.batch_file = "not written (error " + std::to_string(error) + " listing " +
                         std::string(kConfigFilePattern) + " into " +
                         std::string(kListingFileName) + ")";
    ClosingScreen("     ** ERROR: The Listing of CONF????.CFG into CFG.LST Failed!" +
                  ConsoleNumber(error));
    return;
  }
  if (int error = ListedConfigNames(&names)) {
    files_.ReportFailure(error);
    record_.batch_file = "not written (error " + std::to_string(error) + " reading " +
                         std::string(kListingFileName) + ")";
    ClosingScreen("         ** ERROR: CFG.LST could NOT be Read!  DOS Error" +
                  ConsoleNumber(error));
    return;
  }
  // All lines are gathered before the file is opened, so in prompt mode the operator's answers for
  // every name are in before anything is written. With no names listed the file consists of its
  // head alone.
  std::vector<std::string> lines = BatchFileHead(platform_.clock.Now());
  for (const std::string& name : names) {
    lines.push_back(BatchRunLine(name, prompt ? PromptOptions(name) : OptionsOfLetters(letters)));
  }
  if (int error = WriteBatchFile(lines)) {
    files_.ReportFailure(error);
    record_.batch_file = "not written (error " + std::to_string(error) + ")";
    ClosingScreen("       ** ERROR: HEADS.BAT could NOT be Written!  DOS Error" +
                  ConsoleNumber(error));
    return;
  }
  // One name gives "written (1 configuration file)"; none gives "written (0 configuration files)".
  record_.batch_file = "written (" + std::to_string(names.size()) +
                       (names.size() == 1 ? " configuration file)" : " configuration files)");
  ClosingScreen("");
}

void AutoConfig::ExplainOptions() {
  console_.SetColor(3, 0);
  console_.ClearWindow();
  const std::string lines[] = {
      "        KVCONFIG Tip:                                               ",
      "        -------------                                               ",
      kBlank,
      "        Before I create your batch file HEADS.BAT, there are a few  ",
      "        command line parameters that Kalvo recognizes that you may  ",
      "        wish to use...                                              ",
      kBlank,
      "        /B  Instructs Kalvo to BACKUP all Directories PRIOR to the  ",
      "            processing of the files.                                ",
      kBlank,
      "        /M  Instructs Kalvo to ONLY create a DIR MENU for the Conf, ",
      "            and NOT create New DIR LISTS.                           ",
      kBlank,
      "        /T  Test operation. Kalvo will NOT overwrite your existing  ",
      "            DIR MENUS -or- DIR LIST files. Useful if your not a     ",
      "            very trusting person with running new software...! All  ",
      "            Files will be written to (Filename.NEW).                ",
      kBlank,
      "        THE NEXT SCREEN WILL ASK YOU IF YOU WANT TO USE ANY OF      ",
      "        THESE FEATURES AND INSERT THEM INTO THE HEADS.BAT FOR YOU!  ",
      kBlank,
  };
  for (const std::string& line : lines) console_.PrintLine(line);
  console_.Print("                    Press Enter to Continue...");
  platform_.keyboard.WaitKey();
}

// The screen is drawn once; the loop below repeats only the entry field and the message row. It
// ends by the return in the accepted case, the one place that sets the caller's prompt flag; a
// break leaves just the switch and so asks again.
std::string AutoConfig::AskOptionLetters(bool* prompt) {
  console_.SetColor(3, 0);
  console_.ClearWindow();
  const std::string intro[] = {
      "        HEADS.BAT  OPTIONS SELECTION                                ",
      "        ----------------------------                                ",
      kBlank,
      "        Enter the option(s) you wish to add to each execution       ",
      "        of Kalvo in the HEADS.BAT file. Do NOT use COMMAS or        ",
      "        SPACES inbetween... You may use any or all Options in       ",
      "        any order.                                                  ",
  };
  for (const std::string& line : intro) console_.PrintLine(line);
  console_.SetColor(15, 0);
  console_.PrintLine("                    B = Backup Option                               ");
  console_.PrintLine("                    M = Menus Only Option                           ");
  console_.PrintLine("                    T = Test Option                                 ");
  console_.SetColor(3, 0);
  console_.PrintLine(kBlank);
  console_.PrintLine("                           -OR-                                     ");
  console_.PrintLine(kBlank);
  console_.SetColor(2, 0);
  console_.PrintLine("        Enter P and I'll PROMPT you on every Conference for any     ");
  console_.PrintLine("        option(s) you may want... (Cant get any easier!)            ");
  console_.PrintLine(kBlank);
  console_.SetColor(6, 0);
  console_.PrintLine("        Enter N or  NONE if you Dont' want ANY Options...           ");
  for (;;) {
    console_.SetColor(7, 0);
    // Removes the message that a refused answer left on row 20.
    console_.ClearCells(20, 1, 78);
    FlushKeyboard(platform_);
    console_.SetColor(15, 4);
    // The answer is checked in capitals but kept as typed, so that a refusal quotes what the
    // operator entered.
    const std::string answer_text = FieldEdit(platform_, 19, 27, "GEN", 5);
    const OptionAnswer answer = CheckOptionAnswer(UpperAscii(answer_text));
    switch (answer.outcome) {
      case OptionAnswer::Outcome::kAccepted:
        *prompt = answer.prompt;
        return answer.letters;
      case OptionAnswer::Outcome::kEmpty:
        platform_.sound.Beep();
        Refused(kOptionsField, answer_text, "no option was given");
        break;
      case OptionAnswer::Outcome::kPromptWithOthers:
        platform_.sound.Beep();
        console_.PrintAt(20, 15, 14, 0, " P must NOT be entered with other Parameters! ");
        // Refused comes before the pause: with answers from a pipe the run ends there and does not
        // wait for a reader.
        Refused(kOptionsField, answer_text, "P is given with other options");
        Pause(5);
        break;
      case OptionAnswer::Outcome::kInvalid:
        platform_.sound.Beep();
        console_.PrintAt(
            20, 14, 14, 0,
            " Invalid Parmeter (" + std::string(1, answer.invalid) + ") Must be B,T,or M)");
        Refused(kOptionsField, answer_text,
                std::string(1, answer.invalid) + " is not an option (B, M, T, P or N)");
        Pause(5);
        break;
    }
  }
}

int AutoConfig::ListConfigFiles() {
  // Listed under a temporary name and put in the place of an older listing
  // when whole, so a run cut short leaves the one or the other.
  TemporaryFile listing(files_, TemporaryNameOf(kListingFileName));
  // Marked as created before the command runs, because the command itself writes the file; there
  // is no open here whose success could be awaited first.
  listing.Created();
  const int error = platform_.commands.DirListing(kConfigFilePattern, listing.name());
  // The listing is the tool's own work file: a link at its name is not
  // the sysop's, and the listing takes the link's place.
  return error != dos::kOk
             ? error
             : listing.PutInPlaceOf(kListingFileName, false, LinkAtName::kReplaceLink);
}

// Appends the names found to the caller's list; lines in which ListedConfigName finds none are
// skipped. After an error the list may hold only part of the names, so the caller must not use it.
int AutoConfig::ListedConfigNames(std::vector<std::string>* names) {
  std::unique_ptr<DosFile> listing;
  if (int error = files_.OpenRead(kListingFileName, &listing)) return error;
  std::string line;
  for (;;) {
    int error = listing->ReadLine(&line);
    // The end of the file arrives as an error number too, so it has to be told apart before the
    // general test, or every listing would count as failed.
    if (error == dos::kInputPastEnd) break;
    if (error != dos::kOk) return error;
    if (std::optional<std::string> name = ListedConfigName(line)) names->push_back(*name);
  }
  return listing->Close();
}

// Puts the three questions for one file on the same row, one after the other. Y to Backup and Test
// but not to Menu gives "/B/T"; three refusals give an empty string.
std::string AutoConfig::PromptOptions(const std::string& name) {
  struct Question {
    std::string_view text;
    std::string_view option;
  };
  // The texts are padded to one width, so each question fully covers the one before it.
  const Question questions[] = {
      {" Backup    ", "/B"}, {" Menu ONLY ", "/M"}, {" Test ONLY ", "/T"}};
  std::string options;
  for (const Question& q : questions) {
    console_.PrintAt(21, 20, 10, 0, std::string(q.text) + name + "  (Y/N) ? ");
    if (AskYesNo(platform_) == "Y") options += q.option;
  }
  return options;
}

// Returns 0 or the first error met. The old HEADS.BAT is replaced only after both commit and close
// have succeeded.
int AutoConfig::WriteBatchFile(const std::vector<std::string>& lines) {
  TemporaryFile temporary(files_, kBatchTemporary);
  std::unique_ptr<DosFile> out;
  if (int error = files_.OpenWrite(temporary.name(), &out)) return error;
  temporary.Created();
  // The single writes are not checked; a failed one shows at the commit below at the latest.
  for (const std::string& line : lines) out->WriteLine(line);
  int error = out->Commit();
  // Closed even after a failed commit, whose error then takes precedence over that of the close.
  const int close_error = out->Close();
  out.reset();
  if (error == dos::kOk) error = close_error;
  return error != dos::kOk ? error : temporary.PutInPlaceOf(kBatchFileName);
}

// An empty text means success. Any other text is shown as the failure and makes the exit status 1,
// so callers need not set it themselves.
void AutoConfig::ClosingScreen(std::string_view failure) {
  console_.SetColor(7, 0);
  console_.ClearWindow();
  if (failure.empty()) {
    console_.PrintAt(8, 1, "                              Setup Done !");
    console_.PrintAt(11, 1, "              your HEADS.BAT file is Ready to Run....  Enjoy!");
  } else {
    exit_status_ = 1;
    console_.PrintAt(8, 1, 12, 0, failure);
    console_.PrintAt(11, 1, 7, 0, "              your HEADS.BAT file has NOT been Changed.");
  }
  console_.PrintAt(22, 1, "                               Press any Key...");
  platform_.keyboard.WaitKey();
  console_.ClearWindow();
}

}  // namespace kalvo

/*
 * Keeps the wording of the upgrade's screens as tables; nothing here prints. Both functions hand
 * out references to tables that are built on the first call and then live until the program ends,
 * so a caller may keep the reference but cannot change the text through it. The lines are views of
 * string literals, so no characters are copied. A block's number is its colour, and its lines go
 * from top to bottom.
 */
#include "upgrade/explanations.h"

namespace kalvo {

// The blocks hold 5, 5, 5, 3 and 1 lines, 19 together, so text begun on row 4 ends on row 22. The
// blank strings count as lines and keep the blocks apart; one line more moves down whatever is
// printed next.
const std::vector<TextBlock>& OverviewText() {
  static const std::vector<TextBlock> kText = {
      {11,
       {"      Several tasks need to be performed in order to upgrade an Kalvo ",
        "      2.x system to Kalvo 3.x! This upgrade utility will do everything",
        "      required, IF you let it! YOU SHOULD BACKUP YOUR ENTIRE \\KALVO   ",
        "      DIRECTORY PRIOR TO RUNNING THIS PROGRAM! (Zip it to a floppy)...", "   "}},
      {10,
       {"      1. Create New CONFxxxx.CFG files using Ver 2.x CONFxxx.CFG Files",
        "      2. Chg KALVO20 to KALVO30 and CONFxxx to CONFxxxx in HEADS.BAT  ",
        "      3. Chg KLVxxx.ddd to KLVxxxx.ddd FILESPECS in all DIRS          ",
        "      4. RENAME CONFxxx.COL color files to CONFxxxx.COL               ", " "}},
      {7,
       {"      Each step is explained before it is done, and you may say Y or N",
        "      to each one. ALL of the steps are needed to run Kalvo 3.x: those ",
        "      you say N to here must be done by hand before KALVO30 is run...  ",
        "      (or run this utility again later for the steps you skipped).     ", " "}},
      {12,
       {"                            ** WARNING! ** ",
        "      -----------------------------------------------------------     ",
        "      BRING DOWN ALL PCBOARD NODES PRIOR TO RUNNING THIS PROGRAM!     "}},
      {7, {"                         (or it may not work!)                        "}},
  };
  return kText;
}

const StepScreen& StepExplanation(int step) {
  // The entries stand in step order, since the step number is the only key to them. The screens
  // begin on row 5; step 1 is the longest with 5 and 3 lines, reaching row 12. The question is a
  // member of its own, outside the coloured blocks.
  static const StepScreen kSteps[] = {
      {{{13,
         {"      Kalvo 3.x names its configuration files CONFxxxx.CFG (four digits",
          "      after CONF), so that conferences up to 9,999 can be handled. It  ",
          "      also stores the date and time at which each directory was last   ",
          "      processed, so directories that did not change are skipped.       ", " "}},
        {11,
         {"      This step creates a new CONFxxxx.CFG file for every CONFxxx.CFG  ",
          "      file in the current directory, and removes the old file once the ",
          "      new one is written. KALVO30.EXE will NOT run with the old files! "}}},
       " Convert your CFG files (Y/N) ?"},
      {{{9,
         {"      If you run Kalvo from a batch file (HEADS.BAT?), every KALVO20.EXE",
          "      in it must become KALVO30.EXE, and every CONFxxx.CFG must become  ",
          "      CONFxxxx.CFG. HEADS.BAT in the current directory is tried first;  ",
          "      if it is not there, you are asked for the name of your batch file.", " "}},
        {7, {" Non-destructive! If you use /M, /B, or /T parms, they will remain!   "}}},
       " Convert your BAT files (Y/N) ?"},
      {{{15,
         {"      Kalvo 2.x named the DIR header files KLVxxx.ddd; Kalvo 3.x names  ",
          "      them KLVxxxx.ddd. This step runs KVINCLUD.EXE, which puts the new ",
          "      header FILESPEC at the top of every DIR file; without it PCBoard  ",
          "      never shows the new header files. The old header files are then  ",
          "      renamed to their new names.                                       ", " ",
          "  (if you have very little memory this step may not work!)            "}}},
       " Convert your KLV filespecs (Y/N) ?"},
      {{{11,
         {"      Kalvo 2.x kept the colour definitions of a conference in the file ",
          "      CONFxxx.COL; Kalvo 3.x keeps them in CONFxxxx.COL.               ", " "}},
        {5,
         {"      This step renames every CONFxxx.COL file to CONFxxxx.COL, and the",
          "      default colour file CONF999.COL to CONF9999.COL.                 "}}},
       " RE-Name your .COLor files (Y/N) ?"},
  };
  // Step 1 is kSteps[0] and step 4 is kSteps[3]. The number is not checked here, so the caller
  // must pass 1 to 4.
  return kSteps[step - 1];
}

}  // namespace kalvo

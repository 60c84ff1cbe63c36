// The lines of a DIR menu, each with its @X colour codes and CR LF, built
// from the conference's colour scheme.
#pragma once

#include <string>
#include <string_view>

#include "common/colour_file.h"

namespace kalvo {

/// The normal colour code that ends every coloured piece.
inline constexpr std::string_view kNormalCode = "@X07";
/// What the menu and the screen show for a directory whose DIR file is
/// missing.
inline constexpr std::string_view kMissingMarker = " {missing}            ";

/// The board name centred in 77 characters (cut to 77 first).
std::string CentreBoardName(std::string_view board_name);

class MenuText {
 public:
  /// Cheap: a view of the scheme, made for every line of the menu.
  explicit MenuText(const ColourScheme& scheme) : scheme_(scheme) {}

  /// The box at the top, after the opening codes: lines 1 to 6.
  std::string Top(std::string_view centred_name) const;
  /// Appends one directory line to `out` (a buffer used again line after
  /// line); `description` is already 35 characters wide.
  void AppendDirectoryLine(std::string& out, int number, std::string_view description, double files,
                           double bytes) const;
  /// A subtotal line; an empty label gives " (SubTotals)".
  std::string SubtotalLine(std::string_view label, double files, double bytes) const;
  std::string TextLine(std::string_view text) const;
  static std::string BlankLine();
  /// The totals box after the last record line.
  std::string Totals(double files, double bytes) const;

 private:
  const std::string& Code(ColourElement element) const { return scheme_.codes[element]; }

  const ColourScheme& scheme_;
};

}  // namespace kalvo

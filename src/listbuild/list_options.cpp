/*
 * Sorts the command line in one pass: words with a known prefix set their option, and the others
 * keep their order in `rest`. A bad value does not stop the pass but leaves a message in `error`,
 * which the caller has to check. Of a repeated option the last value stands.
 */
#include "listbuild/list_options.h"

#include <charconv>
#include <string_view>

namespace kalvo {

namespace {

constexpr std::string_view kNewDays = "--new-days=";
constexpr std::string_view kNewSince = "--new-since=";
constexpr std::string_view kOut = "--out=";
constexpr std::string_view kUtf8 = "--utf8";

/// A count of days: digits only, no sign, no blanks.
std::optional<int> ReadDays(std::string_view text) {
  int days = 0;
  // std::from_chars would take a minus sign, so "-3" has to be turned away here.
  if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) {
    return std::nullopt;
  }
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), days);
  // Digits too many for an int, such as "99999999999", end here as an error.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return days;
}

}  // namespace

ListArguments ParseListArguments(const std::vector<std::string>& arguments) {
  ListArguments parsed;
  ListOptions& options = parsed.options;
  auto fail = [&](std::string text) {
    // The first message stays; later ones are dropped.
    if (options.error.empty()) options.error = std::move(text);
  };
  for (const std::string& argument : arguments) {
    std::string_view word = argument;
    if (word.starts_with(kNewDays)) {
      options.new_days = ReadDays(word.substr(kNewDays.size()));
      if (!options.new_days) fail(argument + " is not a number of days");
    } else if (word.starts_with(kNewSince)) {
      options.new_since = ReadIsoDate(word.substr(kNewSince.size()));
      if (!options.new_since) fail(argument + " is not a date YYYY-MM-DD");
    } else if (word.starts_with(kOut)) {
      options.out_file = argument.substr(kOut.size());
      if (options.out_file.empty()) fail(argument + " names no file");
    } else if (word == kUtf8) {
      // Whole word only: "--utf8=1" goes to `rest`.
      options.utf8 = true;
    } else {
      parsed.rest.push_back(argument);
    }
  }
  // A malformed value is empty here and has already set its own message.
  if (options.new_days && options.new_since) {
    fail("--new-days= and --new-since= cannot be used together");
  }
  return parsed;
}

}  // namespace kalvo

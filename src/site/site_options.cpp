/*
 * Turns the command line into a SiteOptions and the system clock into a SiteClock. A bad value
 * does not stop the parse: its message goes into error and the loop goes on, so the caller must
 * look at error before using the other fields.
 */
#include <ctime>

#include "site/site_run.h"

namespace kalvo::site {

SiteOptions ParseSiteArguments(const std::vector<std::string>& arguments) {
  SiteOptions options;
  bool names_only = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (!names_only && argument == "--") {
      names_only = true;
    } else if (!names_only && argument.starts_with("--out=")) {
      options.out = argument.substr(6);
      if (options.out.empty()) options.error = "--out= needs a folder";
    } else if (!names_only && argument.starts_with("--title=")) {
      options.title = argument.substr(8);
    } else if (!names_only && argument.starts_with("--new-days=")) {
      const std::string days = argument.substr(11);
      // Five digits at most keep std::stoi within int, so it cannot throw here; "00007" passes and
      // gives 7.
      const bool digits = !days.empty() && days.size() <= 5 &&
                          days.find_first_not_of("0123456789") == std::string::npos;
      if (digits) {
        options.new_days = std::stoi(days);
      } else {
        options.error = "--new-days needs a number of days from 0 to 99999, not \"" + days + "\"";
      }
    } else {
      options.configs.push_back(argument);
    }
  }
  return options;
}

SiteClock ClockNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{}, utc{};
  localtime_r(&now, &local);
  gmtime_r(&now, &utc);
  SiteClock clock;
  // tm_year counts from 1900 and tm_mon from 0, so 127 and 0 become 2027 and 1.
  clock.today = {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  clock.now = text;
  return clock;
}

}  // namespace kalvo::site

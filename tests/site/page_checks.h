// What a test asks of every file of a site: each page well formed (a
// small strict reading: tags nest and close, attributes are quoted, every
// "&" starts an entity, no "<" or ">" stands in text), no script and no
// address outside the site, and files.json valid JSON.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kalvo::site_test {

/// "" for a sound page; else what is wrong and where.
std::string PageProblem(std::string_view page);

/// The page's text with the tags left out and the entities read back.
std::string PageText(std::string_view page);

/// The values of `attribute` of every tag, in order ("href", "id").
std::vector<std::string> AttributeValues(std::string_view page, std::string_view attribute);

/// "" for valid JSON, else what is wrong; `strings` gets every string in
/// it (keys too), decoded, in order.
std::string JsonProblem(std::string_view json, std::vector<std::string>* strings);

}  // namespace kalvo::site_test

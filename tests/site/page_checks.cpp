/*
 * Checks pages and JSON with small strict readers, and takes text, attribute values and strings
 * out of them for tests to compare. The readers know only a subset of HTML and JSON, so valid but
 * unusual input is reported as a problem too. A check returns "" when it found nothing, otherwise
 * a message, in most cases with the byte offset. PageProblem and AttributeValues read tags through
 * the same ReadTag, while PageText skips over tags without checking them.
 */
#include "site/page_checks.h"

#include <cstdint>
#include <set>

#include "platform/screen/cp437.h"

namespace kalvo::site_test {

namespace {

// Elements that PageProblem does not expect to be closed. One missing here would stay on its stack
// and make the next closing tag a mismatch.
const std::set<std::string> kVoid = {"meta", "hr", "br"};

// Capitals are left out, so <DIV> is reported as a "<" that starts no tag.
bool IsNameChar(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'; }

/// Length of the entity at `at` ("&amp;"), or 0.
std::size_t EntityLength(std::string_view text, std::size_t at) {
  std::size_t end = text.find(';', at);
  // Rejects a lone "&;" and a ";" too far off to belong to this "&".
  if (end == std::string_view::npos || end - at > 10 || end == at + 1) return 0;
  const std::string_view body = text.substr(at + 1, end - at - 1);
  // Numeric entities such as "&#65;" are not accepted. DecodeEntities takes whatever is not amp,
  // lt or gt for a quote, so a name added here needs a case there.
  static const std::set<std::string_view> kNamed = {"amp", "lt", "gt", "quot"};
  if (!kNamed.contains(body)) return 0;
  return end - at + 1;
}

// Decodes once, without reading its output again: "&amp;lt;" becomes the text "&lt;", not "<".
// Text that shows an entity literally depends on this.
std::string DecodeEntities(std::string_view text) {
  std::string out;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text[at] == '&') {
      const std::size_t length = EntityLength(text, at);
      const std::string_view body = text.substr(at + 1, length - 2);
      out += body == "amp" ? "&" : body == "lt" ? "<" : body == "gt" ? ">" : "\"";
      // The loop's own ++at does the last step: for "&lt;b" at goes from 0 to 3, then to 4, the
      // "b".
      at += length - 1;
    } else {
      out += text[at];
    }
  }
  return out;
}

struct Tag {
  std::string name;
  bool closing = false;
  std::vector<std::pair<std::string, std::string>> attributes;
};

/// Reads the tag at `*at` (a "<"); "" or the problem.
std::string ReadTag(std::string_view page, std::size_t* at, Tag* tag) {
  // Works on a copy of the position; *at moves past the ">" only on success, so a caller can still
  // tell where a bad tag began.
  std::size_t i = *at + 1;
  if (i < page.size() && page[i] == '/') {
    tag->closing = true;
    ++i;
  }
  while (i < page.size() && IsNameChar(page[i])) tag->name += page[i++];
  if (tag->name.empty()) return "a \"<\" that starts no tag";
  for (;;) {
    while (i < page.size() && page[i] == ' ') ++i;
    if (i >= page.size()) return "a tag without its end";
    if (page[i] == '>') break;
    std::string name;
    while (i < page.size() && IsNameChar(page[i])) name += page[i++];
    // No blanks around "=", no single quotes and no attribute without a value. A "/" before ">"
    // fails here as well, since it gives an empty name.
    if (name.empty() || page.substr(i, 2) != "=\"") return "an attribute not in name=\"value\"";
    const std::size_t end = page.find('"', i + 2);
    if (end == std::string_view::npos) return "an attribute value without its end";
    const std::string_view value = page.substr(i + 2, end - i - 2);
    for (std::size_t v = 0; v < value.size(); ++v) {
      if (value[v] == '<' || value[v] == '>') return "\"<\" or \">\" in an attribute";
      if (value[v] == '&' && EntityLength(value, v) == 0) return "a bare \"&\" in an attribute";
    }
    // Every "&" in the value was checked by the loop above, so each one decodes.
    tag->attributes.emplace_back(name, DecodeEntities(value));
    i = end + 1;
  }
  *at = i + 1;
  return "";
}

}  // namespace

std::string PageProblem(std::string_view page) {
  constexpr std::string_view kDoctype = "<!DOCTYPE html>\n";
  if (!page.starts_with(kDoctype)) return "no doctype";
  // Names of the elements still open, innermost last; a closing tag has to match the last one.
  std::vector<std::string> open;
  bool html_closed = false;
  for (std::size_t at = kDoctype.size(); at < page.size();) {
    const char c = page[at];
    // Taken before ReadTag moves at, so a message points to the start of the tag.
    const std::string where = " at byte " + std::to_string(at);
    if (html_closed) return "text after </html>" + where;
    if (c == '<') {
      Tag tag;
      if (std::string problem = ReadTag(page, &at, &tag); !problem.empty()) return problem + where;
      // These fail even when properly nested, which catches board text such as <script>x</script>
      // that reached the page unescaped.
      if (tag.name == "script" || tag.name == "iframe" || tag.name == "img" || tag.name == "link" ||
          tag.name == "object" || tag.name == "embed") {
        return "a <" + tag.name + "> element" + where;
      }
      for (const auto& [name, value] : tag.attributes) {
        if (name.starts_with("on")) return "an event attribute " + name + where;
        // Any ":" counts as a scheme, and a leading "/" covers both "/x" and "//host"; only
        // relative links pass.
        if ((name == "href" || name == "src") &&
            (value.find(':') != std::string::npos || value.starts_with("/") || value.empty())) {
          return "an address outside the site: " + value + where;
        }
      }
      if (tag.closing) {
        if (open.empty() || open.back() != tag.name) {
          return "</" + tag.name + "> closes " + (open.empty() ? "nothing" : open.back()) + where;
        }
        open.pop_back();
        if (tag.name == "html") html_closed = true;
      } else if (!kVoid.contains(tag.name)) {
        open.push_back(tag.name);
        if (tag.name == "style") {
          const std::size_t end = page.find("</style>", at);
          if (end == std::string_view::npos) return "<style> without its end";
          if (page.substr(at, end - at).find('<') != std::string_view::npos) {
            return "\"<\" in the style sheet";
          }
          // A style sheet may hold characters that are problems in text, such as ">", so it is
          // skipped. The next round reads </style> itself and takes the element off the stack.
          at = end;
        }
      }
      continue;
    }
    if (c == '>') return "a bare \">\" in text" + where;
    if (c == '&') {
      const std::size_t length = EntityLength(page, at);
      if (length == 0) return "a bare \"&\" in text" + where;
      at += length;
      continue;
    }
    // Without the cast, UTF-8 bytes from 0x80 up would be negative where char is signed and count
    // as control bytes.
    if (static_cast<unsigned char>(c) < 0x20 && c != '\n') return "a control byte in text" + where;
    ++at;
  }
  if (!open.empty()) return "<" + open.back() + "> is never closed";
  if (!html_closed) return "no </html>";
  return "";
}

// Starts after the style sheet, if there is one, so nothing before it is returned. Tags leave no
// gap: "a<b>c</b>" gives "ac", so a phrase is found even when tags split it.
std::string PageText(std::string_view page) {
  std::string text;
  const std::size_t style_end = page.find("</style>");
  for (std::size_t at = style_end == std::string_view::npos ? 0 : style_end + 8;
       at < page.size();) {
    if (page[at] == '<') {
      at = page.find('>', at) + 1;
      continue;
    }
    const std::size_t next = page.find('<', at);
    text += DecodeEntities(page.substr(at, next - at));
    at = next == std::string_view::npos ? page.size() : next;
  }
  return text;
}

// Returns decoded values in page order, duplicates included. A "<" that ReadTag cannot read, such
// as the doctype's, is stepped over and not reported.
std::vector<std::string> AttributeValues(std::string_view page, std::string_view attribute) {
  std::vector<std::string> values;
  for (std::size_t at = page.find('<'); at != std::string_view::npos; at = page.find('<', at)) {
    Tag tag;
    std::size_t next = at;
    if (!ReadTag(page, &next, &tag).empty()) {
      ++at;
      continue;
    }
    for (const auto& [name, value] : tag.attributes) {
      if (name == attribute) values.push_back(value);
    }
    at = next;
  }
  return values;
}

namespace {

// Recursive reader that moves at through the text. Keys and values both go into strings in the
// order read, so {"board":"X"} gives "board", then "X".
struct JsonReader {
  std::string_view text;
  std::size_t at = 0;
  std::vector<std::string>* strings;
  std::string problem;

  void Blank() {
    while (at < text.size() &&
           (text[at] == ' ' || text[at] == '\n' || text[at] == '\t' || text[at] == '\r')) {
      ++at;
    }
  }
  bool Fail(const std::string& what) {
    // Keeps the first problem, the one nearest its cause, when callers further out fail as well.
    if (problem.empty()) problem = what + " at byte " + std::to_string(at);
    return false;
  }
  bool String() {
    if (text[at] != '"') return Fail("no string");
    std::string value;
    for (++at; at < text.size() && text[at] != '"'; ++at) {
      const unsigned char c = static_cast<unsigned char>(text[at]);
      if (c < 0x20) return Fail("a control byte in a string");
      if (c != '\\') {
        value += static_cast<char>(c);
        continue;
      }
      const char e = text[++at];
      if (e == 'u') {
        const std::string hex(text.substr(at + 1, 4));
        if (hex.size() != 4 ||
            hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
          return Fail("a bad \\u escape");
        }
        cp437::AppendUtf8(static_cast<char32_t>(std::stoul(hex, nullptr, 16)), &value);
        // Stops on the last hex digit; the loop's ++at then moves past it.
        at += 4;
      } else if (std::string_view("\"\\/bfnrt").find(e) != std::string_view::npos) {
        value += e == 'n'   ? '\n'
                 : e == 't' ? '\t'
                 : e == 'r' ? '\r'
                 : e == 'b' ? '\b'
                 : e == 'f' ? '\f'
                            : e;
      } else {
        return Fail("a bad escape");
      }
    }
    if (at >= text.size()) return Fail("a string without its end");
    ++at;
    strings->push_back(value);
    return true;
  }
  bool Value() {
    Blank();
    if (at >= text.size()) return Fail("no value");
    const char c = text[at];
    if (c == '"') return String();
    if (c == '{' || c == '[') {
      const char close = c == '{' ? '}' : ']';
      ++at;
      Blank();
      // Empty objects and arrays end here, because the loop below demands an element. That is also
      // why a comma before the closing bracket fails.
      if (at < text.size() && text[at] == close) return ++at, true;
      for (;;) {
        Blank();
        if (c == '{') {
          if (!String()) return false;
          Blank();
          if (text[at] != ':') return Fail("no \":\"");
          ++at;
        }
        if (!Value()) return false;
        Blank();
        if (at < text.size() && text[at] == ',') {
          ++at;
          continue;
        }
        if (at < text.size() && text[at] == close) return ++at, true;
        return Fail("no \",\" or end");
      }
    }
    for (std::string_view word : {"null", "true", "false"}) {
      if (text.substr(at).starts_with(word)) return at += word.size(), true;
    }
    // Whole numbers only: in "1.5" reading stops at the dot, which the caller then reports.
    const std::size_t start = at;
    if (text[at] == '-') ++at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
    if (at == start || (text[start] == '-' && at == start + 1)) return Fail("no value");
    return true;
  }
};

}  // namespace

std::string JsonProblem(std::string_view json, std::vector<std::string>* strings) {
  JsonReader reader{json, 0, strings, ""};
  if (reader.Value()) {
    reader.Blank();
    // The reader stops after one value, so anything but blanks behind it is a problem.
    if (reader.at != json.size()) reader.Fail("text after the value");
  }
  return reader.problem;
}

}  // namespace kalvo::site_test

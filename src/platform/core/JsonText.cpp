#include "platform/core/JsonText.h"

#include <nlohmann/json.hpp>

namespace rs {

namespace {

using Json = nlohmann::json;

constexpr size_t kMaxMessage = 160;

// The library's own tree builder, with a depth count and the place of the first error kept.
class LimitedBuilder : public nlohmann::detail::json_sax_dom_parser<Json> {
  using Base = nlohmann::detail::json_sax_dom_parser<Json>;

 public:
  explicit LimitedBuilder(Json& root) : Base(root, /*allow_exceptions=*/false) {}

  bool start_object(std::size_t size) { return Enter() && Base::start_object(size); }
  bool start_array(std::size_t size) { return Enter() && Base::start_array(size); }
  bool end_object() {
    --depth_;
    return Base::end_object();
  }
  bool end_array() {
    --depth_;
    return Base::end_array();
  }
  template <class Exception>
  bool parse_error(std::size_t byte, const std::string& token, const Exception& ex) {
    // `byte` is just past the token the parser stopped at; the place shown is where it begins.
    errorByte_ = byte > token.size() ? byte - token.size() : 0;
    message_ = ex.what();
    return Base::parse_error(byte, token, ex);
  }

  bool TooDeep() const { return tooDeep_; }
  size_t ErrorByte() const { return errorByte_; }
  const std::string& Message() const { return message_; }

 private:
  bool Enter() {
    tooDeep_ = ++depth_ > kMaxJsonDepth;
    return !tooDeep_;
  }

  int depth_ = 0;
  bool tooDeep_ = false;
  size_t errorByte_ = 0;
  std::string message_;
};

// Where the nesting first goes past the limit: a plain scan that skips strings and comments.
size_t FirstTooDeep(std::string_view text, bool allowComments) {
  int depth = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') {
      for (++i; i < text.size() && text[i] != '"'; ++i) {
        if (text[i] == '\\') ++i;
      }
    } else if (allowComments && c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
      while (i < text.size() && text[i] != '\n') ++i;
    } else if (allowComments && c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
      const size_t end = text.find("*/", i + 2);
      i = end == std::string_view::npos ? text.size() : end + 1;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxJsonDepth) return i;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return 0;
}

// The library's message without its "[json.exception...] parse error at ...:" prefix, and cut
// short: the last token it quotes may be a whole megabyte-long string.
std::string Problem(const std::string& what) {
  std::string problem = what;
  for (const char* start : {"syntax error", "number overflow"}) {
    const size_t cut = what.find(start);
    if (cut != std::string::npos) {
      problem = what.substr(cut);
      break;
    }
  }
  if (problem.size() > kMaxMessage) problem = problem.substr(0, kMaxMessage - 3) + "...";
  return problem;
}

}  // namespace

std::string JsonTextPlace(std::string_view text, size_t offset) {
  size_t line = 1;
  size_t column = 1;
  for (size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

bool ParseJsonText(std::string_view text, Json& out, std::string& error, bool allowComments) {
  Json root;
  LimitedBuilder builder(root);
  bool ok = false;
  try {
    ok = Json::sax_parse(text, &builder, Json::input_format_t::json, /*strict=*/true, allowComments) &&
         !builder.is_errored();
  } catch (const Json::exception& e) {
    // Not expected with exceptions off; kept so that no library change can crash a load.
    error = "malformed JSON: " + Problem(e.what());
    out = nullptr;
    return false;
  }
  if (ok) {
    out = std::move(root);
    return true;
  }
  out = nullptr;
  if (builder.TooDeep()) {
    error = "nesting deeper than " + std::to_string(kMaxJsonDepth) + " arrays and objects at " +
            JsonTextPlace(text, FirstTooDeep(text, allowComments));
  } else {
    error = "malformed JSON at " + JsonTextPlace(text, builder.ErrorByte()) + ": " + Problem(builder.Message());
  }
  return false;
}

}  // namespace rs

#pragma once
// Parsing the JSON text of a file the game reads (scenes, templates, levels, assets, scripts):
// one function that never throws and never recurses deeper than a designer could mean.

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <string_view>

namespace rs {

/// Arrays and objects nested deeper than this are refused. Content files need about a dozen
/// levels; thousands would overflow the stack of the recursive loaders and of the JSON library.
inline constexpr int kMaxJsonDepth = 64;

/// Parses `text` into `out`, // and /* */ comments allowed when `allowComments`. False with
/// `error` = "<problem> at line L, column C..." on malformed JSON, a number beyond the double
/// range (1e999), or nesting deeper than kMaxJsonDepth; `out` is then null. The message quotes
/// at most a short excerpt of the text. Never throws.
bool ParseJsonText(std::string_view text, nlohmann::json& out, std::string& error, bool allowComments = true);

/// "line L, column C" of the byte at `offset` in `text` (both counted from 1).
std::string JsonTextPlace(std::string_view text, size_t offset);

}  // namespace rs

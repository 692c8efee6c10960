#pragma once
#include <nlohmann/json.hpp>

#include <string>

namespace rs {

/// Reads the fields of one entry of a compact level file and says where a fault is:
///   content/levels/level_03.json: track[7]: features[2].lane: expected a number from -2 to 2, got "x"
/// Every read checks the type and the range; the first fault is kept in `error` and later reads
/// return false.
class NotationReader {
 public:
  /// `where` is the place of the entry ("track[7]"), `prefix` the field path inside it ("features[2].").
  NotationReader(const std::string& file, const nlohmann::json& entry, std::string where, std::string prefix = "");

  bool Ok() const { return error_.empty(); }
  const std::string& Error() const { return error_; }
  const nlohmann::json& Entry() const { return entry_; }
  bool Has(const char* key) const { return entry_.is_object() && entry_.contains(key); }

  bool Number(const char* key, float& out, float lo, float hi, bool required = false);
  bool Integer(const char* key, int& out, int lo, int hi, bool required = false);
  bool Boolean(const char* key, bool& out);
  bool String(const char* key, std::string& out, bool required = false);
  /// One of `choices` (a null-terminated list).
  bool Choice(const char* key, std::string& out, const char* const* choices, bool required = false);
  /// Reports a fault at `key` (keeps the first one).
  bool Fail(const std::string& key, const std::string& message);
  /// Every key of the entry must be one of `known` (null-terminated).
  bool OnlyKeys(const char* const* known);

 private:
  std::string Place(const std::string& key) const;

  std::string file_;
  const nlohmann::json& entry_;
  std::string where_;
  std::string prefix_;
  std::string error_;
};

}  // namespace rs

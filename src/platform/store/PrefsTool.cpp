#include "platform/store/PrefsTool.h"

#include "platform/store/PreferenceStore.h"

#include <charconv>
#include <limits>
#include <optional>
#include <ostream>
#include <string_view>
#include <system_error>

namespace rs {

namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

void PrintUsage(const PreferenceStore& store, std::ostream& stream) {
  stream << "usage: rollstack prefs <command>\n"
            "  list             print every stored preference as KEY<TAB>VALUE, sorted by key\n"
            "  get KEY          print the value stored under KEY (status 1 when none is)\n"
            "  set KEY VALUE    store VALUE, a 32-bit signed integer, under KEY\n"
            "  reset            remove every stored preference; the game starts from defaults\n"
            "  help             show this text\n"
            "store: "
         << store.Path() << "\n";
}

int Usage(const PreferenceStore& store, std::ostream& err, std::string_view problem) {
  err << "prefs: " << problem << "\n";
  PrintUsage(store, err);
  return kExitUsage;
}

// Decimal only, the whole text, an optional sign: "12abc", "0x10" or " 5" are typing mistakes
// that must not be stored as something else.
bool ParseValue(std::string_view text, int& value, std::string& problem) {
  std::string_view digits = text;
  if (digits.size() > 1 && digits[0] == '+' && digits[1] != '-') digits.remove_prefix(1);
  const char* end = digits.data() + digits.size();
  const auto [stop, ec] = std::from_chars(digits.data(), end, value);
  if (ec == std::errc() && stop == end) return true;
  if (ec == std::errc::result_out_of_range && stop == end) {
    problem = "value '" + std::string(text) + "' is outside the 32-bit range " +
              std::to_string(std::numeric_limits<int>::min()) + ".." +
              std::to_string(std::numeric_limits<int>::max());
  } else {
    problem = "value '" + std::string(text) + "' is not a whole number";
  }
  return false;
}

int List(PreferenceStore& store, std::ostream& out) {
  for (const auto& [key, value] : store.List()) out << key << '\t' << value << '\n';
  return kExitOk;
}

int Get(PreferenceStore& store, const std::string& key, std::ostream& out, std::ostream& err) {
  if (!store.HasKey(key)) {
    err << "prefs: no value stored under '" << key << "' (the game uses its default)\n";
    return kExitFailed;
  }
  out << store.GetInt(key) << '\n';
  return kExitOk;
}

int Set(PreferenceStore& store, const std::string& key, const std::string& text,
        std::ostream& err) {
  if (key.empty()) return Usage(store, err, "the key must not be empty");
  int value = 0;
  std::string problem;
  if (!ParseValue(text, value, problem)) {
    err << "prefs: " << problem << "\n";
    return kExitUsage;
  }
  if (!store.SetInt(key, value)) {
    err << "prefs: could not write '" << key << "' to " << store.Path() << "\n";
    return kExitFailed;
  }
  return kExitOk;
}

int Reset(PreferenceStore& store, std::ostream& out, std::ostream& err) {
  const size_t count = store.List().size();
  if (!store.DeleteAll()) {
    err << "prefs: could not reset " << store.Path() << "\n";
    return kExitFailed;
  }
  out << "removed " << count << " preference" << (count == 1 ? "" : "s") << " from "
      << store.Path() << "\n";
  return kExitOk;
}

}  // namespace

int RunPrefsTool(PreferenceStore& store, const std::vector<std::string>& args, std::ostream& out,
                 std::ostream& err) {
  if (args.empty()) return Usage(store, err, "missing command");
  const std::string& command = args[0];
  const size_t operands = args.size() - 1;
  if (command == "help" || command == "--help" || command == "-h") {
    PrintUsage(store, out);
    return kExitOk;
  }
  if (command == "list" && operands == 0) return List(store, out);
  if (command == "get" && operands == 1) return Get(store, args[1], out, err);
  if (command == "set" && operands == 2) return Set(store, args[1], args[2], err);
  if (command == "reset" && operands == 0) return Reset(store, out, err);
  if (command == "list" || command == "get" || command == "set" || command == "reset") {
    return Usage(store, err, "wrong number of arguments for '" + command + "'");
  }
  return Usage(store, err, "unknown command '" + command + "'");
}

}  // namespace rs

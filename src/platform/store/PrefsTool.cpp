/*
 * Turns the words of a shell command into one operation on a preference store and an exit status.
 * Both entry points check the words first through ReadCommand and then hand the command to Run,
 * which picks the handler. The one given a store uses it as it is; the one given a path answers
 * help and a missing file itself and opens the store only for what remains. Handlers write results
 * to one stream and problems to the other.
 */
#include "platform/store/PrefsTool.h"

#include "platform/store/PreferenceStore.h"

#include <charconv>
#include <filesystem>
#include <memory>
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

// Takes the path rather than a store, so the text can be printed when no store has been opened.
void PrintUsage(const std::string& path, std::ostream& stream) {
  stream << "usage: rollstack prefs <command>\n"
            "  list             print every stored preference as KEY<TAB>VALUE, sorted by key\n"
            "  get KEY          print the value stored under KEY (status 1 when none is)\n"
            "  set KEY VALUE    store VALUE, a 32-bit signed integer, under KEY\n"
            "  reset            remove every stored preference; the game starts from defaults\n"
            "  help             show this text\n"
            "store: "
         << path << "\n";
}

int Usage(const std::string& path, std::ostream& err, std::string_view problem) {
  err << "prefs: " << problem << "\n";
  PrintUsage(path, err);
  return kExitUsage;
}

enum class Command { Help, List, Get, Set, Reset };

// The command the words name, or a usage problem; nothing is opened before the words are right.
std::optional<Command> ReadCommand(const std::vector<std::string>& args, std::string& problem) {
  if (args.empty()) {
    problem = "missing command";
    return std::nullopt;
  }
  const std::string& command = args[0];
  const size_t operands = args.size() - 1;
  // One accepted spelling and the exact number of words that must follow it. Several spellings may
  // share a command, as the three for Help do.
  struct Shape {
    const char* name;
    Command command;
    size_t operands;
  };
  static constexpr Shape kShapes[] = {{"help", Command::Help, 0},   {"--help", Command::Help, 0},
                                      {"-h", Command::Help, 0},     {"list", Command::List, 0},
                                      {"get", Command::Get, 1},     {"set", Command::Set, 2},
                                      {"reset", Command::Reset, 0}};
  for (const Shape& shape : kShapes) {
    if (command != shape.name) continue;
    // Help is exempt from the count, so "help set" still prints the usage text instead of a
    // complaint.
    if (shape.command != Command::Help && operands != shape.operands) {
      problem = "wrong number of arguments for '" + command + "'";
      return std::nullopt;
    }
    // args[1] is there to read because the count check above has already passed for Set.
    if (shape.command == Command::Set && args[1].empty()) {
      problem = "the key must not be empty";
      return std::nullopt;
    }
    return shape.command;
  }
  problem = "unknown command '" + command + "'";
  return std::nullopt;
}

// Decimal only, the whole text, an optional sign: "12abc", "0x10" or " 5" are typing mistakes
// that must not be stored as something else.
bool ParseValue(std::string_view text, int& value, std::string& problem) {
  std::string_view digits = text;
  // std::from_chars takes a minus sign but no plus, so a leading plus is dropped here: "+7" is
  // parsed as "7". "+-7" keeps its plus and is therefore refused, as is a lone "+".
  if (digits.size() > 1 && digits[0] == '+' && digits[1] != '-') digits.remove_prefix(1);
  const char* end = digits.data() + digits.size();
  const auto [stop, ec] = std::from_chars(digits.data(), end, value);
  // Success alone is not enough, since parsing stops quietly at the first character that does not
  // belong: "12abc" gives 12 with stop at the "a".
  if (ec == std::errc() && stop == end) return true;
  // On overflow from_chars still moves past all the digits, so "3000000000" ends at the end and is
  // reported as out of range, while "3000000000x" is reported as not a whole number.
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
  const PreferenceStore::StoredValue stored = store.Lookup(key);
  // A lookup has three results: no row, a row without a usable integer, and a value. The first two
  // both end in status 1 but get different messages, because only the second has something to
  // mend.
  if (!stored.present) {
    err << "prefs: no value stored under '" << key << "' (the game uses its default)\n";
    return kExitFailed;
  }
  if (!stored.value) {
    err << "prefs: '" << key << "' holds " << stored.found
        << ", not a 32-bit integer; the game reads it as its default (mend it with prefs set)\n";
    return kExitFailed;
  }
  out << *stored.value << '\n';
  return kExitOk;
}

int Set(PreferenceStore& store, const std::string& key, const std::string& text,
        std::ostream& err) {
  int value = 0;
  std::string problem;
  // The text is parsed before the store is written, so a mistyped value leaves the old one in
  // place and counts as bad usage, status 2, not as a store failure.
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
  // Counted before the deletion, because afterwards there is nothing left to count.
  const size_t count = store.List().size();
  if (!store.DeleteAll()) {
    err << "prefs: could not reset " << store.Path() << "\n";
    return kExitFailed;
  }
  out << "removed " << count << " preference" << (count == 1 ? "" : "s") << " from "
      << store.Path() << "\n";
  return kExitOk;
}

int Run(Command command, PreferenceStore& store, const std::vector<std::string>& args, std::ostream& out,
        std::ostream& err) {
  // The handlers index args without checking. That relies on ReadCommand having matched the
  // operand count: one for Get, two for Set.
  switch (command) {
    case Command::Help:
      PrintUsage(store.Path(), out);
      return kExitOk;
    case Command::List:
      return List(store, out);
    case Command::Get:
      return Get(store, args[1], out, err);
    case Command::Set:
      return Set(store, args[1], args[2], err);
    case Command::Reset:
      return Reset(store, out, err);
  }
  // Every enumerator returns inside the switch; this only gives the function a result on the
  // remaining path.
  return kExitUsage;
}

}  // namespace

int RunPrefsTool(PreferenceStore& store, const std::vector<std::string>& args, std::ostream& out,
                 std::ostream& err) {
  std::string problem;
  const std::optional<Command> command = ReadCommand(args, problem);
  if (!command) return Usage(store.Path(), err, problem);
  return Run(*command, store, args, out, err);
}

int RunPrefsTool(const std::string& path, const std::vector<std::string>& args, std::ostream& out,
                 std::ostream& err) {
  std::string problem;
  const std::optional<Command> command = ReadCommand(args, problem);
  if (!command) return Usage(path, err, problem);
  // Answered before the file is looked at, so asking for help neither creates a store nor fails on
  // a damaged one.
  if (*command == Command::Help) {
    PrintUsage(path, out);
    return kExitOk;
  }
  const bool look = *command == Command::List || *command == Command::Get;
  std::error_code ec;
  if (look && !std::filesystem::exists(path, ec)) {
    // A look creates nothing: no file yet is a store with nothing in it.
    err << "prefs: no preference store at " << path << " yet (the game creates it when it starts)\n";
    // The same missing file gives two statuses: an empty listing is a complete answer, but a key
    // that was asked for has not been found.
    return *command == Command::List ? kExitOk : kExitFailed;
  }
  std::string error;
  // Only set and reset take the opening that may write. The pointer owns the store, which is
  // closed when this function returns, after Run has finished with it.
  std::unique_ptr<PreferenceStore> store =
      look ? PreferenceStore::OpenReadOnly(path, error) : PreferenceStore::Open(path, error);
  if (store == nullptr) {
    err << "prefs: " << error << "\n";
    return kExitFailed;
  }
  return Run(*command, *store, args, out, err);
}

}  // namespace rs

#pragma once
// `rollstack prefs ...`: looks at and edits the preference store from a shell.

#include <iosfwd>
#include <string>
#include <vector>

namespace rs {

class PreferenceStore;

/// Runs `rollstack prefs` with the arguments that follow "prefs":
///   list             every stored key and value, one "KEY<TAB>VALUE" line each, sorted by key
///   get KEY          the stored value of KEY
///   set KEY VALUE    stores VALUE, a 32-bit signed integer in decimal
///   reset            removes every stored key (the game then starts from its defaults)
///   help             the usage text
/// Results go to `out`, messages and usage to `err`. Returns the exit status: 0 done, 1 the store
/// failed or `get` found no stored value, 2 bad usage or a value that is not a 32-bit integer.
/// `get` of a row that holds no 32-bit integer (a hand edit) says what it holds, status 1.
int RunPrefsTool(PreferenceStore& store, const std::vector<std::string>& args, std::ostream& out,
                 std::ostream& err);

/// The same on the store file at `path`. The words are checked before anything is opened;
/// `list` and `get` open the file read-only and change nothing (no file yet reads as an empty
/// store; a file that is not a readable store is reported, status 1, and left where it is);
/// `set` and `reset` open it as the game does.
int RunPrefsTool(const std::string& path, const std::vector<std::string>& args, std::ostream& out,
                 std::ostream& err);

}  // namespace rs

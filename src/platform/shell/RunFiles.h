#pragma once
#include <string>
#include <vector>

namespace rs {

/// The files one run reads, keeps and writes, checked against each other before anything is
/// opened, so that a journal or a recording never truncates the preference store, its event
/// file, an input script or another output of the same run. Paths are compared after symlinks
/// are followed (dangling ones too: writing through one creates its target), and files that
/// exist are compared by identity, so a hard link is caught as well. Outputs that exist and are
/// neither regular files nor folders (/dev/null, a terminal, a pipe) clash with nothing.
class RunFiles {
 public:
  /// A file the run must never write: `what` names it in messages ("the preference store").
  void Protect(std::string what, std::string path);
  /// A file the run creates or replaces: `what` names it ("--journal").
  void Output(std::string what, std::string path);

  /// Empty when no output is the same file as a protected file or another output; otherwise a
  /// message naming both.
  std::string FindClash() const;

  /// `path` absolute, with every symlink followed as far as it leads.
  static std::string Resolve(const std::string& path);

 private:
  struct Entry {
    std::string what;
    std::string path;
  };
  std::vector<Entry> protected_;
  std::vector<Entry> outputs_;
};

}  // namespace rs

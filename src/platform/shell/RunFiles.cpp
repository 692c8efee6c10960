/*
 * Collects the paths a run must keep and those it will write, then looks for two that name the
 * same file. Comparison works on resolved paths first and on file identity second, so it covers
 * both files that do not exist yet and hard links. FindClash sees only what was added before it is
 * called.
 */
#include "platform/shell/RunFiles.h"

#include <filesystem>

namespace rs {

namespace fs = std::filesystem;

namespace {

// Loops of links end here rather than spinning.
constexpr int kMaxLinks = 40;

// Equal text settles it even for files not yet created; equivalent needs files that exist, hence
// the tests before it.
bool SameFile(const std::string& a, const std::string& b) {
  const std::string ra = RunFiles::Resolve(a);
  const std::string rb = RunFiles::Resolve(b);
  if (ra == rb) return true;
  std::error_code ec;
  return fs::exists(ra, ec) && fs::exists(rb, ec) && fs::equivalent(ra, rb, ec);
}

// A device, a terminal or a pipe takes any number of writers and cannot be the store.
bool IsStreamLike(const std::string& path) {
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  return fs::exists(status) && !fs::is_regular_file(status) && !fs::is_directory(status);
}

std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

}  // namespace

void RunFiles::Protect(std::string what, std::string path) {
  if (!path.empty()) protected_.push_back({std::move(what), std::move(path)});
}

void RunFiles::Output(std::string what, std::string path) {
  if (!path.empty()) outputs_.push_back({std::move(what), std::move(path)});
}

std::string RunFiles::Resolve(const std::string& path) {
  std::error_code ec;
  fs::path current = fs::absolute(path, ec);
  for (int i = 0; i < kMaxLinks && fs::is_symlink(fs::symlink_status(current, ec)); ++i) {
    const fs::path target = fs::read_symlink(current, ec);
    if (ec) break;
    // A relative target counts from the link's own folder: /a/log pointing to ../b/x becomes
    // /a/../b/x, which is tidied below.
    current = target.is_absolute() ? target : current.parent_path() / target;
  }
  // The weak form resolves the part that exists and keeps the rest, so a future output still gets
  // a comparable path.
  const fs::path resolved = fs::weakly_canonical(current, ec);
  return (ec ? current.lexically_normal() : resolved).string();
}

std::string RunFiles::FindClash() const {
  for (size_t i = 0; i < outputs_.size(); ++i) {
    const Entry& out = outputs_[i];
    if (IsStreamLike(out.path)) continue;
    for (const Entry& kept : protected_) {
      if (SameFile(out.path, kept.path)) {
        return out.what + " " + Quoted(out.path) + " is " + kept.what + " " + Quoted(kept.path) +
               ": writing it would destroy that file; choose another file name";
      }
    }
    // Looking only at earlier outputs checks each pair once and never an output against itself.
    for (size_t j = 0; j < i; ++j) {
      if (SameFile(out.path, outputs_[j].path)) {
        return out.what + " " + Quoted(out.path) + " and " + outputs_[j].what + " " + Quoted(outputs_[j].path) +
               " are the same file: give each its own file name";
      }
    }
  }
  return {};
}

}  // namespace rs

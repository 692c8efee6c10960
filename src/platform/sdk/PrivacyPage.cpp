/*
 * Finds or creates a local HTML page and turns its path into a URL. Locate prefers an existing
 * file and otherwise writes the built-in text to disk, returning a path that FileUrl can then
 * encode. Nothing is kept between calls, and filesystem errors come back through error codes or
 * the stream state.
 */
#include "platform/sdk/PrivacyPage.h"

#include <fmt/format.h>

#include <cctype>
#include <filesystem>
#include <fstream>

namespace rs {

const char* PrivacyPage::BuiltInHtml() {
  return R"html(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>Rollstack - Privacy</title>
<style>
  body { font-family: sans-serif; max-width: 40em; margin: 2em auto; padding: 0 1em; line-height: 1.5; color: #222; }
  h1 { color: #e0457b; }
  h2 { margin-top: 1.5em; }
</style>
</head>
<body>
<h1>Rollstack privacy</h1>
<p>This is the desktop edition of Rollstack. It does not send anything over the network.</p>
<h2>What the game keeps on this computer</h2>
<ul>
  <li>Your progress: level, coins, skins, and the sound and vibration switches, in <code>prefs.sqlite</code>.</li>
  <li>Game events (for example "a skin was selected"), in <code>events.sqlite</code> in the same folder.
      They stay on this computer; <code>rollstack events</code> lists them.</li>
</ul>
<h2>Advertising</h2>
<p>Videos in this edition are simulated by the game itself. No advertising network is contacted and no
advertising identifier is read.</p>
<h2>Removing your data</h2>
<p><code>rollstack prefs reset</code> clears your progress; deleting the folder removes everything.</p>
</body>
</html>
)html";
}

std::string PrivacyPage::Locate(const std::string& preferred, const std::string& folder, std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!preferred.empty() && fs::is_regular_file(preferred, ec)) return preferred;
  // With no folder given, the system's temporary directory is used.
  const fs::path dir = folder.empty() ? fs::temp_directory_path(ec) : fs::path(folder);
  // The error code is not examined here: if the directory cannot be made, opening the file fails
  // and the stream check below reports it.
  fs::create_directories(dir, ec);
  const fs::path page = dir / "privacy.html";
  std::ofstream out(page, std::ios::trunc);
  out << BuiltInHtml();
  // Closing before the check flushes buffered text, so a late write failure, such as a full disk,
  // is also caught.
  out.close();
  if (!out) {
    error = fmt::format("cannot write the privacy page to '{}'", page.string());
    return {};
  }
  return page.string();
}

std::string PrivacyPage::FileUrl(const std::string& path) {
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  // If the path cannot be made absolute, it is encoded as given.
  const std::string plain = ec ? path : absolute.string();
  std::string url = "file://";
  for (const char c : plain) {
    // isalnum is undefined for negative values, which a plain char can hold for non-ASCII bytes.
    const auto u = static_cast<unsigned char>(c);
    const bool keep = std::isalnum(u) != 0 || c == '/' || c == '-' || c == '_' || c == '.' || c == '~';
    url += keep ? std::string(1, c) : fmt::format("%{:02X}", u);
  }
  return url;
}

}  // namespace rs

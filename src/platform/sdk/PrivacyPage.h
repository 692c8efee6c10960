#pragma once
#include <string>

namespace rs {

/// The publisher's privacy page as the desktop build shows it: a local HTML file.
class PrivacyPage {
 public:
  /// The page to open: `preferred` when that file exists; otherwise the built-in page, written
  /// to `folder`/privacy.html (created if needed). Empty with a message in `error` on failure.
  static std::string Locate(const std::string& preferred, const std::string& folder, std::string& error);
  /// "file:///..." for an absolute or relative path.
  static std::string FileUrl(const std::string& path);
  /// The built-in page's HTML.
  static const char* BuiltInHtml();
};

}  // namespace rs

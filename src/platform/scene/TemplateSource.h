#pragma once
#include <string>

namespace rs {

class Template;

/// Builds stored templates by spec ("dir/file.json") when asked (the content library). What it
/// builds lives as long as the source.
class TemplateSource {
 public:
  virtual ~TemplateSource() = default;
  /// The template `spec` names, built on the first call; nullptr and `error` (naming the file and
  /// the place of the fault) when it cannot be built.
  virtual const Template* LoadTemplate(const std::string& spec, std::string& error) = 0;
};

}  // namespace rs

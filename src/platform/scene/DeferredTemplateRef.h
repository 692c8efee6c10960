#pragma once
#include "platform/scene/Reflection.h"

#include <string>

namespace rs {

class TemplateSource;

/// A template file that is built when it is first asked for instead of when the file naming it
/// loads: a scene can list many large templates of which a run uses a few (the levels). Loading the
/// naming file checks that the template file is there; a fault inside it is reported, naming that
/// file and the place, by the first Get(). Data gives "dir/file.json" or null for none.
class DeferredTemplateRef {
 public:
  DeferredTemplateRef() = default;
  /// A template built already (tests, tools that build one themselves).
  DeferredTemplateRef(TemplateRef built);  // NOLINT(google-explicit-constructor): lists of built ones read well
  DeferredTemplateRef(std::string spec, TemplateSource& source);

  /// True when it names a template, built or not.
  explicit operator bool() const { return value_ != nullptr || source_ != nullptr; }
  /// The file named ("levels/level_03.json"); for one built already, that template's source.
  const std::string& Spec() const;
  /// The template when it has been built, else nullptr (nothing is read).
  const Template* Built() const { return value_; }
  /// The template, built on the first call; nullptr and `error` when it names none or cannot be
  /// built (each call tries again).
  const Template* Get(std::string& error) const;

  bool operator==(const DeferredTemplateRef& other) const {
    return value_ == other.value_ && source_ == other.source_ && spec_ == other.spec_;
  }

 private:
  std::string spec_;
  TemplateSource* source_ = nullptr;
  mutable const Template* value_ = nullptr;
};

template <>
struct FieldCodec<DeferredTemplateRef> {
  static const char* Name() { return "template file"; }
  static bool Read(const nlohmann::json& v, DeferredTemplateRef& out, LoadContext& ctx, std::string& e);
  static void Visit(DeferredTemplateRef&, RefVisitor&) {}
};

}  // namespace rs

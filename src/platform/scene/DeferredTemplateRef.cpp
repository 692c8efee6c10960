/*
 * Holds either a finished template or a file name with the source that can build it, and turns the
 * second into the first on demand.
 */
#include "platform/scene/DeferredTemplateRef.h"

#include "platform/scene/Template.h"
#include "platform/scene/TemplateSource.h"

#include <nlohmann/json.hpp>

namespace rs {

DeferredTemplateRef::DeferredTemplateRef(TemplateRef built) : value_(built.value) {}

DeferredTemplateRef::DeferredTemplateRef(std::string spec, TemplateSource& source)
    : spec_(std::move(spec)), source_(&source) {}

const std::string& DeferredTemplateRef::Spec() const {
  // A null source marks a template that was passed in ready built; one loaded by Get() keeps its
  // source and still answers with spec_.
  return value_ != nullptr && source_ == nullptr ? value_->Source() : spec_;
}

const Template* DeferredTemplateRef::Get(std::string& error) const {
  if (value_ != nullptr) return value_;
  if (source_ == nullptr) {
    error = "names no template";
    return nullptr;
  }
  // Success is cached in the mutable value_, so later calls return the same template; a null
  // result leaves the next call free to retry.
  value_ = source_->LoadTemplate(spec_, error);
  return value_;
}

bool FieldCodec<DeferredTemplateRef>::Read(const nlohmann::json& v, DeferredTemplateRef& out, LoadContext& ctx,
                                           std::string& e) {
  // Resetting first means that null, a wrong type and a refused file all leave an empty reference.
  out = DeferredTemplateRef();
  if (v.is_null()) return true;
  if (!v.is_string()) {
    e = "expected a template file (\"dir/file.json\") or null, got " + detail::DescribeJson(v);
    return false;
  }
  std::string spec = v.get<std::string>();
  TemplateSource* source = ctx.DeferTemplate(spec, e);
  if (source == nullptr) return false;
  out = DeferredTemplateRef(std::move(spec), *source);
  return true;
}

}  // namespace rs

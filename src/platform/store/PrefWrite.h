#pragma once
// One key and the value to store under it: the element of a batch of writes.

#include <string_view>

namespace rs {

/// A write of a batch (PreferenceStore::SetInts, Prefs::SetInts). The key view must stay valid
/// until the batch call returns.
struct PrefWrite {
  std::string_view key;
  int value = 0;
};

}  // namespace rs

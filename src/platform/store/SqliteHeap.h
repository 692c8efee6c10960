#pragma once

namespace rs {

/// Sends SQLite's allocations to a LibraryHeap of its own, so that a store transaction in play
/// reuses the blocks of the one before and the allocation counter sees what SQLite fetches.
/// Takes effect only before SQLite's first use in the process (it is installed before main);
/// calling it again does nothing.
class SqliteHeap {
 public:
  static void Install();
};

}  // namespace rs

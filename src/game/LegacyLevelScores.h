#pragma once
// The per-level scores older versions of the game stored ("Level0Score", "Level1Score", ...),
// before the one cumulative "CurrentScore".

namespace rs {

class PreferenceStore;

/// The sum of the stored "Level<i>Score" values for i below `levelCount`, negative ones counted
/// as 0, held at the int maximum instead of wrapping. Only the keys the store holds are read, so
/// a huge level count from a damaged store costs no more than the store's own size.
int SumLegacyLevelScores(const PreferenceStore& store, int levelCount);

}  // namespace rs

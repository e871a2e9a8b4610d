#pragma once
// Which of the five looks each of the twenty levels is drawn in: four runs of five levels (summer
// noon, autumn afternoon, winter morning, dry evening), the last level of each run by night. The
// window draws the look (its light and palette); the level map shows it on each tile.

namespace rl::content {

enum class LevelLookKind { Summer, Autumn, Winter, Evening, Night };

// The look of level `levelIndex` (0..19; others wrap).
LevelLookKind levelLookKind(int levelIndex);

}  // namespace rl::content

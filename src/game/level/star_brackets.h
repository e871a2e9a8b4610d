#pragma once
// The level clock's star brackets by level group: the win panel rates a run by them and the track
// builder shapes each track's clock around them.

namespace game {

// Upper bound in seconds (inclusive) of a three-star run of the level: 60 for levels 0..2 up to 300
// for 18 and 19; 0 for an index outside 0..19.
float threeStarSeconds(int levelIndex);
// Upper bound of a two-star run (120 up to 400); 0 outside 0..19.
float twoStarSeconds(int levelIndex);

}  // namespace game

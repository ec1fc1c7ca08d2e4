#pragma once
// The game's arena as the autoplay player sees it (see Autoplay.h).
//
// It aims like a person who has played a few levels: for the ball that reaches the platform's height
// first it predicts where it lands (ballistic flight folded between the side walls), then picks the
// platform part ("Left", "Center" or "Right") whose bounce, flown out the same way for a few seconds,
// passes closest to a living enemy, and puts that part under the landing point. The centre part's bounce has
// a random sideways share: it is judged by the share of a few evenly spread ones that hit (by how close they
// pass on average when none does), so a
// figure high above the centre, which the spread scatters it past, is aimed at with a side part unless the
// centre is the only part that can reach it. When six plans in a row brought no hit (a ledge or an obstacle
// keeps turning the shot away), it tries the parts in turn until a ball touches a figure again, so it never
// repeats a futile shot for ever. Ledges and obstacles are not part of the prediction: the player misjudges
// bounces off them as a person would. It plans once per landing: again only when the landing point moves (a
// bounce off something it did not predict), another ball comes down first, or a figure comes or dies. It
// keeps its own list of the level's figures, searched for again only when the level changes or a spawn zone
// turns into a unit, so a frame costs it a few handle reads, not a search of the scene.
#include <memory>

#include "app/Autoplay.h"

namespace app {

std::unique_ptr<AutoplayArena> MakeGameArena();

}  // namespace app

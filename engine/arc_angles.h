#pragma once
// The angle rule that every arc of the engine shares, the 2D figures and the
// generator path of the meshes alike: a clockwise arc swaps its two angles,
// whole turns bring both to zero or above, and the end then comes at or
// after the start. A span of more than one turn is one full turn, so an arc
// covers its circle at most once and its points stay as close as a circle's.
//
// Angles far from zero, where a turn comes near the spacing of the doubles,
// are first taken modulo a turn (the start, and the span while it is of a
// size that still means something, else the end), so the rule ends in a few
// steps for every finite pair.
namespace polyra {

// Beyond this many radians an angle is taken modulo a turn first.
inline constexpr double vcLargeArcAngle = 1e6;

// Converts an angle in 0 .. 2 pi plus a few turns (ellipses: polar into
// eccentric angle, with their axis ratio K); it must reduce modulo a turn.
using vcTArcAngleConversion = double (*)(double T, double K);

// False, and the angles of no use, when one of them is not finite. With a
// conversion the angles are converted once they are non-negative and the
// one-turn bound is the conversion's (it reduces modulo a turn).
bool vcNormaliseArcAngles(double& A1, double& A2, bool CounterClockwise, vcTArcAngleConversion Convert = nullptr,
                          double K = 0);

}  // namespace polyra

#pragma once
// The engine's shared scratch surface of software-gamma presents: 32-bit,
// 8 x 8 when first used; presents enlarge it when it is narrower or lower
// than they need.
namespace polyra {

class vcTSurface;

vcTSurface& vcScratchSurface();
// Frees it (engine shut-down); the next use makes a new 8 x 8 one.
void vcFreeScratchSurface();

}  // namespace polyra

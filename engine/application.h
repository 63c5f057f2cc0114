#pragma once
// vcTApplication, the engine's process-wide object, as far as the engine's
// resources need it: it owns the texture manager and the font manager
// (created in this order, freed in the reverse). The one instance is made on
// first use and lives until the program ends.
#include <memory>

namespace polyra {

class vcTTextureManager;
class vcTFontManager;

class vcTApplication {
public:
    // The managers; the character cache is limited to 8,388,608 bytes and
    // 65,536 glyphs, as the program's start-up sets it.
    vcTApplication();
    ~vcTApplication();
    vcTApplication(const vcTApplication&) = delete;
    vcTApplication& operator=(const vcTApplication&) = delete;

    std::unique_ptr<vcTTextureManager> TextureManager;
    std::unique_ptr<vcTFontManager> FontManager;
};

vcTApplication& vcGetApplication();

// Called by text output while the text changed flag is set: the font
// manager of the application selects TextFont with TextFontStyles and
// TextFontSize, without antialiasing when TextSmoothing is off, else super
// sampled by TextSmoothingMode (4 x 4 for a value outside the three); the
// flag is cleared.
void vcSelectTextFont();

}  // namespace polyra

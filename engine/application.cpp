#include "engine/application.h"

#include "engine/current_state.h"
#include "engine/font_manager.h"
#include "engine/texture_manager.h"

namespace polyra {

vcTApplication::vcTApplication()
    : TextureManager(std::make_unique<vcTTextureManager>()),
      FontManager(std::make_unique<vcTFontManager>(TextureManager.get()))
{
    FontManager->CharacterCache->SetCapacity(8388608, 65536);
}

vcTApplication::~vcTApplication()
{
    FontManager.reset();
    TextureManager.reset();
}

vcTApplication& vcGetApplication()
{
    static vcTApplication application;
    return application;
}

void vcSelectTextFont()
{
    vcTFontAntialiasing antialiasing = vcfaNone;
    if (vcCurrentState.TextSmoothing) {
        switch (vcCurrentState.TextSmoothingMode) {
        case vctsSuperSampling2x2: antialiasing = vcfaSuperSampling2x2; break;
        case vctsSuperSampling8x8: antialiasing = vcfaSuperSampling8x8; break;
        default: antialiasing = vcfaSuperSampling4x4; break;
        }
    }
    vcGetApplication().FontManager->SetFont(vcCurrentState.TextFont, vcCurrentState.TextFontStyles,
                                            vcCurrentState.TextFontSize, antialiasing);
    vcCurrentState.TextChanged = false;
}

}  // namespace polyra

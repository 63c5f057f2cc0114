/*
 * Ties each shared image to its linear copy: the set makes an entry with the gamma in force, and
 * OnCreate then builds the copy from it.
 */
#include "graphics/image_set.h"

#include "graphics/gamma_colors.h"

#include "engine/image.h"

namespace vialtro {

TImageObject::~TImageObject() = default;

void TImageObject::OnCreate()
{
    Image.reset(static_cast<polyra::vcTImage*>(Resource));
    // Gamma must be set before this runs; a null resource leaves both images empty.
    if (Image)
        ImageLinear = GammaCorrectedImage(*Image, Gamma);
}

void TImageObject::OnDestroy()
{
    polyra::vcFreeImage(Image);
    polyra::vcFreeImage(ImageLinear);
}

TImageSet::TImageSet()
    : TResourceSet([this] {
          // Reads FGamma when an entry is made, not when the set is constructed.
          auto entry = std::make_unique<TImageObject>();
          entry->Gamma = FGamma;
          return entry;
      })
{
}

TImageObject* TImageSet::GetImageObject(int32_t Index) const
{
    return static_cast<TImageObject*>(GetResourceObject(Index));
}

TImageObject* TImageSet::GetImageObject(const polyra::vcTImage* AImage) const
{
    return static_cast<TImageObject*>(GetResourceObject(AImage));
}

TImageObject* TImageSet::AddRef(polyra::vcTImage* AImage)
{
    return static_cast<TImageObject*>(TResourceSet::AddRef(AImage));
}

TImageObject* TImageSet::AddLoaded(std::unique_ptr<polyra::vcTImage> AImage, double Gamma)
{
    FGamma = Gamma;
    TImageObject* entry = AddRef(AImage.release());
    // Back to the default, so later AddRef calls do not inherit this image's gamma.
    FGamma = 2.2;
    return entry;
}

}  // namespace vialtro

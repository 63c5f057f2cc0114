#pragma once
// The project's raster images, shared by the image items of its drawings
// through reference counts. An entry owns its image from the first AddRef
// on, together with the linear-light copy that drawing uses; both die with
// the last reference.
#include "graphics/resource_set.h"

#include <memory>

namespace polyra {
class vcTImage;
}

namespace vialtro {

class TImageObject : public TResourceObject {
public:
    ~TImageObject() override;
    // Image takes the resource; ImageLinear becomes its copy with gamma 2.2.
    void OnCreate() override;
    // Frees both images.
    void OnDestroy() override;

    std::unique_ptr<polyra::vcTImage> Image;
    std::unique_ptr<polyra::vcTImage> ImageLinear;
    // The gamma of the linear copy OnCreate makes.
    double Gamma = 2.2;
};

class TImageSet : public TResourceSet {
public:
    TImageSet();
    TImageObject* GetImageObject(int32_t Index) const;
    TImageObject* GetImageObject(const polyra::vcTImage* AImage) const;
    // The first reference hands the image to the set.
    TImageObject* AddRef(polyra::vcTImage* AImage);
    // An image read from a project, its linear copy made with that gamma
    // (the "Gamma" setting).
    TImageObject* AddLoaded(std::unique_ptr<polyra::vcTImage> AImage, double Gamma);

private:
    double FGamma = 2.2;  // of the entries made next
};

}  // namespace vialtro

#pragma once
// The 3D part of the PDF wrapper: THaruU3D, a U3D model loaded into a
// document, owning the views added to it; THaru3DView, one named view
// (camera, projection, lighting, background, measurements); THaru3DViewNode,
// one node of a view; THaru3DMeasure, one 3D measurement. Stock libharu
// 2.3.0 has no node objects of their own (a node is added with its opacity
// and visibility at once), no camera by matrix and no cross sections: those
// raise EHaruPDFException "not supported".
#include "graphics/pdf/hpdf.h"

#include <memory>
#include <string>
#include <vector>

namespace vialtro {

class THaruPage;
class THaruEncoder;
class THaruAnnotation;

class THaru3DMeasure {
public:
    explicit THaru3DMeasure(HPDF_3DMeasure A3DMeasure) : FMeasureHandle(A3DMeasure) {}
    HPDF_3DMeasure MeasureHandle() const { return FMeasureHandle; }
    static std::unique_ptr<THaru3DMeasure> Create3DC3DMeasure(THaruPage* APage, const THPDF_Point3D& AFirstAnchorPoint,
                                                              const THPDF_Point3D& ATextAnchorPoint);
    static std::unique_ptr<THaru3DMeasure> CreatePD33DMeasure(
        THaruPage* APage, const THPDF_Point3D& AAnnotationPlaneNormal, const THPDF_Point3D& AFirstAnchorPoint,
        const THPDF_Point3D& ASecondAnchorPoint, const THPDF_Point3D& ALeaderLinesDirection,
        const THPDF_Point3D& AMeasurementValuePoint, const THPDF_Point3D& ATextYDirection, float AValue,
        const std::string& AUnitsString);
    void SetName(const std::string& AName);
    void SetColor(const THPDF_RGBColor& AColor);
    void SetTextSize(float ATextSize);
    void SetTextBoxSize(int32_t Ax, int32_t Ay);
    void SetText(const std::string& AText, THaruEncoder* AEncoder);
    void SetProjectionAnotation(THaruAnnotation* AProjectionAnnotation);

private:
    HPDF_3DMeasure FMeasureHandle;
};

class THaru3DView;

class THaru3DViewNode {
public:
    THaru3DViewNode(THaru3DView* A3DView, const std::string& AName);
    void* NodeHandle() const { return FNodeHandle; }
    void SetOpacity(float AOpacity);
    void SetVisibility(bool AVisible);
    void SetMatrix(const THPDF_3DMatrix& AMat3D);

private:
    void* FNodeHandle = nullptr;
};

class THaru3DView {
public:
    explicit THaru3DView(HPDF_Dict A3DView) : FViewHandle(A3DView) {}
    HPDF_Dict ViewHandle() const { return FViewHandle; }
    // A named view made with the U3D object's memory manager, not added to it.
    static std::unique_ptr<THaru3DView> Create3DView(class THaruU3D* AU3D, const std::string& AName);
    static HPDF_Dict Get3DViewHandle(const THaru3DView* A3DView) { return A3DView ? A3DView->FViewHandle : nullptr; }
    std::unique_ptr<THaru3DViewNode> CreateNode(const std::string& AName);
    void SetLighting(const std::string& AScheme);
    void SetBackgroundColor(float ARed, float AGreen, float ABlue);
    void SetPerspectiveProjection(float AFov);
    void SetOrthogonalProjection(float AMag);
    void SetCamera(float ACentreOrbitX, float ACentreOrbitY, float ACentreOrbitZ, float ACameraDirectionVectorX,
                   float ACameraDirectionVectorY, float ACameraDirectionVectorZ, float AOrbitalRadius,
                   float ACameraRoll);
    void SetCameraByMatrix(const THPDF_3DMatrix& AMat3D, float AOrbitalRadius);
    void SetCrossSectionOn(float ACenterX, float ACenterY, float ACenterZ, float ARoll, float APitch, float AOpacity,
                           bool AShowIntersection);
    void SetCrossSectionOff();
    void Add3DMeasure(THaru3DMeasure* AMeasure);

private:
    HPDF_Dict FViewHandle;
};

class THaruU3D {
public:
    explicit THaruU3D(HPDF_U3D AU3D) : FU3DHandle(AU3D) {}
    HPDF_U3D U3DHandle() const { return FU3DHandle; }
    int32_t ViewCount() const { return static_cast<int32_t>(F3DViews.size()); }
    // The view is then owned by this object.
    void Add3DView(std::unique_ptr<THaru3DView> AView);
    void SetDefault3DView(const std::string& AName);
    void AddOnInstantiate(void* AJavaScript);
    static HPDF_U3D GetU3DHandle(const THaruU3D* AU3D) { return AU3D ? AU3D->FU3DHandle : nullptr; }

private:
    HPDF_U3D FU3DHandle;
    std::vector<std::unique_ptr<THaru3DView>> F3DViews;
};

}  // namespace vialtro

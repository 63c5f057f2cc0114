/*
 * Wraps libharu's 3D calls so that callers deal in objects and exceptions instead of handles and
 * status codes. A measure is made on a page and added to a view; a view is made from a U3D model,
 * set up, then moved into that model, which keeps the wrapper. The wrappers hold bare handles and
 * free nothing in the library when destroyed.
 */
#include "graphics/pdf/haru_3d.h"

#include "graphics/pdf/haru_annotations.h"
#include "graphics/pdf/haru_error.h"
#include "graphics/pdf/haru_fonts.h"
#include "graphics/pdf/haru_page.h"
#include "graphics/pdf/haru_utils.h"

#include <hpdf_objects.h>
#include <hpdf_u3d.h>

#include <stdexcept>

namespace vialtro {

namespace {

// Refuses a null object before its handle is read, which happens before the library call because
// arguments are evaluated first. AWhat starts the message: "The page" gives "The page must not be
// null".
template <class T>
T& Required(T* AObject, const char* AWhat)
{
    if (!AObject)
        throw std::invalid_argument(std::string(AWhat) + " must not be null");
    return *AObject;
}

}  // namespace

// ---- THaru3DMeasure ----

std::unique_ptr<THaru3DMeasure> THaru3DMeasure::Create3DC3DMeasure(THaruPage* APage,
                                                                   const THPDF_Point3D& AFirstAnchorPoint,
                                                                   const THPDF_Point3D& ATextAnchorPoint)
{
    HPDF_3DMeasure m = HaruResult(HPDF_Page_Create3DC3DMeasure(Required(APage, "The page").PageHandle(),
                                                               AFirstAnchorPoint, ATextAnchorPoint));
    return std::make_unique<THaru3DMeasure>(m);
}

std::unique_ptr<THaru3DMeasure> THaru3DMeasure::CreatePD33DMeasure(
    THaruPage* APage, const THPDF_Point3D& AAnnotationPlaneNormal, const THPDF_Point3D& AFirstAnchorPoint,
    const THPDF_Point3D& ASecondAnchorPoint, const THPDF_Point3D& ALeaderLinesDirection,
    const THPDF_Point3D& AMeasurementValuePoint, const THPDF_Point3D& ATextYDirection, float AValue,
    const std::string& AUnitsString)
{
    HPDF_3DMeasure m = HaruResult(HPDF_Page_CreatePD33DMeasure(
        Required(APage, "The page").PageHandle(), AAnnotationPlaneNormal, AFirstAnchorPoint, ASecondAnchorPoint,
        ALeaderLinesDirection, AMeasurementValuePoint, ATextYDirection, AValue, StringToHaruText(AUnitsString)));
    return std::make_unique<THaru3DMeasure>(m);
}

void THaru3DMeasure::SetName(const std::string& AName)
{
    HaruResult(HPDF_3DMeasure_SetName(FMeasureHandle, StringToHaruText(AName)));
}
void THaru3DMeasure::SetColor(const THPDF_RGBColor& AColor) { HaruResult(HPDF_3DMeasure_SetColor(FMeasureHandle, AColor)); }
void THaru3DMeasure::SetTextSize(float ATextSize) { HaruResult(HPDF_3DMeasure_SetTextSize(FMeasureHandle, ATextSize)); }
void THaru3DMeasure::SetTextBoxSize(int32_t Ax, int32_t Ay)
{
    // This setter, SetText and SetProjectionAnotation call the library's 3DC3D functions, while
    // the three above use the general ones. The wrapper does not record which factory made it, so
    // the caller must know the kind.
    HaruResult(HPDF_3DC3DMeasure_SetTextBoxSize(FMeasureHandle, Ax, Ay));
}
void THaru3DMeasure::SetText(const std::string& AText, THaruEncoder* AEncoder)
{
    HaruResult(HPDF_3DC3DMeasure_SetText(FMeasureHandle, StringToHaruText(AText),
                                         THaruEncoder::GetEncoderHandle(AEncoder)));
}
void THaru3DMeasure::SetProjectionAnotation(THaruAnnotation* AProjectionAnnotation)
{
    HaruResult(HPDF_3DC3DMeasure_SetProjectionAnotation(
        FMeasureHandle, Required(AProjectionAnnotation, "The projection annotation").AnnotationHandle()));
}

// ---- THaru3DViewNode ----

THaru3DViewNode::THaru3DViewNode(THaru3DView*, const std::string&) { HaruNotSupported("THaru3DViewNode"); }
// No node can exist to call these on, because the constructor above already ends in
// HaruNotSupported.
void THaru3DViewNode::SetOpacity(float) { HaruNotSupported("THaru3DViewNode.SetOpacity"); }
void THaru3DViewNode::SetVisibility(bool) { HaruNotSupported("THaru3DViewNode.SetVisibility"); }
void THaru3DViewNode::SetMatrix(const THPDF_3DMatrix&) { HaruNotSupported("THaru3DViewNode.SetMatrix"); }

// ---- THaru3DView ----

std::unique_ptr<THaru3DView> THaru3DView::Create3DView(THaruU3D* AU3D, const std::string& AName)
{
    // The U3D object is a library dictionary; its memory manager makes the view.
    HPDF_MMgr mmgr = Required(AU3D, "The U3D object").U3DHandle()->mmgr;
    HPDF_Dict view = HaruResult(HPDF_Create3DView(mmgr, StringToHaruText(AName)));
    // The call above is given a memory manager and no document, so a null view is tested for here
    // as well and raised as invalid U3D data; otherwise later setters would work on a null handle.
    if (!view)
        throw EHaruPDFException(HPDF_INVALID_U3D_DATA, 0);
    return std::make_unique<THaru3DView>(view);
}

std::unique_ptr<THaru3DViewNode> THaru3DView::CreateNode(const std::string& AName)
{
    return std::make_unique<THaru3DViewNode>(this, AName);
}

void THaru3DView::SetLighting(const std::string& AScheme)
{
    HaruResult(HPDF_3DView_SetLighting(FViewHandle, StringToHaruText(AScheme)));
}
void THaru3DView::SetBackgroundColor(float ARed, float AGreen, float ABlue)
{
    HaruResult(HPDF_3DView_SetBackgroundColor(FViewHandle, ARed, AGreen, ABlue));
}
void THaru3DView::SetPerspectiveProjection(float AFov) { HaruResult(HPDF_3DView_SetPerspectiveProjection(FViewHandle, AFov)); }
void THaru3DView::SetOrthogonalProjection(float AMag) { HaruResult(HPDF_3DView_SetOrthogonalProjection(FViewHandle, AMag)); }
void THaru3DView::SetCamera(float ACentreOrbitX, float ACentreOrbitY, float ACentreOrbitZ,
                            float ACameraDirectionVectorX, float ACameraDirectionVectorY,
                            float ACameraDirectionVectorZ, float AOrbitalRadius, float ACameraRoll)
{
    // Eight floats in a row: orbit centre, direction vector, radius, roll. The compiler cannot
    // notice two of them swapped, so keep this order in step with the library's.
    HaruResult(HPDF_3DView_SetCamera(FViewHandle, ACentreOrbitX, ACentreOrbitY, ACentreOrbitZ, ACameraDirectionVectorX,
                                     ACameraDirectionVectorY, ACameraDirectionVectorZ, AOrbitalRadius, ACameraRoll));
}
void THaru3DView::SetCameraByMatrix(const THPDF_3DMatrix&, float) { HaruNotSupported("SetCameraByMatrix"); }
void THaru3DView::SetCrossSectionOn(float, float, float, float, float, float, bool)
{
    HaruNotSupported("SetCrossSectionOn");
}
void THaru3DView::SetCrossSectionOff() { HaruNotSupported("SetCrossSectionOff"); }
void THaru3DView::Add3DMeasure(THaru3DMeasure* AMeasure)
{
    // Both kinds of measure are added through this one call. Only the handle is passed, so the
    // caller keeps the wrapper, unlike a view given to Add3DView.
    HaruResult(HPDF_3DView_Add3DC3DMeasure(FViewHandle, Required(AMeasure, "The measure").MeasureHandle()));
}

// ---- THaruU3D ----

void THaruU3D::Add3DView(std::unique_ptr<THaru3DView> AView)
{
    // The library gets the handle first and the list the wrapper second, so a null or refused view
    // is not counted by ViewCount.
    HaruResult(HPDF_U3D_Add3DView(FU3DHandle, Required(AView.get(), "The view").ViewHandle()));
    F3DViews.push_back(std::move(AView));
}

void THaruU3D::SetDefault3DView(const std::string& AName)
{
    // Chooses by name, not by wrapper: pass the name given to Create3DView. F3DViews is not
    // consulted.
    HaruResult(HPDF_U3D_SetDefault3DView(FU3DHandle, StringToHaruText(AName)));
}

void THaruU3D::AddOnInstantiate(void* AJavaScript)
{
    // The cast cannot check the pointer, so it must already be an HPDF_JavaScript. The spelling
    // "Instanciate" is the library's own.
    HaruResult(HPDF_U3D_AddOnInstanciate(FU3DHandle, static_cast<HPDF_JavaScript>(AJavaScript)));
}

}  // namespace vialtro

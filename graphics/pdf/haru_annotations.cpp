/*
 * Puts destinations and annotations on a page through libharu and keeps the wrappers for them. The
 * Add methods of THaruAnnotations call the library with the owner page's handle, and Append checks
 * for an error, stores the new wrapper and returns a pointer that the list still owns. One wrapper
 * class serves all annotation kinds: a method's prefix says which kind it is meant for, and
 * nothing here compares that with the annotation. Setters act through the handle and pass the
 * status to HaruResult.
 */
#include "graphics/pdf/haru_annotations.h"

#include "graphics/pdf/haru_3d.h"
#include "graphics/pdf/haru_document.h"
#include "graphics/pdf/haru_error.h"
#include "graphics/pdf/haru_fonts.h"
#include "graphics/pdf/haru_page.h"

#include <stdexcept>

namespace vialtro {

namespace {

// For pointers that must be set: the reference it returns can be used at once for the handle
// accessor, and a null ends in std::invalid_argument before the library is called.
template <class T>
T& Required(T* AObject, const char* AWhat)
{
    if (!AObject)
        throw std::invalid_argument(std::string(AWhat) + " must not be null");
    return *AObject;
}

}  // namespace

// ---- THaruDestination(s) ----

THaruDestination::THaruDestination(HPDF_Page APage)
    : FDestinationHandle(HaruResult(HPDF_Page_CreateDestination(APage)))
{
}

bool THaruDestination::SetXYZ(float ALeft, float ATop, float AZoom)
{
    // HaruResult sees the status before the comparison, so true is returned only for HPDF_OK. The
    // zoom is a factor: 1.5 means 150%.
    return HaruResult(HPDF_Destination_SetXYZ(FDestinationHandle, ALeft, ATop, AZoom)) == HPDF_OK;
}
bool THaruDestination::SetFit() { return HaruResult(HPDF_Destination_SetFit(FDestinationHandle)) == HPDF_OK; }
bool THaruDestination::SetFitH(float ATop) { return HaruResult(HPDF_Destination_SetFitH(FDestinationHandle, ATop)) == HPDF_OK; }
bool THaruDestination::SetFitV(float ALeft) { return HaruResult(HPDF_Destination_SetFitV(FDestinationHandle, ALeft)) == HPDF_OK; }
bool THaruDestination::SetFitR(const TRectF& R)
{
    // The library wants left, bottom, right, top. A rectangle with Left 10, Top 200, Right 110 and
    // Bottom 50 goes out as 10, 50, 110, 200, with no flipping of the y values.
    return HaruResult(HPDF_Destination_SetFitR(FDestinationHandle, R.Left, R.Bottom, R.Right, R.Top)) == HPDF_OK;
}
bool THaruDestination::SetFitB() { return HaruResult(HPDF_Destination_SetFitB(FDestinationHandle)) == HPDF_OK; }
bool THaruDestination::SetFitBH(float ATop) { return HaruResult(HPDF_Destination_SetFitBH(FDestinationHandle, ATop)) == HPDF_OK; }
bool THaruDestination::SetFitBV(float ALeft) { return HaruResult(HPDF_Destination_SetFitBV(FDestinationHandle, ALeft)) == HPDF_OK; }

THaruDestination* THaruDestinations::Add()
{
    auto destination = std::make_unique<THaruDestination>(FOwnerPage->PageHandle());
    // The list owns the destination and the caller borrows it. Since the object is on the heap,
    // the pointer stays good when later additions make the list grow.
    FDestinations.push_back(std::move(destination));
    return FDestinations.back().get();
}

// ---- THaruAnnotation ----

void THaruAnnotation::SetRGBColor(const THPDF_RGBColor& C) { HaruResult(HPDF_Annot_SetRGBColor(FAnnotationHandle, C)); }
void THaruAnnotation::SetCMYKColor(const THPDF_CMYKColor& C) { HaruResult(HPDF_Annot_SetCMYKColor(FAnnotationHandle, C)); }
void THaruAnnotation::SetGrayColor(float C) { HaruResult(HPDF_Annot_SetGrayColor(FAnnotationHandle, C)); }
void THaruAnnotation::SetNoColor() { HaruResult(HPDF_Annot_SetNoColor(FAnnotationHandle)); }

void THaruAnnotation::SetBorderStyle(THPDF_BSSubtype ABorderStyle, float AWidth, uint16_t ADashOn, uint16_t ADashOff,
                                     uint16_t ADashPhase)
{
    // The library uses the dash lengths and phase only with the dashed style; for other styles
    // they have no effect.
    HaruResult(HPDF_Annotation_SetBorderStyle(FAnnotationHandle, ABorderStyle, AWidth, ADashOn, ADashOff, ADashPhase));
}

void THaruAnnotation::Set3DView(void* AMmgr, THaruAnnotation* A3DAnnotation, THaru3DView* AView)
{
    // Ties this annotation to a view of another one, A3DAnnotation, which must be the 3D
    // annotation. AMmgr is cast unchecked, so it must hold an HPDF_MMgr.
    HaruResult(HPDF_Annot_Set3DView(static_cast<HPDF_MMgr>(AMmgr), FAnnotationHandle,
                                    Required(A3DAnnotation, "The 3D annotation").AnnotationHandle(),
                                    Required(AView, "The 3D view").ViewHandle()));
}

void THaruAnnotation::LinkAnnot_SetHighlightMode(THPDF_AnnotHighlightMode AMode)
{
    HaruResult(HPDF_LinkAnnot_SetHighlightMode(FAnnotationHandle, AMode));
}
void THaruAnnotation::LinkAnnot_SetJavaScript(void*) { HaruNotSupported("LinkAnnot_SetJavaScript"); }
void THaruAnnotation::LinkAnnot_SetBorderStyle(float AWidth, uint16_t ADashOn, uint16_t ADashOff)
{
    HaruResult(HPDF_LinkAnnot_SetBorderStyle(FAnnotationHandle, AWidth, ADashOn, ADashOff));
}
void THaruAnnotation::TextAnnot_SetIcon(THPDF_AnnotIcon AIcon) { HaruResult(HPDF_TextAnnot_SetIcon(FAnnotationHandle, AIcon)); }
void THaruAnnotation::TextAnnot_SetOpened(bool AOpened)
{
    HaruResult(HPDF_TextAnnot_SetOpened(FAnnotationHandle, BoolToHaruBool(AOpened)));
}
void THaruAnnotation::PopupAnnot_SetOpened(bool AOpened)
{
    HaruResult(HPDF_PopupAnnot_SetOpened(FAnnotationHandle, BoolToHaruBool(AOpened)));
}
void THaruAnnotation::MarkupAnnot_SetTitle(const std::string& ATitle, const char* ATitlePtr)
{
    HaruResult(HPDF_MarkupAnnot_SetTitle(FAnnotationHandle, StringToHaruText(ATitle, ATitlePtr)));
}
void THaruAnnotation::MarkupAnnot_SetSubject(const std::string& ASubject, const char* ASubjectPtr)
{
    HaruResult(HPDF_MarkupAnnot_SetSubject(FAnnotationHandle, StringToHaruText(ASubject, ASubjectPtr)));
}
void THaruAnnotation::MarkupAnnot_SetCreationDate(std::chrono::system_clock::time_point ADate)
{
    HaruResult(HPDF_MarkupAnnot_SetCreationDate(FAnnotationHandle, DateTimeToHaruDate(ADate)));
}
void THaruAnnotation::MarkupAnnot_SetTransparency(float AValue)
{
    // Despite the name, the value is an opacity in the PDF: 1 is opaque, 0 invisible, 0.25 faint.
    HaruResult(HPDF_MarkupAnnot_SetTransparency(FAnnotationHandle, AValue));
}
void THaruAnnotation::MarkupAnnot_SetIntent(THPDF_AnnotIntent AIntent)
{
    HaruResult(HPDF_MarkupAnnot_SetIntent(FAnnotationHandle, AIntent));
}
void THaruAnnotation::MarkupAnnot_SetPopup(THaruAnnotation* APopup)
{
    HaruResult(HPDF_MarkupAnnot_SetPopup(FAnnotationHandle, Required(APopup, "The pop-up").AnnotationHandle()));
}
void THaruAnnotation::MarkupAnnot_SetRectDiff(const TRectF& ARect)
{
    // These are not page positions but the distances from the annotation's own rectangle to the
    // shape drawn inside it: 2 on each side insets the shape by 2.
    HaruResult(HPDF_MarkupAnnot_SetRectDiff(FAnnotationHandle, RectFToHaruRect(ARect)));
}
void THaruAnnotation::MarkupAnnot_SetCloudEffect(int32_t ACloudIntensity)
{
    HaruResult(HPDF_MarkupAnnot_SetCloudEffect(FAnnotationHandle, ACloudIntensity));
}
void THaruAnnotation::MarkupAnnot_SetInteriorRGBColor(const THPDF_RGBColor& C)
{
    // The interior is the fill, apart from the colour SetRGBColor sets. The RGB, CMYK, grey and
    // transparent setters all write the same PDF entry, where the number of components tells the
    // colour model, so the last call counts.
    HaruResult(HPDF_MarkupAnnot_SetInteriorRGBColor(FAnnotationHandle, C));
}
void THaruAnnotation::MarkupAnnot_SetInteriorCMYKColor(const THPDF_CMYKColor& C)
{
    HaruResult(HPDF_MarkupAnnot_SetInteriorCMYKColor(FAnnotationHandle, C));
}
void THaruAnnotation::MarkupAnnot_SetInteriorGrayColor(float C)
{
    HaruResult(HPDF_MarkupAnnot_SetInteriorGrayColor(FAnnotationHandle, C));
}
void THaruAnnotation::MarkupAnnot_SetInteriorTransparent()
{
    HaruResult(HPDF_MarkupAnnot_SetInteriorTransparent(FAnnotationHandle));
}
void THaruAnnotation::TextMarkupAnnot_SetQuadPoints(const TPointF& Alb, const TPointF& Arb, const TPointF& Art,
                                                    const TPointF& Alt)
{
    // The corners run round the box from the lower left: for text from x 100 to 160 and y 20 to
    // 32, pass (100,20), (160,20), (160,32), (100,32).
    HaruResult(HPDF_TextMarkupAnnot_SetQuadPoints(FAnnotationHandle, PointFToHaruPoint(Alb), PointFToHaruPoint(Arb),
                                                  PointFToHaruPoint(Art), PointFToHaruPoint(Alt)));
}
void THaruAnnotation::FreeTextAnnot_SetLineEndingStyle(THPDF_LineAnnotEndingStyle AStartStyle,
                                                       THPDF_LineAnnotEndingStyle AEndStyle)
{
    HaruResult(HPDF_FreeTextAnnot_SetLineEndingStyle(FAnnotationHandle, AStartStyle, AEndStyle));
}
void THaruAnnotation::FreeTextAnnot_Set3PointCalloutLine(const TPointF& AStartPoint, const TPointF& AKneePoint,
                                                         const TPointF& AEndPoint)
{
    HaruResult(HPDF_FreeTextAnnot_Set3PointCalloutLine(FAnnotationHandle, PointFToHaruPoint(AStartPoint),
                                                       PointFToHaruPoint(AKneePoint), PointFToHaruPoint(AEndPoint)));
}
void THaruAnnotation::FreeTextAnnot_Set2PointCalloutLine(const TPointF& AStartPoint, const TPointF& AEndPoint)
{
    HaruResult(HPDF_FreeTextAnnot_Set2PointCalloutLine(FAnnotationHandle, PointFToHaruPoint(AStartPoint),
                                                       PointFToHaruPoint(AEndPoint)));
}
void THaruAnnotation::FreeTextAnnot_SetDefaultStyle(const std::string& AStyle)
{
    HaruResult(HPDF_FreeTextAnnot_SetDefaultStyle(FAnnotationHandle, StringToHaruText(AStyle)));
}
void THaruAnnotation::LineAnnot_SetPosition(const TPointF& AStartPoint, const TPointF& AEndPoint,
                                            THPDF_LineAnnotEndingStyle AStartStyle,
                                            THPDF_LineAnnotEndingStyle AEndStyle)
{
    // The library interleaves its arguments, start point with start style and end point with end
    // style, while this method takes both points first.
    HaruResult(HPDF_LineAnnot_SetPosition(FAnnotationHandle, PointFToHaruPoint(AStartPoint), AStartStyle,
                                          PointFToHaruPoint(AEndPoint), AEndStyle));
}
void THaruAnnotation::LineAnnot_SetLeader(int32_t ALeaderLen, int32_t ALeaderExtLen, int32_t ALeaderOffsetLen)
{
    HaruResult(HPDF_LineAnnot_SetLeader(FAnnotationHandle, ALeaderLen, ALeaderExtLen, ALeaderOffsetLen));
}
void THaruAnnotation::LineAnnot_SetCaption(bool AShowCaption, THPDF_LineAnnotCapPosition APosition,
                                           int32_t AHorzOffset, int32_t AVertOffset)
{
    HaruResult(HPDF_LineAnnot_SetCaption(FAnnotationHandle, BoolToHaruBool(AShowCaption), APosition, AHorzOffset,
                                         AVertOffset));
}
void THaruAnnotation::ProjectionAnnot_SetExData(void* AExData)
{
    // The pointer is cast unchecked and must hold an HPDF_ExData.
    HaruResult(HPDF_ProjectionAnnot_SetExData(FAnnotationHandle, static_cast<HPDF_ExData>(AExData)));
}

// ---- THaruAnnotations ----

HPDF_Page THaruAnnotations::Page() const { return FOwnerPage->PageHandle(); }

THaruAnnotation* THaruAnnotations::Append(HPDF_Annotation AAnnotation)
{
    // The creating call has already run when Append is entered, as it is the argument. Checking
    // here, before the wrapper is stored, keeps a failed annotation out of the list and lets the
    // Add methods share one check.
    HaruRaiseIfError();
    FAnnotations.push_back(std::make_unique<THaruAnnotation>(AAnnotation));
    return FAnnotations.back().get();
}

THaruAnnotation* THaruAnnotations::Add3DAnnot(const TRectF& ARect, bool AToolBar, bool ANavigationPanel,
                                              THaruU3D* AU3D, THaruImage* AAppearanceImage)
{
    // The library call below has no parameters for these three options, so only one combination is
    // accepted: tool bar and panel both true and no image. Anything else stops before an
    // annotation is created.
    if (!AToolBar || !ANavigationPanel || AAppearanceImage)
        HaruNotSupported("Add3DAnnot without tool bar or navigation panel, or with an appearance image");
    return Append(HPDF_Page_Create3DAnnot(Page(), RectFToHaruRect(ARect), THaruU3D::GetU3DHandle(AU3D)));
}

// Defines one Add method for a library function that takes page, rectangle, text and encoder in
// that order. The line and stamp annotations differ in their arguments and are written out below.
// Each use is a complete method definition, hence no semicolons.
#define VIALTRO_TEXT_ANNOT(Name, Call)                                                                      \
    THaruAnnotation* THaruAnnotations::Name(const TRectF& ARect, const std::string& AText,                  \
                                            THaruEncoder* AEncoder, const char* ATextPtr)                   \
    {                                                                                                       \
        return Append(Call(Page(), RectFToHaruRect(ARect), StringToHaruText(AText, ATextPtr),               \
                           THaruEncoder::GetEncoderHandle(AEncoder)));                                      \
    }

VIALTRO_TEXT_ANNOT(AddTextAnnot, HPDF_Page_CreateTextAnnot)
VIALTRO_TEXT_ANNOT(AddFreeTextAnnot, HPDF_Page_CreateFreeTextAnnot)
VIALTRO_TEXT_ANNOT(AddHighlightAnnot, HPDF_Page_CreateHighlightAnnot)
VIALTRO_TEXT_ANNOT(AddUnderlineAnnot, HPDF_Page_CreateUnderlineAnnot)
VIALTRO_TEXT_ANNOT(AddSquigglyAnnot, HPDF_Page_CreateSquigglyAnnot)
VIALTRO_TEXT_ANNOT(AddStrikeOutAnnot, HPDF_Page_CreateStrikeOutAnnot)
VIALTRO_TEXT_ANNOT(AddProjectionAnnot, HPDF_Page_CreateProjectionAnnot)
VIALTRO_TEXT_ANNOT(AddSquareAnnot, HPDF_Page_CreateSquareAnnot)
VIALTRO_TEXT_ANNOT(AddCircleAnnot, HPDF_Page_CreateCircleAnnot)

#undef VIALTRO_TEXT_ANNOT

THaruAnnotation* THaruAnnotations::AddLineAnnot(const std::string& AText, THaruEncoder* AEncoder, const char* ATextPtr)
{
    // A line has no rectangle at creation; LineAnnot_SetPosition gives it its two ends afterwards.
    return Append(HPDF_Page_CreateLineAnnot(Page(), StringToHaruText(AText, ATextPtr),
                                            THaruEncoder::GetEncoderHandle(AEncoder)));
}

THaruAnnotation* THaruAnnotations::AddStampAnnot(const TRectF& ARect, THPDF_StampAnnotName AName,
                                                 const std::string& AText, THaruEncoder* AEncoder,
                                                 const char* ATextPtr)
{
    return Append(HPDF_Page_CreateStampAnnot(Page(), RectFToHaruRect(ARect), AName, StringToHaruText(AText, ATextPtr),
                                             THaruEncoder::GetEncoderHandle(AEncoder)));
}

// HaruNotSupported does not return, which is why no value is returned here or in the next method.
THaruAnnotation* THaruAnnotations::AddWidgetAnnot(const TRectF&) { HaruNotSupported("AddWidgetAnnot"); }

THaruAnnotation* THaruAnnotations::AddWidgetAnnot_WhiteOnlyWhilePrint(const TRectF&)
{
    HaruNotSupported("AddWidgetAnnot_WhiteOnlyWhilePrint");
}

THaruAnnotation* THaruAnnotations::AddLinkAnnot(const TRectF& ARect, THaruDestination* ADestination)
{
    // A link needs a target, so a null destination is refused before the library is called;
    // THaruDestinations::Add makes one.
    return Append(HPDF_Page_CreateLinkAnnot(Page(), RectFToHaruRect(ARect),
                                            Required(ADestination, "The destination").DestinationHandle()));
}

THaruAnnotation* THaruAnnotations::AddURILinkAnnot(const TRectF& ARect, const std::string& AURI)
{
    return Append(HPDF_Page_CreateURILinkAnnot(Page(), RectFToHaruRect(ARect), StringToHaruText(AURI)));
}

THaruAnnotation* THaruAnnotations::AddPopupAnnot(const TRectF& ARect, THaruAnnotation* AParent)
{
    // AParent is the annotation the pop-up belongs to. MarkupAnnot_SetPopup makes the link in the
    // other direction, from the annotation to its pop-up.
    return Append(HPDF_Page_CreatePopupAnnot(Page(), RectFToHaruRect(ARect),
                                             THaruAnnotation::GetAnnotationHandle(AParent)));
}

}  // namespace vialtro

#pragma once
// The page-level lists of the PDF wrapper: THaruDestinations (jump targets
// on a page) and THaruAnnotations (text notes, free texts, lines, links,
// URI links, text markup, pop-ups, stamps, projections, squares, circles and
// 3D annotations). Each page owns one of each; the lists own the wrappers
// they hand out. Rectangles (left, top, right, bottom) reach the library as
// (left, bottom, right, top). Stock libharu 2.3.0 has no widget
// annotations, no JavaScript on links and no tool-bar, navigation-panel or
// appearance settings of 3D annotations: those raise EHaruPDFException
// "not supported".
#include "graphics/pdf/hpdf.h"
#include "graphics/pdf/haru_utils.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vialtro {

class THaruPage;
class THaruDocument;
class THaruEncoder;
class THaruImage;
class THaruU3D;
class THaru3DView;

class THaruDestination {
public:
    explicit THaruDestination(HPDF_Page APage);
    HPDF_Destination DestinationHandle() const { return FDestinationHandle; }
    bool SetXYZ(float ALeft, float ATop, float AZoom);
    bool SetFit();
    bool SetFitH(float ATop);
    bool SetFitV(float ALeft);
    bool SetFitR(const TRectF& ARect);
    bool SetFitB();
    bool SetFitBH(float ATop);
    bool SetFitBV(float ALeft);

private:
    HPDF_Destination FDestinationHandle = nullptr;
};

class THaruDestinations {
public:
    explicit THaruDestinations(THaruPage* APage) : FOwnerPage(APage) {}
    int32_t Count() const { return static_cast<int32_t>(FDestinations.size()); }
    THaruDestination* Items(int32_t AIndex) const { return FDestinations.at(static_cast<size_t>(AIndex)).get(); }
    THaruDestination* Add();

private:
    THaruPage* FOwnerPage;
    std::vector<std::unique_ptr<THaruDestination>> FDestinations;
};

class THaruAnnotation {
public:
    explicit THaruAnnotation(HPDF_Annotation AAnnotation) : FAnnotationHandle(AAnnotation) {}
    HPDF_Annotation AnnotationHandle() const { return FAnnotationHandle; }
    static HPDF_Annotation GetAnnotationHandle(const THaruAnnotation* AAnnotation)
    {
        return AAnnotation ? AAnnotation->FAnnotationHandle : nullptr;
    }

    void SetRGBColor(const THPDF_RGBColor& AColor);
    void SetCMYKColor(const THPDF_CMYKColor& AColor);
    void SetGrayColor(float AColor);
    void SetNoColor();
    void SetBorderStyle(THPDF_BSSubtype ABorderStyle, float AWidth, uint16_t ADashOn, uint16_t ADashOff,
                        uint16_t ADashPhase);
    // A3DAnnotation and AView must not be null.
    void Set3DView(void* AMmgr, THaruAnnotation* A3DAnnotation, THaru3DView* AView);
    void LinkAnnot_SetHighlightMode(THPDF_AnnotHighlightMode AMode);
    void LinkAnnot_SetJavaScript(void* AJavaScript);
    void LinkAnnot_SetBorderStyle(float AWidth, uint16_t ADashOn, uint16_t ADashOff);
    void TextAnnot_SetIcon(THPDF_AnnotIcon AIcon);
    void TextAnnot_SetOpened(bool AOpened);
    void PopupAnnot_SetOpened(bool AOpened);
    void MarkupAnnot_SetTitle(const std::string& ATitle, const char* ATitlePtr = nullptr);
    void MarkupAnnot_SetSubject(const std::string& ASubject, const char* ASubjectPtr = nullptr);
    void MarkupAnnot_SetCreationDate(std::chrono::system_clock::time_point ADate);
    void MarkupAnnot_SetTransparency(float AValue);
    void MarkupAnnot_SetIntent(THPDF_AnnotIntent AIntent);
    void MarkupAnnot_SetPopup(THaruAnnotation* APopup);
    void MarkupAnnot_SetRectDiff(const TRectF& ARect);
    void MarkupAnnot_SetCloudEffect(int32_t ACloudIntensity);
    void MarkupAnnot_SetInteriorRGBColor(const THPDF_RGBColor& AColor);
    void MarkupAnnot_SetInteriorCMYKColor(const THPDF_CMYKColor& AColor);
    void MarkupAnnot_SetInteriorGrayColor(float AColor);
    void MarkupAnnot_SetInteriorTransparent();
    void TextMarkupAnnot_SetQuadPoints(const TPointF& Alb, const TPointF& Arb, const TPointF& Art,
                                       const TPointF& Alt);
    void FreeTextAnnot_SetLineEndingStyle(THPDF_LineAnnotEndingStyle AStartStyle,
                                          THPDF_LineAnnotEndingStyle AEndStyle);
    void FreeTextAnnot_Set3PointCalloutLine(const TPointF& AStartPoint, const TPointF& AKneePoint,
                                            const TPointF& AEndPoint);
    void FreeTextAnnot_Set2PointCalloutLine(const TPointF& AStartPoint, const TPointF& AEndPoint);
    void FreeTextAnnot_SetDefaultStyle(const std::string& AStyle);
    void LineAnnot_SetPosition(const TPointF& AStartPoint, const TPointF& AEndPoint,
                               THPDF_LineAnnotEndingStyle AStartStyle, THPDF_LineAnnotEndingStyle AEndStyle);
    void LineAnnot_SetLeader(int32_t ALeaderLen, int32_t ALeaderExtLen, int32_t ALeaderOffsetLen);
    void LineAnnot_SetCaption(bool AShowCaption, THPDF_LineAnnotCapPosition APosition, int32_t AHorzOffset,
                              int32_t AVertOffset);
    void ProjectionAnnot_SetExData(void* AExData);

private:
    HPDF_Annotation FAnnotationHandle;
};

class THaruAnnotations {
public:
    explicit THaruAnnotations(THaruPage* AOwnerPage) : FOwnerPage(AOwnerPage) {}
    int32_t Count() const { return static_cast<int32_t>(FAnnotations.size()); }
    THaruAnnotation* Items(int32_t AIndex) const { return FAnnotations.at(static_cast<size_t>(AIndex)).get(); }

    // Stock libharu shows the tool bar and the navigation panel and draws
    // no appearance image: other values raise EHaruPDFException.
    THaruAnnotation* Add3DAnnot(const TRectF& ARect, bool AToolBar, bool ANavigationPanel, THaruU3D* AU3D,
                                THaruImage* AAppearanceImage);
    THaruAnnotation* AddTextAnnot(const TRectF& ARect, const std::string& AText, THaruEncoder* AEncoder,
                                  const char* ATextPtr = nullptr);
    THaruAnnotation* AddFreeTextAnnot(const TRectF& ARect, const std::string& AText, THaruEncoder* AEncoder,
                                      const char* ATextPtr = nullptr);
    THaruAnnotation* AddHighlightAnnot(const TRectF& ARect, const std::string& AText, THaruEncoder* AEncoder,
                                       const char* ATextPtr = nullptr);
    THaruAnnotation* AddUnderlineAnnot(const TRectF& ARect, const std::string& AText, THaruEncoder* AEncoder,
                                       const char* ATextPtr = nullptr);
    THaruAnnotation* AddSquigglyAnnot(const TRectF& ARect, const std::string& AText, THaruEncoder* AEncoder,
                                      const char* ATextPtr = nullptr);
    THaruAnnotation* AddStrikeOutAnnot(const TRectF& ARect, const std::string& AText, THaruEncoder* AEncoder,
                                       const char* ATextPtr = nullptr);
    THaruAnnotation* AddProjectionAnnot(const TRectF& ARect, const std::string& AText, THaruEncoder* AEncoder,
                                        const char* ATextPtr = nullptr);
    THaruAnnotation* AddSquareAnnot(const TRectF& ARect, const std::string& AText, THaruEncoder* AEncoder,
                                    const char* ATextPtr = nullptr);
    THaruAnnotation* AddCircleAnnot(const TRectF& ARect, const std::string& AText, THaruEncoder* AEncoder,
                                    const char* ATextPtr = nullptr);
    THaruAnnotation* AddLineAnnot(const std::string& AText, THaruEncoder* AEncoder, const char* ATextPtr = nullptr);
    THaruAnnotation* AddStampAnnot(const TRectF& ARect, THPDF_StampAnnotName AName, const std::string& AText,
                                   THaruEncoder* AEncoder, const char* ATextPtr = nullptr);
    THaruAnnotation* AddWidgetAnnot(const TRectF& ARect);
    THaruAnnotation* AddWidgetAnnot_WhiteOnlyWhilePrint(const TRectF& ARect);
    // ADestination must not be null.
    THaruAnnotation* AddLinkAnnot(const TRectF& ARect, THaruDestination* ADestination);
    THaruAnnotation* AddURILinkAnnot(const TRectF& ARect, const std::string& AURI);
    THaruAnnotation* AddPopupAnnot(const TRectF& ARect, THaruAnnotation* AParent);

private:
    // The library's annotation (after its error check) appended to the list.
    THaruAnnotation* Append(HPDF_Annotation AAnnotation);
    HPDF_Page Page() const;
    THaruPage* FOwnerPage;
    std::vector<std::unique_ptr<THaruAnnotation>> FAnnotations;
};

}  // namespace vialtro

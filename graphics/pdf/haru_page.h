#pragma once
// THaruPage: one libharu page with its graphics, text, colour, image and
// XObject operators; THaruPages: the document's pages in page order;
// THaruOutline(s): the document's outline (bookmark) entries. Every
// operation forwards to the library at once with the page's handle first;
// nothing is cached. Texts go as UTF-8 (an empty text with a companion
// pointer sends the companion), rectangles (left, top, right, bottom) as
// libharu rectangles (left, bottom, right, top).
#include "graphics/pdf/hpdf.h"
#include "graphics/pdf/haru_fonts.h"
#include "graphics/pdf/haru_utils.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vialtro {

class THaruDocument;
class THaruImage;
class THaruU3D;
class THaruAnnotation;
class THaruAnnotations;
class THaruDestination;
class THaruDestinations;
class THaru3DView;
class THaru3DMeasure;

class THaruPage {
public:
    THaruPage(THaruDocument* AOwner, HPDF_Page APageHandle);
    ~THaruPage();
    THaruPage(const THaruPage&) = delete;
    THaruPage& operator=(const THaruPage&) = delete;

    HPDF_Page PageHandle() const { return FPageHandle; }
    THaruDocument* Owner() const { return FOwner; }
    THaruDestinations& Destinations() const { return *FDestinations; }
    THaruAnnotations& Annotations() const { return *FAnnotations; }

    // ---- properties ----
    float Width() const;
    void SetWidth(float AValue);
    float Height() const;
    void SetHeight(float AValue);
    // The document's first wrapper of the current font; null when none.
    THaruFont* Font() const;
    float FontSize() const;
    float CharSpace() const;
    void SetCharSpace(float AValue);
    float WordSpace() const;
    void SetWordSpace(float AValue);
    float TextLeading() const;
    void SetTextLeading(float AValue);
    float HorizontalScalling() const;
    void SetHorizontalScalling(float AValue);
    float TextRise() const;
    void SetTextRise(float AValue);
    THPDF_TextRenderingMode TextRenderingMode() const;
    void SetTextRenderingMode(THPDF_TextRenderingMode AValue);
    THPDF_TransMatrix TextMatrix() const;
    void SetTextMatrix(const THPDF_TransMatrix& AValue);
    uint16_t GMode() const;
    uint32_t GStateDepth() const;
    float GrayFill() const;
    void SetGrayFill(float AValue);
    float GrayStroke() const;
    void SetGrayStroke(float AValue);
    THPDF_RGBColor RGBFill() const;
    void SetRGBFill(const THPDF_RGBColor& AValue);
    THPDF_RGBColor RGBStroke() const;
    void SetRGBStroke(const THPDF_RGBColor& AValue);
    THPDF_CMYKColor CMYKFill() const;
    void SetCMYKFill(const THPDF_CMYKColor& AValue);
    THPDF_CMYKColor CMYKStroke() const;
    void SetCMYKStroke(const THPDF_CMYKColor& AValue);
    THPDF_ColorSpace StrokingColorSpace() const;
    THPDF_ColorSpace FillingColorSpace() const;
    float LineWidth() const;
    void SetLineWidth(float AValue);
    float MiterLimit() const;
    void SetMiterLimit(float AValue);
    float Flat() const;
    void SetFlat(float AValue);
    THPDF_LineCap LineCap() const;
    void SetLineCap(THPDF_LineCap AValue);
    THPDF_LineJoin LineJoin() const;
    void SetLineJoin(THPDF_LineJoin AValue);
    THPDF_TransMatrix TransMatrix() const;

    // ---- page ----
    // Not in stock libharu 2.3.0: raises EHaruPDFException.
    void SetBoundary(THPDF_PageBoundary ABoundary, const TRectF& ARect);
    void SetSize(THPDF_PageSizes APageSize, THPDF_PageDirection APageDirection);
    void SetRotate(uint16_t ARotationAngle);
    void SetZoom(float AZoom);

    // ---- text ----
    bool SetFontAndSize(THaruFont* AFont, float AFontSize);
    // Not in stock libharu 2.3.0: raise EHaruPDFException.
    void SetJustifyRatio(float AWordSpace, float ACharacterSpace, float AKashida);
    void SetInterlinearAnnotationRatio(float ARatio);
    bool BeginText();
    void EndText();
    TPointF GetCurrentTextPos() const;
    void MoveTextPos(float Ax, float Ay);
    void MoveTextPos2(float Ax, float Ay);
    bool MoveToNextLine();
    bool ShowText(const std::string& AText, const char* ATextPtr = nullptr);
    bool ShowTextNextLine(const std::string& AText, const char* ATextPtr = nullptr);
    bool ShowTextNextLine(const std::string& AText, float AWordSpace, float ACharacterSpace,
                          const char* ATextPtr = nullptr);
    bool TextOut(float Ax, float Ay, const std::string& AText, const char* ATextPtr = nullptr);
    // One character at a time round a circle; the caller has begun a text
    // object and set the font.
    void TextOutCircle(float Ax, float Ay, float ARadius, float AStartAngle, const std::string& AText);
    // True also when the text did not fit wholly (ATextLen says how much did).
    bool TextRect(const TRectF& ARect, uint32_t ATextAlignment, const std::string& AText, int32_t& ATextLen,
                  const char* ATextPtr = nullptr);
    float TextWidth(const std::string& AText, const char* ATextPtr = nullptr) const;
    int32_t MeasureText(const std::string& AText, float AWidth, TMeasureTextOptions AOptions,
                        const char* ATextPtr = nullptr) const;
    // Not in stock libharu 2.3.0: raises EHaruPDFException.
    int32_t MeasureTextLines(const std::string& AText, float ALineWidth, TMeasureTextOptions AOptions,
                             int32_t AMaxLines, const char* ATextPtr = nullptr) const;

    // ---- graphics state and paths ----
    bool GSave();
    void GRestore();
    void SetExtGState(HPDF_ExtGState AExtGState);
    THPDF_DashMode GetDash() const;
    // An empty array clears the pattern (phase 0).
    void SetDash(const std::vector<float>& ADash, float APhase);
    TPointF GetCurrentPos() const;
    void MoveTo(float Ax, float Ay);
    void LineTo(float Ax, float Ay);
    void CurveTo(float Ax1, float Ay1, float Ax2, float Ay2, float Ax3, float Ay3);
    void CurveTo2(float Ax2, float Ay2, float Ax3, float Ay3);
    void CurveTo3(float Ax1, float Ay1, float Ax3, float Ay3);
    void ClosePath();
    void Rectangle(float Ax, float Ay, float AWidth, float AHeight);
    void Rectangle(const TRectF& ARect);
    void Circle(float Ax, float Ay, float ARadius);
    void Ellipse(float Ax, float Ay, float ARadiusX, float ARadiusY);
    void Arc(float Ax, float Ay, float ARadius, float Angle1, float Angle2);
    void Stroke();
    void ClosePathStroke();
    void Fill();
    void Eofill();
    void FillStroke();
    void EofillStroke();
    void ClosePathFillStroke();
    void ClosePathEofillStroke();
    void EndPath();
    void Clip();
    void Eoclip();

    // ---- images, XObjects, 3D ----
    // Width and height both -1: the image's pixel size. False for null.
    bool DrawImage(THaruImage* AImage, float Ax, float Ay, float AWidth, float AHeight);
    // Not in stock libharu 2.3.0: raise EHaruPDFException.
    void* CreateXObjectFromImage(const TRectF& ARect, THaruImage* AImage, bool AZoom);
    void* CreateXObjectAsWhiteRect(const TRectF& ARect);
    bool ExecuteXObject(void* AObject);
    // The caller owns the view.
    std::unique_ptr<THaru3DView> Create3DView(THaruU3D* AU3D, THaruAnnotation* A3DAnnotation,
                                              const std::string& AName);
    void* Create3DAnnotExData();
    void AnnotExData_Set3DMeasurement(void* AExData, THaru3DMeasure* AMeasure);
    bool Concat(float Aa, float Ab, float Ac, float Ad, float Ax, float Ay);
    void SetSlideShow(THPDF_TransitionStyle AType, float ADispTime, float ATransTime);

private:
    THaruDocument* FOwner;
    HPDF_Page FPageHandle;
    std::unique_ptr<THaruDestinations> FDestinations;
    std::unique_ptr<THaruAnnotations> FAnnotations;
};

class THaruPages {
public:
    explicit THaruPages(THaruDocument* AOwner) : FOwner(AOwner) {}
    int32_t Count() const { return static_cast<int32_t>(FPages.size()); }
    // Null on an empty list; "Page index out of range" outside the list.
    THaruPage* GetPageByIdx(int32_t APageIndex) const;
    THaruPage* GetPageByHandle(HPDF_Page APageHandle) const;
    THaruPage* CurrentPage() const;
    void SetPagesConfiguration(int32_t APagePerPages);
    THaruPage* Add();
    // The new page in front of the target.
    THaruPage* InsertPage(THaruPage* ATargetPage);
    // std::out_of_range for an index outside the list, before the library.
    THaruPage* InsertPage(int32_t ATargetPageIndex);
    bool BeginEndSharedContent(THaruPage* APage, void*& AContentStream);
    bool InsertSharedContent(THaruPage* APage, void* AContentStream);

private:
    THaruDocument* FOwner;
    std::vector<std::unique_ptr<THaruPage>> FPages;
};

class THaruOutline {
public:
    THaruOutline(THaruDocument* AOwner, const std::string& ATitle, THaruOutline* AParent, THaruEncoder* AEncoder,
                 const char* ATitlePtr = nullptr);
    HPDF_Outline OutlineHandle() const { return FOutlineHandle; }
    void SetOpened(bool AOpened);
    bool SetDestination(THaruDestination* ADestination);
    static HPDF_Outline GetOutlineHandle(const THaruOutline* AOutline)
    {
        return AOutline ? AOutline->FOutlineHandle : nullptr;
    }

private:
    HPDF_Outline FOutlineHandle = nullptr;
};

class THaruOutlines {
public:
    explicit THaruOutlines(THaruDocument* AOwner) : FOwner(AOwner) {}
    int32_t Count() const { return static_cast<int32_t>(FOutlines.size()); }
    THaruOutline* Items(int32_t AIndex) const { return FOutlines.at(static_cast<size_t>(AIndex)).get(); }
    // The new outline, kept in Items and freed with the list.
    THaruOutline* Add(const std::string& ATitle, THaruOutline* AParent, THaruEncoder* AEncoder,
                      const char* ATitlePtr = nullptr);

private:
    THaruDocument* FOwner;
    std::vector<std::unique_ptr<THaruOutline>> FOutlines;
};

}  // namespace vialtro

/*
 * Wraps libharu's pages and outline entries: drawing, text and state calls go straight to the
 * library's page handle, and the graphics state is read back from the library instead of being
 * cached here. THaruPages keeps the page wrappers in page order and THaruOutlines keeps the
 * outline entries in order of creation; both own what they hand out. Library results pass through
 * HaruResult, so a reported error normally surfaces as EHaruPDFException, while TextRect turns it
 * into its return value. The library checks the order of calls: text is shown between BeginText
 * and EndText, and a path is built first and then painted or ended.
 */
#include "graphics/pdf/haru_page.h"

#include "graphics/pdf/haru_3d.h"
#include "graphics/pdf/haru_annotations.h"
#include "graphics/pdf/haru_document.h"
#include "graphics/pdf/haru_error.h"

#include <cmath>
#include <stdexcept>

namespace vialtro {

// ---- THaruPage ----

THaruPage::THaruPage(THaruDocument* AOwner, HPDF_Page APageHandle)
    : FOwner(AOwner), FPageHandle(APageHandle), FDestinations(std::make_unique<THaruDestinations>(this)),
      FAnnotations(std::make_unique<THaruAnnotations>(this))
{
}

// Both helpers were given this page, so they are destroyed here, while the page's other members
// still exist. The explicit resets fix the order, destinations before annotations, whatever the
// order of the members in the class. unique_ptr needs both types to be complete at this point.
THaruPage::~THaruPage()
{
    FDestinations.reset();
    FAnnotations.reset();
}

// Defines a const getter that asks the library at each call: (float, Width, HPDF_Page_GetWidth)
// becomes float THaruPage::Width() const. The library's type is converted to Type implicitly.
#define VIALTRO_PAGE_GET(Type, Name, Call) \
    Type THaruPage::Name() const { return HaruResult(Call(FPageHandle)); }
// The setter's name is pasted together, so Width gives SetWidth. The status is dropped because
// HaruResult has already thrown on a reported error.
#define VIALTRO_PAGE_SET(Type, Name, Call) \
    void THaruPage::Set##Name(Type AValue) { HaruResult(Call(FPageHandle, AValue)); }

// FontSize, GMode, GStateDepth and the two colour spaces have only a getter. They change as an
// effect of other calls: SetFontAndSize, BeginText or MoveTo, GSave, and the colour setters.
VIALTRO_PAGE_GET(float, Width, HPDF_Page_GetWidth)
VIALTRO_PAGE_SET(float, Width, HPDF_Page_SetWidth)
VIALTRO_PAGE_GET(float, Height, HPDF_Page_GetHeight)
VIALTRO_PAGE_SET(float, Height, HPDF_Page_SetHeight)
VIALTRO_PAGE_GET(float, FontSize, HPDF_Page_GetCurrentFontSize)
VIALTRO_PAGE_GET(float, CharSpace, HPDF_Page_GetCharSpace)
VIALTRO_PAGE_SET(float, CharSpace, HPDF_Page_SetCharSpace)
VIALTRO_PAGE_GET(float, WordSpace, HPDF_Page_GetWordSpace)
VIALTRO_PAGE_SET(float, WordSpace, HPDF_Page_SetWordSpace)
VIALTRO_PAGE_GET(float, TextLeading, HPDF_Page_GetTextLeading)
VIALTRO_PAGE_SET(float, TextLeading, HPDF_Page_SetTextLeading)
VIALTRO_PAGE_GET(float, HorizontalScalling, HPDF_Page_GetHorizontalScalling)
VIALTRO_PAGE_SET(float, HorizontalScalling, HPDF_Page_SetHorizontalScalling)
VIALTRO_PAGE_GET(float, TextRise, HPDF_Page_GetTextRise)
VIALTRO_PAGE_SET(float, TextRise, HPDF_Page_SetTextRise)
VIALTRO_PAGE_GET(THPDF_TextRenderingMode, TextRenderingMode, HPDF_Page_GetTextRenderingMode)
VIALTRO_PAGE_SET(THPDF_TextRenderingMode, TextRenderingMode, HPDF_Page_SetTextRenderingMode)
VIALTRO_PAGE_GET(uint16_t, GMode, HPDF_Page_GetGMode)
VIALTRO_PAGE_GET(uint32_t, GStateDepth, HPDF_Page_GetGStateDepth)
VIALTRO_PAGE_GET(float, GrayFill, HPDF_Page_GetGrayFill)
VIALTRO_PAGE_SET(float, GrayFill, HPDF_Page_SetGrayFill)
VIALTRO_PAGE_GET(float, GrayStroke, HPDF_Page_GetGrayStroke)
VIALTRO_PAGE_SET(float, GrayStroke, HPDF_Page_SetGrayStroke)
VIALTRO_PAGE_GET(THPDF_ColorSpace, StrokingColorSpace, HPDF_Page_GetStrokingColorSpace)
VIALTRO_PAGE_GET(THPDF_ColorSpace, FillingColorSpace, HPDF_Page_GetFillingColorSpace)
VIALTRO_PAGE_GET(float, LineWidth, HPDF_Page_GetLineWidth)
VIALTRO_PAGE_SET(float, LineWidth, HPDF_Page_SetLineWidth)
VIALTRO_PAGE_GET(float, MiterLimit, HPDF_Page_GetMiterLimit)
VIALTRO_PAGE_SET(float, MiterLimit, HPDF_Page_SetMiterLimit)
VIALTRO_PAGE_GET(float, Flat, HPDF_Page_GetFlat)
VIALTRO_PAGE_SET(float, Flat, HPDF_Page_SetFlat)
VIALTRO_PAGE_GET(THPDF_LineCap, LineCap, HPDF_Page_GetLineCap)
VIALTRO_PAGE_SET(THPDF_LineCap, LineCap, HPDF_Page_SetLineCap)
VIALTRO_PAGE_GET(THPDF_LineJoin, LineJoin, HPDF_Page_GetLineJoin)
VIALTRO_PAGE_SET(THPDF_LineJoin, LineJoin, HPDF_Page_SetLineJoin)

#undef VIALTRO_PAGE_GET
#undef VIALTRO_PAGE_SET

THaruFont* THaruPage::Font() const
{
    // Looks the library's current font up in the document's list. The result is null when no font
    // has been set, and it is the first wrapper of that handle, which may differ from the one
    // passed to SetFontAndSize if GetFont was called twice for the same font.
    return FOwner->Fonts().GetFontByHandle(HaruResult(HPDF_Page_GetCurrentFont(FPageHandle)));
}

THPDF_TransMatrix THaruPage::TextMatrix() const
{
    return THPDF_TransMatrix::From(HaruResult(HPDF_Page_GetTextMatrix(FPageHandle)));
}

// Replaces the text matrix instead of multiplying it, and is valid only between BeginText and
// EndText.
void THaruPage::SetTextMatrix(const THPDF_TransMatrix& M)
{
    HaruResult(HPDF_Page_SetTextMatrix(FPageHandle, M.a, M.b, M.c, M.d, M.x, M.y));
}

THPDF_RGBColor THaruPage::RGBFill() const { return THPDF_RGBColor::From(HaruResult(HPDF_Page_GetRGBFill(FPageHandle))); }
// Components run from 0 to 1, so white is 1, 1, 1; values outside are refused by the library.
// Setting an RGB colour also switches the colour space that FillingColorSpace reports.
void THaruPage::SetRGBFill(const THPDF_RGBColor& C) { HaruResult(HPDF_Page_SetRGBFill(FPageHandle, C.r, C.g, C.b)); }
THPDF_RGBColor THaruPage::RGBStroke() const
{
    return THPDF_RGBColor::From(HaruResult(HPDF_Page_GetRGBStroke(FPageHandle)));
}
void THaruPage::SetRGBStroke(const THPDF_RGBColor& C) { HaruResult(HPDF_Page_SetRGBStroke(FPageHandle, C.r, C.g, C.b)); }
THPDF_CMYKColor THaruPage::CMYKFill() const
{
    return THPDF_CMYKColor::From(HaruResult(HPDF_Page_GetCMYKFill(FPageHandle)));
}
// The four values are amounts of ink from 0 to 1: 0, 0, 0, 1 is black and all zeros leave the
// paper white.
void THaruPage::SetCMYKFill(const THPDF_CMYKColor& C)
{
    HaruResult(HPDF_Page_SetCMYKFill(FPageHandle, C.c, C.m, C.y, C.k));
}
THPDF_CMYKColor THaruPage::CMYKStroke() const
{
    return THPDF_CMYKColor::From(HaruResult(HPDF_Page_GetCMYKStroke(FPageHandle)));
}
void THaruPage::SetCMYKStroke(const THPDF_CMYKColor& C)
{
    HaruResult(HPDF_Page_SetCMYKStroke(FPageHandle, C.c, C.m, C.y, C.k));
}
THPDF_TransMatrix THaruPage::TransMatrix() const
{
    return THPDF_TransMatrix::From(HaruResult(HPDF_Page_GetTransMatrix(FPageHandle)));
}

void THaruPage::SetBoundary(THPDF_PageBoundary, const TRectF&) { HaruNotSupported("SetBoundary"); }

// Sets width and height together from a named paper size; the direction decides which of the two
// sides becomes the width.
void THaruPage::SetSize(THPDF_PageSizes APageSize, THPDF_PageDirection APageDirection)
{
    HaruResult(HPDF_Page_SetSize(FPageHandle, APageSize, APageDirection));
}

// The angle has to be a multiple of 90; the library reports an error for others.
void THaruPage::SetRotate(uint16_t ARotationAngle) { HaruResult(HPDF_Page_SetRotate(FPageHandle, ARotationAngle)); }
void THaruPage::SetZoom(float AZoom) { HaruResult(HPDF_Page_SetZoom(FPageHandle, AZoom)); }

// A null font is passed on as a null handle, which the library reports as an invalid font, so the
// caller gets an exception and not false. The font has to come from the same document as the page.
bool THaruPage::SetFontAndSize(THaruFont* AFont, float AFontSize)
{
    return HaruResult(HPDF_Page_SetFontAndSize(FPageHandle, AFont ? AFont->FontHandle() : nullptr, AFontSize)) ==
           HPDF_OK;
}

void THaruPage::SetJustifyRatio(float, float, float) { HaruNotSupported("SetJustifyRatio"); }
void THaruPage::SetInterlinearAnnotationRatio(float) { HaruNotSupported("SetInterlinearAnnotationRatio"); }
// Opens a text object. The calls that place and show text are accepted only until EndText, and
// text objects do not nest.
bool THaruPage::BeginText() { return HaruResult(HPDF_Page_BeginText(FPageHandle)) == HPDF_OK; }
void THaruPage::EndText() { HaruResult(HPDF_Page_EndText(FPageHandle)); }

TPointF THaruPage::GetCurrentTextPos() const
{
    const HPDF_Point p = HaruGetCurrentTextPos(FPageHandle);
    return TPointF{p.x, p.y};
}

void THaruPage::MoveTextPos(float Ax, float Ay) { HaruResult(HPDF_Page_MoveTextPos(FPageHandle, Ax, Ay)); }
// Unlike MoveTextPos, this also sets the text leading to -Ay. After MoveTextPos2(0, -14) the
// leading is 14, and MoveToNextLine goes down by 14 units.
void THaruPage::MoveTextPos2(float Ax, float Ay) { HaruResult(HPDF_Page_MoveTextPos2(FPageHandle, Ax, Ay)); }
bool THaruPage::MoveToNextLine() { return HaruResult(HPDF_Page_MoveToNextLine(FPageHandle)) == HPDF_OK; }

// Showing text moves the text position to the end of what was shown, so a second call continues on
// the same line.
bool THaruPage::ShowText(const std::string& AText, const char* ATextPtr)
{
    return HaruResult(HPDF_Page_ShowText(FPageHandle, StringToHaruText(AText, ATextPtr))) == HPDF_OK;
}

bool THaruPage::ShowTextNextLine(const std::string& AText, const char* ATextPtr)
{
    return HaruResult(HPDF_Page_ShowTextNextLine(FPageHandle, StringToHaruText(AText, ATextPtr))) == HPDF_OK;
}

// The two spacings are not limited to this line: they stay in the graphics state and apply to the
// text shown afterwards. Word space comes before character space, as in the library call.
bool THaruPage::ShowTextNextLine(const std::string& AText, float AWordSpace, float ACharacterSpace,
                                 const char* ATextPtr)
{
    return HaruResult(HPDF_Page_ShowTextNextLineEx(FPageHandle, AWordSpace, ACharacterSpace,
                                                   StringToHaruText(AText, ATextPtr))) == HPDF_OK;
}

bool THaruPage::TextOut(float Ax, float Ay, const std::string& AText, const char* ATextPtr)
{
    return HaruResult(HPDF_Page_TextOut(FPageHandle, Ax, Ay, StringToHaruText(AText, ATextPtr))) == HPDF_OK;
}

// Spreads the characters evenly over the full circle around (Ax, Ay), clockwise and with their
// tops pointing outwards. It has to be called between BeginText and EndText with a font set, and
// it leaves the text matrix of the last character in place.
void THaruPage::TextOutCircle(float Ax, float Ay, float ARadius, float AStartAngle, const std::string& AText)
{
    // The characters of the UTF-8 text, each with its continuation bytes.
    std::vector<std::string> chars;
    // A byte that is not a continuation byte starts a new entry. n starts at 1, so the loop moves
    // on even over malformed text.
    for (size_t i = 0; i < AText.size();) {
        size_t n = 1;
        // Continuation bytes have the form 10xxxxxx. For C3 A9 the second byte masked with C0
        // gives 80, so both bytes stay together as one character.
        while (i + n < AText.size() && (static_cast<unsigned char>(AText[i + n]) & 0xC0) == 0x80)
            ++n;
        chars.push_back(AText.substr(i, n));
        i += n;
    }
    // Empty text ends here, before the division by the number of characters.
    if (chars.empty())
        return;
    // Each character gets the same angle, whatever its width: four characters stand 90 degrees
    // apart.
    const float step = 360.0f / static_cast<float>(chars.size());
    // With AStartAngle 0 the first character stands at the bottom of the circle, turned by 180
    // degrees. An AStartAngle of 180 puts it upright at the top.
    float a = 180;
    constexpr float rad = static_cast<float>(M_PI / 180);
    for (const std::string& c : chars) {
        // theta is the rotation of the letter and phi the direction from the centre to it. The 90
        // degrees between them keep the baseline at a right angle to the radius. With start angle
        // 180, radius 100, centre (0, 0) and four characters, the first has theta 0 and phi 90 and
        // stands at (0, 100); the second has theta -90 and phi 0 and stands at (100, 0).
        const float theta = (a - AStartAngle) * rad, phi = (a - AStartAngle + 90) * rad;
        const float x = Ax + std::cos(phi) * ARadius, y = Ay + std::sin(phi) * ARadius;
        // An absolute matrix for each character, so the advance left by the previous ShowText has
        // no effect. (x, y) is where the character's baseline starts, not its middle.
        SetTextMatrix(THPDF_TransMatrix::Create(std::cos(theta), std::sin(theta), -std::sin(theta), std::cos(theta), x, y));
        ShowText(c);
        a -= step;
    }
}

// Text that does not fit counts as success: the result is true, and ATextLen tells how much was
// placed, so the caller can go on with the rest elsewhere. Another library error gives false
// instead of an exception.
bool THaruPage::TextRect(const TRectF& R, uint32_t ATextAlignment, const std::string& AText, int32_t& ATextLen,
                         const char* ATextPtr)
{
    // Starts at 0 so that ATextLen has a defined value even if the library stops before writing
    // the length.
    HPDF_UINT len = 0;
    try {
        const HPDF_STATUS status =
            HaruResult(HPDF_Page_TextRect(FPageHandle, R.Left, R.Top, R.Right, R.Bottom,
                                          StringToHaruText(AText, ATextPtr),
                                          static_cast<HPDF_TextAlignment>(ATextAlignment), &len));
        ATextLen = static_cast<int32_t>(len);
        // Lack of space may arrive as a plain status, handled here, or as a reported error that
        // HaruResult throws, handled in the catch below. Both paths give the same answer.
        return status == HPDF_OK || status == HPDF_PAGE_INSUFFICIENT_SPACE;
    } catch (const EHaruPDFException& e) {
        ATextLen = static_cast<int32_t>(len);
        return e.ErrorCode() == HPDF_PAGE_INSUFFICIENT_SPACE;
    }
}

// Measures with the page's current font, size and spacing, so SetFontAndSize has to come first.
float THaruPage::TextWidth(const std::string& AText, const char* ATextPtr) const
{
    return HaruResult(HPDF_Page_TextWidth(FPageHandle, StringToHaruText(AText, ATextPtr)));
}

// The counterpart of THaruFont::MeasureText that takes font, size and spacing from the page's
// state. No length is passed, so the text counts up to its terminating zero.
int32_t THaruPage::MeasureText(const std::string& AText, float AWidth, TMeasureTextOptions AOptions,
                               const char* ATextPtr) const
{
    return static_cast<int32_t>(HaruResult(HPDF_Page_MeasureText(FPageHandle, StringToHaruText(AText, ATextPtr), AWidth,
                                                                 static_cast<HPDF_BOOL>(AOptions.Mask()), nullptr)));
}

int32_t THaruPage::MeasureTextLines(const std::string&, float, TMeasureTextOptions, int32_t, const char*) const
{
    HaruNotSupported("MeasureTextLines");
}

// Pushes the graphics state, which GRestore brings back; GStateDepth tells how deep the stack is.
// Each GSave needs its GRestore, and restoring with nothing saved is an error in the library.
bool THaruPage::GSave() { return HaruResult(HPDF_Page_GSave(FPageHandle)) == HPDF_OK; }
void THaruPage::GRestore() { HaruResult(HPDF_Page_GRestore(FPageHandle)); }
void THaruPage::SetExtGState(HPDF_ExtGState AExtGState) { HaruResult(HPDF_Page_SetExtGState(FPageHandle, AExtGState)); }
THPDF_DashMode THaruPage::GetDash() const { return HaruResult(HPDF_Page_GetDash(FPageHandle)); }

void THaruPage::SetDash(const std::vector<float>& ADash, float APhase)
{
    // An empty pattern means a solid line. The phase is passed as 0 whatever APhase is, as there
    // is no pattern to shift.
    if (ADash.empty()) {
        HaruResult(HPDF_Page_SetDash(FPageHandle, nullptr, 0, 0));
        return;
    }
    std::vector<HPDF_UINT16> dash;
    // The library takes whole 16-bit lengths. Each value is limited to 0 to 65535 before it is
    // rounded, so that the cast cannot wrap: 2.5 becomes 3, -4 becomes 0 and 70000 becomes 65535.
    for (float d : ADash)
        dash.push_back(static_cast<HPDF_UINT16>(std::lround(std::max(0.0f, std::min(d, 65535.0f)))));
    // The phase is rounded in the same way, with negative values taken as 0. The library is given
    // a pointer into the local vector, which lives until the call is over.
    HaruResult(HPDF_Page_SetDash(FPageHandle, dash.data(), static_cast<HPDF_UINT>(dash.size()),
                                 static_cast<HPDF_UINT>(std::lround(std::max(0.0f, APhase)))));
}

TPointF THaruPage::GetCurrentPos() const
{
    const HPDF_Point p = HaruGetCurrentPos(FPageHandle);
    return TPointF{p.x, p.y};
}

// Begins a path, or a new part of one. From here until the path is painted or ended, the library
// accepts only path calls.
void THaruPage::MoveTo(float Ax, float Ay) { HaruResult(HPDF_Page_MoveTo(FPageHandle, Ax, Ay)); }
void THaruPage::LineTo(float Ax, float Ay) { HaruResult(HPDF_Page_LineTo(FPageHandle, Ax, Ay)); }
// A Bézier curve from the current point to (Ax3, Ay3) with both control points given; the end
// becomes the new current point.
void THaruPage::CurveTo(float Ax1, float Ay1, float Ax2, float Ay2, float Ax3, float Ay3)
{
    HaruResult(HPDF_Page_CurveTo(FPageHandle, Ax1, Ay1, Ax2, Ay2, Ax3, Ay3));
}
// The short form in which the current point serves as the first control point.
void THaruPage::CurveTo2(float Ax2, float Ay2, float Ax3, float Ay3)
{
    HaruResult(HPDF_Page_CurveTo2(FPageHandle, Ax2, Ay2, Ax3, Ay3));
}
// The short form in which the end point (Ax3, Ay3) serves as the second control point as well.
void THaruPage::CurveTo3(float Ax1, float Ay1, float Ax3, float Ay3)
{
    HaruResult(HPDF_Page_CurveTo3(FPageHandle, Ax1, Ay1, Ax3, Ay3));
}
void THaruPage::ClosePath() { HaruResult(HPDF_Page_ClosePath(FPageHandle)); }
void THaruPage::Rectangle(float Ax, float Ay, float AWidth, float AHeight)
{
    HaruResult(HPDF_Page_Rectangle(FPageHandle, Ax, Ay, AWidth, AHeight));
}
void THaruPage::Rectangle(const TRectF& R) { HaruResult(HPDF_Page_Rectangle(FPageHandle, R.Left, R.Top, R.Width(), R.Height())); }
void THaruPage::Circle(float Ax, float Ay, float ARadius) { HaruResult(HPDF_Page_Circle(FPageHandle, Ax, Ay, ARadius)); }
void THaruPage::Ellipse(float Ax, float Ay, float ARadiusX, float ARadiusY)
{
    HaruResult(HPDF_Page_Ellipse(FPageHandle, Ax, Ay, ARadiusX, ARadiusY));
}
// Angles are in degrees, clockwise from the top: 0 to 90 is the upper right quarter. The library
// refuses a span of 360 or more, so a full circle needs Circle.
void THaruPage::Arc(float Ax, float Ay, float ARadius, float Angle1, float Angle2)
{
    HaruResult(HPDF_Page_Arc(FPageHandle, Ax, Ay, ARadius, Angle1, Angle2));
}
// This and the painting calls below use up the current path; another one has to be built before
// painting again.
void THaruPage::Stroke() { HaruResult(HPDF_Page_Stroke(FPageHandle)); }
void THaruPage::ClosePathStroke() { HaruResult(HPDF_Page_ClosePathStroke(FPageHandle)); }
void THaruPage::Fill() { HaruResult(HPDF_Page_Fill(FPageHandle)); }
// The even-odd rule counts crossings and ignores direction, so a rectangle drawn inside another
// leaves a hole. With Fill, the non-zero rule, that depends on the directions in which the two
// were drawn.
void THaruPage::Eofill() { HaruResult(HPDF_Page_Eofill(FPageHandle)); }
void THaruPage::FillStroke() { HaruResult(HPDF_Page_FillStroke(FPageHandle)); }
void THaruPage::EofillStroke() { HaruResult(HPDF_Page_EofillStroke(FPageHandle)); }
void THaruPage::ClosePathFillStroke() { HaruResult(HPDF_Page_ClosePathFillStroke(FPageHandle)); }
void THaruPage::ClosePathEofillStroke() { HaruResult(HPDF_Page_ClosePathEofillStroke(FPageHandle)); }
// Drops the path without painting it. This is the usual step after Clip when the outline itself
// should not show.
void THaruPage::EndPath() { HaruResult(HPDF_Page_EndPath(FPageHandle)); }
// The clipping area takes effect only with the painting or EndPath call that follows. It can only
// shrink, so a GSave before and a GRestore after are the way back to the larger area.
void THaruPage::Clip() { HaruResult(HPDF_Page_Clip(FPageHandle)); }
void THaruPage::Eoclip() { HaruResult(HPDF_Page_Eoclip(FPageHandle)); }

bool THaruPage::DrawImage(THaruImage* AImage, float Ax, float Ay, float AWidth, float AHeight)
{
    if (!AImage)
        return false;
    // Only the pair -1, -1 asks for the natural size. One pixel then becomes one unit of the page:
    // an image of 600 by 300 pixels is drawn 600 wide and 300 high.
    if (AWidth == -1 && AHeight == -1) {
        AWidth = static_cast<float>(AImage->Width());
        AHeight = static_cast<float>(AImage->Height());
    }
    return HaruResult(HPDF_Page_DrawImage(FPageHandle, AImage->ImageHandle(), Ax, Ay, AWidth, AHeight)) == HPDF_OK;
}

void* THaruPage::CreateXObjectFromImage(const TRectF&, THaruImage*, bool) { HaruNotSupported("CreateXObjectFromImage"); }
void* THaruPage::CreateXObjectAsWhiteRect(const TRectF&) { HaruNotSupported("CreateXObjectAsWhiteRect"); }

// AObject has to be a library XObject handle of this document; the cast from void* checks nothing.
bool THaruPage::ExecuteXObject(void* AObject)
{
    return HaruResult(HPDF_Page_ExecuteXObject(FPageHandle, static_cast<HPDF_XObject>(AObject))) == HPDF_OK;
}

std::unique_ptr<THaru3DView> THaruPage::Create3DView(THaruU3D* AU3D, THaruAnnotation* A3DAnnotation,
                                                     const std::string& AName)
{
    HPDF_Dict view = HaruResult(HPDF_Page_Create3DView(FPageHandle, THaruU3D::GetU3DHandle(AU3D),
                                                       THaruAnnotation::GetAnnotationHandle(A3DAnnotation),
                                                       StringToHaruText(AName)));
    // The caller owns this wrapper, unlike pages and outlines, which stay in their lists. The
    // view's dictionary itself belongs to the library.
    return std::make_unique<THaru3DView>(view);
}

void* THaruPage::Create3DAnnotExData() { return HaruResult(HPDF_Page_Create3DAnnotExData(FPageHandle)); }

// AExData has to be the pointer that Create3DAnnotExData returned, since the cast back relies on
// it. A null measure is passed on as a null handle.
void THaruPage::AnnotExData_Set3DMeasurement(void* AExData, THaru3DMeasure* AMeasure)
{
    HaruResult(HPDF_3DAnnotExData_Set3DMeasurement(static_cast<HPDF_ExData>(AExData),
                                                   AMeasure ? AMeasure->MeasureHandle() : nullptr));
}

// Multiplies the matrix into the current one, so calls add up: scaling by 2 twice gives 4. Put it
// between GSave and GRestore to limit it to a part of the page.
bool THaruPage::Concat(float Aa, float Ab, float Ac, float Ad, float Ax, float Ay)
{
    return HaruResult(HPDF_Page_Concat(FPageHandle, Aa, Ab, Ac, Ad, Ax, Ay)) == HPDF_OK;
}

void THaruPage::SetSlideShow(THPDF_TransitionStyle AType, float ADispTime, float ATransTime)
{
    HaruResult(HPDF_Page_SetSlideShow(FPageHandle, AType, ADispTime, ATransTime));
}

// ---- THaruPages ----

THaruPage* THaruPages::GetPageByIdx(int32_t APageIndex) const
{
    // The empty list comes first, so that any index gives null there; the exception is for a wrong
    // index into a list that has pages.
    if (FPages.empty())
        return nullptr;
    if (APageIndex < 0 || APageIndex >= Count())
        throw EVialtroError("Page index out of range");
    return FPages[static_cast<size_t>(APageIndex)].get();
}

THaruPage* THaruPages::GetPageByHandle(HPDF_Page APageHandle) const
{
    for (const auto& p : FPages)
        if (p->PageHandle() == APageHandle)
            return p.get();
    return nullptr;
}

// Null when the document has no page yet, or when the library's current page has no wrapper in
// this list.
THaruPage* THaruPages::CurrentPage() const
{
    return GetPageByHandle(HaruResult(HPDF_GetCurrentPage(FOwner->DocumentHandle())));
}

// Sets how many pages a node of the page tree holds. The library accepts it only before the first
// page is added; a negative count is taken as 0.
void THaruPages::SetPagesConfiguration(int32_t APagePerPages)
{
    HaruResult(HPDF_SetPagesConfiguration(FOwner->DocumentHandle(), APagePerPages < 0 ? 0 : APagePerPages));
}

// The library makes the new page its current one, so CurrentPage finds it afterwards. If the
// library fails, HaruResult throws before the list is touched.
THaruPage* THaruPages::Add()
{
    HPDF_Page page = HaruResult(HPDF_AddPage(FOwner->DocumentHandle()));
    FPages.push_back(std::make_unique<THaruPage>(FOwner, page));
    return FPages.back().get();
}

// Finds the target by its wrapper's address and lets the index overload do the work. Null or a
// page of another document is not found and ends in the exception.
THaruPage* THaruPages::InsertPage(THaruPage* ATargetPage)
{
    for (size_t i = 0; i < FPages.size(); ++i)
        if (FPages[i].get() == ATargetPage)
            return InsertPage(static_cast<int32_t>(i));
    throw std::out_of_range("THaruPages.InsertPage: the target is not a page of this document");
}

THaruPage* THaruPages::InsertPage(int32_t ATargetPageIndex)
{
    // Unlike GetPageByIdx, this throws on an empty list too, because there is no page to insert
    // before. An index equal to Count() is also refused; Add is the way to append.
    if (ATargetPageIndex < 0 || ATargetPageIndex >= Count())
        throw std::out_of_range("List index out of bounds (" + std::to_string(ATargetPageIndex) + ")");
    // The library goes first: if it fails, the exception leaves the list as it was.
    HPDF_Page page = HaruResult(
        HPDF_InsertPage(FOwner->DocumentHandle(), FPages[static_cast<size_t>(ATargetPageIndex)]->PageHandle()));
    auto wrapper = std::make_unique<THaruPage>(FOwner, page);
    // Taken before the move below, which leaves wrapper empty.
    THaruPage* result = wrapper.get();
    // The same index in the list keeps it in step with the library's page order: inserting at 1
    // into A, B gives A, new, B. Pointers to the other wrappers stay valid, as only their owners
    // move.
    FPages.insert(FPages.begin() + ATargetPageIndex, std::move(wrapper));
    return result;
}

// Starts a new content stream on the page and writes its handle to AContentStream. Each call
// overwrites that variable, so keep the handle to be shared apart before calling again with the
// same one.
bool THaruPages::BeginEndSharedContent(THaruPage* APage, void*& AContentStream)
{
    return HaruResult(HPDF_Page_New_Content_Stream(APage ? APage->PageHandle() : nullptr,
                                                   reinterpret_cast<HPDF_Dict*>(&AContentStream))) == HPDF_OK;
}

// Places a stream obtained from BeginEndSharedContent on another page, which then refers to the
// same content instead of holding a copy.
bool THaruPages::InsertSharedContent(THaruPage* APage, void* AContentStream)
{
    return HaruResult(HPDF_Page_Insert_Shared_Content_Stream(APage ? APage->PageHandle() : nullptr,
                                                             static_cast<HPDF_Dict>(AContentStream))) == HPDF_OK;
}

// ---- THaruOutline(s) ----

THaruOutline::THaruOutline(THaruDocument* AOwner, const std::string& ATitle, THaruOutline* AParent,
                           THaruEncoder* AEncoder, const char* ATitlePtr)
{
    // A null encoder gives a null handle, and the library then uses its default encoding for the
    // title. On a reported error the constructor throws, so there is no outline object without a
    // library entry.
    FOutlineHandle = HaruResult(HPDF_CreateOutline(AOwner->DocumentHandle(), GetOutlineHandle(AParent),
                                                   StringToHaruText(ATitle, ATitlePtr),
                                                   THaruEncoder::GetEncoderHandle(AEncoder)));
}

void THaruOutline::SetOpened(bool AOpened) { HaruResult(HPDF_Outline_SetOpened(FOutlineHandle, BoolToHaruBool(AOpened))); }

bool THaruOutline::SetDestination(THaruDestination* ADestination)
{
    return HaruResult(HPDF_Outline_SetDestination(FOutlineHandle,
                                                  ADestination ? ADestination->DestinationHandle() : nullptr)) ==
           HPDF_OK;
}

THaruOutline* THaruOutlines::Add(const std::string& ATitle, THaruOutline* AParent, THaruEncoder* AEncoder,
                                 const char* ATitlePtr)
{
    // The constructor creates the library entry before push_back stores anything, so a failure
    // adds nothing to the list. The list is flat: the nesting under AParent exists only in the
    // library.
    FOutlines.push_back(std::make_unique<THaruOutline>(FOwner, ATitle, AParent, AEncoder, ATitlePtr));
    return FOutlines.back().get();
}

}  // namespace vialtro

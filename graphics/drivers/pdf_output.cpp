#include "graphics/drivers/pdf_output.h"

#include "graphics/drivers/ellipse_arc.h"
#include "graphics/drivers/plan_grid_band.h"
#include "graphics/drivers/text_extent.h"
#include "graphics/pdf/haru_document.h"
#include "graphics/pdf/haru_error.h"
#include "graphics/pdf/haru_fonts.h"
#include "graphics/pdf/haru_page.h"
#include "graphics/polygon_pattern_library.h"
#include "graphics/text_line_codes.h"

#include "core/file_error_text.h"
#include "core/log.h"
#include "core/outside_programs.h"
#include "document/project.h"
#include "core/stream.h"
#include "engine/application.h"
#include "engine/current_state.h"
#include "engine/curves.h"
#include "engine/font_manager.h"
#include "engine/image.h"
#include "engine/state.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "engine/text_placement.h"
#include "geometry/plane_geometry.h"
#include "platform/atomic_file.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <utility>

namespace vialtro {

namespace {

constexpr double DegToRadian = M_PI / 180;
// Boxes and rasters beyond this many points are not drawn.
constexpr double FarPoints = 1 << 24;
// The largest number a PDF content stream holds; the library writes larger
// ones as this.
constexpr double MaxPdfReal = 32000;
// Font sizes above this go into the text matrix (the library takes at most 600).
constexpr double MaxFontSize = 300;
// The face that texts of an unknown face are printed in.
const char* const FallbackFace = "DejaVu Sans";

bool Finite(double x, double y) { return std::isfinite(x) && std::isfinite(y); }

bool SameColor(const HPDF_RGBColor& a, const HPDF_RGBColor& b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

bool InsideEdge(const TPdfRect& C, int32_t Edge, const TDevicePoint& P)
{
    switch (Edge) {
    case 0: return P.X < C.Right;
    case 1: return P.Y >= C.Top;
    case 2: return P.X >= C.Left;
    default: return P.Y < C.Bottom;
    }
}

TDevicePoint EdgeIntersection(const TPdfRect& C, int32_t Edge, const TDevicePoint& S, const TDevicePoint& E)
{
    if (Edge == 0 || Edge == 2) {
        const double e = Edge == 0 ? C.Right : C.Left;
        return {e, S.Y + (e - S.X) / (E.X - S.X) * (E.Y - S.Y)};
    }
    const double e = Edge == 1 ? C.Top : C.Bottom;
    return {S.X + (e - S.Y) / (E.Y - S.Y) * (E.X - S.X), e};
}

bool InsideAll(const TPdfRect& C, const TDevicePoint& P)
{
    return InsideEdge(C, 0, P) && InsideEdge(C, 1, P) && InsideEdge(C, 2, P) && InsideEdge(C, 3, P);
}

// The printable window as the even-odd test takes it.
bool InPageWindow(const TPageCorner (&Corners)[4], double X, double Y)
{
    const double xs[4] = {Corners[0].X, Corners[1].X, Corners[2].X, Corners[3].X};
    const double ys[4] = {Corners[0].Y, Corners[1].Y, Corners[2].Y, Corners[3].Y};
    return PointInPolygonXY(X, Y, xs, ys);
}

// Restores the engine's text state and the font manager's state, and ends
// an open text object, however the text output ends.
class TTextScope {
public:
    explicit TTextScope(polyra::vcTFontManager& Fonts) : FFonts(Fonts)
    {
        polyra::vcPushState(polyra::vcsmText | polyra::vcsmMatrix);
        FFonts.PushState();
    }
    ~TTextScope()
    {
        if (FPage) {
            try {
                FPage->EndText();
            } catch (const EHaruPDFException&) {
                // The text object was not open after all.
            }
        }
        FFonts.PopState();
        polyra::vcPopState();
    }
    TTextScope(const TTextScope&) = delete;
    TTextScope& operator=(const TTextScope&) = delete;
    // The page whose text object is open, null once it is closed.
    THaruPage* FPage = nullptr;

private:
    polyra::vcTFontManager& FFonts;
};

// A stream over a file written safely: the bytes go to a temporary file
// that Commit renames over the target.
class TAtomicFileStream : public TStream {
public:
    explicit TAtomicFileStream(const std::string& Target) : FWriter(Target)
    {
        if (FWriter.Error())
            throw EStreamError(FileErrorText(TFileStep::CreateFile, Target, FWriter.Error()), FWriter.Error().value());
    }
    int32_t Read(void*, int32_t) override { throw EAssertionFailed("The PDF file stream is write only"); }
    int32_t Write(const void* Buffer, int32_t Count) override
    {
        if (Count <= 0)
            return 0;
        if (!FWriter.Write(Buffer, static_cast<size_t>(Count)))
            return 0;
        FSize += Count;
        return Count;
    }
    int64_t Seek(int64_t Offset, TSeekOrigin Origin) override
    {
        if ((Origin == TSeekOrigin::soBeginning && Offset == FSize) || (Origin != TSeekOrigin::soBeginning && Offset == 0))
            return FSize;
        throw EAssertionFailed("The PDF file stream only appends");
    }
    void SetSize(int64_t NewSize) override
    {
        if (NewSize != FSize)
            throw EAssertionFailed("The PDF file stream only appends");
    }
    int64_t Size() override { return FSize; }
    void Commit(const std::string& Target)
    {
        if (std::error_code e = FWriter.Commit())
            throw EStreamError(FileErrorText(TFileStep::WriteFile, Target, e), e.value());
    }

private:
    platform::TAtomicFileWriter FWriter;
    int64_t FSize = 0;
};

}  // namespace

bool ClipPdfLine(const TPdfRect& C, double& x1, double& y1, double& x2, double& y2)
{
    return ClipRealLine(C.Left, C.Top, C.Right, C.Bottom, x1, y1, x2, y2);
}

void ClipPdfPolygon(const TPdfRect& C, std::vector<TDevicePoint>& Vertices, std::vector<TDevicePoint>& Scratch)
{
    for (int32_t edge = 0; edge < 4 && !Vertices.empty(); ++edge) {
        Scratch.swap(Vertices);
        Vertices.clear();
        const size_t n = Scratch.size();
        for (size_t i = 0; i < n; ++i) {
            const TDevicePoint& S = Scratch[i];
            const TDevicePoint& E = Scratch[(i + 1) % n];
            const bool si = InsideEdge(C, edge, S), ei = InsideEdge(C, edge, E);
            if (si && ei)
                Vertices.push_back(E);
            else if (si)
                Vertices.push_back(EdgeIntersection(C, edge, S, E));
            else if (ei) {
                Vertices.push_back(EdgeIntersection(C, edge, S, E));
                Vertices.push_back(E);
            }
        }
    }
}

// ---- TPrintOutput1 ----

TPrintOutput1::TPrintOutput1(TProject* AProject) : TGenericOutput(AProject) {}

TPrintOutput1::~TPrintOutput1() = default;

THPDF_RGBColor TPrintOutput1::PdfColor(uint32_t Color)
{
    return THPDF_RGBColor::Create(float((Color & 0xFF) / 256.0), float(((Color >> 8) & 0xFF) / 256.0),
                                  float(((Color >> 16) & 0xFF) / 256.0));
}

void TPrintOutput1::SetPage(double aWidth, double aHeight)
{
    Wdu = aWidth * 72 / 2.54;
    Hdu = aHeight * 72 / 2.54;
}

void TPrintOutput1::MapFonts()
{
    FFaceFiles.clear();
    FontNames.clear();
    FontFilenames.clear();
    FcConfig* config = polyra::vcEngineFontconfig();
    if (!config)
        return;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_FILE, FC_FONTFORMAT, FC_WEIGHT, FC_SLANT,
                                            FC_INDEX, nullptr);
    FcFontSet* set = FcFontList(config, pattern, objects);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    struct TEntry {
        std::string Name, File;
        int32_t Distance;
    };
    std::vector<TEntry> entries;
    for (int i = 0; set && i < set->nfont; ++i) {
        FcPattern* font = set->fonts[i];
        FcChar8 *family = nullptr, *style = nullptr, *file = nullptr, *format = nullptr;
        int weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN, index = 0;
        if (FcPatternGetString(font, FC_FAMILY, 0, &family) != FcResultMatch ||
            FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch ||
            FcPatternGetString(font, FC_FONTFORMAT, 0, &format) != FcResultMatch)
            continue;
        FcPatternGetString(font, FC_STYLE, 0, &style);
        FcPatternGetInteger(font, FC_WEIGHT, 0, &weight);
        FcPatternGetInteger(font, FC_SLANT, 0, &slant);
        FcPatternGetInteger(font, FC_INDEX, 0, &index);
        // The library embeds TrueType outlines of single-font files.
        if (std::string(reinterpret_cast<const char*>(format)) != "TrueType" || index != 0)
            continue;
        const std::string f = reinterpret_cast<const char*>(file);
        if (f.size() < 4 || (f.compare(f.size() - 4, 4, ".ttf") != 0 && f.compare(f.size() - 4, 4, ".TTF") != 0))
            continue;
        const bool regular = slant == FC_SLANT_ROMAN && weight >= FC_WEIGHT_BOOK && weight <= FC_WEIGHT_MEDIUM;
        std::string name = reinterpret_cast<const char*>(family);
        if (!regular && style)
            name += std::string(" ") + reinterpret_cast<const char*>(style);
        entries.push_back({name + " (TrueType)", f, regular ? std::abs(weight - FC_WEIGHT_REGULAR) : 1000});
    }
    if (set)
        FcFontSetDestroy(set);
    // A stable order: by name, the face nearest the regular weight first.
    std::stable_sort(entries.begin(), entries.end(), [](const TEntry& a, const TEntry& b) {
        return a.Name != b.Name ? a.Name < b.Name : a.Distance != b.Distance ? a.Distance < b.Distance : a.File < b.File;
    });
    for (const TEntry& e : entries) {
        FontNames.push_back(e.Name);
        FontFilenames.push_back(e.File);
    }
}

void TPrintOutput1::UnMapFonts()
{
    FFaceFiles.clear();
    FontNames.clear();
    FontFilenames.clear();
}

namespace {

// The font file and family the system's font configuration gives a face's
// regular style; empty when it gives none.
std::pair<std::string, std::string> SystemFontMatch(const std::string& FaceName)
{
    FcConfig* config = polyra::vcEngineFontconfig();
    FcPattern* pattern = config ? FcPatternCreate() : nullptr;
    if (!pattern)
        return {};
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(FaceName.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcPatternDestroy(pattern);
    std::pair<std::string, std::string> found;
    FcChar8 *file = nullptr, *family = nullptr;
    if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        found.first = reinterpret_cast<const char*>(file);
        if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch)
            found.second = reinterpret_cast<const char*>(family);
    }
    if (match)
        FcPatternDestroy(match);
    return found;
}

}  // namespace

std::string TPrintOutput1::FontFileOf(const std::string& FaceName) const
{
    // Every text asks for its face: the list of fonts is read once a face.
    if (const auto known = FFaceFiles.find(FaceName); known != FFaceFiles.end())
        return known->second;
    std::string& file = FFaceFiles[FaceName];
    for (size_t i = 0; i < FontNames.size(); ++i) {
        // The name without its parenthesised kinds, trimmed.
        std::string name;
        const std::string& full = FontNames[i];
        for (size_t k = 0; k < full.size();) {
            if (full[k] == '(') {
                const size_t close = full.find(')', k + 2);
                if (close != std::string::npos) {
                    k = close + 1;
                    continue;
                }
            }
            name += full[k++];
        }
        const size_t a = name.find_first_not_of(" \t\r\n\v\f");
        const size_t b = name.find_last_not_of(" \t\r\n\v\f");
        name = a == std::string::npos ? std::string() : name.substr(a, b - a + 1);
        if (name == FaceName)
            return file = FontFilenames[i];
    }
    // A face the system does not have is written in the one the system puts
    // in its place (the screen's choice too: Arial in a face of its widths),
    // when that one can be embedded; the substitute is logged once a run.
    // The system's answer for any face it knows nothing of is no such
    // substitute: that face stays unknown.
    const auto [substitute, family] = SystemFontMatch(FaceName);
    if (substitute.empty() || substitute == SystemFontMatch("\x01 no face \x01").first ||
        std::find(FontFilenames.begin(), FontFilenames.end(), substitute) == FontFilenames.end())
        return file;
    static std::set<std::string> told;
    if (told.insert(FaceName).second)
        LogLine("Font " + FaceName + " is written in " + family);
    return file = substitute;
}

double TPrintOutput1::Wx2(double X, double Y) const
{
    switch (PrintSpace) {
    case psDevice: return X;
    case psPage: return X * PageToDeviceScale;
    default: return Ox + ((X - Xc) * cosStrofi - (Y - Yc) * sinStrofi) / DevScaleX;
    }
}

double TPrintOutput1::Wy2(double X, double Y) const
{
    switch (PrintSpace) {
    case psDevice: return Y;
    case psPage: return 2.0 * Oy - Y * PageToDeviceScale;
    default: return Oy - ((X - Xc) * cosStrofi90 - (Y - Yc) * sinStrofi90) / DevScaleY;
    }
}

void TPrintOutput1::FlushLines()
{
    if (!FLinesOpen)
        return;
    FLinesOpen = false;
    Page->Stroke();
}

void TPrintOutput1::SetStroke(const THPDF_RGBColor& Color)
{
    if (!SameColor(Page->RGBStroke(), Color)) {
        FlushLines();
        Page->SetRGBStroke(Color);
    }
}

void TPrintOutput1::SetFill(const THPDF_RGBColor& Color)
{
    if (!SameColor(Page->RGBFill(), Color)) {
        FlushLines();
        Page->SetRGBFill(Color);
    }
}

void TPrintOutput1::SetLineWidth(double Width)
{
    const float w = std::isfinite(Width) ? static_cast<float>(std::clamp(Width, 0.0, 1e4)) : 0.0f;
    if (Page->LineWidth() != w) {
        FlushLines();
        Page->SetLineWidth(w);
    }
}

void TPrintOutput1::DriverStoreSettings()
{
    if (!Page)
        return;
    StoredPen = Page->RGBStroke();
    StoredBrush = Page->RGBFill();
}

void TPrintOutput1::DriverRestoreSettings()
{
    if (!Page)
        return;
    SetStroke(StoredPen);
    SetFill(StoredBrush);
}

void TPrintOutput1::DriverPen()
{
    if (!Page)
        return;
    SetLineWidth(curLineWidth / 2540 * DpiX);
    const THPDF_RGBColor c = PdfColor(curColor);
    SetStroke(c);
    SetFill(c);
}

void TPrintOutput1::DriverBrush()
{
    if (!Page)
        return;
    const THPDF_RGBColor c = PdfColor(curFillColor);
    SetStroke(c);
    SetFill(c);
}

void TPrintOutput1::DriverPoint(double X, double Y)
{
    if (!Drawing())
        return;
    const double x = Wx2(X, Y), y = Wy2(X, Y);
    const double w = Page->LineWidth();
    if (!Finite(x, y) || x + w < ClipRect.Left || x - w > ClipRect.Right || y + w < ClipRect.Top ||
        y - w > ClipRect.Bottom)
        return;
    FlushLines();
    Page->MoveTo(float(x + w), float(y));
    for (int32_t i = 1; i < 64; ++i)
        Page->LineTo(float(x + std::cos(2 * M_PI * i / 64) * w), float(y + std::sin(2 * M_PI * i / 64) * w));
    Page->FillStroke();
}

void TPrintOutput1::DriverLine(double X1, double Y1, double X2, double Y2)
{
    if (!Drawing())
        return;
    double x1 = Wx2(X1, Y1), y1 = Wy2(X1, Y1), x2 = Wx2(X2, Y2), y2 = Wy2(X2, Y2);
    if (!Finite(x1, y1) || !Finite(x2, y2) || !ClipPdfLine(ClipRect, x1, y1, x2, y2))
        return;
    // Lines in a row share one path, stroked once; a line that starts where
    // the last one ended continues its subpath.
    const float fx1 = float(x1), fy1 = float(y1), fx2 = float(x2), fy2 = float(y2);
    if (!FLinesOpen || fx1 != FLineEndX || fy1 != FLineEndY)
        Page->MoveTo(fx1, fy1);
    Page->LineTo(fx2, fy2);
    FLinesOpen = true;
    FLineEndX = fx2;
    FLineEndY = fy2;
}

void TPrintOutput1::StrokePath(const std::vector<TDevicePoint>& Points, size_t First, size_t Count)
{
    Page->MoveTo(float(Points[First].X), float(Points[First].Y));
    for (size_t i = First + 1; i < First + Count; ++i)
        Page->LineTo(float(Points[i].X), float(Points[i].Y));
}

void TPrintOutput1::DriverPolyline(const TPrnPoint* Points, int32_t Count)
{
    VerticesCount = 0;
    if (!Drawing() || Count < 2)
        return;
    FlushLines();
    const size_t n = static_cast<size_t>(Count);
    OutVertices.resize(n);
    OutVerticesCount = Count;
    for (size_t i = 0; i < n; ++i) {
        OutVertices[i] = {Wx2(Points[i].X, Points[i].Y), Wy2(Points[i].X, Points[i].Y)};
        if (!Finite(OutVertices[i].X, OutVertices[i].Y))
            return;
    }
    size_t first = n, last = 0;
    for (size_t i = 0; i < n; ++i)
        if (InsideAll(ClipRect, OutVertices[i])) {
            first = std::min(first, i);
            last = i;
        }
    const size_t start = first < n && first > 0 ? first - 1 : 0, stop = first < n ? std::min(last + 1, n - 1) : 0;
    bool writable = first < n;
    for (size_t i = start; writable && i <= stop; ++i)
        writable = std::fabs(OutVertices[i].X) < MaxPdfReal && std::fabs(OutVertices[i].Y) < MaxPdfReal;
    if (writable) {
        // The visible run with one point beyond each end; the page cuts the rest.
        Vertices.assign(OutVertices.begin() + std::ptrdiff_t(start), OutVertices.begin() + std::ptrdiff_t(stop + 1));
        VerticesCount = static_cast<int32_t>(Vertices.size());
        StrokePath(Vertices, 0, Vertices.size());
        Page->Stroke();
        return;
    }
    // No point on the page, or points beyond the numbers a PDF holds: the
    // parts of the segments on the page, each run of them as one subpath.
    bool any = false;
    Vertices.clear();
    for (size_t i = 0; i + 1 < n; ++i) {
        TDevicePoint a = OutVertices[i], b = OutVertices[i + 1];
        if (!ClipPdfLine(ClipRect, a.X, a.Y, b.X, b.Y))
            continue;
        if (Vertices.empty() || Vertices.back().X != a.X || Vertices.back().Y != a.Y) {
            if (Vertices.size() >= 2)
                StrokePath(Vertices, 0, Vertices.size());
            Vertices.assign({a});
        }
        Vertices.push_back(b);
        any = true;
    }
    if (Vertices.size() >= 2)
        StrokePath(Vertices, 0, Vertices.size());
    VerticesCount = static_cast<int32_t>(Vertices.size());
    if (any)
        Page->Stroke();
}

void TPrintOutput1::DriverPolygon(const TPrnPoint* Points, int32_t Count)
{
    VerticesCount = 0;
    if (!Drawing() || Count < 3)
        return;
    FlushLines();
    Vertices.resize(static_cast<size_t>(Count));
    for (size_t i = 0; i < Vertices.size(); ++i) {
        Vertices[i] = {Wx2(Points[i].X, Points[i].Y), Wy2(Points[i].X, Points[i].Y)};
        if (!Finite(Vertices[i].X, Vertices[i].Y))
            return;
    }
    ClipPdfPolygon(ClipRect, Vertices, InVertices);
    VerticesCount = static_cast<int32_t>(Vertices.size());
    InVerticesCount = static_cast<int32_t>(InVertices.size());
    if (VerticesCount < 3)
        return;
    StrokePath(Vertices, 0, Vertices.size());
    Page->FillStroke();
}

void TPrintOutput1::DriverEllipseArc(double X, double Y, double RadiusX, double RadiusY, double Angle,
                                     double StartAngle, double EndAngle)
{
    if (!Drawing())
        return;
    EllipseArcPoints(X, Y, RadiusX, RadiusY, Angle, StartAngle, EndAngle, FArc);
    for (size_t i = 1; i < FArc.size(); ++i)
        DriverLine(FArc[i - 1].X, FArc[i - 1].Y, FArc[i].X, FArc[i].Y);
}

void TPrintOutput1::PrnPolylineEnd(double Elevation)
{
    if (PolyPointCount == 2) {
        const TPrnPoint &a = PolyPoints[0], &b = PolyPoints[1];
        double x1 = Wx2(a.X, a.Y), y1 = Wy2(a.X, a.Y), x2 = Wx2(b.X, b.Y), y2 = Wy2(b.X, b.Y);
        if (!Finite(x1, y1) || !Finite(x2, y2) || !ClipPdfLine(ClipRect, x1, y1, x2, y2))
            return;
    }
    TGenericOutput::PrnPolylineEnd(Elevation);
}

void TPrintOutput1::PrnPoint(double X, double Y, double, double Size, TPrintPointShape Shape)
{
    if (!Drawing())
        return;
    const double x = Wx2(X, Y), y = Wy2(X, Y);
    if (!Finite(x, y) || x < ClipRect.Left || x >= ClipRect.Right || y < ClipRect.Top || y >= ClipRect.Bottom)
        return;
    double c = ScaleX * 0.0005 * Size / DevScaleX;
    if (!std::isfinite(c) || c < 0 || (Shape != psCircle && Shape != psSquare))
        return;
    // A marker this large covers the page whatever its size.
    c = std::min(c, MaxPdfReal - std::max(Wdu, Hdu));
    DriverStoreSettings();
    DriverPen();
    FlushLines();
    if (Shape == psCircle)
        Page->Circle(float(x), float(y), float(c));
    else
        Page->Rectangle(float(x - c), float(y - c), float(2 * c), float(2 * c));
    Page->FillStroke();
    DriverRestoreSettings();
}

THaruFont* TPrintOutput1::FontOfFile(const std::string& File)
{
    if (auto it = FFontsByFile.find(File); it != FFontsByFile.end())
        return it->second;
    const std::string name = Pdf->Fonts().LoadTTFontFromFile(File, TFontOptions{foEmbedding});
    THaruFont* font = nullptr;
    for (const char* encoding : {"UTF-8", "Modern-UTF8-H"}) {
        try {
            font = Pdf->Fonts().GetFont(name, encoding);
            break;
        } catch (const EHaruPDFException&) {
            // The library refuses that encoding for this font: the next one.
        }
    }
    if (!font)
        font = Pdf->Fonts().GetFont(name, "");
    // The library embeds the parts of a composite glyph only one level
    // deep, when the glyph is first used: omicron used first as a part of
    // omicron with tonos never brings its own part, the Latin o, and
    // prints without its outline. Measuring the Latin and Greek letters
    // at once, Latin first, marks every such part as used, so that the
    // embedded font holds it.
    static const std::string Letters = [] {
        std::string s;
        for (uint32_t c = 0x21; c < 0x7F; ++c)
            s += char(c);
        for (uint32_t c = 0xA0; c <= 0x3CE; ++c)
            if (c < 0x100 || c >= 0x384) {
                s += char(0xC0 | (c >> 6));
                s += char(0x80 | (c & 0x3F));
            }
        return s;
    }();
    font->TextWidth(Letters, static_cast<int32_t>(Letters.size()));
    FFontsByFile[File] = font;
    return font;
}

polyra::vcTVector2 TPrintOutput1::PrnStringSize(const std::string& Text, const std::string& FontType,
                                                polyra::vcTFontStyles FontStyle, double Size, double Angle)
{
    // A level text is measured by the font the page shows it in (as
    // PrnString picks it), so that a box sized to it holds it: the engine's
    // glyphs, hinted at the size of a few pixels, run narrower or wider.
    const double h = Size * ScaleY / 100;
    std::string file = Pdf && Angle == 0 && std::isfinite(h) && h > 0 ? FontFileOf(FontType) : std::string();
    if (Pdf && file.empty() && Angle == 0)
        file = FontFileOf(FallbackFace);
    if (!file.empty() && DevScaleY > 0) {
        const THaruFont* font = FontOfFile(file);
        double widest = 0;
        for (const std::string& line : SplitTextLines(Text))
            widest = std::max(widest, double(font->TextWidth(line, static_cast<int32_t>(line.size())).width));
        // PrnString sets the font's em at h x 96 / 72 device units.
        const double em = h / DevScaleY * 96 / 72;
        return polyra::vcVector2(widest / 1000 * em * DevScaleX, h);
    }
    TEngineScope scope(FScratch);
    polyra::vcPushState(polyra::vcsmText);
    polyra::vcSetTextFont(FontType);
    polyra::vcSetTextFontStyles(FontStyle);
    polyra::vcSetTextOrientation(Angle * DegToRadian);
    polyra::vcSetTextHeight(Size * ScaleY / 100);
    polyra::vcTVector2 extent = polyra::vcTextExtent(Text);
    extent.Y = polyra::vcCurrentState.TextHeight;
    polyra::vcPopState();
    return extent;
}

void TPrintOutput1::PrnStringF(const std::string& Text, polyra::vcTRectAlignment TextAlign,
                               const std::string& FontType, polyra::vcTFontStyles FontStyle, int32_t Color,
                               double Size, double Angle, double tX, double tY, double Displacement)
{
    PrnString(Text, TextAlign, FontType, FontStyle, Color, Size, Angle, tX, tY, Displacement);
}

void TPrintOutput1::PrnString(const std::string& Text, polyra::vcTRectAlignment TextAlign,
                              const std::string& FontType, polyra::vcTFontStyles FontStyle, int32_t Color,
                              double Size, double Angle, double tX, double tY, double Displacement)
{
    if (!Drawing())
        return;
    for (double v : {Size, Angle, tX, tY, Displacement})
        if (!std::isfinite(v))
            return;
    std::string file = FontFileOf(FontType);
    if (file.empty()) {
        if (FMissingFaces.insert(FontType).second)
            LogLine("Font " + FontType + " not found: its texts are written in " + FallbackFace);
        file = FontFileOf(FallbackFace);
        if (file.empty())
            return;
    }
    TEngineScope scope(FScratch);
    polyra::vcTFontManager& fonts = *polyra::vcGetApplication().FontManager;
    TTextScope text(fonts);
    fonts.SetCharacterFormat(polyra::vccfAlpha8);
    fonts.SetCharacterMaxSize(2048, 2048);
    const uint32_t C = TranslateColor(static_cast<uint32_t>(Color) & 0xFFFFFF) & 0xFFFFFF;
    const double h = Size * ScaleY / 100;
    polyra::vcSetTransformation(false);
    // World y runs upward here: the box is not turned over as on a screen.
    polyra::vcSetTextAdjustment(false);
    // The height is in world units, so that the measured box is too.
    polyra::vcSetTextHeightUnits(2);
    polyra::vcSetTextHeight(ScaleX != ScaleY ? Size * ScaleX / 100 : h);
    polyra::vcSetTextAlignment(TextAlign);
    polyra::vcSetTextDisplacement(Displacement);
    polyra::vcSetTextFont(FontType);
    polyra::vcSetTextFontStyles(FontStyle);
    polyra::vcSetTextOrientation(Angle * DegToRadian);
    polyra::vcSetTextSmoothing(false);
    const std::vector<std::string> lines = SplitTextLines(Text);
    const size_t n = lines.size();
    // Page and device y run downward.
    const polyra::vcTQuad q = PlacedTextQuad(lines, tX, tY, PrintSpace != psWorld,
                                             PrintSpace == psWorld && ScaleX != ScaleY ? ScaleY / ScaleX : 1);
    const polyra::vcTVector2 corners[4] = {q.P1, q.P2, q.P3, q.P4};
    double qx[4], qy[4];
    for (int i = 0; i < 4; ++i) {
        qx[i] = Wx2(corners[i].X, corners[i].Y);
        qy[i] = Wy2(corners[i].X, corners[i].Y);
        if (!Finite(qx[i], qy[i]))
            return;
    }
    const double minX = std::min({qx[0], qx[1], qx[2], qx[3]}), maxX = std::max({qx[0], qx[1], qx[2], qx[3]});
    const double minY = std::min({qy[0], qy[1], qy[2], qy[3]}), maxY = std::max({qy[0], qy[1], qy[2], qy[3]});
    if (minX >= ClipRect.Right || ClipRect.Left > maxX || minY >= ClipRect.Bottom || ClipRect.Top > maxY ||
        maxX - minX > FarPoints || maxY - minY > FarPoints)
        return;
    const double fs = polyra::vcGetTextFontSize();
    if (!(fs > 0))
        return;
    const double theta = (Angle + Strofi) * DegToRadian, s = h / DevScaleY / fs;
    const double ct = std::cos(theta), st = std::sin(theta);
    // The engine renders its fonts with an em of fs × 96 / 72 font pixels.
    const double size = s * fs * 96 / 72;
    if (!(size > 0) || size > FarPoints)
        return;
    THaruFont* font = FontOfFile(file);
    FlushLines();
    DriverStoreSettings();
    Page->SetRGBFill(THPDF_RGBColor::Create(float(((C >> 16) & 0xFF) / 256.0), float(((C >> 8) & 0xFF) / 256.0),
                                            float((C & 0xFF) / 256.0)));
    Page->BeginText();
    text.FPage = Page;
    const double fontSize = std::min(size, MaxFontSize), grow = size / fontSize;
    Page->SetFontAndSize(font, float(fontSize));
    // The box was aligned by the engine's font; the page writes the text in
    // its TrueType font, of other widths: a centred or right-aligned text
    // moves along its line by its share of the difference, so that it
    // stands where its alignment puts it.
    double along = 0;
    if (const int32_t column = static_cast<int32_t>(TextAlign) % 3; column > 0) {
        double lo = 1e300, hi = -1e300, widest = 0;
        for (int i = 0; i < 4; ++i) {
            const double d = qx[i] * ct + qy[i] * st;
            lo = std::min(lo, d);
            hi = std::max(hi, d);
        }
        for (const std::string& line : lines)
            widest = std::max(widest, double(font->TextWidth(line, static_cast<int32_t>(line.size())).width));
        along = (hi - lo - widest / 1000 * size) * column / 2;
    }
    for (size_t k = 0; k < n; ++k) {
        const std::string& line = lines[k];
        if (line.find_first_not_of(" \t\r\n\v\f") == std::string::npos)
            continue;
        const double up = polyra::vcTextLineSpacing * fs * double(n - 1 - k) * s;
        const double ox = qx[0] - st * up + ct * along, oy = qy[0] + ct * up + st * along;
        Page->SetTextMatrix(
            THPDF_TransMatrix::Create(float(grow * ct), float(grow * st), float(-grow * st), float(grow * ct),
                                      float(ox), float(oy)));
        Page->ShowText(line);
    }
    text.FPage = nullptr;
    Page->EndText();
    DriverRestoreSettings();
}

void TPrintOutput1::PrnGradientRect(double, double, double, double, int32_t, int32_t, bool) {}

void TPrintOutput1::PlaceRaster(double x, double y, double w, double h, int32_t W, int32_t H, const uint32_t* Colors,
                                const uint8_t* Coverage)
{
    const size_t count = size_t(W) * size_t(H);
    bool any = false, whole = true;
    for (size_t i = 0; i < count; ++i) {
        any = any || Coverage[i] != 0;
        whole = whole && Coverage[i] == 255;
    }
    if (!any)
        return;
    FlushLines();
    FBytes.resize(count * 3);
    for (size_t i = 0; i < count; ++i) {
        FBytes[3 * i] = uint8_t(Colors[i] >> 16);
        FBytes[3 * i + 1] = uint8_t(Colors[i] >> 8);
        FBytes[3 * i + 2] = uint8_t(Colors[i]);
    }
    THaruImage* image = Pdf->LoadRawImageFromMem(FBytes.data(), W, H, HPDF_CS_DEVICE_RGB, 8,
                                                 static_cast<int32_t>(FBytes.size()), false);
    if (!whole) {
        THaruImage* mask =
            Pdf->LoadRawImageFromMem(Coverage, W, H, HPDF_CS_DEVICE_GRAY, 8, static_cast<int32_t>(count), false);
        image->AddSMask(mask);
    }
    Page->DrawImage(image, float(x), float(y), float(w), float(h));
}

void TPrintOutput1::PrnImage(const polyra::vcTImage* Image, polyra::vcTRectAlignment Alignment, double Size,
                             double Angle, double X, double Y, double Displacement)
{
    if (!Drawing() || !Image || !Image->Surface || Image->Width <= 0 || Image->Height <= 0)
        return;
    for (double v : {Size, Angle, X, Y, Displacement})
        if (!std::isfinite(v))
            return;
    TEngineScope scope(FScratch);
    PushImagePlacement(Alignment, Size, Angle * DegToRadian, X, Y, Displacement);
    const polyra::vcTQuad q1 = polyra::vcImageQuad(*Image);
    const double ax = Wx2(q1.P4.X, q1.P4.Y), ay = Wy2(q1.P4.X, q1.P4.Y);
    polyra::vcSetImageOrientation((Angle + Strofi) * DegToRadian);
    polyra::vcMoveTo(0, 0);
    const polyra::vcTVector2 scale = polyra::vcImageScale(*Image);
    const polyra::vcTRectangle b = polyra::vcImageBounds(*Image);
    const polyra::vcTQuad q2 = polyra::vcImageQuad(*Image);
    polyra::vcPopState();
    const double ox = std::nearbyint((b.X1 - q2.P4.X) / DevScaleX);
    const double oy = std::nearbyint(-(b.Y2 - q2.P4.Y) / DevScaleY);
    const double sx = scale.X / DevScaleX, sy = scale.Y / DevScaleY;
    const double w = std::ceil((b.X2 - b.X1) / DevScaleX), h = std::ceil((b.Y2 - b.Y1) / DevScaleY);
    const double left = ax + ox, bottom = ay - oy - h;
    if (!Finite(left, bottom) || !(w > 0) || !(h > 0) || 4 * w > FarPoints || 4 * h > FarPoints)
        return;
    bool visible = false;
    for (const polyra::vcTVector2& p : {q2.P1, q2.P2, q2.P3, q2.P4})
        visible = visible || InPageWindow(PageCorners, p.X + X, p.Y + Y);
    if (!visible)
        return;
    const int32_t W = int32_t(4 * w), H = int32_t(4 * h);
    // Device rows run downwards in the raster: a turn to the left is negative.
    const double orientation = -(Angle + Strofi) * DegToRadian;
    // Only the tiles that reach the page are made: the columns and rows of
    // tiles (512 pixels, 128 points) over the page's part of the box.
    const auto tileRange = [](double from, double to, int32_t pixels, int32_t& first, int32_t& last) {
        const double most = double((pixels - 1) / RasterTileSize);
        first = int32_t(std::clamp(std::floor(from * 4 / RasterTileSize), 0.0, most));
        last = int32_t(std::clamp(std::floor(to * 4 / RasterTileSize), 0.0, most));
    };
    int32_t col0, col1, row0, row1;
    tileRange(ClipRect.Left - left, ClipRect.Right - left, W, col0, col1);
    tileRange(ClipRect.Top - bottom, ClipRect.Bottom - bottom, H, row0, row1);
    for (int32_t row = row0; row <= row1; ++row)
        for (int32_t col = col0; col <= col1; ++col) {
            TRasterTile tile;
            tile.OffsetX = col * RasterTileSize;
            tile.OffsetY = row * RasterTileSize;
            tile.Width = std::min(RasterTileSize, W - tile.OffsetX);
            tile.Height = std::min(RasterTileSize, H - tile.OffsetY);
            const double tx = left + tile.OffsetX / 4.0, ty = bottom + tile.OffsetY / 4.0;
            const double tw = tile.Width / 4.0, th = tile.Height / 4.0;
            if (tx >= ClipRect.Right || tx + tw <= ClipRect.Left || ty >= ClipRect.Bottom || ty + th <= ClipRect.Top)
                continue;
            try {
                if (!RenderPlacedImageTile(0, *Image, 4 * sx, 4 * sy, orientation, W, H, tile, FMask) ||
                    !RenderPlacedImageTile(1, *Image, 4 * sx, 4 * sy, orientation, W, H, tile, FColors))
                    throw EVialtroError("the engine could not render the image");
                // The mask is white outside the picture and black on it.
                FCoverage.resize(FMask.size());
                for (size_t k = 0; k < FMask.size(); ++k)
                    FCoverage[k] = uint8_t(255 - (FMask[k] & 0xFF));
                PlaceRaster(tx, ty, tw, th, tile.Width, tile.Height, FColors.data(), FCoverage.data());
            } catch (const std::exception&) {
                LogLine("Could not print an image");
            }
        }
}

void TPrintOutput1::PrnTerrainTriangle(int32_t Index, const double X[3], const double Y[3])
{
    if (!Drawing() || !TerrainShading)
        return;
    bool visible = false;
    for (int i = 0; i < 3; ++i)
        visible = visible || InPageWindow(PageCorners, X[i], Y[i]);
    if (!visible)
        return;
    double x[3], y[3];
    for (int i = 0; i < 3; ++i) {
        x[i] = Wx2(X[i], Y[i]);
        y[i] = Wy2(X[i], Y[i]);
        if (!Finite(x[i], y[i]))
            return;
    }
    const double minX = std::min({x[0], x[1], x[2]}), maxX = std::max({x[0], x[1], x[2]});
    const double minY = std::min({y[0], y[1], y[2]}), maxY = std::max({y[0], y[1], y[2]});
    const double w = std::ceil(maxX - minX), h = std::ceil(maxY - minY);
    if (w == 0 || h == 0 || w > FarPoints || h > FarPoints)
        return;
    // Only the part of the raster on the page is made (2 pixels per point).
    const double cx0 = std::max(0.0, std::floor((ClipRect.Left - minX) * 2));
    const double cy0 = std::max(0.0, std::floor((ClipRect.Top - minY) * 2));
    const double cx1 = std::min(2 * w, std::ceil((ClipRect.Right - minX) * 2));
    const double cy1 = std::min(2 * h, std::ceil((ClipRect.Bottom - minY) * 2));
    if (cx1 <= cx0 || cy1 <= cy0)
        return;
    const int32_t ClipX = int32_t(cx0), ClipY = int32_t(cy0), W = int32_t(cx1 - cx0), H = int32_t(cy1 - cy0);
    double rx[3], ry[3];
    for (int i = 0; i < 3; ++i) {
        rx[i] = (x[i] - minX) * 2;
        ry[i] = (y[i] - minY) * 2;
    }
    try {
        if (!TerrainShading->GetImageData(Index, rx[0], ry[0], rx[1], ry[1], rx[2], ry[2], ClipX, ClipY, W, H,
                                          FColors) ||
            FColors.size() < size_t(W) * size_t(H))
            throw EVialtroError("no image data");
        // The shading's colours take the driver's colour state (translation,
        // black and white, gamma), as every pen and brush colour does: the
        // terrain's printers set it for the shading's colours.
        uint32_t last = 0, translated = TranslateColor(0);
        for (uint32_t& c : FColors) {
            const uint32_t rgb = c & 0xFFFFFFu;
            if (rgb != last) {
                last = rgb;
                translated = TranslateColor(rgb) & 0xFFFFFFu;
            }
            c = translated;
        }
        // The coverage of the triangle, grown by half a pixel so that
        // neighbouring triangles leave no gap between them.
        FCoverage.assign(size_t(W) * size_t(H), 0);
        const double area = (rx[1] - rx[0]) * (ry[2] - ry[0]) - (rx[2] - rx[0]) * (ry[1] - ry[0]);
        const double sign = area >= 0 ? 1 : -1;
        double ex[3], ey[3], len[3];
        for (int i = 0; i < 3; ++i) {
            const int j = (i + 1) % 3;
            ex[i] = rx[j] - rx[i];
            ey[i] = ry[j] - ry[i];
            len[i] = std::hypot(ex[i], ey[i]);
        }
        for (int32_t row = 0; row < H; ++row) {
            const double py = ClipY + (H - 1 - row) + 0.5;
            for (int32_t col = 0; col < W; ++col) {
                const double px = ClipX + col + 0.5;
                bool inside = true;
                for (int i = 0; i < 3 && inside; ++i)
                    inside = sign * (ex[i] * (py - ry[i]) - ey[i] * (px - rx[i])) >= -0.5 * len[i];
                if (inside)
                    FCoverage[size_t(row) * W + col] = 255;
            }
        }
        PlaceRaster(minX + ClipX / 2.0, minY + ClipY / 2.0, W / 2.0, H / 2.0, W, H, FColors.data(), FCoverage.data());
    } catch (const std::exception&) {
        LogLine("Could not print a triangle");
    }
}

// ---- TPrintOutputPdf ----

TPrintOutputPdf::TPrintOutputPdf(TProject* AProject) : TPrintOutput1(AProject) { Driver = 4; }

void TPrintOutputPdf::BeginOut(const std::string& PlotName)
{
    FileName = PlotName;
    MapFonts();
    ClearFontCache();
    Pdf = std::make_unique<THaruDocument>();
    Pdf->SetCompressionMode(HPDF_COMP_ALL);
    Pdf->Encoder().UseUTFEncodings();
    Pdf->SetCreator("Kestomar Vialtro");
    Pdf->SetProducer("Kestomar Software");
    Pdf->SetCreationDate(std::chrono::system_clock::now());
    Pdf->SetSubject(Project ? std::filesystem::path(Project->FName).filename().string() : std::string());
    Page = nullptr;
    FWorldSet = false;
    FClipSaved = false;
}

void TPrintOutputPdf::EndOut()
{
    UnMapFonts();
    if (!Pdf)
        return;
    if (Page)
        FlushLines();
    if (Page && FClipSaved)
        Page->GRestore();
    FClipSaved = false;
    {
        TAtomicFileStream stream(FileName);
        if (!Pdf->SaveToStream(stream))
            throw EStreamError(FileErrorText(TFileStep::WriteFile, FileName, EIO), EIO);
        stream.Commit(FileName);
    }
    Page = nullptr;
    FWorldSet = false;
    ClearFontCache();
    Pdf.reset();
    OpenWithSystem(FileName);
}

void TPrintOutputPdf::SetClippingPath()
{
    if (!Drawing())
        return;
    FlushLines();
    if (FClipSaved)
        Page->GRestore();
    FClipSaved = Page->GSave();
    Page->MoveTo(float(Wx2(PageCorners[0].X, PageCorners[0].Y)), float(Wy2(PageCorners[0].X, PageCorners[0].Y)));
    for (int i : {1, 2, 3, 0})
        Page->LineTo(float(Wx2(PageCorners[i].X, PageCorners[i].Y)), float(Wy2(PageCorners[i].X, PageCorners[i].Y)));
    Page->Clip();
    Page->EndPath();
}

void TPrintOutputPdf::ClearClippingPath()
{
    if (!Page)
        return;
    FlushLines();
    if (!FClipSaved)
        return;
    Page->GRestore();
    FClipSaved = false;
}

void TPrintOutputPdf::NextPage()
{
    if (!Pdf)
        return;
    if (Page)
        FlushLines();
    if (Page && FClipSaved)
        Page->GRestore();
    FClipSaved = false;
    Page = Pdf->Pages().Add();
    Page->SetWidth(float(Wdu));
    Page->SetHeight(float(Hdu));
}

void TPrintOutputPdf::SetWorld(double aXc, double aYc, double aWidth, double aHeight, double aStrofi, double aScaleX,
                               double aScaleY, const TPageMargins& PageMargins)
{
    FWorldSet = false;
    ClipRect = TPdfRect{};
    for (double v : {aXc, aYc, aStrofi})
        if (!std::isfinite(v))
            return;
    for (double v : {aWidth, aHeight, aScaleX, aScaleY, Wdu, Hdu})
        if (!(v > 0) || !std::isfinite(v))
            return;
    const double band = PlanGridRulerBand(Project);
    SetWorldMapping(aXc, aYc, aWidth, aHeight, aStrofi, aScaleX, aScaleY, PageMargins, Wdu, Hdu,
                    band * aScaleX / 100, band * aScaleY / 100);
    DpiX = 72;
    Ox = static_cast<int32_t>(std::lround(Wdu / 2));
    Oy = static_cast<int32_t>(std::lround(Hdu / 2));
    PrnSetPen(0xFFFFFF, 10, 1, 1.0, false);
    PrnSetBrush(0xFFFFFF, &NonePolygonPattern());
    ClipRect = TPdfRect{0, 0, Wdu, Hdu};
    Vertices.reserve(30000);
    InVertices.reserve(30000);
    OutVertices.reserve(30000);
    FWorldSet = true;
}

}  // namespace vialtro

/*
 * Draws the band of rows that belongs to a road profile, with elevations, chainages, slopes and
 * distances, and saves which rows are shown and in what order. TStripes drives one pass: it copies
 * the view settings, clears the Written lists, picks the shared Columns, then draws the rows.
 * Per-station rows answer ColumnText, which ChooseColumns calls to measure and DrawColumnValues
 * calls again to write. Interval rows bypass the columns and cut their own cells in
 * DrawBetweenCells. GetPlacement has to run before Draw, since both stages read the areas and the
 * caption width it sets.
 */
#include "profile/model/lse_stripes.h"

#include "core/error.h"
#include "core/real_point.h"
#include "core/translate.h"
#include "document/field_stream.h"
#include "document/stream_helpers.h"
#include "engine/current_state.h"
#include "engine/curves.h"
#include "geometry/kor_element.h"
#include "graphics/grx.h"
#include "engine/immediate_2d.h"
#include "engine/line_pattern.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "engine/text_output.h"
#include "engine/text_placement.h"
#include "engine/transforms_2d.h"
#include "profile/model/lse.h"
#include "road/record_reader.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace vialtro {

using namespace polyra;

namespace {

// Values closer together on screen than this are not written.
constexpr double MinSpacing = 15;
// The brown of the caption cells, names and their projection lines.
constexpr float Brown[4] = {0.5f, 0.25f, 0.0f, 1.0f};

// Splits a 0xAARRGGBB value into components as fractions of 255. For 0xFF300000 alpha is 255 / 255
// = 1, red is 48 / 255 = 0.19, and green and blue are 0.
void SetArgb(uint32_t c)
{
    vcSetColor4f(static_cast<float>((c >> 16) & 0xFF) / 255.0f, static_cast<float>((c >> 8) & 0xFF) / 255.0f,
                 static_cast<float>(c & 0xFF) / 255.0f, static_cast<float>(c >> 24) / 255.0f);
}

double ScreenX(double x) { return vcTransformX(x, 0); }
double ScreenY(double x, double y) { return vcTransformY(x, y); }
// The result is in pixels and has no sign, so callers may pass a difference taken in either order
// and compare it with MinSpacing.
double ScreenLength(double dx) { return std::abs(vcTransformDistance(dx, 0)); }

// The text box placed bottom-middle with its anchor at (x, y).
vcTRectangle TextBox(double x, double y, double height, const std::string& text)
{
    return vcTextBounds(x, y, height, text);
}

void SetTextStyle(int32_t size, bool bold)
{
    vcSetTextFontSize(size);
    vcSetTextHeight(size);
    vcTFontStyles styles;
    if (bold)
        styles.Include(vcfsBold);
    // Replaces the styles as a whole, so a row without bold also clears the bold left by the row
    // before it.
    vcSetTextFontStyles(styles);
}

// The elevation a row anchors at station index i: raised by the station's
// drawing offset in print mode.
double WithDy(const TLse& lse, int i, double y)
{
    // An index outside the sections leaves y as it is, so callers may pass Station + 1 or a
    // negative index without checking it first.
    return lse.LseMode == 1 && i >= 0 && i < lse.Sections.Count() ? y + lse.Sections[i]->dy : y;
}

int StationIndexAfter(const TLse& lse, double x) { return lse.Sections.SectionAfter(x); }

// The positions of a high-density row: along each interval between the
// first n stations, every interval I from its start. Positions that cannot
// clear the last text written (edge + 15 pixels) are passed over in one
// step: the first one visited is the one a walk of every position would
// write at, and a tiny interval costs no more than a large one. visit(i,
// pos) answers false to end the interval.
template <class TVisit>
void WalkPositions(const TLse& lse, int n, double I, const TStripe::TMeasures& m, const double& edge, TVisit visit)
{
    // Far to the left, so that the spacing test below does not hold back the first interval in
    // view.
    double visited = -1e10;
    for (int i = 1; i < n; ++i) {
        const double x0 = lse.Sections[i - 1]->x, x1 = lse.Sections[i]->x;
        if (x1 < m.xL)
            continue;
        if (x0 > m.xR)
            break;
        // When the end of the interval is not 15 pixels past the last visited position, nothing
        // inside it is either, so it is left without computing a position.
        if (ScreenLength(x1 - visited) < MinSpacing)
            continue;
        for (int64_t k = 0;; ++k) {
            // edge is a reference that moves when the visitor takes a column, so the target is
            // worked out again for each k.
            const double target = vcInverseTransformX(edge + MinSpacing, 0);
            if (x0 + k * I < target) {
                int64_t jump = static_cast<int64_t>(std::ceil((target - x0) / I));
                // Rounding in the division can put the ceiling one step too far; stepping back
                // while the previous position still reaches the target finds the first one that
                // does.
                while (jump > k && x0 + (jump - 1) * I >= target)
                    --jump;
                k = std::max(k, jump);
            }
            const double pos = x0 + k * I;
            // The end station is left to the next interval, where it is position k = 0. Being a
            // negated less-than, the test also ends the loop if pos is not a number.
            if (!(pos < x1))
                break;
            visited = pos;
            if (!visit(i, pos))
                break;
        }
    }
}

}  // namespace

std::string BandNumberText(double v, int decs)
{
    // A small negative value can round to minus zero, which compares equal to 0 and is replaced by
    // plain 0.0: -0.004 with two decimals is written 0.00, not -0.00.
    const double r = RoundToDecimals(v, decs);
    return FixedText(r == 0 ? 0.0 : r, decs);
}

// Cuts the visible stations into runs from left to right: a run opens at the start of an interval
// and grows until fits accepts it, and the next one opens where it ended. With stations at 0, 10,
// 12 and 30 and a fit from length 10 up, the runs are 0 to 10 and 10 to 30. Stations must ascend,
// as the loop stops at the first interval that begins right of xR.
std::vector<TIntervalRun> IntervalRuns(int32_t count, const std::function<double(int32_t)>& station, double xL,
                                       double xR, const std::function<bool(int32_t, int32_t)>& fits)
{
    std::vector<TIntervalRun> runs;
    int32_t open = -1, last = -1;
    for (int32_t i = 1; i < count; ++i) {
        if (station(i) < xL)
            continue;
        if (station(i - 1) > xR)
            break;
        if (open < 0)
            open = i - 1;
        last = i;
        if (!fits(open, i))
            continue;
        runs.push_back({open, i});
        open = -1;
    }
    // Intervals left over at the right end join the last run: under the same rule stations 0, 10
    // and 12 give one run from 0 to 12. The wider run is tested again because its text can differ.
    // If it fails, or no run exists, the remainder gets no cell.
    if (!runs.empty() && open >= 0 && fits(runs.back().A, last))
        runs.back().B = last;
    return runs;
}

// ---- TStripe ----

TStripe::TStripe(TStripes& Stripes) : fOwnerStripes(Stripes)
{
    Height = static_cast<int32_t>(std::lround(18 * Stripes.DPIScale));
}

// For code that cannot go on without a profile: an owner of another kind, or none, throws. CanDraw
// and the slope helpers make the same cast themselves and accept a null result.
TLse& TStripe::GetOwnerLse() const
{
    auto* lse = dynamic_cast<TLse*>(fOwnerStripes.Owner);
    if (!lse)
        throw EVialtroError("Invalid class typecast");
    return *lse;
}

const TGrxLseViewVars& TStripe::ViewVars() const { return fOwnerStripes.ViewVars(); }

// The default for a row that has no text at a column; such a row neither limits nor claims columns
// in ChooseColumns.
bool TStripe::ColumnText(const TBandColumn&, std::string&, double&, double&) const { return false; }

void TStripe::SetTop(int32_t Top)
{
    Area.Top = Top;
    // Bottom is derived here, so a changed Height reaches the area at the next SetTop.
    Area.Bottom = Top + Height;
}

double TStripe::SlopeFactor() const
{
    const auto* lse = dynamic_cast<const TLse*>(fOwnerStripes.Owner);
    return lse && lse->Options.PerMilSlopes ? 1000 : 100;
}

// Pairs with SlopeFactor: a slope of 0.025 is written as 2.5 with percent or 25 with per mil. Both
// fall back to percent when the owner is not a TLse.
std::string TStripe::SlopeSymbol() const
{
    const auto* lse = dynamic_cast<const TLse*>(fOwnerStripes.Owner);
    return lse && lse->Options.PerMilSlopes ? "‰" : "%";
}

TStripe::TMeasures TStripe::Measures() const
{
    TMeasures m;
    m.L = Area.Left + fOwnerStripes.CaptionWidth;
    m.Rt = Area.Right;
    // The visible range in profile coordinates. It starts right of the caption column, so that
    // values are not placed over the captions.
    m.xL = vcInverseTransformX(m.L, 0);
    m.xR = vcInverseTransformX(m.Rt, 0);
    const double dpi = fOwnerStripes.DPIScale;
    // The baseline that centres the text: for a row from 100 to 118 with TextSize 8 and a scale of
    // 1 it is 118 - (18 - 8) / 2 = 113. Yl sits 4 scaled pixels above the bottom instead.
    m.Yc = Area.Bottom - (Area.Bottom - Area.Top - TextSize * dpi) / 2;
    m.Yl = Area.Bottom - 4 * dpi;
    return m;
}

void TStripe::DrawBackground()
{
    vcPushState(vcsmColor | vcsmText | vcsmLine);
    const int32_t K = fOwnerStripes.CaptionWidth;
    vcSetColor4f(Brown[0], Brown[1], Brown[2], Brown[3]);
    vcRectangleFilled(Area.Left, Area.Top, K, Area.Bottom);
    vcSetColor4f(0, 0, 0, 1);
    vcRectangleFilled(K, Area.Top, Area.Right, Area.Bottom);
    SetArgb(LINE_COLOR);
    vcRectangleOutline(Area.Left, Area.Top, Area.Right, Area.Bottom);
    vcLine(Area.Left + K, Area.Top, Area.Left + K, Area.Bottom);
    SetTextStyle(8, false);
    vcSetTextAlignment(vcalBottomLeft);
    SetArgb(CAPTION_FOR_COLOR);
    // The 8 pixels before the caption are half of the 16 that GetPlacement adds to the widest
    // caption.
    vcTextOut(std::round(Area.Left + 8.0),
              std::round(Area.Bottom - (Height - TextSize * fOwnerStripes.DPIScale) / 2), Caption);
    vcPopState();
}

void TStripe::Draw()
{
    if (!CanDraw())
        return;
    DrawBackground();
    vcPushState(vcsmColor | vcsmText | vcsmLine);
    const auto* lse = dynamic_cast<const TLse*>(fOwnerStripes.Owner);
    // An interval row ignores the density setting. For the rows defined below, the other two
    // branches both end in DrawColumnValues, which takes the density from HighDensity and not from
    // the branch chosen here.
    if (BetweenMode)
        DrawDataBetween();
    else if (lse && lse->Interpolate)
        DrawDataHighDens();
    else
        DrawDataNormalDens();
    vcPopState();
}

// ---- TStripes ----

TStripes::TStripes(TCloneable* AOwner) : Owner(AOwner)
{
    // The scale comes from a callback that may be empty, and is then 1. Rows compute their Height
    // from it when they are built.
    const auto& screen = GrxServices().ScreenDPIScale;
    DPIScale = screen ? screen() : 1.0;
}

TStripes::~TStripes() = default;

void TStripes::AddStripe(std::unique_ptr<TStripe> AStripe) { fStripes.push_back(std::move(AStripe)); }

TStripe* TStripes::StripeByCode(int32_t Mode) const
{
    // Returns the first match or null. The set keeps ownership, so the pointer is good until the
    // row is removed.
    for (const auto& s : fStripes)
        if (s->Mode == Mode)
            return s.get();
    return nullptr;
}

int32_t TStripes::CalcHeight() const
{
    // Adds up the same rows for which GetPlacement advances Y, so the sum equals the height they
    // take up on screen.
    int32_t h = 0;
    for (const auto& s : fStripes)
        if (s->CanDraw())
            h += s->Height;
    return h;
}

void TStripes::GetPlacement(int32_t Y, int32_t Width)
{
    vcPushState(vcsmText | vcsmMatrix);
    vcSetTransformation(false);
    CaptionWidth = 0;
    for (const auto& s : fStripes) {
        // Set for rows that are not drawn as well. They do not advance Y, so a hidden row has the
        // same top as the next one drawn.
        s->ProjectionTop = Y;
        if (!s->CanDraw())
            continue;
        s->Area.Left = 0;
        s->Area.Right = Width;
        s->SetTop(Y);
        SetTextStyle(s->TextSize, s->TextBold);
        const double w = vcTextExtent(s->Caption).X;
        // Rounds up to whole pixels; the 1e-9 keeps a width such as 52.0000000001 at 52 instead of
        // 53.
        CaptionWidth = std::max(CaptionWidth, static_cast<int32_t>(std::ceil(w - 1e-9)));
        Y += s->Height;
    }
    CaptionWidth += 16;
    vcPopState();
}

void TStripes::Draw(const TGrxLseViewVars& viewVars)
{
    // Rows read this copy through ViewVars() during the pass. ColumnText takes its decimals from
    // it, so it must be in place before ChooseColumns measures a text.
    FViewVars = viewVars;
    // Cleared for hidden rows too, so that no row keeps texts from an earlier pass.
    for (const auto& s : fStripes)
        s->Written.clear();
    ChooseColumns();
    for (const auto& s : fStripes)
        s->Draw();
    // The settings hold for one pass only, while Columns and Written stay filled after it.
    FViewVars = TGrxLseViewVars();
}

// ---- ground-line rows ----

TMhkoStripe::TMhkoStripe(TStripes& Stripes, int32_t, int32_t aMode) : TStripe(Stripes)
{
    Mode = aMode;
    // Slope and distance describe the stretch between two stations, so these two modes draw cells
    // and not column values.
    BetweenMode = aMode == 3 || aMode == 4;
    switch (aMode) {
    case 0: Caption = TranslateText("Ύψομ. εδάφους (m)"); break;
    case 1:
        Caption = TranslateText("Όνομα");
        TextSize = 12;
        TextBold = true;
        Height = static_cast<int32_t>(std::lround(24 * Stripes.DPIScale));
        break;
    case 2: Caption = TranslateText("Χιλιομ. θέση (m)"); break;
    case 3: Caption = TranslateText("Κλίση εδ.") + "(" + SlopeSymbol() + ")"; break;
    case 4: Caption = TranslateText("Απ. μεταξύ (m)"); break;
    default: break;
    }
}

bool TMhkoStripe::CanDraw() const
{
    const auto* lse = dynamic_cast<const TLse*>(fOwnerStripes.Owner);
    return Visible && lse && lse->Fys();
}

void TMhkoStripe::Draw()
{
    if (!CanDraw())
        return;
    DrawBackground();
    vcPushState(vcsmColor | vcsmText | vcsmLine);
    const TLse& lse = GetOwnerLse();
    // Names belong to stations and not to interpolated positions. The row still shares its columns
    // with the others, and ColumnText refuses those that are not at a station.
    if (Mode == 1)
        DrawDataNormalDens();
    else if (Mode == 3 || Mode == 4)
        DrawDataBetween();
    else if (lse.Interpolate && lse.Interp_Interval > 0)
        DrawDataHighDens();
    else
        DrawDataNormalDens();
    vcPopState();
}

namespace {

// A projection line from the anchor down to the row's top: dotted brown
// for ground rows, solid in the current colour otherwise.
void Projection(const TStripe& s, double sx, double sy, bool dotted)
{
    // The negated test also returns when sy is not a number, which is how an anchor without ground
    // asks for no line. A point level with the row's top or below it gets none either.
    if (!s.DrawProjections || !(sy < s.ProjectionTop))
        return;
    // One projection per station: the pattern is put back by hand, since
    // restoring the whole line state rebuilds the rasteriser's tables.
    if (!dotted) {
        vcLine(std::round(sx), std::round(sy), std::round(sx), std::round(s.ProjectionTop));
        return;
    }
    vcPushState(vcsmColor);
    const vcTLinePattern pattern = vcCurrentState.LinePattern;
    const double offset = vcCurrentState.LinePatternOffset;
    vcSetColor4f(Brown[0], Brown[1], Brown[2], Brown[3]);
    vcSetLinePattern(vcTLinePattern(0x55555555u));
    vcLine(std::round(sx), std::round(sy), std::round(sx), std::round(s.ProjectionTop));
    vcSetLinePattern(pattern);
    // Written after vcSetLinePattern, so that the saved offset is the one that stands whatever the
    // setter does to it.
    vcCurrentState.LinePatternOffset = offset;
    vcPopState();
}

// The values of a per-station row at the band's columns, on the row's
// baseline (the centred one for ground rows), in FOR_COLOR at normal
// density (station names in brown) and in the colour in force at high
// density, where with HideSameValues a value within 1e-4 of the last one
// written is left out (not for the height difference); with the projection
// line from each anchor when the view shows the row's line.
void DrawColumnValues(TStripe& s, bool ground, bool shown)
{
    const TLse& lse = s.GetOwnerLse();
    const bool high = s.fOwnerStripes.HighDensity;
    const TStripe::TMeasures m = s.Measures();
    s.SetValueTextStyle();
    vcSetTextAlignment(vcalBottomMiddle);
    const bool names = ground && s.Mode == 1;
    if (names)
        vcSetColor4f(Brown[0], Brown[1], Brown[2], Brown[3]);
    else if (!high)
        SetArgb(s.FOR_COLOR);
    const bool hideSame = high && lse.HideSameValues && dynamic_cast<const TMhkoPolyStripe*>(&s) == nullptr;
    double previous = -1e10;
    for (const TBandColumn& c : s.fOwnerStripes.Columns) {
        std::string text;
        double value = 0, y = 0;
        if (!s.ColumnText(c, text, value, y))
            continue;
        const double sx = ScreenX(c.Pos);
        // Compares with the last value written, not the last one seen, so a slow drift shows once
        // it adds up to 1e-4. After 12.5 a second 12.5 is left out and 12.6 is written. The
        // projection below does not depend on this test.
        if (!(hideSame && !names && std::abs(value - previous) < 1e-4)) {
            vcTextOut(sx, ground ? m.Yc : m.Yl, text);
            // A value stands at one position, so both ends of its span are equal; the cells of
            // interval rows record two different ends.
            s.Written.push_back({c.Pos, c.Pos, text});
            previous = value;
        }
        if (shown)
            Projection(s, sx, ScreenY(c.Pos, y), ground && (!high || names));
    }
}

// The ground elevation at a column: the station's, or along the interval
// from it to the next one; false where the line has no ground (a station
// outside the terrain or past the ends of an imported line), which then
// gives no value and no slope.
bool GroundAt(const TLse& lse, const TMhkoLine& line, const TBandColumn& c, double& y)
{
    // The sections and the line's points can differ in number, so the smaller count bounds the
    // index. A position between stations needs point k + 1 as well.
    const int32_t k = c.Station, n = static_cast<int32_t>(std::min<int64_t>(lse.Sections.Count(), line.Points.Count()));
    if (k < 0 || k >= n || (!c.AtStation && k + 1 >= n))
        return false;
    if (!line.Points[k]->Valid || (!c.AtStation && !line.Points[k + 1]->Valid))
        return false;
    y = line.Points[k]->y;
    if (!c.AtStation) {
        const double x0 = lse.Sections[k]->x, x1 = lse.Sections[k + 1]->x, y1 = line.Points[k + 1]->y;
        // Linear between the two stations: 50 at x = 100 and 54 at x = 120 give 50 + 4 * 5 / 20 =
        // 51 at 105. Two stations at the same x take the later elevation, which avoids a division
        // by zero.
        y = x1 == x0 ? y1 : y + (y1 - y) * (c.Pos - x0) / (x1 - x0);
    }
    return true;
}

bool GroundShown(const TStripe& s, const TLse& lse)
{
    return s.ViewVars().MLinesVisible && lse.Fys() && lse.Fys()->Props.Visible;
}

bool GradeShown(const TStripe& s, const TLse& lse)
{
    return s.ViewVars().PLinesVisible && lse.Tex() && lse.Tex()->KoryfesProps.Visible;
}

}  // namespace

bool TMhkoStripe::ColumnText(const TBandColumn& Column, std::string& Text, double& Value, double& AnchorY) const
{
    const TLse& lse = GetOwnerLse();
    const TMhkoLine* line = lse.Fys();
    const int32_t k = Column.Station;
    double y = 0;
    if (!line || !WritesColumns() || (Mode == 1 && !Column.AtStation))
        return false;
    const int32_t n = static_cast<int32_t>(std::min<int64_t>(lse.Sections.Count(), line->Points.Count()));
    if (k < 0 || k >= n || (!Column.AtStation && k + 1 >= n))
        return false;
    // The names and the chainages stand at stations without ground too,
    // with no projection from a ground point.
    const bool ground = GroundAt(lse, *line, Column, y);
    // Only the elevation needs ground to have a text, so the row of mode 0 alone drops the column
    // here.
    if (!ground && Mode == 0)
        return false;
    const TGrxLseViewVars& v = ViewVars();
    if (Mode == 0) {
        Text = BandNumberText(y, v.YDecs);
        Value = y;
    } else if (Mode == 1) {
        Text = lse.Sections[k]->Name;
        Value = Column.Pos;
    } else {
        // StartKilometer shifts the written chainage but not Value: a position of 20 with a start
        // of 1000 reads 1020.
        Text = BandNumberText(Column.Pos + lse.StartKilometer(), v.XDecs);
        Value = Column.Pos;
    }
    // In high density the column lies in the interval ending at station k + 1, and the offset of
    // that station is used, even for a column that stands on station k. TPolyStripe::ColumnText
    // picks its station in the same way. Not a number makes Projection draw nothing.
    AnchorY = ground ? WithDy(lse, fOwnerStripes.HighDensity ? k + 1 : k, y)
                     : std::numeric_limits<double>::quiet_NaN();
    return true;
}

// Called before measuring in ChooseColumns and before writing in DrawColumnValues. Both need the
// same font, or the reserved boxes would not match the texts.
void TMhkoStripe::SetValueTextStyle() const { SetTextStyle(TextSize, TextBold); }

void TMhkoStripe::DrawDataNormalDens() { DrawColumnValues(*this, true, GroundShown(*this, GetOwnerLse())); }

void TMhkoStripe::DrawDataHighDens() { DrawColumnValues(*this, true, GroundShown(*this, GetOwnerLse())); }

namespace {

// One point of an interval row in profile coordinates. y is not a number at a station without
// ground. dy is the drawing offset, which moves the projection lines and stays out of the slope.
struct TBetweenPoint {
    double x, y, dy;
};

// The cells of an interval row with the text centred in each: the slope or
// the distance from the cell's first point to its last. The slope and the
// distance rows of a line cut their cells alike (each cell has room for
// both texts), so that a slope stands over the distance it is taken over.
// The ground's rows join intervals too narrow for their texts (IntervalRuns),
// the slope of such a cell marked as the mean over it; a cell of the grade
// line's rows is one tangent, with its own length and slope, or none where
// they do not fit.
void DrawBetweenCells(TStripe& s, const std::vector<TBetweenPoint>& pts, bool slope, bool ground, bool shown)
{
    if (pts.size() < 2)
        return;
    const TGrxLseViewVars& v = s.ViewVars();
    const double L = s.Area.Left + s.fOwnerStripes.CaptionWidth, Rt = s.Area.Right;
    const double xL = vcInverseTransformX(L, 0), xR = vcInverseTransformX(Rt, 0);
    const double dpi = s.fOwnerStripes.DPIScale;
    const double baseline = ground ? s.Area.Bottom - (s.Area.Bottom - s.Area.Top - s.TextSize * dpi) / 2
                                   : s.Area.Bottom - 4 * dpi;
    if (ground)
        SetTextStyle(s.TextSize, s.TextBold);
    vcSetTextAlignment(vcalBottomMiddle);
    const auto text = [&](bool slopeText, int32_t ia, int32_t ib) {
        const TBetweenPoint& a = pts[static_cast<size_t>(ia)];
        const TBetweenPoint& b = pts[static_cast<size_t>(ib)];
        // From the line's own numbers, rounded once as written.
        const double dx = b.x - a.x;
        if (!slopeText)
            return BandNumberText(dx, v.XDecs);
        const double dy = b.y - a.y;
        // A point without ground (not a number) leaves the cell empty.
        bool unknown = false;
        // Looks at the points inside the run as well as its ends, since a mean slope must not span
        // a gap in the ground.
        for (int32_t i = ia; i <= ib; ++i)
            unknown = unknown || std::isnan(pts[static_cast<size_t>(i)].y);
        if (dx == 0 || unknown)
            return std::string();
        // A rise of 0.5 over 20 is 0.025, written as 2.5 in percent. A run of several intervals
        // also gets the mean mark, and fits allows for the extra width because it measures the
        // result of this same lambda.
        const std::string value = BandNumberText(dy / dx * s.SlopeFactor(), v.SlopeDecs);
        return ib - ia > 1 ? TranslateText("μ.ό.") + " " + value : value;
    };
    // A cell cut by the caption column or the right edge is narrowed to its visible part, and the
    // text is centred there. The numbers still cover the whole cell.
    const auto borders = [&](int32_t ia, int32_t ib) {
        return std::pair{std::max(ScreenX(pts[static_cast<size_t>(ia)].x), L),
                         std::min(ScreenX(pts[static_cast<size_t>(ib)].x), Rt)};
    };
    const auto fits = [&](int32_t ia, int32_t ib) {
        const auto [sa, sb] = borders(ia, ib);
        if (!(sb - sa >= MinSpacing))
            return false;
        // Each text needs more than 5 pixels clear on either side, so a cell 60 pixels wide takes
        // a centred text narrower than 50.
        for (const bool slopeText : {true, false}) {
            const vcTRectangle box = TextBox((sa + sb) / 2, s.Area.Top, s.TextSize, text(slopeText, ia, ib));
            if (!(box.Left > sa + 5 && box.Right < sb - 5))
                return false;
        }
        return true;
    };
    const int32_t count = static_cast<int32_t>(pts.size());
    const auto station = [&](int32_t i) { return pts[static_cast<size_t>(i)].x; };
    std::vector<TIntervalRun> runs;
    if (ground) {
        runs = IntervalRuns(count, station, xL, xR, fits);
    } else {
        for (int32_t k = 1; k < count; ++k) {
            if (station(k - 1) > xR)
                break;
            if (station(k) < xL || ScreenLength(station(k) - station(k - 1)) < MinSpacing || !fits(k - 1, k))
                continue;
            runs.push_back({k - 1, k});
        }
    }
    for (const TIntervalRun& run : runs) {
        const auto [sa, sb] = borders(run.A, run.B);
        SetArgb(s.BACK_COLOR);
        vcRectangleFilled(sa, s.Area.Top, sb, s.Area.Bottom);
        SetArgb(s.LINE_COLOR);
        vcRectangleOutline(sa, s.Area.Top, sb, s.Area.Bottom);
        SetArgb(s.FOR_COLOR);
        const std::string written = text(slope, run.A, run.B);
        vcTextOut((sa + sb) / 2, baseline, written);
        s.Written.push_back({station(run.A), station(run.B), written});
    }
    if (!s.DrawProjections || !shown)
        return;
    SetArgb(s.LINE_COLOR);
    // Neighbouring intervals share a point and either may draw its line, so a point beside an
    // interval that is too narrow still gets one from its other side.
    for (size_t k = 1; k < pts.size(); ++k) {
        const TBetweenPoint& a = pts[k - 1];
        const TBetweenPoint& b = pts[k];
        if (a.x > xR)
            break;
        if (b.x < xL || ScreenLength(b.x - a.x) < MinSpacing)
            continue;
        const double ya = ScreenY(a.x, a.y + a.dy), yb = ScreenY(b.x, b.y + b.dy);
        // A y that is not a number fails the comparison and gets no line. The left point must also
        // lie right of the caption column.
        if (ya < s.ProjectionTop && ScreenX(a.x) > L)
            vcLine(ScreenX(a.x), ya, ScreenX(a.x), s.ProjectionTop);
        if (yb < s.ProjectionTop)
            vcLine(ScreenX(b.x), yb, ScreenX(b.x), s.ProjectionTop);
    }
}

}  // namespace

void TMhkoStripe::DrawDataBetween()
{
    const TLse& lse = GetOwnerLse();
    const TMhkoLine* line = lse.Fys();
    if (!line)
        return;
    const int n = static_cast<int>(std::min<int64_t>(lse.Sections.Count(), line->Points.Count()));
    std::vector<TBetweenPoint> pts;
    pts.reserve(static_cast<size_t>(n));
    // A station without ground keeps its place in the list as not a number, so that indexes still
    // match the stations and a slope taken across it comes out empty. WithDy on 0 gives the bare
    // offset.
    for (int i = 0; i < n; ++i)
        pts.push_back({lse.Sections[i]->x,
                       line->Points[i]->Valid ? line->Points[i]->y : std::numeric_limits<double>::quiet_NaN(),
                       WithDy(lse, i, 0)});
    DrawBetweenCells(*this, pts, Mode == 3, true, GroundShown(*this, lse));
}

// ---- grade-line rows ----

TPolyStripe::TPolyStripe(TStripes& Stripes, int32_t, int32_t aMode) : TStripe(Stripes)
{
    Mode = aMode;
    BetweenMode = aMode == 6 || aMode == 7;
    const std::string slope = "(" + SlopeSymbol() + ")";
    switch (aMode) {
    case 5: Caption = TranslateText("Υψόμ. ερυθράς(m)"); break;
    case 6: Caption = TranslateText("Κλίση πολυγ.") + slope; break;
    case 7: Caption = TranslateText("Απόσταση (m)"); break;
    case 8: Caption = TranslateText("S#Slope#") + slope; break;
    case 9: Caption = TranslateText("S#Slope#") + "+" + "ΔS" + slope; break;
    case 11: Caption = TranslateText("Λοξή κλίση αριστ.") + "(%)"; break;
    case 12: Caption = TranslateText("Λοξή κλίση δεξιά") + "(%)"; break;
    case 18: Caption = TranslateText("Επικλ. αριστ.") + "(%)"; break;
    case 19: Caption = TranslateText("Επικλ. δεξιά") + "(%)"; break;
    default: break;
    }
    // These four keep a fixed percent sign in the caption whatever the slope option, and start
    // hidden; LoadFromStream can show them again from the saved flag.
    if (aMode == 11 || aMode == 12 || aMode == 18 || aMode == 19) {
        BACK_COLOR = 0xFF101010;
        Visible = false;
    } else {
        BACK_COLOR = 0xFF300000;
    }
}

bool TPolyStripe::CanDraw() const
{
    const auto* lse = dynamic_cast<const TLse*>(fOwnerStripes.Owner);
    return Visible && lse && lse->Tex();
}

// False means that the grade line gives no elevation at x. True with an empty text means that the
// line is there but the slope or diagram value is not; y is set all the same, so the column still
// counts and keeps its projection.
bool TPolyStripe::ValueText(double x, std::string& text, double& value, double& y) const
{
    const TLse& lse = GetOwnerLse();
    TPolyLine* line = lse.Tex();
    if (!line || line->Curve.YatX(x, y) == -1)
        return false;
    const TGrxLseViewVars& v = ViewVars();
    text.clear();
    value = 0;
    double g = 0;
    switch (Mode) {
    case 5:
        value = y;
        text = BandNumberText(y, v.YDecs);
        break;
    case 8:
    case 9:
        if (line->Curve.SlopeAtX(x, g, lse.Options.PerMilSlopes) == -1)
            break;
        value = g;
        if (Mode == 9) {
            double DS = 0;
            if (lse.Calc_maxDS(x, DS) == -1)
                break;
            // SlopeAtX has already returned g in the chosen unit, while DS is in percent, so in
            // per mil a DS of 2.5 is added as 25.
            value += lse.Options.PerMilSlopes ? DS * 10 : DS;
        }
        text = BandNumberText(value, v.SlopeDecs);
        break;
    case 11:
    case 12: {
        double o = 0;
        if (lse.Calc_ObliqueSlope(x, Mode, lse.CurrentPoly(), o) != -1) {
            value = o;
            text = BandNumberText(o, v.SlopeDecs);
        }
        break;
    }
    case 18:
    case 19:
        if (lse.Diagrammata) {
            // Must use the same diagram keys as SuperelevationMissing, or a row could be let
            // through for one diagram and read another.
            const double d = lse.Diagrammata->ValueAt(Mode == 18 ? -4 : 4, x);
            if (d != Undefined) {
                value = d;
                text = BandNumberText(d, v.SlopeDecs);
            }
        }
        break;
    default: break;
    }
    return true;
}

namespace {

bool SuperelevationMissing(const TLse& lse, int mode)
{
    return (mode == 18 || mode == 19) && (!lse.Diagrammata || !lse.Diagrammata->HasDiagram(mode == 18 ? -4 : 4));
}

}  // namespace

bool TPolyStripe::ColumnText(const TBandColumn& Column, std::string& Text, double& Value, double& AnchorY) const
{
    const TLse& lse = GetOwnerLse();
    // Without its diagram a superelevation row would answer with empty texts and still have a say
    // in which columns are taken; returning false keeps it out of the choice.
    if (BetweenMode || SuperelevationMissing(lse, Mode))
        return false;
    double y = 0;
    if (!ValueText(Column.Pos, Text, Value, y))
        return false;
    AnchorY = WithDy(lse, fOwnerStripes.HighDensity ? Column.Station + 1 : Column.Station, y);
    return true;
}

void TPolyStripe::DrawDataNormalDens() { DrawColumnValues(*this, false, GradeShown(*this, GetOwnerLse())); }

void TPolyStripe::DrawDataHighDens() { DrawColumnValues(*this, false, GradeShown(*this, GetOwnerLse())); }

void TPolyStripe::DrawDataBetween()
{
    const TLse& lse = GetOwnerLse();
    TPolyLine* line = lse.Tex();
    if (!line)
        return;
    std::vector<TBetweenPoint> pts;
    for (const auto& pi : line->PIList) {
        // These points need not coincide with stations, so each takes the drawing offset of the
        // station after it, or 0 when the index is negative.
        const int after = StationIndexAfter(lse, pi->x);
        pts.push_back({pi->x, pi->y, after >= 0 ? WithDy(lse, after, 0) : 0});
    }
    DrawBetweenCells(*this, pts, Mode == 6, false, GradeShown(*this, lse));
}

// ---- the height difference ----

TMhkoPolyStripe::TMhkoPolyStripe(TStripes& Stripes, int32_t, int32_t, int32_t aMode) : TStripe(Stripes)
{
    Mode = aMode;
    Visible = true;
    BetweenMode = false;
    BACK_COLOR = 0xFF111111;
    FOR_COLOR = 0xFF999999;
    Caption = TranslateText("Υψόμ. διαφορά(m)");
}

bool TMhkoPolyStripe::CanDraw() const
{
    const auto* lse = dynamic_cast<const TLse*>(fOwnerStripes.Owner);
    return Visible && lse && lse->Fys() && lse->Tex();
}

void TMhkoPolyStripe::Draw()
{
    const TLse& lse = GetOwnerLse();
    if (lse.Fys() && lse.Tex())
        TStripe::Draw();
}

bool TMhkoPolyStripe::ColumnText(const TBandColumn& Column, std::string& Text, double& Value,
                                 double& AnchorY) const
{
    const TLse& lse = GetOwnerLse();
    const TMhkoLine* ground = lse.Fys();
    TPolyLine* grade = lse.Tex();
    double gy = 0, y = 0;
    // GroundAt fills y and YatX fills gy, so both must succeed before the difference below has a
    // meaning.
    if (!ground || !grade || lse.PLines.Empty() || lse.PLines[0]->PIList.Count() < 2 ||
        !GroundAt(lse, *ground, Column, y) || grade->Curve.YatX(Column.Pos, gy) == -1)
        return false;
    const TGrxLseViewVars& v = ViewVars();
    // Grade minus ground: 52.3 over 50 gives 2.3, and the value is negative where the grade line
    // lies below the ground.
    Value = gy - y;
    Text = BandNumberText(Value, v.YDecs);
    AnchorY = y;
    return true;
}

void TMhkoPolyStripe::DrawDataNormalDens() { DrawColumnValues(*this, false, GroundShown(*this, GetOwnerLse())); }

void TMhkoPolyStripe::DrawDataHighDens() { DrawColumnValues(*this, false, GroundShown(*this, GetOwnerLse())); }

// ---- the profile's set ----

namespace {

// The rows of a new band from top to bottom. SetState hides rows by their position in this list,
// so inserting or moving a mode also changes which ones start visible.
constexpr int32_t InitialModes[] = {1, 2, 0, 3, 4, 5, 8, 9, 7, 6, 11, 12, 10, 19, 18};

}  // namespace

// Picks one set of positions for all the per-station rows, so that their values stand in line
// above each other. It goes from left to right and takes a column when the texts of all rows that
// have one there fit.
void TLseStripes::ChooseColumns()
{
    Columns.clear();
    const auto* lse = dynamic_cast<const TLse*>(Owner);
    std::vector<const TStripe*> rows;
    for (const auto& s : fStripes)
        if (s->CanDraw() && s->WritesColumns())
            rows.push_back(s.get());
    if (!lse || rows.empty() || lse->Sections.Empty())
        return;
    HighDensity = lse->Interpolate && lse->Interp_Interval > 0;
    // GetPlacement gives the drawn rows the same left and right sides, so the horizontal measures
    // of the first serve for all; Yc and Yl are not used here.
    const TStripe::TMeasures m = rows.front()->Measures();
    // The right end of the last text each row wrote.
    std::vector<double> edges(rows.size(), HighDensity ? m.L : m.L - 10);
    std::vector<double> rights(rows.size());
    // The smallest right edge among the texts of the last column taken. WalkPositions holds a
    // reference to it, so a change made in take moves the walk forward.
    double shared = m.L;
    // Takes the column when every row with a text there has room for it.
    const auto take = [&](const TBandColumn& c) {
        bool any = false;
        const double sx = ScreenX(c.Pos);
        for (size_t k = 0; k < rows.size(); ++k) {
            std::string text;
            double value = 0, y = 0;
            // Marks a row without a text at this column, whose edge must stay where its last text
            // ended.
            rights[k] = -1e300;
            if (!rows[k]->ColumnText(c, text, value, y))
                continue;
            vcPushState(vcsmText);
            rows[k]->SetValueTextStyle();
            vcSetTextAlignment(vcalBottomMiddle);
            const vcTRectangle box = TextBox(sx, rows[k]->Area.Top, rows[k]->TextSize, text);
            vcPopState();
            // One row without room refuses the column for all of them, before any edge has
            // changed. If a row's last text ended at 200, its next box must start beyond 215.
            if (!(box.Left > edges[k] + MinSpacing && box.Right < m.Rt))
                return false;
            rights[k] = box.Right;
            any = true;
        }
        if (!any)
            return false;
        // The smallest edge and not the largest, because a later column may have texts in fewer
        // rows, and the walk must not jump past one that would fit there.
        shared = 1e300;
        for (size_t k = 0; k < rows.size(); ++k)
            if (rights[k] > -1e300) {
                edges[k] = rights[k];
                shared = std::min(shared, rights[k]);
            }
        Columns.push_back(c);
        return true;
    };
    const int32_t n = static_cast<int32_t>(lse->Sections.Count());
    if (!HighDensity) {
        double last = -1e10;
        for (int32_t i = 0; i < n; ++i) {
            const double x = lse->Sections[i]->x;
            if (x > m.xR)
                break;
            if (x < m.xL || ScreenLength(x - last) < MinSpacing)
                continue;
            // last moves only with a column that was taken, so a station refused for lack of room
            // does not hold back the next one.
            if (take({i, x, true}))
                last = x;
        }
        return;
    }
    WalkPositions(*lse, n, lse->Interp_Interval, m, shared, [&](int i, double pos) {
        // The walk passes the index of the interval's end, so the column belongs to station i - 1.
        // The exact comparison holds at the station itself, because position k = 0 is x0 + 0 * I,
        // which is x0.
        if (std::abs(ScreenX(pos) - shared) > MinSpacing)
            take({i - 1, pos, pos == lse->Sections[i - 1]->x});
        return true;
    });
}

std::unique_ptr<TStripe> TLseStripes::NewStripe(int32_t aMode)
{
    if (aMode >= 0 && aMode <= 4)
        return std::make_unique<TMhkoStripe>(*this, 0, aMode);
    if ((aMode >= 5 && aMode <= 9) || aMode == 11 || aMode == 12 || aMode == 18 || aMode == 19)
        return std::make_unique<TPolyStripe>(*this, 0, aMode);
    if (aMode == 10)
        return std::make_unique<TMhkoPolyStripe>(*this, 0, 0, aMode);
    // No row exists for other modes. LoadFromStream tests for null, but SetState adds the result
    // directly, so each mode in InitialModes needs a branch above.
    return nullptr;
}

void TLseStripes::SetState()
{
    ClearStripes();
    for (int32_t mode : InitialModes)
        AddStripe(NewStripe(mode));
    // The top row alone draws projections. Rows from the twelfth on start hidden, which with the
    // present list means modes 12, 10, 19 and 18; mode 11 just before them is already hidden by
    // its constructor.
    for (int32_t i = 0; i < CountStripes(); ++i) {
        iStripe(i)->DrawProjections = i == 0;
        if (i >= 11)
            iStripe(i)->Visible = false;
    }
}

void TLseStripes::SaveToStream(TStream& st) const
{
    TFieldWriter w(st);
    StreamBeginRecord(st);
    w.Int32(CountStripes());
    // The order of the entries is the order of the rows on screen, and LoadFromStream reads the
    // flag and the mode in this same sequence.
    for (const auto& s : fStripes) {
        w.Bool(s->Visible);
        w.Int32(s->Mode);
    }
    StreamEndRecord(st);
}

void TLseStripes::LoadFromStream(TStream& st)
{
    const int32_t length = StreamReadRecord(st);
    // A negative length leaves the present rows untouched, as they are cleared further down.
    if (length < 0)
        return;
    TFieldReader r(st, length);
    // An entry is a flag and a 32-bit mode, 5 bytes together.
    const int32_t count = r.Count(5);
    ClearStripes();
    for (int32_t i = 0; i < count && r.Complete(); ++i) {
        const bool visible = r.Bool();
        const int32_t mode = r.Int32();
        // The first entry of a repeated mode wins. Both fields have been read by now, so skipping
        // one leaves the reader at the start of the next. An unknown mode is dropped below, where
        // NewStripe gives null.
        if (!r.Complete() || StripeByCode(mode))
            continue;
        if (auto s = NewStripe(mode)) {
            s->Visible = visible;
            s->DrawProjections = false;
            AddStripe(std::move(s));
        }
    }
    StreamEndRecord(st);
    // Modes absent from the record go to the end with the visibility their constructors gave them,
    // so that after loading each mode in the list has exactly one row.
    for (int32_t mode : InitialModes)
        if (!StripeByCode(mode))
            AddStripe(NewStripe(mode));
    // Set after the missing rows are added, since with an empty record the top row is one of
    // those.
    for (int32_t i = 0; i < CountStripes(); ++i)
        iStripe(i)->DrawProjections = i == 0;
}

// ---- the profile's band ----

double TLse::CarpetHeight(const TGrxLseViewVars& viewVars) const
{
    if (LseMode == 2 || LseMode == 3)
        return MassHaulCarpetHeight();
    // Asking for the height does not build the rows: until MadeStripes has run, the band counts as
    // 0 high.
    return Stripes && viewVars.CarpetVisible ? Stripes->CalcHeight() : 0;
}

TLseStripes& TLse::MadeStripes()
{
    // Rows are built on first use. Their constructors read the slope option through the owner, so
    // the captions carry the unit in force at that moment.
    if (!Stripes) {
        Stripes = std::make_unique<TLseStripes>(this);
        Stripes->SetState();
    }
    return *Stripes;
}

void TLse::DrawCarpet(const TGrxLseViewVars& viewVars)
{
    // Saves the whole state, so that the settings below and whatever the rows change end with the
    // pop. The rows are not placed here: GetPlacement must already have set their areas.
    vcPushState(vcsmAll);
    vcSetLineSmoothing(false);
    vcSetTextHeight(8.0);
    // The rows turn profile positions into pixels themselves through ScreenX and ScreenY, so the
    // matrix must not be applied to them a second time.
    vcSetTransformation(false);
    MadeStripes().Draw(viewVars);
    vcPopState();
}

}  // namespace vialtro

#pragma once
// The band rows under a profile drawing. TStripe is one row: a caption cell
// on the left and a data cell that writes values under the stations of the
// drawing above it, per station, along the stations every interpolation
// interval, or once per interval between stations. TStripes is the ordered
// set of rows with the layout of rows and caption column. TLseStripes is
// the profile's set: ground-line rows (TMhkoStripe), grade-line rows
// (TPolyStripe) and the height difference (TMhkoPolyStripe), with its
// stream form in the profile record.
//
// Rows are drawn in screen pixels (y down) inside a view's drawing, with
// the view's world transform in force for converting stations; the set is
// given the settings of the view being drawn.
#include "profile/model/lse_view_vars.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vialtro {

class TCloneable;
class TLse;
class TStream;
class TStripes;

struct TStripeArea {
    int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
};

// A column of the band's per-station rows: at normal density the station of
// that index (Pos its x), at high density the position Pos of the interval
// from station Station to the next (AtStation when it is the station
// itself). Every per-station row writes its value of the column there, so
// the values standing one under the other are of one place.
struct TBandColumn {
    int32_t Station = 0;
    double Pos = 0;
    bool AtStation = true;
};

// A text a row wrote when last drawn, over the stations X0 to X1 (X0 = X1
// for a value at one place).
struct TStripeText {
    double X0 = 0, X1 = 0;
    std::string Text;
};

// Packed ARGB colours of the rows.
inline constexpr uint32_t StripeWhite = 0xFFFFFFFF;

class TStripe {
public:
    explicit TStripe(TStripes& Stripes);
    virtual ~TStripe() = default;

    // The set's owner as a profile; raises EVialtroError when it is none.
    TLse& GetOwnerLse() const;
    // The settings of the view the set is drawn in (defaults outside a
    // drawing).
    const TGrxLseViewVars& ViewVars() const;
    void SetTop(int32_t Top);
    virtual void DrawBackground();
    virtual void DrawDataNormalDens() = 0;
    virtual void DrawDataHighDens() = 0;
    virtual void DrawDataBetween() = 0;
    virtual void Draw();
    virtual bool CanDraw() const { return Visible; }
    // Whether the row writes at the band's columns, and its text, value
    // (what HideSameValues compares) and anchor elevation at one; false
    // where the row has nothing there (it then takes no part in the
    // column's spacing).
    virtual bool WritesColumns() const { return false; }
    virtual bool ColumnText(const TBandColumn& Column, std::string& Text, double& Value, double& AnchorY) const;
    // The font the row writes its values in (the band's own by default).
    virtual void SetValueTextStyle() const {}
    // 1000 with per-mille slopes, else 100; "‰" or "%".
    double SlopeFactor() const;
    std::string SlopeSymbol() const;

    TStripes& fOwnerStripes;
    int32_t TextSize = 8;
    bool TextBold = false;
    std::string Caption = "Stripe";
    int32_t Height = 18;
    TStripeArea Area;
    double ProjectionTop = 0;
    bool Visible = true;
    bool DrawProjections = false;
    bool BetweenMode = false;
    uint32_t BACK_COLOR = 0;
    uint32_t FOR_COLOR = StripeWhite;
    uint32_t LINE_COLOR = StripeWhite;
    uint32_t CAPTION_FOR_COLOR = StripeWhite;
    int32_t Mode = 0;
    // What the row wrote when last drawn, in order.
    std::vector<TStripeText> Written;

    // Where the data cell begins and ends on screen, the stations there
    // and the two baselines.
    struct TMeasures {
        double L, Rt, xL, xR, Yc, Yl;
    };
    TMeasures Measures() const;
};

class TStripes {
public:
    // DPIScale from the program's screen (the views' ScreenDPIScale
    // service), 1 without one.
    explicit TStripes(TCloneable* AOwner);
    virtual ~TStripes();

    virtual void SetState() = 0;
    void AddStripe(std::unique_ptr<TStripe> AStripe);
    void ClearStripes() { fStripes.clear(); }
    int32_t CountStripes() const { return static_cast<int32_t>(fStripes.size()); }
    TStripe* iStripe(int32_t i) const { return fStripes[static_cast<size_t>(i)].get(); }
    TStripe* StripeByCode(int32_t Mode) const;
    // The height of the rows that can be drawn.
    int32_t CalcHeight() const;
    // Lays the rows out from top Y, Width wide; measures the caption column.
    void GetPlacement(int32_t Y, int32_t Width);
    // Draws every row with the settings of the view being drawn.
    void Draw(const TGrxLseViewVars& viewVars);
    const TGrxLseViewVars& ViewVars() const { return FViewVars; }
    // Chooses the columns of the per-station rows for the drawing about to
    // be made (none by default).
    virtual void ChooseColumns() { Columns.clear(); }

    std::vector<std::unique_ptr<TStripe>> fStripes;
    // The columns of the drawing being made, in order, and whether they are
    // the positions along the intervals (high density) or the stations.
    std::vector<TBandColumn> Columns;
    bool HighDensity = false;
    int32_t CaptionWidth = 0;
    TCloneable* Owner;
    double DPIScale;

private:
    TGrxLseViewVars FViewVars;
};

// The profile's row kinds.
class TMhkoStripe : public TStripe {
public:
    TMhkoStripe(TStripes& Stripes, int32_t MLine, int32_t aMode);
    bool CanDraw() const override;
    bool WritesColumns() const override { return Mode >= 0 && Mode <= 2; }
    bool ColumnText(const TBandColumn& Column, std::string& Text, double& Value, double& AnchorY) const override;
    void SetValueTextStyle() const override;
    void Draw() override;
    void DrawDataNormalDens() override;
    void DrawDataHighDens() override;
    void DrawDataBetween() override;
};

class TPolyStripe : public TStripe {
public:
    TPolyStripe(TStripes& Stripes, int32_t PLine, int32_t aMode);
    bool CanDraw() const override;
    bool WritesColumns() const override { return !BetweenMode; }
    bool ColumnText(const TBandColumn& Column, std::string& Text, double& Value, double& AnchorY) const override;
    void DrawDataNormalDens() override;
    void DrawDataHighDens() override;
    void DrawDataBetween() override;
    // The row's text at station x of the current grade line; false when the
    // grade line has no elevation there. value is what HideSameValues
    // compares.
    bool ValueText(double x, std::string& text, double& value, double& y) const;
};

class TMhkoPolyStripe : public TStripe {
public:
    TMhkoPolyStripe(TStripes& Stripes, int32_t MLine, int32_t PLine, int32_t aMode);
    bool CanDraw() const override;
    bool WritesColumns() const override { return true; }
    bool ColumnText(const TBandColumn& Column, std::string& Text, double& Value, double& AnchorY) const override;
    void Draw() override;
    void DrawDataNormalDens() override;
    void DrawDataHighDens() override;
    void DrawDataBetween() override {}
};

class TLseStripes : public TStripes {
public:
    explicit TLseStripes(TCloneable* AOwner) : TStripes(AOwner) {}
    // The initial rows: 1, 2, 0, 3, 4, 5, 8, 9, 7, 6, 11, 12, 10, 19, 18.
    void SetState() override;
    // The places where every per-station row shown has room for its text
    // beside the last one it wrote: each row writes there and only there.
    void ChooseColumns() override;
    // One record: the count, then Visible and Mode of each row. Rows of an
    // unknown mode are dropped, missing kinds added with their first
    // visibility; the count is believed as far as the record holds it.
    void LoadFromStream(TStream& st);
    void SaveToStream(TStream& st) const;
    // A new row of the mode; nothing for a mode the profile has no row of.
    std::unique_ptr<TStripe> NewStripe(int32_t aMode);
};

// A cell of a row that writes once per interval between consecutive points:
// from point A to point B of the row's points (A < B).
struct TIntervalRun {
    int32_t A = 0, B = 0;
};

// The cells of such a row over count points at stations station(i), in
// order, for the intervals that reach into [xL, xR]. An interval without
// room for its texts (fits(a, b) false) takes the next ones in until the
// run has room; a run left without room at the end joins the last cell when
// the two still have room together. So the row shows its values, taken over
// wider runs, where one interval is a few pixels wide, and one cell per
// interval where each has room for its own. For rows whose values add up
// over a run (distances, volumes) or that say that a value is a mean; the
// grade line's tangents are never joined.
std::vector<TIntervalRun> IntervalRuns(int32_t count, const std::function<double(int32_t)>& station, double xL,
                                       double xR, const std::function<bool(int32_t, int32_t)>& fits);

// The number rounded so, in fixed notation with those decimals and '.'
// (never "-0.00").
std::string BandNumberText(double v, int decs);

}  // namespace vialtro

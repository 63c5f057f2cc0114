// Overlay panels and their manager: the metrics on screen and paper, the
// stored placement record, settling of requested places, docking places,
// snapping, the drag over the cached frame and the caption hit test.
#include "grx_test_support.h"
#include "output_test_support.h"

#include "drawing_test_support.h"

#include "core/tests/test_folders.h"
#include "document/kes_file.h"
#include "document/record_stream.h"
#include "graphics/drawable_panel_manager.h"
#include "core/program_globals.h"
#include "graphics/polygon_pattern_library.h"

#include "engine/color_scale.h"
#include "engine/state_stack.h"
#include "engine/utils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

using namespace vialtro;
using namespace vialtro::testing;
using polyra::testing::MatchesGolden;
using A = TDrawablePanelAlign;

namespace {

// A panel of a fixed size whose client area shows a colour ramp with two
// labels, like a terrain legend.
class TTestPanel : public TDrawablePanel {
public:
    TTestPanel(TGrx* View, double W, double H) : TDrawablePanel(View), W(W), H(H) {}
    TTestPanel(IPanelPrintJob* Job, double W, double H) : TDrawablePanel(Job), W(W), H(H) {}
    void GetSize() override
    {
        TDrawablePanel::GetSize();
        Width = W;
        Height = H;
    }
    void UpdateState() override { ++States; }
    void DrawClientArea() override
    {
        ++ClientDraws;
        const double top = Top + CaptionBarHeight() + 8, bottom = Top + Height - 8;
        for (int i = 0; i < 8; ++i) {
            const double y1 = top + (bottom - top) * i / 8, y2 = top + (bottom - top) * (i + 1) / 8;
            SetColor(i / 7.0, 0.3 + 0.1 * (7 - i) / 7.0, 1 - i / 7.0, 1);
            DrawRectF(Left + WidthBorder, y1, Left + WidthBorder + 24, y2);
        }
        SetColor(ColorF);
        SetTextAlignment(0);
        DrawText(Left + WidthBorder + 32, top + 10, 10, "120.0");
        DrawText(Left + WidthBorder + 32, bottom, 10, "80.0");
    }
    double W, H;
    int States = 0, ClientDraws = 0;
};

// A view of the test items that shows its panels over the world.
class TPanelView : public TTestView {
public:
    using TTestView::TTestView;
    void Draw() override
    {
        TTestView::Draw();
        PanelManager->DrawPanels();
    }
    void GetVisiblePanels(std::vector<TDrawablePanel*>& VisiblePanels) override { VisiblePanels = Panels; }
    std::vector<TDrawablePanel*> Panels;
};

struct TPanelFixture : TViewTarget {
    TProject Project;
    TPanelView* View = nullptr;
    std::vector<std::unique_ptr<TTestPanel>> Owned;
    explicit TPanelFixture(int32_t w = 1000, int32_t h = 800)
    {
        auto view = std::make_unique<TPanelView>(&Project);
        View = view.get();
        Project.ListOfGrx.push_back(std::move(view));
        Project.GrxInProject = View;
        Open(*View, w, h);
    }
    ~TPanelFixture() { polyra::vcSetContext(nullptr); }
    TTestPanel& Add(double w, double h, A Request = A::alNone)
    {
        Owned.push_back(std::make_unique<TTestPanel>(View, w, h));
        Owned.back()->ReqAlign = Request;
        View->Panels.push_back(Owned.back().get());
        return *Owned.back();
    }
    TDrawablePanelManager& M() { return *View->PanelManager; }
    std::vector<std::unique_ptr<TTestItem>> Items;
    void AddRect(std::string name, double x1, double y1, double x2, double y2, uint32_t color)
    {
        Items.push_back(std::make_unique<TTestItem>(&Project, &View->Log, std::move(name)));
        TTestItem& item = *Items.back();
        item.Points = {{x1, y1}, {x2, y2}};
        item.Color = color;
        item.ReCalcLimits();
        View->Items.push_back(&item);
    }
};

// A print job of one page, 21 x 29.7 (its client rectangle ten times that).
class TTestPrintJob : public IPanelPrintJob {
public:
    TGenericOutput& Output() override { return Out; }
    double PageWidth() const override { return 21; }
    double PageHeight() const override { return 29.7; }
    void GetVisiblePanels(std::vector<TDrawablePanel*>& VisiblePanels) override { VisiblePanels = Panels; }
    TRecordingOutput Out;
    std::vector<TDrawablePanel*> Panels;
};

// Every Write a layout record makes: the count and the bytes.
class TWriteLog : public TStream {
public:
    int32_t Read(void*, int32_t) override { return 0; }
    int32_t Write(const void* buffer, int32_t count) override
    {
        Counts.push_back(count);
        if (count > 0)
            Bytes.append(static_cast<const char*>(buffer), static_cast<size_t>(count));
        return count < 0 ? 0 : count;
    }
    int64_t Seek(int64_t, TSeekOrigin) override { return 0; }
    void SetSize(int64_t) override {}
    std::vector<int32_t> Counts;
    std::string Bytes;
};

template <class T>
std::string BytesOf(T v)
{
    return std::string(reinterpret_cast<const char*>(&v), sizeof v);
}

}  // namespace

// ---- the panel ----------------------------------------------------------------------

TEST(DrawablePanel, MetricsFollowTheDPIScaleOnScreenAndThePaperTable)
{
    TPanelFixture f;
    f.View->DPIScale = 1.5;
    TTestPanel screen(f.View, 100, 100);
    EXPECT_EQ(screen.TitleBorder, 12);
    EXPECT_EQ(screen.TitleSize, 16);
    EXPECT_EQ(screen.MinWidth, 192);
    EXPECT_EQ(screen.Left, 96);
    EXPECT_EQ(screen.Top, 96);
    EXPECT_EQ(screen.CaptionBarHeight(), 48);
    EXPECT_FALSE(screen.Shadow);

    TTestPrintJob job;
    TTestPanel paper(&job, 60, 40);
    EXPECT_EQ(paper.Left, 16);
    EXPECT_EQ(paper.Top, 16);
    EXPECT_TRUE(paper.Shadow);
    EXPECT_EQ(paper.ShadowOffset, 1);
    EXPECT_EQ(paper.TitleSize, 4);
    EXPECT_EQ(paper.RoundIfDev(2.5), 2.5);
    EXPECT_EQ(screen.RoundIfDev(2.5), 2);  // halves to even
}

TEST(DrawablePanel, OnPaperTheShadowPanelAndFrameGoToTheOutput)
{
    TTestPrintJob job;
    TTestPanel panel(&job, 60, 40);
    panel.CalculateSize();
    panel.Collapsed = true;
    panel.Draw();
    // Shadow, panel, then its outline (a polygon each, the last not filled),
    // and the line under the caption.
    ASSERT_GE(job.Out.Polygons.size(), 2u);
    const auto& shadow = job.Out.Polygons[0];
    EXPECT_EQ(shadow[0].X, panel.Left + 1);
    EXPECT_EQ(shadow[0].Y, panel.Top + 1);
    const auto& box = job.Out.Polygons[1];
    EXPECT_EQ(box[0].X, panel.Left);
    EXPECT_EQ(box[0].Y, panel.Top);
    EXPECT_EQ(panel.ClientDraws, 0);  // collapsed: caption and frame only
    ASSERT_FALSE(job.Out.Lines.empty());
}

// On a view the panel is laid over what is beneath by its opacity image:
// the caption opaque, the client area (content included) half transparent
// at rest and clear when fully hot, nothing of a collapsed panel's client
// area, nothing outside the panel; the panel's place comes back.
TEST(DrawablePanel, OnAViewTheCaptionIsOpaqueAndTheClientAreaHalfTransparent)
{
    TPanelFixture f(200, 160);
    polyra::vcTSurface& s = *f.Off->Surface;
    TTestPanel p(f.View, 100, 80);
    p.Left = 20;
    p.Top = 10;
    p.CalculateSize();
    auto draw = [&](double Hot, bool Collapsed) {
        s.Fill(0xFFFFFFFFu, 1);
        p.HotInfo.ChangeFactor = Hot;
        p.Collapsed = Collapsed;
        p.Draw();
        EXPECT_EQ(p.Left, 20);
        EXPECT_EQ(p.Top, 10);
    };
    auto at = [&](int32_t X, int32_t Y) { return s.GetPixel(X, Y) & 0xFFFFFFu; };
    const int32_t bar = int32_t(p.CaptionBarHeight());
    draw(0, false);
    // The caption's orange, 255 of 256 of the way from the white beneath.
    EXPECT_EQ(at(22, 10 + 2), 0xFE7F00u);
    // The client area's black background at opacity 128 over white: 255 +
    // floor(-255 x 128 / 256).
    EXPECT_EQ(at(20 + 90, 10 + bar + 2), 0x7F7F7Fu);
    // The ramp's first cell (no red) at that opacity too.
    EXPECT_EQ(at(20 + 12, 10 + bar + 10) >> 16, 0x7Fu);
    EXPECT_EQ(at(10, 5), 0xFFFFFFu);
    EXPECT_EQ(at(130, 60), 0xFFFFFFu);
    draw(1, false);
    EXPECT_EQ(at(20 + 90, 10 + bar + 2), 0xFFFFFFu);
    EXPECT_EQ(at(20 + 12, 10 + bar + 10), 0xFFFFFFu);
    EXPECT_EQ(at(22, 10 + 2), 0xFE7F00u);
    draw(0, true);
    EXPECT_EQ(at(20 + 90, 10 + bar + 2), 0xFFFFFFu);
    EXPECT_EQ(p.ClientDraws, 2);
}

TEST(DrawablePanel, CaptionButtonsAreCountedFromTheRight)
{
    TPanelFixture f;
    TTestPanel& p = f.Add(300, 100);
    p.ButtonCount = 3;
    p.Left = 100;
    p.Top = 50;
    const double c = (p.TitleSize + 2) * p.DPIScale;
    int32_t index = 7;
    // Inside the second rectangle from the right.
    EXPECT_TRUE(p.GetPanelButtonFromPoint(p.Left + p.Width - 2 * p.TitleBorder - c - c / 2, p.Top + p.TitleBorder + 2,
                                          index));
    EXPECT_EQ(index, 1);
    EXPECT_TRUE(p.GetPanelButtonFromPoint(p.Left + p.Width - p.TitleBorder - 1, p.Top + p.TitleBorder, index));
    EXPECT_EQ(index, 0);
    // The gap between two buttons and the caption's left end are no button.
    EXPECT_FALSE(p.GetPanelButtonFromPoint(p.Left + p.Width - p.TitleBorder - c - 1, p.Top + p.TitleBorder + 2, index));
    EXPECT_EQ(index, -1);
    EXPECT_FALSE(p.GetPanelButtonFromPoint(p.Left + 2, p.Top + p.TitleBorder + 2, index));
}

// ---- the stored placement ---------------------------------------------------------------

TEST(DrawablePanelLayout, TheRecordIsBeginAlignTwoDoublesCollapsedEnd)
{
    TPanelFixture f;
    TTestPanel p(f.View, 10, 10);
    p.Align = A::alBottomRight;
    p.Left = 10.5;
    p.Top = 20.25;
    p.Collapsed = true;
    TWriteLog log;
    WriteDrawablePanelLayout(log, p);
    EXPECT_EQ(log.Counts, (std::vector<int32_t>{-1, 1, 8, 8, 1, -2}));
    EXPECT_EQ(log.Bytes, std::string("\x05") + BytesOf(10.5) + BytesOf(20.25) + std::string("\x01"));
}

TEST(DrawablePanelLayout, ReadingRequestsTheAlignmentAndOpensThePanelExpanded)
{
    TempFolder dir;
    TPanelFixture f;
    TTestPanel written(f.View, 10, 10);
    written.Align = A::alBottomRight;
    written.Left = 10.5;
    written.Top = 20.25;
    written.Collapsed = true;
    {
        auto arc = TKesFile::Rewrite(dir.Path / "p.qzw");
        TRecordStream s = TRecordStream::CreateNew(*arc, "P");
        WriteDrawablePanelLayout(s, written);
        // A second record with an alignment out of range and coordinates
        // that are not finite, then a third with a short body.
        const uint8_t bad = 12;
        const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
        s.BeginRecord();
        s.Write(&bad, 1);
        s.Write(&nan, 8);
        s.Write(&inf, 8);
        s.Write(&bad, 1);
        s.EndRecord();
        s.BeginRecord();
        s.Write(&bad, 1);
        s.EndRecord();
        s.Close();
        arc->Close();
    }
    auto arc = TKesFile::CreateRead(dir.Path / "p.qzw");
    TRecordStream s(*arc, "P");
    TTestPanel read(f.View, 10, 10);
    read.Align = A::alTopLeft;
    read.Collapsed = true;
    ASSERT_TRUE(ReadDrawablePanelLayout(s, read));
    EXPECT_EQ(read.ReqAlign, A::alBottomRight);
    EXPECT_EQ(read.Align, A::alTopLeft);  // settled at the next layout
    EXPECT_EQ(read.Left, 10.5);
    EXPECT_EQ(read.Top, 20.25);
    EXPECT_FALSE(read.Collapsed);

    TTestPanel hostile(f.View, 10, 10);
    ASSERT_TRUE(ReadDrawablePanelLayout(s, hostile));
    EXPECT_EQ(hostile.ReqAlign, A::alNone);
    EXPECT_EQ(hostile.Left, 64);
    EXPECT_EQ(hostile.Top, 64);
    TTestPanel shortRecord(f.View, 10, 10);
    ASSERT_TRUE(ReadDrawablePanelLayout(s, shortRecord));
    EXPECT_EQ(shortRecord.ReqAlign, A::alNone);
    EXPECT_EQ(shortRecord.Left, 64);
    // No record left: the panel stays as it was.
    TTestPanel none(f.View, 10, 10);
    none.Left = 5;
    EXPECT_FALSE(ReadDrawablePanelLayout(s, none));
    EXPECT_EQ(none.Left, 5);
}

// ---- the manager --------------------------------------------------------------------------

TEST(DrawablePanelManager, RequestedPlacesSettleClockwiseAndTheNinthPanelIsFree)
{
    struct TCase {
        std::vector<A> Requests;
        std::vector<A> Settled;
    };
    const std::vector<TCase> cases = {
        {{A::alTopRight, A::alTopRight, A::alTopRight}, {A::alTopRight, A::alMiddleRight, A::alBottomRight}},
        // Past the middle-left the search wraps to the top-left.
        {{A::alMiddleLeft, A::alTopLeft, A::alMiddleLeft}, {A::alMiddleLeft, A::alTopLeft, A::alTopMiddle}},
        {std::vector<A>(9, A::alBottomLeft),
         {A::alBottomLeft, A::alMiddleLeft, A::alTopLeft, A::alTopMiddle, A::alTopRight, A::alMiddleRight,
          A::alBottomRight, A::alBottomMiddle, A::alNone}},
    };
    for (const TCase& c : cases) {
        TPanelFixture f;
        for (A r : c.Requests)
            f.Add(100, 50, r);
        f.View->ChangeWorld();
        f.Paint(*f.View);
        std::vector<A> settled;
        for (auto& p : f.Owned) {
            settled.push_back(p->Align);
            EXPECT_EQ(p->ReqAlign, A::alNone);
        }
        EXPECT_EQ(settled, c.Settled);
    }
}

TEST(DrawablePanelManager, DockingPlacesInAThousandByEightHundredView)
{
    TPanelFixture f;
    TTestPanel& p = f.Add(200, 100);
    const struct {
        A Align;
        double X, Y;
    } places[] = {{A::alBottomRight, 736, 636}, {A::alTopMiddle, 400, 64}, {A::alMiddleLeft, 64, 350},
                  {A::alTopLeft, 64, 64},       {A::alBottomMiddle, 400, 636}};
    p.CalculateSize();
    for (const auto& place : places) {
        f.M().DockPanel(place.Align, p);
        EXPECT_EQ(p.Left, place.X) << static_cast<int>(place.Align);
        EXPECT_EQ(p.Top, place.Y) << static_cast<int>(place.Align);
        EXPECT_EQ(p.Align, place.Align);
    }
}

// A docked panel that would cover one laid out before it, or leave the
// view, takes the first place clockwise that has room, then the same places
// eight pixels in from the edges; a free panel out of the view comes back
// inside; a panel with no room anywhere is left out of the frame.
TEST(DrawablePanelManager, PanelsWithNoRoomAtTheirPlaceMoveWhereTheyFitOrAreLeftOut)
{
    struct TPanel {
        double W, H;
        A Request;
        double Left = 0, Top = 0;  // a free panel's place
    };
    struct TCase {
        const char* Name;
        int32_t W, H;
        std::vector<TPanel> Panels;
        // Where each lies after the frame; left out when Shown is false.
        std::vector<std::pair<double, double>> Places;
        std::vector<bool> Shown;
    };
    const std::vector<TCase> cases = {
        {"two apart at their places", 1000, 800, {{200, 100, A::alTopLeft}, {200, 100, A::alTopRight}},
         {{64, 64}, {736, 64}}, {true, true}},
        {"the second over the first moves to the bottom right near the edges", 400, 300,
         {{150, 100, A::alTopLeft}, {200, 100, A::alTopRight}}, {{64, 64}, {192, 192}}, {true, true}},
        {"too tall for the view", 400, 300, {{100, 400, A::alTopLeft}}, {{0, 0}}, {false}},
        {"a free panel past the right edge comes back", 400, 300, {{100, 50, A::alNone, 900, 20}}, {{300, 20}},
         {true}},
    };
    for (const TCase& c : cases) {
        TPanelFixture f(c.W, c.H);
        for (const TPanel& p : c.Panels) {
            TTestPanel& panel = f.Add(p.W, p.H, p.Request);
            panel.Left = p.Left;
            panel.Top = p.Top;
        }
        f.View->ChangeWorld();
        f.Paint(*f.View);
        for (size_t i = 0; i < f.Owned.size(); ++i) {
            TTestPanel& p = *f.Owned[i];
            const bool shown =
                std::find(f.M().PlacedPanels.begin(), f.M().PlacedPanels.end(), &p) != f.M().PlacedPanels.end();
            EXPECT_EQ(shown, c.Shown[i]) << c.Name << ", panel " << i;
            EXPECT_EQ(p.ClientDraws > 0, c.Shown[i]) << c.Name << ", panel " << i;
            if (c.Shown[i]) {
                EXPECT_EQ(p.Left, c.Places[i].first) << c.Name << ", panel " << i;
                EXPECT_EQ(p.Top, c.Places[i].second) << c.Name << ", panel " << i;
            }
        }
    }
}

TEST(DrawablePanelManager, OnlyCornersWithinThirtyTwoOnBothAxesSnap)
{
    TPanelFixture f;
    TPanelArea r;
    EXPECT_EQ(f.M().GetAlignFromPoint(64 + 20, 64 + 40, 200, 100, r), A::alNone);
    EXPECT_EQ(f.M().GetAlignFromPoint(64 + 20, 64 + 30, 200, 100, r), A::alTopLeft);
    EXPECT_EQ(r, (TPanelArea{64, 64, 264, 164}));
    EXPECT_EQ(f.M().GetAlignFromPoint(736 - 32, 636 + 32, 200, 100, r), A::alBottomRight);
    // The middle places are never taken by dragging.
    EXPECT_EQ(f.M().GetAlignFromPoint(400, 64, 200, 100, r), A::alNone);
}

TEST(DrawablePanelManager, ADragRendersTheSceneOnceAndKeepsThePanelInsideTheGuard)
{
    BuildGammaTable();
    TPanelFixture f;
    f.View->SetExtents(-500, 500, -400, 400);
    f.AddRect("world", -300, -200, 300, 200, 0xFF2060A0);
    TTestPanel& p = f.Add(200, 100, A::alTopLeft);
    f.Paint(*f.View);
    ASSERT_EQ(p.Align, A::alTopLeft);
    const uint64_t paints = GrxPaintCount;
    const int drawn = f.View->Items[0]->DrawCalls;
    f.M().StartMove(80, 70, p);
    EXPECT_EQ(GrxPaintCount, paints + 1);
    EXPECT_EQ(f.View->WorldCaching, TWorldCaching::wcOn);
    for (int i = 0; i < 20; ++i)
        f.M().UpdateActivePanel(80 + 20 * i, 70 + 15 * i);
    EXPECT_EQ(GrxPaintCount, paints + 1);
    EXPECT_EQ(f.View->Items[0]->DrawCalls, drawn + 1);
    // Far outside the view the panel stays 32 pixels inside the edges.
    f.M().UpdateActivePanel(5000, 5000);
    EXPECT_EQ(p.Left, 1000 - 32 - 200);
    EXPECT_EQ(p.Top, 800 - 32 - 100);
    f.M().UpdateActivePanel(-5000, -5000);
    EXPECT_EQ(p.Left, 32);
    EXPECT_EQ(p.Top, 32);
    // Dropped near no corner it stays free where it is.
    f.M().UpdateActivePanel(400, 300);
    f.M().StopMove(400, 300);
    EXPECT_EQ(p.Align, A::alNone);
    // The drop is the place the panel keeps (what Save writes).
    EXPECT_EQ(p.Place.Align, A::alNone);
    EXPECT_EQ(p.Place.Left, p.Left);
    EXPECT_EQ(p.Place.Top, p.Top);
    EXPECT_EQ(f.M().ActivePanel, nullptr);
    EXPECT_EQ(f.View->WorldCaching, TWorldCaching::wcOff);
    // Dropped within the distance of the bottom-right corner it docks there.
    f.M().StartMove(static_cast<int32_t>(p.Left), static_cast<int32_t>(p.Top), p);
    f.M().UpdateActivePanel(736 + 10, 636 - 12);
    f.M().StopMove(736 + 10, 636 - 12);
    EXPECT_EQ(p.Align, A::alBottomRight);
    EXPECT_EQ(p.Left, 736);
    EXPECT_EQ(p.Top, 636);
    EXPECT_EQ(p.Place.Align, A::alBottomRight);
    EXPECT_EQ(p.Place.Left, 736);
    EXPECT_EQ(p.Place.Top, 636);
}

// A free panel grabbed near a corner shows that corner's docking place at
// once; the first move clears it with the panel, leaving no outline behind.
TEST(DrawablePanelManager, TheFirstMoveClearsTheDockingPlaceShownWhenThePanelWasGrabbed)
{
    BuildGammaTable();
    TPanelFixture f;
    f.View->SetExtents(-500, 500, -400, 400);
    TTestPanel& p = f.Add(200, 100);
    p.Left = 64 + 20;
    p.Top = 64 + 20;
    f.Paint(*f.View);
    ASSERT_EQ(p.Align, A::alNone);
    polyra::vcTSurface& s = *f.Off->Surface;
    const uint32_t before = s.GetPixel(70, 150);  // inside the docking place, beside the panel
    f.M().StartMove(90, 90, p);
    EXPECT_NE(s.GetPixel(70, 150), before) << "the docking place is shown";
    f.M().UpdateActivePanel(600, 500);
    EXPECT_EQ(s.GetPixel(70, 150), before);
    f.M().StopMove(600, 500);
}

TEST(DrawablePanelManager, TheCaptionHitTestUsesTheDrawnCaptionHeight)
{
    TPanelFixture f;
    f.View->DPIScale = 1.5;
    f.M().SetDefaults();
    TTestPanel& p = f.Add(200, 150, A::alTopLeft);
    f.Add(100, 100, A::alTopRight);
    TDrawablePanel* hit = nullptr;
    // Docked 96 pixels from the corner; the drawn caption bar is 2 x 12 +
    // 16 x 1.5 = 48 pixels high, so its lowest row, 47 below the top, is caption.
    EXPECT_TRUE(f.M().GetPanelFromPoint(96, 96 + 47, hit));
    EXPECT_EQ(hit, &p);
    EXPECT_FALSE(f.M().GetPanelFromPoint(96, 96 + 48, hit));
    EXPECT_EQ(hit, f.Owned[1].get());  // the last one tried
    EXPECT_FALSE(f.M().GetPanelFromPoint(95, 100, hit));
    EXPECT_TRUE(f.M().GetPanelFromPoint(1000 - 96 - 1, 96, hit));
    EXPECT_EQ(hit, f.Owned[1].get());
}

TEST(DrawablePanelManager, MarkingFollowsTheClientAreaGrownByThirtyTwo)
{
    TPanelFixture f;
    TTestPanel& p = f.Add(200, 100, A::alTopLeft);
    f.View->ChangeWorld();
    f.Paint(*f.View);
    // The client area starts 32 below the top (64 + 32 = 96); 32 above it marks.
    EXPECT_FALSE(f.M().MarkPanels(64 + 100, 96 - 33));
    EXPECT_FALSE(p.Marked);
    EXPECT_TRUE(f.M().MarkPanels(64 + 100, 96 - 32));
    EXPECT_TRUE(p.Marked);
    EXPECT_TRUE(p.HotInfo.Hot);
    EXPECT_FALSE(f.M().MarkPanels(64 - 32, 150));
    EXPECT_TRUE(f.M().MarkPanels(64 - 33, 150));
    EXPECT_FALSE(p.Marked);
}

// The view's hot timer is made disabled at 50 ms; ticking, it advances the
// fade of a marked panel and redraws the view. A print job has none.
TEST(DrawablePanelManager, TheHotTimerIsMadeDisabledAndItsTickAdvancesTheFade)
{
    TPanelFixture f;
    TTestPanel& p = f.Add(200, 100, A::alTopLeft);
    f.View->ChangeWorld();
    f.Paint(*f.View);
    auto* timer = dynamic_cast<TManualOverlayTimer*>(f.M().HotTimer.get());
    ASSERT_NE(timer, nullptr);
    EXPECT_FALSE(timer->Enabled());
    EXPECT_EQ(timer->Interval(), 50u);
    uint32_t now = 1000;
    auto& services = GrxServices();
    const auto previous = services.TickCount;
    services.TickCount = [&] { return now; };
    ASSERT_TRUE(f.M().MarkPanels(64 + 100, 150));
    timer->SetEnabled(true);
    f.View->Changed = false;
    now += 250;
    timer->Advance(50);
    EXPECT_GT(p.HotInfo.ChangeFactor, 0.4);
    EXPECT_LT(p.HotInfo.ChangeFactor, 0.6);
    EXPECT_TRUE(f.View->Changed);
    services.TickCount = previous;
    TTestPrintJob job;
    TDrawablePanelManager paper(&job);
    EXPECT_EQ(paper.HotTimer, nullptr);
}

TEST(DrawablePanelManager, OnPaperPanelsDockSixteenFromTheTenfoldPage)
{
    TTestPrintJob job;
    TDrawablePanelManager m(&job);
    EXPECT_EQ(m.DockBorder, 16);
    EXPECT_EQ(m.GuardBorder, 8);
    EXPECT_EQ(m.GetClientRectangle(), (TPanelArea{0, 0, 210, 297}));
    TTestPanel p(&job, 60, 40);
    job.Panels = {&p};
    p.ReqAlign = A::alBottomRight;
    m.DrawPanels();
    EXPECT_EQ(p.Align, A::alBottomRight);
    EXPECT_EQ(p.Left, 210 - 16 - 60);
    EXPECT_EQ(p.Top, 297 - 16 - 40);
    // Dragging needs a view.
    EXPECT_THROW(m.StartMove(0, 0, p), EGrxError);
}

// A print reaches the panels with no view of the engine current (a menu's
// loop leaves none): each panel was measured through the engine's state
// stack, which logged "No current viewport" and "Global state stack empty"
// for every panel of every page.
TEST(DrawablePanelManager, OnPaperThePanelsAreMeasuredWithNoViewCurrent)
{
    TTestPrintJob job;
    TDrawablePanelManager m(&job);
    TTestPanel p(&job, 60, 40);
    p.TitleText = "Terrain";
    job.Panels = {&p};
    p.ReqAlign = A::alTopLeft;
    std::vector<std::string> said;
    const polyra::vcTDebugOutputHandler saved =
        polyra::vcSetDebugOutputHandler([&said](std::string_view Text) { said.emplace_back(Text); });
    polyra::vcSetViewport(nullptr);
    m.DrawPanels();
    polyra::vcSetDebugOutputHandler(saved);
    EXPECT_EQ(p.Align, A::alTopLeft);
    for (const std::string& s : said)
        ADD_FAILURE() << s;
}

TEST(DrawablePanelManager, LegendsWithASnapPreview)
{
    BuildGammaTable();
    TPanelFixture f(480, 320);
    f.View->SetExtents(-240, 240, -160, 160);
    f.AddRect("world", -200, -120, 200, 120, 0xFF40A060);
    TTestPanel& a = f.Add(150, 140, A::alTopRight);
    TTestPanel& b = f.Add(150, 140, A::alTopLeft);
    a.TitleText = "Έδαφος";
    a.SubtitleText = "m";
    b.TitleText = "Όγκοι";
    f.Paint(*f.View);
    // The second legend dragged near the bottom-left corner.
    f.M().StartMove(80, 70, b);
    f.M().UpdateActivePanel(80 + 10, 70 + 100);
    EXPECT_TRUE(MatchesGolden(*f.Off->Surface, "drawable_panels_snap"));
    f.M().StopMove(80 + 10, 70 + 100);
    EXPECT_EQ(b.Align, A::alBottomLeft);
}

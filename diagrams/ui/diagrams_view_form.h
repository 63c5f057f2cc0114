#pragma once
// TDiagramsViewForm: "Διάγραμμα Επικλίσεων", the dockable window of a main
// window that shows one road set as a strip along the station axis: the
// left and right superelevation diagrams (or a railway's cant), the radius
// line around the axis band with the road's vertices and element marks,
// and under them a table with a column per cross-section station. A status
// row shows the station and value under the pointer. The window only
// displays; it changes nothing.
//
// It hosts its own engine control with a software context. A world point
// (X, Y) lies at pixel (w/2 + Scale (X - Position.X), h/2 - Scale (Y -
// Position.Y)); a diagram point of station x and value v lies at world
// (StartKilometer + x, YToXRatio * SuperelevationFactor * p(v)), p being the
// plotted value (the bounded curvature for the radius diagram).
//
// The diagrams are read through IRoadSetDiagramsRead (the road set's
// Diagrammata); without them the window still shows the axis band, the
// chainage ruler and the stations of the road.
#include "diagrams/ui/diagrams_settings.h"
#include "engine/vectors.h"
#include "ui/docking/dockable_form_base.h"
#include "ui/docking/docked_height.h"

#include "core/real_point.h"
#include "engine/colors.h"
#include "engine/state.h"
#include "engine/vector_types.h"

#include <QPoint>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QKeyEvent;
class QMenu;
class QMouseEvent;
class QToolBar;
class QToolButton;
class QWheelEvent;
class QWidget;

namespace polyra {
class TPolyraControl;
class vcTControl;
class vcTSurface;
class vcTViewport;
}  // namespace polyra

namespace vialtro {

class IRoadSetDiagramsRead;
class TDiagramsQuickSettingsForm;
class TDiagramsViewForm;
class TDockableFormHost;
class TProject;
class TRoad;
class TRoadSet;
class TWorldOverlay2d;
class TKorElement;

// The diagram codes the window shows.
inline constexpr int32_t DiagramCodeSuperelevationL = -4;
inline constexpr int32_t DiagramCodeSuperelevationR = 4;
inline constexpr int32_t DiagramCodeCant = 16;
inline constexpr int32_t DiagramCodeRadius = 15;

// The window heights from which the frame draws its chainage ruler and its
// table.
inline constexpr int32_t ChainageMinimumFormHeight = 128;
inline constexpr int32_t TableMinimumFormHeight = 256;

enum TTableRowMode { trName, trPosition, trSuperelevationL, trSuperelevationR, trSuperelevationRail, trRadius };

class TTableRow {
public:
    explicit TTableRow(TDiagramsViewForm* AOwner);
    // trName always; the other rows by their switch of Settings.Table.Rows.
    bool GetVisible() const;

    TDiagramsViewForm* Owner;
    TTableRowMode Mode = trName;
    int32_t Height = 18;
    std::string Caption;
    polyra::vcTFontStyles CaptionTextStyle{};
    int32_t CaptionTextSize = 8;
    polyra::vcTFontStyles TextStyle{};
    int32_t TextSize = 8;
    // As laid out: Left and Top the first pixels, Right and Bottom one past
    // the last.
    struct {
        int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
    } Rect;
};

struct TTextLabel {
    bool Accepted = false;
    polyra::vcTVector2i Position = polyra::vcVector2i(0, 0);  // centre x and bottom y in pixels
    int32_t TextSize = 8;
    polyra::vcTFontStyles TextStyle{};
    polyra::vcTColor3 TextColor{};
    std::string Text;
};

struct TSecMarkerData {
    bool Accepted = false, Visible = false;
    int32_t Position = 0, PositionL = 0, PositionR = 0;
};

struct TDiagramPointData {
    bool Overlapping = false;
};

class TDiagramsViewForm : public TDockableForm, public IDockedHeight {
    Q_OBJECT
public:
    enum class TCameraActionTag { caNone, caPan };
    struct TCameraAction {
        TCameraActionTag Tag = TCameraActionTag::caNone;
        polyra::vcTVector2i AnchorS = polyra::vcVector2i(0, 0);
        polyra::vcTVector2 AnchorW = polyra::vcVector2(0, 0);
    };
    struct TCamera {
        polyra::vcTVector2 Position = polyra::vcVector2(0, 0);
        double Scale = 1;  // pixels per world unit
        TCameraAction Action;
    };

    explicit TDiagramsViewForm(QWidget* Parent = nullptr);
    ~TDiagramsViewForm() override;

    // ---- what the main window calls ----
    // Set before Initialize; nil after Finalize.
    TProject* Project = nullptr;
    // The main window's quick-settings host, set before Initialize.
    TDockableFormHost* QuickSettingsHost = nullptr;
    // Binds the project: the panel, the road list, the first road set, the
    // context and the control's events.
    void Initialize();
    void Finalize();
    // The shown road set (-1 none); does not redraw.
    void SetRoadSetId(int32_t ARoadSetId);
    void UpdateControls();
    void ZoomExtents();
    // Docked in a top or bottom panel: the tool bar, the chainage ruler, a
    // plot high enough for the diagrams with their texts and the axis band,
    // the bottom scroll bar and the table's shown rows, at least the height
    // from which the table is drawn.
    int32_t DockedHeightNeeded() const override;
    // Road sets registered or unregistered: the list again, the shown road
    // set kept while it exists.
    void UpdateRoads();
    void InvalidateContext();
    // The project changed (an edit, an undo, a redo): the shown road set is
    // looked up again, since a step may have replaced its road or its
    // diagrams, and the next paint draws a fresh frame of what it holds now.
    void ProjectChanged();

    // ---- tool bar and menu handlers ----
    void tbCurrentRoadClick();
    void pmCurrentRoadClick(int32_t Tag);
    void tbYToXRatioClick();
    void miYToXRatioClick(int32_t Tag);
    void tbQuickSettingsClick();
    void tbTranslucentClick();
    void CaptionClick();
    void QuickSettingsChanged();

    // ---- the engine control's events ----
    // True when the key was one of the window's (it is then consumed).
    bool ViewKeyDown(int Key, Qt::KeyboardModifiers Shift);
    void ViewMouseDown(QMouseEvent* E);
    void ViewMouseMove(QMouseEvent* E);
    void ViewMouseUp(QMouseEvent* E);
    // The wheel at a control pixel; Delta in steps of 120 a notch.
    void ViewMouseWheel(int32_t Delta, const QPoint& Pos);
    void ViewPaint();
    void ViewResize();
    void SetCameraAction(TCameraActionTag Tag);
    // The world point of a control pixel.
    polyra::vcTVector2 ScreenToWorld(int32_t X, int32_t Y) const;
    void MoveWorld(int32_t DX, int32_t DY);

    // Over the codes -4, 4, 16, 15: the stations (with StartKilometer) and
    // the plotted heights (ratio and factor applied) of every diagram with
    // points, the radius counting by its stations only; false when none has
    // any. In the view's world units, so that a zoom to them frames what is
    // drawn.
    bool GetDiagramsLimits(double& MinX, double& MaxX, double& MinY, double& MaxY) const;
    // The shown road's stations in the view's world units: from
    // StartKilometer to StartKilometer plus the length of the plan road
    // (From alone without one); false without a road set.
    bool GetRoadStations(double& From, double& To) const;
    // Whether the superelevation (or, on a railway, the cant) diagrams
    // cover a world station: the status row gives a value only there.
    bool DiagramCoversStation(double Station) const;

    // ---- drawing (diagrams_view_draw.cpp) ----
    // One whole frame into the context (made current, cleared, drawn), not
    // presented.
    void RenderFrame();
    // The frame's steps on the current context.
    void DrawView();
    // The plotted value: v, or for the radius diagram the bounded curvature
    // sign(N / v) min(2, |N / v|), N being the largest absolute radius of the
    // diagram (0 plots at 0).
    double DiagramPlotValue(int32_t Code, double Value) const;
    // The largest absolute radius among the radius diagram's points.
    double RadiusNormaliser() const { return FRadiusNormaliser; }
    // The table texts of a station (index into the road's stations).
    std::string GetCellText(int32_t Station, const TTableRow& Row) const;
    // The diagram value of a table row at a station; false when its diagram
    // is missing. Raises "<class>.GetDiagramValue: Unknown diagram code" for
    // the name and station rows.
    bool GetDiagramValue(TTableRowMode Mode, double KiloPos, double& Value) const;
    // The status row drawn into its surface and copied onto the context's
    // surface at its place.
    void DrawStatusRow();
    // The status row alone, presented over the last frame (a pointer move).
    void PaintStatusRow();
    // The world overlay set up for this frame (before DrawOverlay asks the
    // scroll bars whether they will be drawn).
    void PrepareOverlay();
    bool BottomScrollBarDrawn();
    bool RightScrollBarDrawn();
    struct TPlotRect {
        int32_t Left, Top, Right, Bottom;
    };
    TPlotRect GetPlotRect();
    // The part of the window that ZoomExtents fits the extents into: inside
    // the rulers and above the table, as the next frame lays them out.
    TPlotRect ExtentsRect();
    // Whether a table row is shown for this road (its switch, and the
    // superelevation rows for roads, the cant row for railways only).
    bool RowShown(const TTableRow& Row) const;

    // ---- controls ----
    polyra::TPolyraControl* PolyraControl = nullptr;
    QWidget* pnControls = nullptr;
    QToolBar *tbControls1 = nullptr, *tbControls2 = nullptr, *tbControls3 = nullptr;
    QToolButton *tbCurrentRoad = nullptr, *tbYToXRatio = nullptr, *tbTranslucent = nullptr,
                *tbQuickSettings = nullptr;
    QMenu *pmCurrentRoad = nullptr, *pmYToXRatio = nullptr;

    // ---- state ----
    std::unique_ptr<polyra::vcTControl> Context;
    int32_t StoredClientHeight = 0;
    TCamera Camera;
    std::unique_ptr<TWorldOverlay2d> WorldOverlay;
    int32_t TableCaptionWidth = 0, TableHeight = 0, TableTop = 0, TableBottom = 0, TableRowsLeft = 0,
            TableRowsRight = 0;
    std::vector<TSecMarkerData> SecMarkerData;
    int32_t RoadSetId = -1;
    TRoadSet* RoadSet = nullptr;
    const IRoadSetDiagramsRead* RoadSetDiagrams = nullptr;
    // The diagrams' points of this frame; empty when missing.
    bool HasDiagramL = false, HasDiagramR = false, HasDiagramSuperelevation = false, HasDiagramRadius = false;
    std::vector<TRealPoint> DiagramL, DiagramR, DiagramSuperelevation, DiagramRadius;
    TRoad* RoadHor = nullptr;
    bool RoadIsARailway = false;
    int32_t SuperelevationFactor = 1;
    std::string SuperelevationSymbol = "%";
    std::vector<double> DiagramValues;
    std::vector<TDiagramPointData> DiagramPointDataR;
    int32_t YToXRatio = 10;
    std::unique_ptr<polyra::vcTSurface> StatusRowSurface;
    polyra::vcTViewport* StatusRowViewport = nullptr;
    int32_t StatusRowMaxWidth = 512, StatusRowHeight = 18;
    int32_t RoadAxisY = 0, RoadAxisSize = 32;
    std::vector<TTextLabel> RoadAxisLabels;
    TDiagramsSettings Settings;
    bool DisplayChainage = false, DisplayTable = false;
    std::vector<std::unique_ptr<TTableRow>> TableRows;
    TDiagramsQuickSettingsForm* QuickSettingsForm = nullptr;
    double DPIScale = 1;
    // The last pointer position in control pixels (the status row's point).
    QPoint PointerPos{0, 0};

    // Whole frames drawn and status rows drawn alone, for the tests.
    int64_t FramePaints = 0, StatusRowPaints = 0;
    // Whether the last status row gave a value (a diagram ran there).
    bool LastStatusValueShown = false;

    // The diagrams' ratio table.
    static constexpr int32_t YToXRatios[6] = {1, 2, 5, 10, 20, 50};

protected:
    void wheelEvent(QWheelEvent* E) override;
    // A floating window activated makes its panel the host's active one.
    void changeEvent(QEvent* E) override;

private:
    void CreateViewControl();
    void CreateTableRows();
    void AddTableRow(TTableRowMode Mode, const char* Caption);
    void CreateYToXRatioMenu();
    void CreateControls();
    void ReadRoadsFromProject();
    void InitializeContext();
    void ActivatePanel();
    std::string NoRoadText() const;

    // ---- drawing steps ----
    int32_t ContextWidth() const;
    int32_t ContextHeight() const;
    double PixelX(double WorldX) const;
    double PixelY(double WorldY) const;
    void LoadDiagrams();
    void LayoutTable();
    void CollectDiagramValues();
    void AddDiagramValue(double Value);
    void PrepareDiagrams();
    void LayoutSecMarkers();
    int32_t GetCellWidth(int32_t Station) const;
    void DrawSecMarkerLines();
    void DrawValueLines();
    void DrawValueLabels();
    void DrawRoadAxis();
    void DrawElementMarks(const TKorElement& Element, const TKorElement* Prev, const TKorElement* Next);
    void AddRoadAxisLabel(int32_t X, int32_t Y, int32_t Size, polyra::vcTFontStyles Style,
                          const polyra::vcTColor3& Color, const std::string& Text);
    void DrawRoadAxisLabels();
    void DrawRoadAxisLines();
    void DrawDiagrams();
    void DrawDiagramCurve(int32_t Code, const std::vector<TRealPoint>& Points);
    void DrawDiagramTexts(int32_t Code, const std::vector<TRealPoint>& Points);
    void DrawOverlay();
    void DrawTableCaptions();
    void DrawTableCells();
    void FillTableGap(int32_t A, int32_t B);
    void HatchTableGap(int32_t A, int32_t B);
    void DrawCentredText(const std::string& Text);
    std::string GetUnitString(int32_t Tag, double Value, int32_t Digits) const;
    const std::vector<TRealPoint>* RowDiagram(TTableRowMode Mode, bool& Has) const;

    double FRadiusNormaliser = 0;
    // The camera as the last ZoomExtents left it, and the plot it fitted.
    bool FZoomed = false;
    TCamera FZoomedCamera;
    TPlotRect FZoomedPlot{};
    bool FFrameDue = true;
    // The last frame drew the status row (a road set was shown).
    bool FStatusRowShown = false;
};

// Fixed-point text with '.' whatever the locale.
std::string DiagramsFixed(double Value, int32_t Decimals);

}  // namespace vialtro

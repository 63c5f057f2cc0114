#pragma once
// The window "Έλεγχος κριτηρίων ασφαλείας" of one road: the operating-speed
// table with the three safety criteria coloured by the quality of the
// design, the vertical curves of the road's grade line with their minimum
// radii, the diagram of the operating speed V85 along the road and the
// sight-distance diagrams (needed and available, on the plan, on the
// profile and in total, per direction of travel). From it the engineer
// previews and prints the tables and the sight-distance diagram, exports
// the diagram to DXF, edits its print preferences, chooses the curves
// shown and asks for the share of the road with enough sight distance.
//
// The window computes nothing: its opener computes the road's safety table
// and needed sight distance first.
#include "road/sight/curve_view.h"
#include "road/sight/safety_cells.h"
#include "road/sight/ui/visibility_view_settings.h"

#include <QDialog>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

class QButtonGroup;
class QLabel;
class QPushButton;
class QTabWidget;
class QToolBar;
class QToolButton;

namespace polyra {
class TPolyraControl;
class vcTControl;
}  // namespace polyra

namespace vialtro {
class TGrx;
class TPolyLine;
class TRoad;
class TStripes;
namespace kesgrid {
class TWorkGrid;
}
}  // namespace vialtro

namespace vialtro::sight {

class TV85Stripes;
class TVisibilityStripes;

// A page of the window that draws itself through an engine control: the
// world is the chainage across and a value upwards, ScaleX and ScaleY world
// units per pixel, panned by Translatex and Translatey; with the defaults
// chainage 0 and value 0 lie at the page's centre. The right or the middle
// button pans; the wheel towards the user zooms in (both scales times 1.2),
// away from the user out.
class TMyTabSheet : public QWidget {
public:
    explicit TMyTabSheet(QWidget* Owner);
    ~TMyTabSheet() override;

    // One frame: the world window of the page, the black background, the
    // page's content, its band rows along the bottom in pixels, presented.
    void RenderScene();
    void CreateContext();
    void DestroyContext();
    void ZoomIn();
    void ZoomOut();
    void ZoomInX();
    void ZoomOutX();
    void Repaint();
    // Scales and pans the page so that its whole content (ContentExtent)
    // fills it above the band rows; false, changing nothing, without content
    // or without a size. The first frame of a page with content fits it.
    bool FitContent();

    bool TranslateMode = false;
    int32_t OldWinX = 0, OldWinY = 0;
    double Translatex = 0, Translatey = 0;
    double ScaleX = 1.0, ScaleY = 1.0;
    std::unique_ptr<polyra::vcTControl> Context;
    polyra::TPolyraControl* Control = nullptr;
    int32_t FrameCount = 0;  // frames drawn
    bool Fitted = false;     // the page was fitted to its content once

protected:
    virtual void DrawContent() = 0;
    // The world box of what DrawContent draws: chainage across, value
    // upwards; false when there is nothing.
    virtual bool ContentExtent(double& X0, double& Y0, double& X1, double& Y1) = 0;
    // The band rows, set up for this frame; none to draw no rows.
    virtual TStripes* BandRows() = 0;

private:
    void MouseDown(int X, int Y, Qt::MouseButton Button);
    void MouseMove(int X, int Y);
    void MouseUp(Qt::MouseButton Button);
};

// The diagram of the operating speed V85 along the road and the design
// speed, with the road's operating-speed band rows.
class TV85TabSheet : public TMyTabSheet {
public:
    explicit TV85TabSheet(QWidget* Owner);
    ~TV85TabSheet() override;
    TRoad* Road = nullptr;
    std::unique_ptr<TV85Stripes> Stripes;

protected:
    void DrawContent() override;
    bool ContentExtent(double& X0, double& Y0, double& X1, double& Y1) override;
    TStripes* BandRows() override;
};

// The sight-distance diagrams of the chosen direction of travel, with the
// road's sight-distance band rows.
class TVisibilityTabSheet : public TMyTabSheet {
public:
    explicit TVisibilityTabSheet(QWidget* Owner);
    ~TVisibilityTabSheet() override;
    TCurveView CurveView;
    std::unique_ptr<TVisibilityStripes> Stripes;
    TVisibilityViewSwitches View;  // which curves are drawn
    bool LeftSide = false, RightSide = true;
    TRoad* Road = nullptr;
    TPolyLine* PLine = nullptr;  // the grade line; kept, not drawn

protected:
    void DrawContent() override;
    bool ContentExtent(double& X0, double& Y0, double& X1, double& Y1) override;
    TStripes* BandRows() override;
};

class TSafetyForm : public QDialog {
public:
    explicit TSafetyForm(QWidget* Owner = nullptr);
    ~TSafetyForm() override;

    // The tables filled and the pages given the road; the plan table's page
    // shown with the right side chosen.
    void InitForm();
    void FormShow();
    void PageControl1Change();
    void cmdLeftSideClick();
    void cmdRightSideClick();
    void cmdBothSidesClick();
    void cmdPreviewClick();
    void cmdVisibilityPrintSettingsClick();
    void cmdDXFoutClick();
    void cmdPercentClick();
    void cmdViewSettingsClick();
    // The hint of the operating-speed table's cell under a point of the
    // grid: the criterion's hint where the cell has one, else its text.
    QString CellHint(int32_t Col, int32_t Row) const;

    TRoad* Road = nullptr;
    TGrx* Grx = nullptr;
    TPolyLine* Erythra = nullptr;
    bool LeftSide = false, RightSide = true, BothSides = false;

    kesgrid::TWorkGrid* Grid = nullptr;
    kesgrid::TWorkGrid* MhkoGrid = nullptr;
    TSafetyCells PlanCells;
    TV85TabSheet* V85Sheet = nullptr;
    TVisibilityTabSheet* VisibilitySheet = nullptr;

    // Shows a dialog of the window modally; the tests replace it.
    std::function<void(QDialog&)> ShowModal;
    // The DXF file to write; empty when the user cancels. The tests replace
    // it.
    std::function<std::string()> PickDxfFile;

    QToolBar* ToolBar1 = nullptr;
    QToolButton *cmdPreview = nullptr, *cmdVisibilityPrintSettings = nullptr, *cmdDXFout = nullptr,
                *cmdLeftSide = nullptr, *cmdRightSide = nullptr, *cmdBothSides = nullptr, *cmdPercent = nullptr,
                *cmdViewSettings = nullptr;
    QButtonGroup* SideGroup = nullptr;
    QPushButton* btnOk = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QWidget *TabSheet1 = nullptr, *TabSheet2 = nullptr;
    QLabel *Panel1 = nullptr, *Panel2 = nullptr;

protected:
    void showEvent(QShowEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void FillPlanGrid();
    void FillProfileGrid();
    void SideChanged();
    // The pressed side button's flag alone set; with a road only.
    void ChooseSide(QToolButton* Button, bool Left, bool Right, bool Both);
    // The page of the engine drawings shown, none on the tables.
    TMyTabSheet* DrawingPage() const;
    // The road's sight-distance print laid out for output; false with its
    // message shown.
    bool PreparePrint();
    bool FShown = false;
};

}  // namespace vialtro::sight

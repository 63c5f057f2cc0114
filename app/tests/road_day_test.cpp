// A road engineer's day on the sample, through the main window and the
// program's own models: a plan vertex dragged, the profile and the cross
// sections following, a section point edited and undone from the main
// window, the earthworks table run, the mass-haul curve built from the
// computed sections with a balancing line on it; and the faults met on the
// way (the section window undoing the plan's history, the inspector left
// with objects an undo replaced, the previews of the plan, the terrain
// conversion that locked the printing menu, the polygon import's extents
// and undo).
#include "road/road_pi.h"
#include "typed_point.h"
#include "sample_window_fixture.h"
#include "road_rooms.h"
#include "vertex_table_edit.h"

#include "core/program_settings.h"
#include "core/text_format.h"
#include "core/text_helpers.h"
#include "core/translate.h"
#include "diagrams/model/diagrammata.h"
#include "diagrams/model/road_diagrams.h"
#include "document/manager.h"
#include "document/road_set.h"
#include "document/undo.h"
#include "engine/qt/polyra_control.h"
#include "plan/ui/ground_previews.h"
#include "profile/grx_lse.h"
#include "profile/model/band_data.h"
#include "profile/masshaul/bruckner_line.h"
#include "profile/masshaul/distribution_line.h"
#include "profile/model/lse.h"
#include "profile/model/lse_mass_haul_items.h"
#include "profile/model/lse_stripes.h"
#include "profile/model/mhko_line.h"
#include "profile/model/poly_line.h"
#include "profile/model/lse_poly_pi.h"
#include "profile/model/section.h"
#include "profile/print/bruckner_print.h"
#include "profile/print/lektyp.h"
#include "profile/ui/edit_line_form.h"
#include "profile/ui/lse_form.h"
#include "ui/workwindow/input_dialogs.h"
#include "profile/ui/lse_workspace.h"
#include "road/dia_place.h"
#include "road/horiz.h"
#include "plan/grx_oriz.h"
#include "road/road.h"
#include "road/road_services.h"
#include "sections/batch/batch_commands.h"
#include "sections/batch/maz_toixia_form.h"
#include "sections/curve.h"
#include "plan/ui/hor_quick_settings_form.h"
#include "sections/earthworks/ui/xom_command.h"
#include "sections/earthworks/ui/xom_form.h"
#include "sections/libraries/toixia_lib.h"
#include "sections/project/sec_project_model.h"
#include "sections/sec_point.h"
#include "sections/ui/dia_form.h"
#include "sections/ui/toixia_dialogs.h"
#include "sections/ui/toixia_edit_form.h"
#include "sections/ui/section_control_form.h"
#include "sections/view/grx_dia.h"
#include "terrain/terrain.h"
#include "terrain/terrain_set.h"
#include "properties/inspector_presenter.h"
#include "ui/dialogs/shared_dialogs.h"
#include "ui/inspector/inspector2_form.h"
#include "ui/workwindow/common_status_bar.h"
#include "ui/workwindow/polyra_panel.h"
#include "ui/workwindow/section_commands.h"
#include "ui/workwindow/workspaces.h"
#include "updates/road_update_hub.h"

#include <QColor>
#include <QComboBox>
#include <QImage>
#include <QInputDialog>
#include <QPixmap>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QFileDialog>
#include <QWheelEvent>
#include <QApplication>
#include <QtTest/QTest>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <tuple>

using namespace vialtro;
using vialtro::testing::SampleWindow;
using vialtro::testing::RegisterRoadRooms;

namespace {

void Pump()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

QPoint Pixel(TGrx& View, double X, double Y)
{
    double px, py;
    View.WorldToPixel(X, Y, px, py);
    return QPoint(int(std::lround(px)), int(std::lround(py)));
}

void Click(QWidget* Control, const QPoint& P)
{
    QTest::mouseMove(Control, P);
    QTest::mouseClick(Control, Qt::LeftButton, {}, P);
    Pump();
}

// The main window on the sample with what the program registers for the
// plan, the profile, the cross sections and the updates between them.
struct RoadDay : SampleWindow {
    RoadDay()
    {
        RegisterRoadRooms();
        RegisterXomPinakasCommand();
    }
    ~RoadDay() override
    {
        while (!MainFormList.empty())
            delete MainFormList.back();
        RoadServices().UpdateHub = nullptr;
        TLse::MassHaulSections = nullptr;
        TLse::ComputeMassHaulSections = nullptr;
        SectionCommands() = SavedCommands;
    }
    std::map<std::string, TSectionCommand> SavedCommands = SectionCommands();
    TRoadSet* Set = nullptr;
    TRoad* Road = nullptr;

    // File > New Project in a main window of its own, its plan shown.
    void OpenNewProjectPlan()
    {
        Form = new TMainForm();
        Form->show();
        Form->Action("mi_NewFileOriz")->trigger();
        Pump();
        ASSERT_NE(Form->Project, nullptr);
        Form->Action("mi_ShowOriz")->trigger();
        Plan = dynamic_cast<TOrizForm*>(Form->CurrentWorkspace());
        ASSERT_NE(Plan, nullptr);
    }
    void Open()
    {
        ASSERT_NO_FATAL_FAILURE(OpenSample());
        for (const auto& set : Form->Project->Manager->RoadSets)
            if (set->Name == "Κεντρικός άξονας")
                Set = set.get();
        ASSERT_NE(Set, nullptr);
        Road = dynamic_cast<TRoad*>(Form->Project->Horiz->RoadByRoadSetId(Set->Id));
        ASSERT_NE(Road, nullptr);
        Messages.clear();
    }
    TSecProjectModel* Sections() const
    {
        return dynamic_cast<TSecProjectModel*>(Form->Project->SecByRoadSetId(Set->Id, false));
    }
    TLse* Profile() const { return dynamic_cast<TLse*>(Form->Project->LseByRoadSetId(Set->Id)); }
    std::string MessageTexts() const
    {
        std::string all;
        for (const TMessageRequest& m : Messages)
            all += m.Text + "\n";
        return all;
    }

    // ---- the work windows ----
    TLseForm* ShowProfile()
    {
        Form->tlbLseTag = Set->Id;
        Form->Action("tlbLse")->trigger();
        auto* profile = dynamic_cast<TLseForm*>(Form->CurrentWorkspace());
        if (profile)
            Pump();
        return profile;
    }
    // The profile window in the main window of that size, in its profile
    // mode or in the mass-haul mode, drawn; nothing when it does not open.
    // File > Import > LandXML of the plan with that file: the road set of
    // that name it made, or null.
    TRoadSet* ImportLandXml(const std::filesystem::path& File, const std::string& Name)
    {
        Plan->ChooseFile = [&](bool, const std::string&, const std::string&) { return File.string(); };
        Plan->Command("mi_ImportLandXML")->trigger();
        Plan->ChooseFile = nullptr;
        Pump();
        for (const auto& set : Form->Project->Manager->RoadSets)
            if (set->Name == Name)
                return set.get();
        return nullptr;
    }
    // A LandXML file of that text read through File > Import > LandXML,
    // the road of that name the one worked on and its profile shown drawn
    // in the main window at 1366x768; null when either fails.
    TLseForm* ImportAndShowProfile(const std::string& FileName, const std::string& Xml, const std::string& Name)
    {
        const std::filesystem::path file = Root / FileName;
        std::ofstream(file) << Xml;
        Set = ImportLandXml(file, Name);
        return Set ? ShowProfileDrawn(QSize(1366, 768), false) : nullptr;
    }
    TLseForm* ShowProfileDrawn(QSize Size, bool MassHaul)
    {
        Form->resize(Size);
        Pump();
        TLseForm* profile = ShowProfile();
        if (!profile)
            return nullptr;
        profile->bt_MhkoState->trigger();
        if (MassHaul)
            profile->bt_Bruckner->trigger();
        profile->PolyraControl->repaint();
        Pump();
        return profile;
    }
    TDiaForm* ShowSections()
    {
        Form->tlbSecTag = Set->Id;
        Form->tlbSecIsComp = false;
        Form->Action("tlbSec")->trigger();
        auto* sections = dynamic_cast<TDiaForm*>(Form->CurrentWorkspace());
        if (sections)
            Pump();
        return sections;
    }
    void ShowPlan()
    {
        Form->Action("tlbOriz")->trigger();
        Pump();
        ASSERT_EQ(Form->CurrentWorkspace(), Plan);
    }

    // ---- the plan ----
    int VertexK5() const
    {
        for (int i = 0; i < Road->PICount(); ++i)
            if (Road->GetKorName(i) == "Κ5")
                return i;
        return -1;
    }
    // Vertex Κ5 picked up and put down ten pixels away, drawing and
    // terrain locked so that the click finds the road.
    void DragVertex()
    {
        const int k5 = VertexK5();
        ASSERT_GT(k5, 0);
        QWidget* control = Plan->PolyraControl;
        Plan->Grx()->ZoomExtents();
        const QPoint p = Pixel(*Plan->Grx(), Road->iPI(k5)->X, Road->iPI(k5)->Y);
        QTest::keyClick(control, Qt::Key_1, Qt::AltModifier);
        QTest::keyClick(control, Qt::Key_2, Qt::AltModifier);
        QTest::mouseMove(control, p);
        QTest::mouseClick(control, Qt::LeftButton, {}, p);
        if (Plan->MouseFunc() != 400)
            QTest::mouseClick(control, Qt::LeftButton, {}, p);
        ASSERT_EQ(Plan->MouseFunc(), 400) << "the vertex is picked up";
        const double x0 = Road->iPI(k5)->X;
        QTest::mouseMove(control, p + QPoint(10, 4));
        QTest::mouseClick(control, Qt::LeftButton, {}, p + QPoint(10, 4));
        ASSERT_EQ(Plan->MouseFunc(), 0);
        ASSERT_NE(Road->iPI(k5)->X, x0);
        ASSERT_TRUE(Road->Calculated);
    }

    // ---- a section ----
    // A point of the shown section, found where the design line starts:
    // its line (by id) and index, where it was and where it is.
    struct TSectionPoint {
        int32_t Line = -1, Index = -1;
        double X0 = 0, Y0 = 0, X = 0, Y = 0;
    };
    static const TSecPoint* PointOf(const TDiaForm& Window, const TSectionPoint& P)
    {
        const TCurve* line = Window.Sec->Diatomh ? Window.Sec->Diatomh->CurveById(P.Line) : nullptr;
        return line && P.Index < line->Count() ? line->PList[P.Index] : nullptr;
    }
    // The point under the design line's first vertex picked up and put down
    // forty pixels to the left and 25 down, as a user drags it.
    void DragSectionPoint(TDiaForm& Window, TSectionPoint& P)
    {
        TDiatomh* d = Window.Sec->Diatomh;
        ASSERT_NE(d, nullptr);
        TCurve* design = d->Tex();
        ASSERT_NE(design, nullptr);
        ASSERT_GT(design->Count(), 1);
        TGrxDia& view = *Window.DiaGrx();
        view.ZoomExtents();
        Window.PolyraControl->repaint();
        Pump();
        const QPoint v = Pixel(view, design->PList[0]->X(), design->PList[0]->Y());
        Click(Window.PolyraControl, v);
        if (Window.MouseFunc() != 400)
            Click(Window.PolyraControl, v);
        ASSERT_EQ(Window.MouseFunc(), 400) << "a point is picked up";
        auto* line = dynamic_cast<TCurve*>(view.CurrentItem());
        ASSERT_NE(line, nullptr);
        P.Line = line->id;
        P.Index = view.CurrentData.Item;
        ASSERT_NE(PointOf(Window, P), nullptr);
        P.X0 = PointOf(Window, P)->X();
        P.Y0 = PointOf(Window, P)->Y();
        Click(Window.PolyraControl, v + QPoint(-40, 25));
        ASSERT_EQ(Window.MouseFunc(), 0);
        ASSERT_NE(PointOf(Window, P), nullptr);
        P.X = PointOf(Window, P)->X();
        P.Y = PointOf(Window, P)->Y();
        ASSERT_TRUE(P.X != P.X0 || P.Y != P.Y0) << "the point moved";
    }
    // The section's ground half a metre higher, as a new survey gives it.
    static void RaiseGround(TDiatomh& Section)
    {
        TCurve& ground = *Section.Fys();
        std::vector<std::pair<double, double>> points;
        for (int32_t i = 0; i < ground.Count(); ++i)
            points.emplace_back(ground.GetX(i), ground.GetY(i) + 0.5);
        ground.ClearPoints();
        for (const auto& [x, y] : points)
            ground.NewPoint(-1, spPoint, x, y, 0);
        ground.ReCalcLimits();
    }
    static bool At(const TDiaForm& Window, const TSectionPoint& P, double X, double Y)
    {
        const TSecPoint* p = PointOf(Window, P);
        return p && std::fabs(p->X() - X) < 1e-9 && std::fabs(p->Y() - Y) < 1e-9;
    }

    // ---- the mass haul ----
    // A balancing line half way up the curve, between its first two
    // crossings there: the button, the level, the two crossings.
    void AddBalancingLine(TLseForm& Window)
    {
        const TLine& curve = *Profile()->BrucknerLine->Bruckner;
        ASSERT_GT(curve.Count(), 2);
        double lo = curve.getpoint(0)->Y, hi = lo;
        for (int32_t i = 1; i < curve.Count(); ++i) {
            lo = std::min(lo, curve.getpoint(i)->Y);
            hi = std::max(hi, curve.getpoint(i)->Y);
        }
        ASSERT_GT(hi - lo, 1.0);
        const double level = (lo + hi) / 2;
        std::vector<double> crossings;
        for (int32_t i = 1; i < curve.Count() && crossings.size() < 2; ++i) {
            const TLinePoint& a = *curve.getpoint(i - 1);
            const TLinePoint& b = *curve.getpoint(i);
            if ((a.Y - level) * (b.Y - level) < 0)
                crossings.push_back(a.X + (level - a.Y) / (b.Y - a.Y) * (b.X - a.X));
        }
        ASSERT_EQ(crossings.size(), 2u);
        TGrxLse& view = *Window.LseGrx();
        view.ZoomExtents();
        Window.PolyraControl->repaint();
        Pump();
        QAction* button = Window.findChild<QAction*>("bt_LseNewDistrLine");
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isEnabled());
        button->trigger();
        Click(Window.PolyraControl, Pixel(view, (crossings[0] + crossings[1]) / 2, level));
        Click(Window.PolyraControl, Pixel(view, crossings[0], level));
        Click(Window.PolyraControl, Pixel(view, crossings[1], level));
    }
};

// ---- the mass haul from the sections ----

// The sample's central road has its cross sections computed: the mass-haul
// mode builds the curve from them, each section's cut (column 2) and fill
// (column 1) areas at its station, with the set's build number.
TEST_F(RoadDay, TheMassHaulModeBuildsTheCurveFromTheRoadsComputedSections)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    TSecProjectModel* sec = Sections();
    ASSERT_NE(sec, nullptr);
    ASSERT_GT(sec->SecIndex.Count(), 100);
    TLseForm* profile = ShowProfile();
    ASSERT_NE(profile, nullptr);
    TLse& lse = *Profile();
    ASSERT_EQ(lse.BrucknerLine, nullptr);
    profile->bt_Bruckner->trigger();
    ASSERT_EQ(lse.LseMode, 3) << MessageTexts();
    EXPECT_TRUE(Messages.empty()) << MessageTexts();
    ASSERT_NE(lse.BrucknerLine, nullptr);
    const TBrucknerLine& c = *lse.BrucknerLine;
    EXPECT_EQ(c.SecBuildNo, sec->BuildInfo().SecBuildNo);
    EXPECT_NE(lse.BrucknerPrint, nullptr);
    // Every section is a point of the area lines at its station, with its
    // name; the inserted ones come between.
    ASSERT_GE(c.Origmata->Count(), sec->SecIndex.Count());
    int32_t found = 0, withCut = 0, withFill = 0;
    for (const TIndexItem* e : sec->SecIndex) {
        const TDiatomh& d = *e->Diatomh;
        const double x = std::nearbyint(d.KmAA() * 100) / 100;
        for (int32_t i = 0; i < c.Origmata->Count(); ++i) {
            if (std::fabs(c.Origmata->getpoint(i)->X - x) > 1e-6 || c.Origmata->getpoint(i)->ExtraFlag)
                continue;
            ++found;
            const TCalcedSthlh* cut = CalcedValue(d, 2);
            const TCalcedSthlh* fill = CalcedValue(d, 1);
            const double a = cut ? cut->Embado + cut->ePlus : 0, b = fill ? fill->Embado + fill->ePlus : 0;
            EXPECT_NEAR(c.Origmata->getpoint(i)->Y, a, 0.0051) << d.Name();
            EXPECT_NEAR(c.Epixomata->getpoint(i)->Y, b, 0.0051) << d.Name();
            EXPECT_EQ(c.Names->getpoint(i)->Caption, d.Name());
            withCut += a > 0;
            withFill += b > 0;
            break;
        }
    }
    EXPECT_EQ(found, sec->SecIndex.Count());
    EXPECT_GT(withCut, 0);
    EXPECT_GT(withFill, 0);
    // The curve has a point per station of the area lines.
    EXPECT_EQ(c.Bruckner->Count(), c.Origmata->Count());
}

// What an interval row shows between screen columns left and right: the
// columns in the cells' colour, and the runs of columns with text (some
// light pixels, not a whole border line).
struct TRowInk {
    int Filled = 0, Texts = 0;
};

TRowInk RowInk(const QImage& Shot, const TStripe& Band, int Left, int Right)
{
    const TStripeArea& a = Band.Area;
    const QColor back = QColor::fromRgb(Band.BACK_COLOR);
    TRowInk ink;
    int gap = 99;
    for (int x = Left; x < Right; ++x) {
        bool cell = false;
        int light = 0, rows = 0;
        for (int y = a.Top + 2; y <= a.Bottom - 2; ++y, ++rows) {
            const QRgb p = Shot.pixel(x, y);
            cell = cell || (std::abs(qRed(p) - back.red()) < 3 && std::abs(qGreen(p) - back.green()) < 3 &&
                            std::abs(qBlue(p) - back.blue()) < 3);
            light += qRed(p) > 150 && qGreen(p) > 150 && qBlue(p) > 150;
        }
        ink.Filled += cell;
        const bool text = light > 0 && light < rows;
        if (text && gap > 3)
            ++ink.Texts;
        gap = text ? 0 : gap + 1;
    }
    return ink;
}

// The columns of the row under the stretch from station x0 to x1.
std::pair<int, int> RowColumns(TGrx& View, const TStripes& Bands, const TStripe& Band, double X0, double X1,
                               int Width)
{
    const int left = std::max(Band.Area.Left + Bands.CaptionWidth, Pixel(View, X0, 0).x()) + 1;
    const int right = std::min({Band.Area.Right, Pixel(View, X1, 0).x(), Width}) - 1;
    return {left, right};
}

// The interval rows of the mass-haul bands (distances between the points,
// cut and fill volumes and their difference) at the zoom the mode opens
// with, the whole road in the window, where one interval is a few pixels
// wide: cells in the row's colour across the row, each with its value, as
// the point rows above them show theirs. (A cell was drawn only where one
// interval had room for its text, so the rows stayed empty.)
TEST_F(RoadDay, TheMassHaulIntervalRowsShowTheirValuesAtTheOpeningZoom)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    for (const QSize size : {QSize(1366, 768), QSize(1600, 1000)}) {
        TLseForm* profile = ShowProfileDrawn(size, true);
        ASSERT_NE(profile, nullptr);
        ASSERT_EQ(Profile()->LseMode, 3) << MessageTexts();
        const QImage shot = profile->PolyraControl->grab().toImage();
        ASSERT_NE(Profile()->MassHaulItems, nullptr);
        const TBrucknerStripes& bands = *Profile()->MassHaulItems->Stripes;
        const TLine& curve = *Profile()->BrucknerLine->Bruckner;
        for (const int32_t code : {5, 6, 7, 8}) {
            const TStripe* band = bands.StripeByCode(code);
            ASSERT_NE(band, nullptr) << code;
            // The row under the curve, from its first point to its last.
            const auto [left, right] = RowColumns(*profile->LseGrx(), bands, *band, curve.getpoint(0)->X,
                                                  curve.getpoint(curve.Count() - 1)->X, shot.width());
            ASSERT_GT(right - left, 200) << code;
            ASSERT_GT(band->Area.Bottom - band->Area.Top, 8) << code;
            const TRowInk ink = RowInk(shot, *band, left, right);
            EXPECT_GT(ink.Filled, (right - left) * 9 / 10) << band->Caption << " at " << size.width();
            EXPECT_GE(ink.Texts, 5) << band->Caption << " at " << size.width();
        }
    }
}

// The profile band's interval rows (the ground's slope and the distances
// between stations, the grade line's slope and distances between
// vertices) at the zoom the profile opens with, the whole road in the
// window: a value at least every 100 pixels of the row, as the station rows
// above them show theirs, and cells in the row's colour where it has one.
// (A cell was drawn only where one interval had room for its text, so the
// ground's rows stayed empty: stations 20 m apart are a few pixels.)
TEST_F(RoadDay, TheProfileIntervalRowsShowTheirValuesAtTheOpeningZoom)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    for (const QSize size : {QSize(1366, 768), QSize(1600, 1000)}) {
        TLseForm* profile = ShowProfileDrawn(size, false);
        ASSERT_NE(profile, nullptr);
        ASSERT_EQ(Profile()->LseMode, 0);
        const QImage shot = profile->PolyraControl->grab().toImage();
        const TLse& lse = *Profile();
        ASSERT_NE(lse.Stripes, nullptr);
        ASSERT_NE(lse.Tex(), nullptr);
        const auto& vertices = lse.Tex()->PIList;
        const struct {
            int32_t Code;
            double X0, X1;
            int Intervals;
        } rows[] = {
            {3, lse.Sections[0]->x, lse.Sections[lse.Sections.Count() - 1]->x, int(lse.Sections.Count()) - 1},
            {4, lse.Sections[0]->x, lse.Sections[lse.Sections.Count() - 1]->x, int(lse.Sections.Count()) - 1},
            {6, vertices[0]->x, vertices[vertices.Count() - 1]->x, int(vertices.Count()) - 1},
            {7, vertices[0]->x, vertices[vertices.Count() - 1]->x, int(vertices.Count()) - 1},
        };
        for (const auto& row : rows) {
            const TStripe* band = lse.Stripes->StripeByCode(row.Code);
            ASSERT_NE(band, nullptr) << row.Code;
            ASSERT_TRUE(band->CanDraw()) << row.Code;
            const auto [left, right] = RowColumns(*profile->LseGrx(), *lse.Stripes, *band, row.X0, row.X1, shot.width());
            ASSERT_GT(right - left, 200) << row.Code;
            const TRowInk ink = RowInk(shot, *band, left, right);
            // One text at least every 100 pixels, or one for each interval.
            EXPECT_GE(ink.Texts, std::min((right - left) / 100, row.Intervals))
                << band->Caption << " at " << size.width();
            if (qAlpha(band->BACK_COLOR) > 0) {
                EXPECT_GT(ink.Filled, (right - left) * 9 / 10) << band->Caption << " at " << size.width();
            }
        }
    }
}

// What the profile band wrote, checked against the design itself at the
// zoom the profile opens with and after three and six wheel steps in: a
// cell of the grade line's "Distance" and "Tangent slope" rows spans one
// tangent, from a vertex to the next, with that tangent's own length and
// slope (a cell joining narrow tangents wrote their mean, a slope the design
// does not have, and one that changed with the zoom); the ground's joined
// cells mark their slope as a mean; the name, chainage and ground elevation
// rows write at the same stations, each row the value of the station it
// stands under (each row thinned alone put three stations in one column).
// Over the sample's grade line and over one of short tangents (1.381,
// -0.500 and 2.744 % over 40 to 60 m, as a road read from LandXML).
struct TBandCheck {
    const TLse& Lse;
    std::string Where;
    // A value written with three decimals lies this near the number it was
    // rounded from.
    static constexpr double OnceRounded = 0.0005 + 1e-9;

    static double Number(const std::string& Text)
    {
        size_t used = 0;
        const double v = std::stod(Text, &used);
        EXPECT_EQ(used, Text.size()) << "\"" << Text << "\" is not a number alone";
        return v;
    }
    const TStripe& Row(int32_t Code) const { return *Lse.Stripes->StripeByCode(Code); }
    int32_t StationAt(double X) const
    {
        for (int32_t i = 0; i < Lse.Sections.Count(); ++i)
            if (Lse.Sections[i]->x == X)
                return i;
        return -1;
    }
    // Returns the number of tangent cells seen.
    size_t GradeTangents() const
    {
        const auto& pis = Lse.Tex()->PIList;
        const std::vector<TStripeText>& slopes = Row(6).Written;
        const std::vector<TStripeText>& lengths = Row(7).Written;
        EXPECT_EQ(slopes.size(), lengths.size()) << Where;
        for (size_t k = 0; k < std::min(slopes.size(), lengths.size()); ++k) {
            const TStripeText& c = slopes[k];
            EXPECT_EQ(lengths[k].X0, c.X0) << Where;
            EXPECT_EQ(lengths[k].X1, c.X1) << Where;
            int j = -1;
            for (int i = 0; i + 1 < pis.Count(); ++i)
                if (pis[i]->x == c.X0 && pis[i + 1]->x == c.X1)
                    j = i;
            EXPECT_GE(j, 0) << Where << ": a cell from " << c.X0 << " to " << c.X1 << " is not one tangent (\""
                            << c.Text << "\")";
            if (j < 0)
                continue;
            const double dx = pis[j + 1]->x - pis[j]->x, slope = (pis[j + 1]->y - pis[j]->y) / dx * 100;
            // Each the tangent's own value rounded once to the three
            // decimals written.
            EXPECT_NEAR(Number(c.Text), slope, OnceRounded) << Where << ": tangent " << j;
            EXPECT_NEAR(Number(lengths[k].Text), dx, OnceRounded) << Where << ": tangent " << j;
        }
        return slopes.size();
    }
    void GroundCells() const
    {
        const TMhkoLine& ground = *Lse.Fys();
        const std::string mean = TranslateText("μ.ό.") + " ";
        const std::vector<TStripeText>& slopes = Row(3).Written;
        ASSERT_EQ(slopes.size(), Row(4).Written.size()) << Where;
        for (size_t k = 0; k < slopes.size(); ++k) {
            const int32_t a = StationAt(slopes[k].X0), b = StationAt(slopes[k].X1);
            ASSERT_TRUE(a >= 0 && b > a) << Where;
            std::string text = slopes[k].Text;
            const bool marked = text.rfind(mean, 0) == 0;
            EXPECT_EQ(marked, b - a > 1) << Where << ": \"" << text << "\" over stations " << a << " to " << b;
            if (marked)
                text = text.substr(mean.size());
            const double dx = slopes[k].X1 - slopes[k].X0;
            EXPECT_NEAR(Number(text), (ground.Points[b]->y - ground.Points[a]->y) / dx * 100, OnceRounded) << Where;
            EXPECT_NEAR(Number(Row(4).Written[k].Text), dx, OnceRounded) << Where;
        }
    }
    void StationColumns() const
    {
        const auto places = [this](int32_t Code) {
            std::vector<double> x;
            for (const TStripeText& t : Row(Code).Written)
                x.push_back(t.X0);
            return x;
        };
        const std::vector<double> names = places(1);
        EXPECT_GE(names.size(), 3u) << Where;
        EXPECT_EQ(places(2), names) << Where << ": the chainages stand under other stations than the names";
        EXPECT_EQ(places(0), names) << Where << ": the ground elevations stand under other stations than the names";
        for (const int32_t code : {5, 8, 9})
            for (const double x : places(code))
                EXPECT_TRUE(std::find(names.begin(), names.end(), x) != names.end())
                    << Where << ": row " << code << " wrote at " << x << ", under no name";
        for (const TStripeText& t : Row(1).Written) {
            const int32_t i = StationAt(t.X0);
            ASSERT_GE(i, 0) << Where;
            EXPECT_EQ(t.Text, Lse.Sections[i]->Name) << Where;
        }
        for (const TStripeText& t : Row(2).Written)
            EXPECT_NEAR(Number(t.Text), t.X0 + Lse.StartKilometer(), 0.0006) << Where;
        for (const TStripeText& t : Row(0).Written)
            EXPECT_NEAR(Number(t.Text), Lse.Fys()->Points[StationAt(t.X0)]->y, 0.0006) << Where;
    }
};

TEST_F(RoadDay, TheProfileBandWritesOnlyTheDesignsTangentsAndOneStationPerColumnAtEveryZoom)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    for (const bool shortTangents : {false, true}) {
        TLse& lse = *Profile();
        if (shortTangents) {
            // Three short tangents after the first vertex, then on to the
            // grade line's second vertex.
            TPolyLine& grade = *lse.Tex();
            const double x0 = grade.PIList[0]->x, y0 = grade.PIList[0]->y;
            const double lengths[] = {47.5, 41.25, 54.6}, slopes[] = {1.381, -0.5, 2.744};
            double x = x0, y = y0;
            for (int k = 0; k < 3; ++k) {
                x += lengths[k];
                y += lengths[k] * slopes[k] / 100;
                grade.Addpoint(k + 1, x, y);
            }
            grade.CalcAllPIs();
            ASSERT_GE(grade.PIList.Count(), 6);
        }
        for (const QSize size : {QSize(1366, 768), QSize(1600, 1000)}) {
            TLseForm* profile = ShowProfileDrawn(size, false);
            ASSERT_NE(profile, nullptr);
            // The whole road in the window, as the profile opens.
            Form->Action("mi_ZoomExtents")->trigger();
            Pump();
            ASSERT_NE(lse.Stripes, nullptr);
            const QPoint at = Pixel(*profile->LseGrx(), lse.Tex()->PIList[1]->x, lse.Tex()->PIList[1]->y);
            size_t tangents = 0;
            for (int steps = 0; steps <= 6; ++steps) {
                if (steps > 0) {
                    const double scale = profile->LseGrx()->ViewScaleX;
                    QWheelEvent in(at, profile->PolyraControl->mapToGlobal(at), QPoint(), QPoint(0, 120),
                                   Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
                    QApplication::sendEvent(profile->PolyraControl, &in);
                    ASSERT_GT(profile->LseGrx()->ViewScaleX, scale * 1.1) << "the wheel did not zoom";
                }
                if (steps % 3)
                    continue;
                profile->PolyraControl->repaint();
                Pump();
                const TBandCheck check{lse, std::string(shortTangents ? "short tangents" : "the sample") + " at " +
                                                std::to_string(size.width()) + ", " + std::to_string(steps) +
                                                " wheel steps in"};
                tangents += check.GradeTangents();
                check.GroundCells();
                check.StationColumns();
            }
            EXPECT_GE(tangents, 3u) << "hardly a tangent written at " << size.width();
        }
    }
}

// The band's values come from the design's own numbers, each rounded once
// to the three decimals it is written with, never from numbers rounded
// first. A grade line of non-round vertices (100, 100.00049), (200,
// 101.38089), (300.0004, 101), (400.0006, 102), worked out by hand: its
// tangents rise 1.3804 % over 100 m ("1.380"; from rounded vertices 1.381 /
// 100 = "1.381"), fall 0.38089 / 100.0004 = 0.380875 % ("-0.381") and rise
// 1 / 100.0002 = 0.999998 % over 100.0002 m ("1.000" over "100.000"; from
// rounded stations 400.001 - 300.000 = "100.001"). With the ground at the
// station 0+100 set to 99.9996 m, the height difference there is 100.00049
// - 99.9996 = 0.00089 m ("0.001"; from rounded heights "0.000").
TEST_F(RoadDay, TheProfileBandWritesTheDesignsOwnNumbersRoundedOnce)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    TLse& lse = *Profile();
    TPolyLine& grade = *lse.Tex();
    ASSERT_GT(lse.Sections[lse.SectionsCount() - 1]->x, 400);
    ASSERT_EQ(lse.Sections[5]->x, 100);
    while (grade.PIList.Count() > 0)
        grade.PIList.Delete(grade.PIList.Count() - 1);
    const double vertices[4][2] = {{100, 100.00049}, {200, 101.38089}, {300.0004, 101}, {400.0006, 102}};
    for (const auto& v : vertices)
        grade.Addpoint(-1, v[0], v[1])->_ArcRadius = 0;
    grade.CalcAllPIs();
    ASSERT_EQ(grade.PIList.Count(), 4);
    lse.Fys()->Points[5]->y = 99.9996;
    lse.Fys()->Points[5]->Valid = true;
    // (from, to, slope, length) by hand
    const std::vector<std::tuple<double, double, std::string, std::string>> tangents = {
        {100, 200, "1.380", "100.000"}, {200, 300.0004, "-0.381", "100.000"}, {300.0004, 400.0006, "1.000", "100.000"}};
    std::vector<int> seen(tangents.size(), 0);
    bool differenceSeen = false;
    TLseForm* profile = ShowProfileDrawn(QSize(1366, 768), false);
    ASSERT_NE(profile, nullptr);
    ASSERT_NE(lse.Stripes, nullptr);
    lse.Stripes->StripeByCode(10)->Visible = true;
    // The whole grade line, then each third of it, across the window.
    const double views[][2] = {{60, 440}, {80, 230}, {180, 330}, {280, 430}};
    for (const auto& [left, right] : views) {
        const std::string where = "from " + std::to_string(left) + " to " + std::to_string(right);
        profile->LseGrx()->SetExtents(left, right, 90, 115);
        profile->PolyraControl->repaint();
        Pump();
        const std::vector<TStripeText>& slopes = lse.Stripes->StripeByCode(6)->Written;
        const std::vector<TStripeText>& lengths = lse.Stripes->StripeByCode(7)->Written;
        ASSERT_EQ(slopes.size(), lengths.size());
        for (size_t k = 0; k < slopes.size(); ++k)
            for (size_t j = 0; j < tangents.size(); ++j) {
                const auto& [from, to, slope, length] = tangents[j];
                if (slopes[k].X0 != from || slopes[k].X1 != to)
                    continue;
                EXPECT_EQ(slopes[k].Text, slope) << "tangent " << j << " " << where;
                EXPECT_EQ(lengths[k].Text, length) << "tangent " << j << " " << where;
                ++seen[j];
            }
        for (const TStripeText& t : lse.Stripes->StripeByCode(10)->Written)
            if (t.X0 == 100) {
                EXPECT_EQ(t.Text, "0.001") << where;
                differenceSeen = true;
            }
    }
    for (size_t j = 0; j < tangents.size(); ++j)
        EXPECT_GT(seen[j], 0) << "tangent " << j << " never written";
    EXPECT_TRUE(differenceSeen);
}

// With values interpolated along the stations (every 20 m, then every 7.5
// m), the chainage and ground elevation rows write at the same places, the
// grade line's rows and the names only at places of those, each name at its
// own station; at the zoom the profile opens with and six wheel steps in.
TEST_F(RoadDay, TheInterpolatedBandRowsWriteAtTheSamePlaces)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    TLse& lse = *Profile();
    lse.Interpolate = true;
    for (const double interval : {20.0, 7.5}) {
        lse.Interp_Interval = interval;
        TLseForm* profile = ShowProfileDrawn(QSize(1366, 768), false);
        ASSERT_NE(profile, nullptr);
        Form->Action("mi_ZoomExtents")->trigger();
        Pump();
        QWidget* control = profile->PolyraControl;
        const QPoint at(control->width() / 3, control->height() / 3);
        for (int steps = 0; steps <= 6; ++steps) {
            if (steps > 0) {
                QWheelEvent in(at, control->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                               Qt::NoModifier, Qt::NoScrollPhase, false);
                QApplication::sendEvent(control, &in);
            }
            if (steps % 6)
                continue;
            control->repaint();
            Pump();
            const TBandCheck check{lse, "every " + std::to_string(interval) + " m, " + std::to_string(steps) +
                                            " wheel steps in"};
            const auto places = [&check](int32_t Code) {
                std::vector<double> x;
                for (const TStripeText& t : check.Row(Code).Written)
                    x.push_back(t.X0);
                return x;
            };
            const std::vector<double> chainages = places(2);
            EXPECT_GE(chainages.size(), 5u) << check.Where;
            EXPECT_EQ(places(0), chainages) << check.Where;
            for (const int32_t code : {1, 5, 8})
                for (const double x : places(code))
                    EXPECT_TRUE(std::find(chainages.begin(), chainages.end(), x) != chainages.end())
                        << check.Where << ": row " << code << " wrote at " << x << ", under no chainage";
            for (const TStripeText& t : check.Row(2).Written)
                EXPECT_NEAR(TBandCheck::Number(t.Text), t.X0 + lse.StartKilometer(), 0.0006) << check.Where;
            for (const TStripeText& t : check.Row(1).Written) {
                const int32_t i = check.StationAt(t.X0);
                ASSERT_GE(i, 0) << check.Where << ": a name at " << t.X0 << ", no station";
                EXPECT_EQ(t.Text, lse.Sections[i]->Name) << check.Where;
            }
            check.GradeTangents();
        }
    }
    lse.Interpolate = false;
}

// The measure's labels were 4 units of the view high: 2-pixel scribbles in
// the plan as it opens (about 2 m a pixel), digits of a hundred pixels in
// the section window zoomed to a carriageway. Through the main window's
// Measure Distance, in the plan and in the section window, as they open and
// three and six wheel steps in: every label is of one height in pixels, one
// that reads. And in the docked layout the plan's bar had no room for the
// distance, Dh and slope: each of them is shown whole, inside the bar.
TEST_F(RoadDay, TheMeasuresLabelsAreOneReadableHeightAtEveryZoomAndItsValuesShowInTheBar)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    // The first: the plan as wide as the docked layout leaves it at 1366 x
    // 768, between the inspector and the 3D window (the last size is the
    // one the window keeps for the next start, as after the other tests).
    for (const QSize size : {QSize(650, 768), QSize(1366, 768), QSize(1600, 1000)}) {
        Form->resize(size);
        Pump();
        for (const bool plan : {true, false}) {
            TCommonForm* window = nullptr;
            if (plan) {
                ASSERT_NO_FATAL_FAILURE(ShowPlan());
                window = Plan;
            } else {
                window = ShowSections();
            }
            ASSERT_NE(window, nullptr);
            const std::string where = std::string(plan ? "plan" : "sections") + " at " + std::to_string(size.width());
            Form->Action("mi_ZoomExtents")->trigger();
            Pump();
            QWidget* control = window->PolyraControl;
            const QPoint centre(control->width() / 2, control->height() / 2);
            std::vector<double> heights;
            for (int steps = 0; steps <= 6; ++steps) {
                if (steps > 0) {
                    QWheelEvent in(centre, control->mapToGlobal(centre), QPoint(), QPoint(0, 120), Qt::NoButton,
                                   Qt::NoModifier, Qt::NoScrollPhase, false);
                    QApplication::sendEvent(control, &in);
                }
                if (steps % 3)
                    continue;
                Form->Action("mi_CalcDist")->trigger();
                ASSERT_EQ(window->MouseFunc(), 170) << where;
                const QPoint first = centre - QPoint(60, -20), pointer = centre + QPoint(70, -40);
                QTest::mouseMove(control, first);
                QTest::mouseClick(control, Qt::LeftButton, {}, first);
                QMouseEvent move(QEvent::MouseMove, pointer, control->mapToGlobal(pointer), Qt::NoButton,
                                 Qt::NoButton, Qt::NoModifier);
                QApplication::sendEvent(control, &move);
                control->repaint();
                Pump();
                ASSERT_FALSE(window->MeasureLabelBounds.empty()) << where << ", " << steps << " steps";
                for (const polyra::vcTRectangle& b : window->MeasureLabelBounds) {
                    // The boxes keep 2 pixels free round the text.
                    const double h = b.Bottom - b.Top - 4;
                    EXPECT_GE(h, 9) << where << ", " << steps << " steps: a label " << h << " pixels high";
                    EXPECT_LE(h, 24) << where << ", " << steps << " steps: a label " << h << " pixels high";
                    heights.push_back(h);
                }
                if (plan && steps == 0) {
                    const TCommonStatusBar& bar = *window->StatusBar;
                    ASSERT_NE(window->CurrentMsgArray()[3].s.find("Dh: "), std::string::npos)
                        << where << ": the pointer is over the terrain";
                    for (const int panel : {2, 3}) {
                        const std::string& text = window->CurrentMsgArray()[static_cast<size_t>(panel)].s;
                        const QRect r = bar.PanelRects()[static_cast<size_t>(panel)];
                        EXPECT_EQ(bar.ShownText(panel).toStdString(), text) << where;
                        EXPECT_TRUE(r.left() >= 0 && r.right() < bar.width() && r.bottom() < bar.height() &&
                                    bar.fontMetrics().horizontalAdvance(QString::fromStdString(text)) < r.width())
                            << where << ": \"" << text << "\" outside the bar";
                    }
                }
                QTest::mouseClick(control, Qt::RightButton, {}, pointer);
                ASSERT_EQ(window->MouseFunc(), 0) << where;
            }
            ASSERT_FALSE(heights.empty());
            EXPECT_EQ(*std::min_element(heights.begin(), heights.end()),
                      *std::max_element(heights.begin(), heights.end()))
                << where << ": the labels change height with the zoom";
        }
    }
}

// The developer's "(*)K_Debug" submenu sat in every user's Parcels menu: it
// is there, as Tools' "(*)" entries, only with the internal features on.
TEST_F(RoadDay, TheParcelsDebugSubmenuShowsOnlyWithTheInternalFeatures)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_NO_FATAL_FAILURE(ShowPlan());
    QAction* debug = nullptr;
    for (QAction* a : Form->findChildren<QAction*>("m_KDebug"))
        debug = a;
    if (!debug)
        for (QAction* a : Plan->findChildren<QAction*>("m_KDebug"))
            debug = a;
    ASSERT_NE(debug, nullptr);
    QMenu* parcels = nullptr;
    for (QObject* o : debug->associatedObjects())
        if (auto* m = qobject_cast<QMenu*>(o))
            parcels = m;
    ASSERT_NE(parcels, nullptr);
    const bool saved = InternalFeaturesEnabled;
    for (const bool internal : {false, true, false}) {
        InternalFeaturesEnabled = internal;
        parcels->popup(QPoint(10, 10));
        Pump();
        EXPECT_EQ(debug->isVisible(), internal) << internal;
        parcels->hide();
        Pump();
    }
    InternalFeaturesEnabled = saved;
}

// A balancing line placed on the curve is one step of the profile's
// history: the main window's Undo takes it off with its table, Redo puts it
// back at its level, and the plan's history is left as it was.
TEST_F(RoadDay, TheMainWindowsUndoTakesOffABalancingLineAndRedoPutsItBack)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    const size_t planBlocks = Form->Project->OrizUndo->UndoCaptions().size();
    TLseForm* profile = ShowProfile();
    ASSERT_NE(profile, nullptr);
    profile->bt_Bruckner->trigger();
    ASSERT_NE(Profile()->BrucknerLine, nullptr) << MessageTexts();
    TLse& lse = *Profile();
    ASSERT_EQ(Form->ActiveUndo(), lse.LseUndo.get());
    const size_t steps = lse.LseUndo->UndoCaptions().size();
    ASSERT_NO_FATAL_FAILURE(AddBalancingLine(*profile));
    ASSERT_EQ(lse.BrucknerLine->DistrLines.Count(), 1) << MessageTexts();
    const double level = lse.BrucknerLine->DistrLines.getitem(0)->Level();
    const int32_t rows = lse.BrucknerLine->MovementTable.RowCount();
    ASSERT_GT(rows, 0);
    ASSERT_EQ(lse.LseUndo->UndoCaptions().size(), steps + 1);
    EXPECT_EQ(lse.LseUndo->UndoCaptions().front(), TranslateText("Νέα γραμμή διανομής"));
    ASSERT_TRUE(Form->Action("mi_Undo")->isEnabled());
    EXPECT_EQ(Form->Action("bUndo")->toolTip().toStdString(), TranslateText("Νέα γραμμή διανομής"));

    Form->Action("mi_Undo")->trigger();
    Pump();
    ASSERT_NE(lse.BrucknerLine, nullptr);
    EXPECT_EQ(lse.BrucknerLine->DistrLines.Count(), 0);
    EXPECT_EQ(lse.LseUndo->UndoCaptions().size(), steps);
    EXPECT_EQ(Form->Project->OrizUndo->UndoCaptions().size(), planBlocks);
    ASSERT_TRUE(Form->Action("mi_Redo")->isEnabled());
    Form->Action("mi_Redo")->trigger();
    Pump();
    ASSERT_NE(lse.BrucknerLine, nullptr);
    ASSERT_EQ(lse.BrucknerLine->DistrLines.Count(), 1);
    EXPECT_EQ(lse.BrucknerLine->DistrLines.getitem(0)->Level(), level);
    EXPECT_EQ(lse.BrucknerLine->MovementTable.RowCount(), rows);
    // The view shows the line again: a repaint after the step is whole.
    profile->PolyraControl->repaint();
    Pump();
}

// Profile (Bruckner) > New balancing line with its points typed: Enter
// opens the input form, the point typed and Enter, three times (the level,
// then the two crossings it joins), as the command's prompts ask. The input
// form opened with the keys on its OK button: the numbers typed went
// nowhere, and Enter (or Tab to Cancel and Enter) gave the pointer's place
// or nothing, so that the line never came. The same line as three clicks
// on the curve make.
TEST_F(RoadDay, ABalancingLineTypedInTheInputFormIsMadeAsTheClickedOne)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    TLseForm* profile = ShowProfile();
    ASSERT_NE(profile, nullptr);
    profile->bt_Bruckner->trigger();
    Pump();
    ASSERT_NE(Profile()->BrucknerLine, nullptr) << MessageTexts();
    TLse& lse = *Profile();
    const TLine& curve = *lse.BrucknerLine->Bruckner;
    double lo = curve.getpoint(0)->Y, hi = lo;
    for (int32_t i = 1; i < curve.Count(); ++i) {
        lo = std::min(lo, curve.getpoint(i)->Y);
        hi = std::max(hi, curve.getpoint(i)->Y);
    }
    const double level = (lo + hi) / 2;
    std::vector<double> crossings;
    for (int32_t i = 1; i < curve.Count() && crossings.size() < 2; ++i) {
        const TLinePoint& a = *curve.getpoint(i - 1);
        const TLinePoint& b = *curve.getpoint(i);
        if ((a.Y - level) * (b.Y - level) < 0)
            crossings.push_back(a.X + (level - a.Y) / (b.Y - a.Y) * (b.X - a.X));
    }
    ASSERT_EQ(crossings.size(), 2u);
    TGrxLse& view = *profile->LseGrx();
    view.ZoomExtents();
    profile->PolyraControl->repaint();
    Pump();
    QAction* button = profile->findChild<QAction*>("bt_LseNewDistrLine");
    ASSERT_TRUE(button && button->isEnabled());
    button->trigger();
    Pump();
    QWidget* control = profile->PolyraControl;
    // The pointer over the view, away from the points typed.
    QTest::mouseMove(control, QPoint(control->width() / 3, control->height() / 3));
    int forms = 0;
    const auto typed = [&](double X, double Y) {
        profile->ExecDialog = [&, X, Y](QDialog& d) {
            auto* form = dynamic_cast<TInpXYCForm*>(&d);
            if (!form)
                return int(QDialog::Rejected);
            ++forms;
            return vialtro::testing::TypePointInDialog(d, form->edtX, form->edtY, X, Y);
        };
        QTest::keyClick(control, Qt::Key_Return);
        Pump();
        profile->ExecDialog = nullptr;
    };
    typed((crossings[0] + crossings[1]) / 2, level);
    EXPECT_EQ(profile->MouseFunc(), 401) << "the level taken, the first crossing asked for";
    typed(crossings[0], level);
    EXPECT_EQ(profile->MouseFunc(), 401) << "the first crossing taken, the second asked for";
    typed(crossings[1], level);
    EXPECT_EQ(forms, 3);
    EXPECT_EQ(profile->MouseFunc(), 0) << "the third point ends the command\n" << MessageTexts();
    ASSERT_EQ(lse.BrucknerLine->DistrLines.Count(), 1) << MessageTexts();
    const TDistributionLine& line = *lse.BrucknerLine->DistrLines.getitem(0);
    // The level typed, or the curve's ordinate within 4 pixels of it.
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    view.PixelToWorld(0, 0, x0, y0);
    view.PixelToWorld(0, 4, x1, y1);
    EXPECT_NEAR(line.Level(), level, std::fabs(y1 - y0) + 1e-6);
    EXPECT_NEAR(line.LeftX(), crossings[0], 1.0);
    EXPECT_NEAR(line.RightX(), crossings[1], 1.0);
}

// A section changed and computed after the curve was built: the mode
// offers the rebuild from the set as it is now.
TEST_F(RoadDay, ASectionComputedAfterTheCurveIsWhatARebuildReads)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    TLseForm* profile = ShowProfile();
    ASSERT_NE(profile, nullptr);
    profile->bt_Bruckner->trigger();
    ASSERT_NE(Profile()->BrucknerLine, nullptr) << MessageTexts();
    const int32_t build = Profile()->BrucknerLine->SecBuildNo;
    profile->bt_MhkoState->trigger();
    TDiaForm* sections = ShowSections();
    ASSERT_NE(sections, nullptr);
    ASSERT_NE(sections->SectionControlForm, nullptr);
    RaiseGround(*sections->Sec->Diatomh);
    QPushButton* compute = sections->SectionControlForm->D_CalcDiatomh;
    ASSERT_TRUE(compute->isEnabled());
    compute->click();
    ASSERT_NE(Sections()->BuildInfo().SecBuildNo, build) << MessageTexts();
    profile = ShowProfile();
    ASSERT_NE(profile, nullptr);
    Messages.clear();
    Answers = {mrYes};
    profile->bt_Bruckner->trigger();
    ASSERT_EQ(Messages.size(), 1u) << MessageTexts();
    EXPECT_EQ(Messages[0].Text.rfind(TranslateText("Οι διατομές έχουν μεταβληθεί."), 0), 0u) << Messages[0].Text;
    EXPECT_EQ(Profile()->LseMode, 3);
    EXPECT_EQ(Profile()->BrucknerLine->SecBuildNo, Sections()->BuildInfo().SecBuildNo);
}

// ---- the walls of a project saved without them ----

// The sample's section sets were saved with empty wall libraries. The
// first wall window opened on a set (the wall library, the wall insertion
// dialog, the batch wall insertion) lists the default walls of the
// library folder. After an insertion dialog the set's library holds them
// and the project asks to be saved; walls the user deletes afterwards are
// not brought back. The library window left as it came takes them out
// again.
// (Only new projects took the default walls, so every wall window of the
// sample listed nothing.)
class RoadDayWalls : public RoadDay, public ::testing::WithParamInterface<int> {};

TEST_P(RoadDayWalls, AProjectWithoutWallsListsTheDefaultWallsInItsFirstWallWindow)
{
    RegisterSectionLibraryCommands();
    RegisterBatchSectionCommands();
    ASSERT_NO_FATAL_FAILURE(Open());
    // The library folder holds the Greek walls the program ships, as
    // installed, and the settings name them as the program's start does.
    const std::string walls = DefaultWallsFile;
    DefaultWallsFile = "EL/CrossSections/Default.KST";
    struct TPutBack {
        std::string File;
        ~TPutBack() { DefaultWallsFile = File; }
    } putBack{walls};
    const std::filesystem::path shipped = std::filesystem::path(VIALTRO_TEST_DATA).parent_path().parent_path().parent_path() /
                                          "resources" / "library" / DefaultWallsFile;
    std::filesystem::create_directories((LibraryFolder / DefaultWallsFile).parent_path());
    std::filesystem::copy_file(shipped, LibraryFolder / DefaultWallsFile,
                               std::filesystem::copy_options::overwrite_existing);
    TToixiaLib defaults;
    ASSERT_GT(LoadDefaultWalls(defaults), 0) << "the walls of the library folder";
    std::vector<std::string> tables;
    for (const auto& m : defaults.Matrixes)
        tables.push_back(m->GetName());
    struct TWindow {
        const char* Command;
        std::function<QComboBox*(QDialog&)> Tables;
    };
    const TWindow windows[] = {
        {"Βιβλιοθήκη Τοιχίων",
         [](QDialog& d) {
             auto* f = dynamic_cast<TD_ToixiaEditForm*>(&d);
             return f ? f->cmbMatrix : nullptr;
         }},
        {"Εισαγωγή Τοιχίου",
         [](QDialog& d) {
             auto* f = dynamic_cast<TD_NewToixioDlg*>(&d);
             return f ? f->cmb_ToixMatr : nullptr;
         }},
        {"Εισαγωγή Τοιχίων",
         [](QDialog& d) {
             auto* f = dynamic_cast<TD_MazToixiaForm*>(&d);
             return f ? f->cbMatrix : nullptr;
         }},
    };
    const TWindow& w = windows[GetParam()];
    TDiaForm* window = ShowSections();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(Sections()->ToixiaLib.Count(), 0) << "the sample holds no walls";
    ASSERT_FALSE(Form->ProjectModified());
    // The window as it shows: the names in its table list.
    std::vector<std::string> listed;
    int shown = 0;
    window->ExecDialog = [&](QDialog& d) {
        ++shown;
        d.show();
        Pump();
        listed.clear();
        if (QComboBox* list = w.Tables(d))
            for (int i = 0; i < list->count(); ++i)
                listed.push_back(list->itemText(i).toStdString());
        d.hide();
        return int(QDialog::Rejected);
    };
    QAction* command = window->findChild<QAction*>(w.Command);
    ASSERT_NE(command, nullptr) << w.Command;
    ASSERT_TRUE(command->isEnabled()) << w.Command;
    command->trigger();
    ASSERT_EQ(shown, 1) << w.Command << "\n" << MessageTexts();
    EXPECT_EQ(listed, tables) << w.Command;
    if (GetParam() == 0) {
        // The library left as it came: the set is as it was, and its next
        // window offers the walls again (the library window marks what
        // the user changes in it).
        EXPECT_EQ(Sections()->ToixiaLib.Count(), 0);
        EXPECT_FALSE(Form->ProjectModified()) << w.Command;
        command->trigger();
        ASSERT_EQ(shown, 2);
        EXPECT_EQ(listed, tables) << w.Command;
        window->ExecDialog = nullptr;
        return;
    }
    EXPECT_EQ(Sections()->ToixiaLib.Count(), defaults.Count());
    EXPECT_TRUE(Form->ProjectModified()) << w.Command;
    // Deleted by the user, they stay deleted.
    Sections()->ToixiaLib.Clear();
    command->trigger();
    ASSERT_EQ(shown, 2);
    EXPECT_TRUE(listed.empty()) << w.Command;
    window->ExecDialog = nullptr;
}

INSTANTIATE_TEST_SUITE_P(EachWallWindow, RoadDayWalls, ::testing::Values(0, 1, 2));

// ---- undo in the section window ----

// A point dragged in a section is undone and redone by the main window's
// Undo and Redo and by its Undo list, from the section's own history; the
// plan's history is left as it was.
TEST_F(RoadDay, TheMainWindowsUndoActsOnTheSectionWindowsOwnHistory)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    const size_t planBlocks = Form->Project->OrizUndo->UndoCaptions().size();
    TDiaForm* window = ShowSections();
    ASSERT_NE(window, nullptr);
    TDiatomh* d = window->Sec->Diatomh;
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(Form->Action("mi_Undo")->isEnabled());
    TSectionPoint p;
    ASSERT_NO_FATAL_FAILURE(DragSectionPoint(*window, p));
    EXPECT_EQ(Form->ActiveUndo(), d->SecUndo.get());
    ASSERT_TRUE(Form->Action("mi_Undo")->isEnabled());
    ASSERT_EQ(d->SecUndo->UndoCaptions().size(), 1u);
    const std::string caption = d->SecUndo->UndoCaptions().front();
    EXPECT_EQ(Form->Action("bUndo")->toolTip().toStdString(), caption);

    Form->Action("mi_Undo")->trigger();
    EXPECT_TRUE(At(*window, p, p.X0, p.Y0));
    EXPECT_FALSE(Form->Action("mi_Undo")->isEnabled()) << "the entry leaves the list";
    EXPECT_EQ(Form->Project->OrizUndo->UndoCaptions().size(), planBlocks);
    ASSERT_TRUE(Form->Action("mi_Redo")->isEnabled());
    Form->Action("mi_Redo")->trigger();
    EXPECT_TRUE(At(*window, p, p.X, p.Y));

    // The Undo list's entry undoes it too.
    QMenu* list = Form->Action("bUndo")->menu();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->actions().size(), 1);
    EXPECT_EQ(list->actions()[0]->text().toStdString(), caption);
    list->actions()[0]->trigger();
    EXPECT_TRUE(At(*window, p, p.X0, p.Y0));
    EXPECT_EQ(Form->Project->OrizUndo->UndoCaptions().size(), planBlocks);
}

// The plan's inspector showing a vertex while the section window undoes:
// the plan's vertex stays dragged, and the plan shown again paints its
// inspector; the plan's own undo then brings the vertex back and the
// inspector lets go of the vertex it replaced.
TEST_F(RoadDay, UndoInTheSectionWindowLeavesThePlanAndItsInspectorWhole)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_NO_FATAL_FAILURE(DragVertex());
    const int k5 = VertexK5();
    const double moved = Road->iPI(k5)->X;
    // The dragged vertex stays the plan's current item, shown in its
    // inspector.
    Form->HorInspectorForm->show();
    Form->HorInspectorForm->Refill();
    Form->HorInspectorForm->grab();
    ASSERT_FALSE(Form->HorInspectorForm->Presenter().Reader.ItemGroups.empty());
    const size_t planBlocks = Form->Project->OrizUndo->UndoCaptions().size();
    ASSERT_GT(planBlocks, 0u);

    TDiaForm* window = ShowSections();
    ASSERT_NE(window, nullptr);
    Form->Action("mi_Undo")->trigger();
    EXPECT_EQ(Road->iPI(k5)->X, moved) << "the section window undid the plan";
    EXPECT_EQ(Form->Project->OrizUndo->UndoCaptions().size(), planBlocks);

    ASSERT_NO_FATAL_FAILURE(ShowPlan());
    Form->HorInspectorForm->show();
    Form->HorInspectorForm->grab();
    Pump();
    // The plan's own undo replaces the vertex; its inspector lets go of it.
    Form->Action("mi_Undo")->trigger();
    EXPECT_NE(Road->iPI(k5)->X, moved);
    EXPECT_EQ(Form->Project->OrizUndo->UndoCaptions().size(), planBlocks - 1);
    Form->HorInspectorForm->grab();
    EXPECT_EQ(Plan->Grx()->SelectedCount(), 0);
}

// An undo in one window lets go of what every other window's inspector
// showed: the plan's inspector, holding a vertex, is refilled empty when
// the profile's history steps.
TEST_F(RoadDay, AnUndoRefillsTheInspectorsOfTheOtherWindows)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    const int k5 = VertexK5();
    ASSERT_GT(k5, 0);
    Plan->Grx()->ZoomExtents();
    QTest::keyClick(Plan->PolyraControl, Qt::Key_1, Qt::AltModifier);
    QTest::keyClick(Plan->PolyraControl, Qt::Key_2, Qt::AltModifier);
    Click(Plan->PolyraControl, Pixel(*Plan->Grx(), Road->iPI(k5)->X, Road->iPI(k5)->Y));
    ASSERT_GT(Plan->Grx()->SelectedCount(), 0);
    Form->HorInspectorForm->Refill();
    ASSERT_FALSE(Form->HorInspectorForm->Presenter().Reader.ItemGroups.empty());
    TLseForm* profile = ShowProfile();
    ASSERT_NE(profile, nullptr);
    ASSERT_GT(Profile()->MandatoryPoints.Count(), 0);
    profile->DelAllMandatoryPointsClick();
    Form->Action("mi_Undo")->trigger();
    EXPECT_GT(Profile()->MandatoryPoints.Count(), 0);
    EXPECT_EQ(Plan->Grx()->SelectedCount(), 0);
    EXPECT_TRUE(Form->HorInspectorForm->Presenter().Reader.ItemGroups.empty());
}

// ---- the plan's previews ----

// The pixels of an image in which one channel (0 red, 1 green) stands
// out: the lines of a colour, antialiased.
int PixelsOf(const QImage& Image, int Channel)
{
    int n = 0;
    for (int y = 0; y < Image.height(); ++y)
        for (int x = 0; x < Image.width(); ++x) {
            const QRgb p = Image.pixel(x, y);
            const int main = Channel == 0 ? qRed(p) : qGreen(p), other = Channel == 0 ? qGreen(p) : qRed(p);
            n += main > 120 && other < 90 && qBlue(p) < 90;
        }
    return n;
}

// The two previews opened from the View menu with the road current: the
// ground profile shows the road's ground line (green) and grade line
// (red) whole, at any size and after its zoom to extents; the two windows
// open side by side.
TEST_F(RoadDay, TheGroundProfilePreviewShowsTheGroundAndTheGradeLineAndTheTwoOpenApart)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    Plan->Grx()->SetCurrentItem(Road);
    TLseGroundForm* lse = GroundPreviews().Lse;
    TSecGroundForm* sec = GroundPreviews().Sec;
    ASSERT_TRUE(lse && sec);
    // The size the program's layouts give them.
    lse->resize(256, 256);
    sec->resize(256, 256);
    Form->Action("mi_LseGroundWindow")->trigger();
    Form->Action("mi_SecGroundWindow")->trigger();
    Pump();
    ASSERT_TRUE(lse->isVisible() && sec->isVisible());
    if (lse->Floating() && sec->Floating()) {
        EXPECT_FALSE(lse->frameGeometry().intersects(sec->frameGeometry()))
            << lse->frameGeometry().x() << "," << lse->frameGeometry().y() << " " << lse->width() << " "
            << sec->frameGeometry().x() << "," << sec->frameGeometry().y();
    }
    for (const QSize size : {QSize(256, 256), QSize(600, 300)}) {
        lse->resize(size);
        Pump();
        lse->mi_ZoomExtents->trigger();
        const QImage shot = lse->pnl->grab().toImage();
        EXPECT_GT(PixelsOf(shot, 1), size.width() / 2) << "the ground line, at " << size.width();
        EXPECT_GT(PixelsOf(shot, 0), size.width() / 2) << "the grade line, at " << size.width();
    }
}

// The ground profile shown, the roads picked by their line in the plan:
// the preview followed no pick (only its zoom button repainted it), after
// Undo of a road's creation it still named that road, and its paint worked
// out the ground line of a road with none into the road set, so that
// Close asked to save a project nobody had changed.
TEST_F(RoadDay, TheGroundProfileFollowsThePlansPickAndWritesNothingIntoTheProject)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    Form->resize(1366, 768);
    TLseGroundForm* lse = GroundPreviews().Lse;
    ASSERT_NE(lse, nullptr);
    lse->resize(420, 300);
    Form->Action("mi_LseGroundWindow")->trigger();
    Pump();
    ASSERT_TRUE(lse->isVisible());
    ASSERT_FALSE(Form->Project->DiffersFromFile());
    const QString none = QString::fromStdString(TranslateText("Δεν έχετε επιλέξει δρόμο."));
    QWidget* control = Plan->PolyraControl;
    QTest::keyClick(control, Qt::Key_1, Qt::AltModifier);
    QTest::keyClick(control, Qt::Key_2, Qt::AltModifier);
    const auto pickAt = [&](double X, double Y) {
        Plan->Grx()->SetExtents(X - 150, X + 150, Y - 150, Y + 150);
        control->repaint();
        Pump();
        Click(control, Pixel(*Plan->Grx(), X, Y));
    };
    // The Main alignment, which has a ground line, and a road without one.
    TRoad* withoutGround = nullptr;
    for (const auto& r : dynamic_cast<THoriz&>(*Form->Project->Horiz).RoadList)
        if (TDiagrammata* d = RoadDiagrams(*r); r->Calculated && d && !d->DiagrammaByCode(11) && !r->IsRoadClosed())
            withoutGround = r.get();
    ASSERT_NE(withoutGround, nullptr) << "the sample has a road whose ground line is not stored";
    for (TRoad* road : {Road, withoutGround}) {
        SCOPED_TRACE(road->Name());
        Plan->Grx()->ClearSelected();
        Plan->SelectionChanged();
        Pump();
        ASSERT_EQ(lse->StatusPanel0->text(), none);
        const int32_t diagrams = RoadDiagrams(*road)->Count();
        TRealPoint p;
        const double middle = road->iPI(-1)->KKiloPos / 2;
        ASSERT_NE(road->ItemsofAxis(middle, p), Undefined);
        pickAt(p.xi, p.yi);
        ASSERT_EQ(Plan->CurrentRoad(), road) << "the click picks the road";
        EXPECT_EQ(lse->StatusPanel0->text().toStdString(), road->Name()) << "the pick repaints the preview";
        const QImage shot = lse->pnl->grab().toImage();
        EXPECT_GT(PixelsOf(shot, 1), 100) << "the ground line is drawn";
        EXPECT_EQ(RoadDiagrams(*road)->Count(), diagrams) << "the road set is not written";
        EXPECT_FALSE(Form->Project->DiffersFromFile()) << "Close would ask to save";
    }
    // A road drawn away from the sample's, then taken back by Undo.
    const double x = 475000, y = 4203000;
    Plan->Grx()->SetExtents(x - 200, x + 200, y - 200, y + 200);
    control->repaint();
    Pump();
    const size_t roads = dynamic_cast<THoriz&>(*Form->Project->Horiz).RoadList.size();
    Plan->Command("mi_NewRoad")->trigger();
    Pump();
    for (const auto& [px, py] : {std::pair{x - 150, y}, std::pair{x, y + 120}, std::pair{x + 150, y}}) {
        const QPoint at = Pixel(*Plan->Grx(), px, py);
        QTest::mouseMove(control, at);
        QTest::mouseClick(control, Qt::LeftButton, {}, at);
        Pump();
    }
    QTest::keyClick(control, Qt::Key_Escape);
    Pump();
    ASSERT_EQ(dynamic_cast<THoriz&>(*Form->Project->Horiz).RoadList.size(), roads + 1);
    const std::string made = dynamic_cast<THoriz&>(*Form->Project->Horiz).RoadList.back()->Name();
    pickAt(x, y + 120);
    ASSERT_EQ(lse->StatusPanel0->text().toStdString(), made);
    Form->Action("mi_Undo")->trigger();
    Pump();
    ASSERT_EQ(dynamic_cast<THoriz&>(*Form->Project->Horiz).RoadList.size(), roads);
    EXPECT_NE(lse->StatusPanel0->text().toStdString(), made) << "the preview names the road Undo took away";
    lse->pnl->grab();
    Form->CloseFile(false);
    Pump();
}

// ---- the terrain and the road polygon ----

// Convert to DEM changes the terrain and its commands only: the printing
// menu stays enabled, the print pages and vertex tables stay shown, the
// lock buttons stay as they were.
TEST_F(RoadDay, ConvertingTheTerrainToADemLeavesThePrintingMenuAndThePagesAsTheyWere)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    auto* view = dynamic_cast<TGrxOriz*>(Plan->Grx());
    ASSERT_NE(view, nullptr);
    QAction* printing = Plan->Command("m_Print");
    ASSERT_NE(printing, nullptr);
    const bool printingOn = printing->isEnabled(), pagesShown = view->ViewVars.PlaisiaVisible,
               pagesPicked = view->ViewVars.EktypSelectable, printButton = Plan->bStatePrint->isChecked();
    ASSERT_TRUE(printingOn);
    ASSERT_TRUE(pagesShown);
    TTerrain* terrain = dynamic_cast<TTerrainSet&>(*Form->Project->TerrainSet).CurrentTerrain;
    ASSERT_NE(terrain, nullptr);
    ASSERT_EQ(terrain->TerrainMode, 0);
    Answers = {mrYes};
    Plan->ExecDialog = [](QDialog& D) {
        auto* input = qobject_cast<QInputDialog*>(&D);
        if (!input)
            return int(QDialog::Rejected);
        input->setTextValue("20");
        return int(QDialog::Accepted);
    };
    Plan->Command("mi_ConvertToDEM")->trigger();
    Plan->ExecDialog = nullptr;
    ASSERT_EQ(terrain->TerrainMode, 1) << MessageTexts();
    EXPECT_EQ(printing->isEnabled(), printingOn);
    EXPECT_EQ(Form->Action("m_Print") ? Form->Action("m_Print")->isEnabled() : printingOn, printingOn);
    EXPECT_EQ(view->ViewVars.PlaisiaVisible, pagesShown);
    EXPECT_EQ(view->ViewVars.EktypSelectable, pagesPicked);
    EXPECT_EQ(Plan->bStatePrint->isChecked(), printButton);
    // The terrain commands follow the raster.
    EXPECT_TRUE(Plan->Command("mi_ConvertToTIN")->isVisible());
    EXPECT_FALSE(Plan->Command("mi_ConvertToDEM")->isVisible());
    EXPECT_FALSE(Plan->Command("mi_SimplifyTerrain")->isVisible());
    EXPECT_FALSE(Plan->Command("btnNewTriangles")->isEnabled());
}

// The sample's own road polygon, exported and imported again: a new road
// on the old one's place, the view on its box, Zoom Extents on the
// project (not from the origin), and the import one undo step.
TEST_F(RoadDay, AnImportedRoadPolygonIsShownWhereItLiesAndUndoneInOneStep)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    const std::filesystem::path file = Root / "central.xyv";
    Plan->Grx()->SetCurrentItem(Road);
    Plan->ChooseFile = [&](bool, const std::string&, const std::string&) { return file.string(); };
    Plan->Command("mi_SaveAsciiRoad")->trigger();
    ASSERT_TRUE(std::filesystem::exists(file)) << MessageTexts();
    THoriz& plan = dynamic_cast<THoriz&>(*Form->Project->Horiz);
    const size_t roads = plan.RoadList.size(), sets = Form->Project->Manager->RoadSets.size();
    const size_t blocks = Form->Project->OrizUndo->UndoCaptions().size();
    Plan->Command("mi_LoadAsciiRoad")->trigger();
    Plan->ChooseFile = nullptr;
    ASSERT_EQ(plan.RoadList.size(), roads + 1) << MessageTexts();
    TRoad& added = *plan.RoadList.back();
    ASSERT_EQ(added.PICount(), Road->PICount());
    for (int i = 0; i < Road->PICount(); ++i) {
        EXPECT_NEAR(added.iPI(i)->X, Road->iPI(i)->X, 0.01) << i;
        EXPECT_NEAR(added.iPI(i)->Y, Road->iPI(i)->Y, 0.01) << i;
    }
    // The road's box holds its vertices and nothing far from them.
    const double w = added.GetmaxX() - added.GetminX(), h = added.GetmaxY() - added.GetminY();
    double minX = added.iPI(0)->X, maxX = minX, minY = added.iPI(0)->Y, maxY = minY;
    for (int i = 1; i < added.PICount(); ++i) {
        minX = std::min(minX, added.iPI(i)->X), maxX = std::max(maxX, added.iPI(i)->X);
        minY = std::min(minY, added.iPI(i)->Y), maxY = std::max(maxY, added.iPI(i)->Y);
    }
    EXPECT_LE(w, 2 * (maxX - minX) + 200);
    EXPECT_LE(h, 2 * (maxY - minY) + 200);
    // The view shows that box.
    double l, r, b, t;
    Plan->Grx()->GetExtents(l, r, b, t);
    EXPECT_LE(l, minX);
    EXPECT_GE(r, maxX);
    EXPECT_LE(b, minY);
    EXPECT_GE(t, maxY);
    EXPECT_LE(r - l, 4 * std::max(maxX - minX, maxY - minY) + 400) << l << " " << r;
    EXPECT_LE(t - b, 4 * std::max(maxX - minX, maxY - minY) + 400) << b << " " << t;
    // Zoom Extents: the project's items, not the origin.
    Plan->Grx()->ZoomExtents();
    Plan->Grx()->GetExtents(l, r, b, t);
    EXPECT_GT(l, minX - 20 * (maxX - minX)) << l;
    EXPECT_GT(b, minY - 20 * (maxY - minY)) << b;
    // One step undoes the import and one redoes it.
    ASSERT_TRUE(Form->Action("mi_Undo")->isEnabled());
    ASSERT_EQ(Form->Project->OrizUndo->UndoCaptions().size(), blocks + 1);
    Form->Action("mi_Undo")->trigger();
    EXPECT_EQ(plan.RoadList.size(), roads);
    EXPECT_EQ(Form->Project->OrizUndo->UndoCaptions().size(), blocks);
    Form->Action("mi_Redo")->trigger();
    EXPECT_EQ(plan.RoadList.size(), roads + 1);
    EXPECT_EQ(Form->Project->Manager->RoadSets.size(), sets + 1);
}

// A LandXML road of 1270 m from 0+000, read through the plan's File >
// Import > LandXML in the main window, whose ground line has a point every
// 200 m: its profile, shown in the window, has a ground height at every
// station up to 1+200, each the file's heights interpolated linearly there
// (worked out by hand: 16.5 + 0.75 x / 200 to 0+200, then 17.25 + 0.85 (x -
// 200) / 200, ...), the band's ground row writes them, and the window's
// messages say which stations lie past the file's last point.
TEST_F(RoadDay, ALandXmlGroundLineGivesEveryStationOfTheProfileItsInterpolatedHeight)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    TLseForm* profile = ImportAndShowProfile("survey.xml", R"(<?xml version="1.0"?>
<LandXML><Alignments><Alignment name="Survey road" staStart="0">
<CoordGeom><Line><Start>0 0</Start><End>0 1270</End></Line></CoordGeom>
<Profile><ProfSurf name="Ground"><PntList2D>0 16.5 200 17.25 400 18.1 600 17.6 800 18.9 1000 19.3 1200 19.05</PntList2D></ProfSurf>
</Profile></Alignment></Alignments></LandXML>
)", "Survey road");
    ASSERT_NE(profile, nullptr) << MessageTexts();
    const std::string messages = Plan->MessagesText();
    Form->Action("mi_ZoomExtents")->trigger();
    profile->PolyraControl->repaint();
    Pump();
    TLse& lse = *Profile();
    const TMhkoLine* ground = lse.Fys();
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(ground->Props.Name, "Ground");
    const int32_t n = lse.SectionsCount();
    ASSERT_EQ(ground->Points.Count(), n);
    ASSERT_NEAR(lse.Sections[n - 1]->x, 1270, 1e-6);
    const std::map<double, double> hand = {{0, 16.5},     {20, 16.575},   {40, 16.65},   {140, 17.025},
                                           {200, 17.25},  {300, 17.675},  {500, 17.85},  {700, 18.25},
                                           {900, 19.1},   {1100, 19.175}, {1200, 19.05}};
    int32_t found = 0, outside = 0;
    for (int32_t i = 0; i < n; ++i) {
        const double x = lse.Sections[i]->x;
        EXPECT_EQ(ground->Points[i]->Valid, x <= 1200 + 1e-6) << x;
        outside += x > 1200 + 1e-6;
        for (const auto& [at, h] : hand)
            if (std::abs(x - at) < 1e-6) {
                EXPECT_NEAR(ground->GetPointY(i), h, 1e-9) << x;
                ++found;
            }
    }
    EXPECT_EQ(found, static_cast<int32_t>(hand.size()));
    // The ground row writes those heights at the stations it shows.
    ASSERT_NE(lse.Stripes, nullptr);
    const std::vector<TStripeText>& written = lse.Stripes->StripeByCode(0)->Written;
    EXPECT_GE(written.size(), 5u);
    for (const TStripeText& t : written)
        for (const auto& [at, h] : hand)
            if (std::abs(t.X0 - at) < 1e-6) {
                EXPECT_EQ(t.Text, FixedText(h, 3)) << at;
            }
    // The stations past 1+200 are named, with their count.
    EXPECT_NE(messages.find("\"Ground\""), std::string::npos) << messages;
    EXPECT_NE(messages.find("1+270.00 (" ), std::string::npos) << messages;
    EXPECT_NE(messages.find(std::to_string(outside) + ")"), std::string::npos) << messages;
}

// File > Import > LandXML of a road whose grade line lies 80 m over its
// ground line: the profile showed the ground line's range alone and the
// grade line ran off the view. Shown after the import, without a zoom, the
// profile holds every ground point and every vertex of the grade line, as
// it does after the project is opened.
TEST_F(RoadDay, TheProfileOfAnImportedLandXmlRoadShowsEveryLineItBrought)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    const std::filesystem::path file = Root / "high.xml";
    std::ofstream(file) << R"(<?xml version="1.0"?>
<LandXML><Alignments><Alignment name="High road" staStart="0">
<CoordGeom><Line><Start>0 0</Start><End>0 400</End></Line></CoordGeom>
<Profile><ProfSurf name="Ground"><PntList2D>0 20 200 22 400 21</PntList2D></ProfSurf>
<ProfAlign name="Grade"><PVI>0 100</PVI><CircCurve radius="5000">200 104</CircCurve><PVI>400 101</PVI></ProfAlign>
</Profile></Alignment></Alignments></LandXML>
)";
    Form->resize(1366, 768);
    Set = ImportLandXml(file, "High road");
    ASSERT_NE(Set, nullptr) << MessageTexts();
    TLseForm* profile = ShowProfile();
    ASSERT_NE(profile, nullptr);
    profile->PolyraControl->repaint();
    Pump();
    TLse& lse = *Profile();
    ASSERT_EQ(lse.PLines.Count(), 1);
    TGrx& view = *profile->Grx();
    const int w = profile->PolyraControl->width(), h = profile->PolyraControl->height();
    ASSERT_GT(w, 100);
    ASSERT_GT(h, 100);
    auto* lseView = dynamic_cast<TGrxLse*>(&view);
    ASSERT_NE(lseView, nullptr);
    // Above the band rows and the diagram panel at the foot of the view.
    const double bottom = h - lseView->CarpetSpace() - lseView->DiagramPanelSpace();
    const auto shown = [&](double X, double Y) {
        double px = 0, py = 0;
        view.WorldToPixel(X, Y, px, py);
        return px >= 0 && px <= w && py >= 0 && py <= bottom;
    };
    const std::vector<std::pair<double, double>> hand = {{0, 20}, {200, 22}, {400, 21}, {0, 100}, {200, 104}, {400, 101}};
    for (const auto& [x, y] : hand)
        EXPECT_TRUE(shown(x, y)) << x << ", " << y;
}

// A 300 m LandXML road read through the plan's File > Import > LandXML in
// the main window, with two grade lines whose curve at (150, 103) does not
// fit its 150 m tangents: "Grade" of R 20,000 between +-2 % (599 of the
// profile's 601 stations had no grade elevation, and the messages said only
// "roads 1, grade lines 2") and "Flat" of R 1e9 between 2 and 2.028 %,
// which the line took for no curve and broke at the vertex. Each arrives
// with the largest radius that fits, by hand the shorter side over tan(|a2
// - a1| / 2) to the centimetre below (7,501.49 for "Grade"), and the
// window's messages name the grade line, the road, the vertex K1 and both
// radii; the band data has a grade elevation and a slope at every station.
TEST_F(RoadDay, ALandXmlGradeLineWhoseCurveDoesNotFitItsTangentsArrivesFittedAndSaysSo)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    TLseForm* profile = ImportAndShowProfile("short.xml", R"(<?xml version="1.0"?>
<LandXML><Alignments><Alignment name="Short road" staStart="0">
<CoordGeom><Line><Start>0 0</Start><End>0 300</End></Line></CoordGeom>
<Profile><ProfAlign name="Grade"><PVI>0 100</PVI><CircCurve radius="20000">150 103</CircCurve><PVI>300 100</PVI></ProfAlign>
<ProfAlign name="Flat"><PVI>0 100</PVI><CircCurve radius="1000000000">150 103</CircCurve><PVI>300 106.042</PVI></ProfAlign>
</Profile></Alignment></Alignments></LandXML>
)", "Short road");
    ASSERT_NE(profile, nullptr) << MessageTexts();
    const std::string messages = Plan->MessagesText();
    TLse& lse = *Profile();
    ASSERT_EQ(lse.PLines.Count(), 2);
    for (const auto& [name, given, endY] : {std::tuple<std::string, double, double>{"Grade", 20000, 100},
                                            std::tuple<std::string, double, double>{"Flat", 1e9, 106.042}}) {
        SCOPED_TRACE(name);
        TPolyLine* line = nullptr;
        for (int64_t i = 0; i < lse.PLines.Count(); ++i)
            if (lse.PLines[i]->KoryfesProps.Name == name)
                line = lse.PLines[i];
        ASSERT_NE(line, nullptr);
        ASSERT_EQ(line->PIList.Count(), 3);
        const double a1 = std::atan2(3.0, 150.0), a2 = std::atan2(endY - 103, 150.0);
        const double hand =
            std::floor(std::min(std::hypot(150.0, 3.0), std::hypot(150.0, endY - 103)) / std::tan(std::abs(a2 - a1) / 2) *
                       100) /
            100;
        const double radius = line->PIList[1]->Radius();
        EXPECT_LE(radius, hand + 1e-9);
        EXPECT_GE(radius, hand - 0.02);
        const std::string said = "Η πολυγωνική \"" + name + "\" του δρόμου Short road: Η καμπύλη της κορυφής K1 " +
                                 "δεν χωράει ανάμεσα στις γειτονικές της: η ακτίνα της μειώθηκε από " +
                                 FixedDecimalsText(given, 2) + " σε " + FixedDecimalsText(radius, 2) + ".";
        EXPECT_NE(messages.find(said), std::string::npos) << said << "\n" << messages;
        int32_t without = 0;
        for (int32_t i = 0; i < lse.SectionsCount(); ++i) {
            double y = 0;
            without += line->Curve.YatX(lse.Sections[i]->x, y) < 0;
        }
        EXPECT_EQ(without, 0) << "of " << lse.SectionsCount();
    }
    for (const TSectionDescr& r : BuildBandRows(lse, false, false)) {
        EXPECT_TRUE(r.fValidRedH) << r.fX;
        EXPECT_TRUE(r.fValidS) << r.fX;
    }
}

// A LandXML road from 0+500 to 2+500 whose ground line has two point lists,
// 0+800-1+200 and 1+400-1+800, read through File > Import > LandXML, then
// Profile > Edit lines on the line "Ground": it read H 0.000 at 0+500-0+780,
// a slope of 1287.530 % at 0+800 (from a height that does not exist) and
// the last height carried on after 1+200 and 1+800. Each row of a station
// without ground shows no height and no slope, nor does the row after it;
// every other row shows the file's heights interpolated there by hand and
// the slope between them.
TEST_F(RoadDay, TheLineEditorShowsNoHeightNorSlopeWhereTheGroundIsMissing)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    TLseForm* profile = ImportAndShowProfile("gaps.xml", R"(<?xml version="1.0"?>
<LandXML><Alignments><Alignment name="Two stretches" staStart="500">
<CoordGeom><Line><Start>0 0</Start><End>0 2000</End></Line></CoordGeom>
<Profile><ProfAlign name="Design"><PVI>500 31</PVI><PVI>2500 31</PVI></ProfAlign>
<ProfSurf name="Ground"><PntList2D>800 30 1000 32 1200 31</PntList2D><PntList2D>1400 28 1600 29 1800 27.5</PntList2D></ProfSurf>
</Profile></Alignment></Alignments></LandXML>
)", "Two stretches");
    ASSERT_NE(profile, nullptr) << MessageTexts();
    TLse& lse = *Profile();
    ASSERT_NE(lse.Fys(), nullptr);
    ASSERT_EQ(lse.Fys()->Props.Name, "Ground");
    // The file's heights by chainage, linear between its points; none
    // outside its two lists.
    const auto hand = [](double chainage, double& h) {
        const std::vector<std::vector<std::pair<double, double>>> lists = {
            {{800, 30}, {1000, 32}, {1200, 31}}, {{1400, 28}, {1600, 29}, {1800, 27.5}}};
        for (const auto& list : lists)
            for (size_t k = 1; k < list.size(); ++k)
                if (chainage >= list[k - 1].first - 1e-6 && chainage <= list[k].first + 1e-6) {
                    const auto& [x0, y0] = list[k - 1];
                    const auto& [x1, y1] = list[k];
                    h = y0 + (y1 - y0) * (chainage - x0) / (x1 - x0);
                    return true;
                }
        return false;
    };
    RegisterEditLineCommand();
    profile->UpdateControls();
    QAction* edit = profile->findChild<QAction*>("mi_EditCurves");
    ASSERT_NE(edit, nullptr);
    std::vector<std::array<std::string, 3>> rows;  // chainage, H, slope
    profile->ExecDialog = [&](QDialog& d) {
        auto* e = dynamic_cast<TL_EditLineForm*>(&d);
        if (!e)
            return static_cast<int>(QDialog::Rejected);
        e->FillLineCombo();
        for (size_t i = 0; i < e->ComboLines.size(); ++i)
            if (e->ComboLines[i] == lse.Fys())
                e->ComboBox1Change(static_cast<int>(i));
        TLseGrid& g = *e->dg;
        for (int32_t r = 1; r < g.RowCount(); ++r)
            rows.push_back({g.Cells(g.cXth, r), g.Cells(g.cH, r), g.Cells(g.cKlish, r)});
        return static_cast<int>(QDialog::Accepted);
    };
    edit->trigger();
    profile->ExecDialog = nullptr;
    LseCommands().erase("mi_EditCurves");
    ASSERT_EQ(static_cast<int32_t>(rows.size()), lse.SectionsCount());
    int32_t blank = 0, shown = 0;
    double previous = 0;
    bool had = false;
    for (size_t r = 0; r < rows.size(); ++r) {
        const double chainage = std::stod(rows[r][0]);
        SCOPED_TRACE(rows[r][0]);
        double h = 0;
        const bool ground = hand(chainage, h);
        if (!ground) {
            EXPECT_EQ(rows[r][1], "");
            EXPECT_EQ(rows[r][2], "");
            ++blank;
        } else {
            ASSERT_NE(rows[r][1], "");
            EXPECT_NEAR(std::stod(rows[r][1]), h, 5e-4);
            if (r == 0 || !had) {
                EXPECT_TRUE(r == 0 || rows[r][2].empty()) << rows[r][2];
            } else {
                const double dx = chainage - std::stod(rows[r - 1][0]);
                ASSERT_NE(rows[r][2], "");
                EXPECT_NEAR(std::stod(rows[r][2]), (h - previous) / dx * 100, 5e-4);
                ++shown;
            }
        }
        had = ground;
        previous = h;
    }
    EXPECT_GT(blank, 10);
    EXPECT_GT(shown, 10);
}

// The plan window's options tree lists the plan's roads. A road that File >
// Import > LandXML made was not listed (the tree was made before the road
// joined the plan and never again), nor taken out after Edit > Undo: the
// tree lists every road of the plan after each step.
TEST_F(RoadDay, ThePlanOptionsTreeListsTheRoadsAnImportAndItsUndoLeave)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    auto* settings = dynamic_cast<THorQuickSettingsForm*>(Plan->QuickSettingsForm);
    ASSERT_NE(settings, nullptr);
    settings->UpdateControls();
    const auto listed = [&] {
        std::set<std::string> roads;
        TQuickSettingsTreeView& tree = *settings->TreeViewL;
        for (QTreeWidgetItem* node : tree.Nodes())
            if (const TQuickSettingsObject* o = tree.ObjectOf(node); o && o->Id == 77)
                roads.insert(node->text(0).toStdString());
        return roads;
    };
    const auto planRoads = [&] {
        std::set<std::string> roads;
        for (const auto& r : dynamic_cast<THoriz&>(*Form->Project->Horiz).RoadList)
            roads.insert(r->Name());
        return roads;
    };
    const std::set<std::string> before = listed();
    ASSERT_EQ(before, planRoads());
    const std::filesystem::path file = Root / "listed.xml";
    std::ofstream(file) << R"(<?xml version="1.0"?>
<LandXML><Alignments><Alignment name="Listed road" staStart="0">
<CoordGeom><Line><Start>0 0</Start><End>0 500</End></Line></CoordGeom>
</Alignment></Alignments></LandXML>
)";
    ASSERT_NE(ImportLandXml(file, "Listed road"), nullptr) << MessageTexts();
    Pump();
    EXPECT_TRUE(listed().count("Listed road")) << "after the import";
    EXPECT_EQ(listed(), planRoads());
    Form->Action("mi_Undo")->trigger();
    Pump();
    ASSERT_EQ(planRoads(), before);
    EXPECT_EQ(listed(), before) << "after Undo";
}

// A LandXML road from 0+500 to 1+500 whose ground line covers 0+600 to
// 1+200 only, read through File > Import > LandXML: the stations outside
// have no ground, and the band writes no ground elevation, no ground slope
// and no height difference there (it wrote 0.000 before 0+600, the last
// height past 1+200, and a slope of 50 % from 0 to the first height), while
// the names and chainages of those stations stay; the band data table shows
// no ground elevation there either. Normal and high density.
TEST_F(RoadDay, StationsWithoutGroundGetNoGroundValueNorSlopeInTheBand)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    TLseForm* profile = ImportAndShowProfile("partial.xml", R"(<?xml version="1.0"?>
<LandXML><Alignments><Alignment name="Partial ground" staStart="500">
<CoordGeom><Line><Start>0 0</Start><End>0 1000</End></Line></CoordGeom>
<Profile><ProfAlign name="Design"><PVI>500 31</PVI><PVI>1500 31</PVI></ProfAlign>
<ProfSurf name="Ground"><PntList2D>600 30 800 31 1000 30.5 1200 29.5</PntList2D></ProfSurf>
</Profile></Alignment></Alignments></LandXML>
)", "Partial ground");
    ASSERT_NE(profile, nullptr) << MessageTexts();
    TLse& lse = *Profile();
    ASSERT_NE(lse.Fys(), nullptr);
    ASSERT_NE(lse.Tex(), nullptr);
    ASSERT_NEAR(lse.StartKilometer(), 500, 1e-9);
    // The ground's stations along the profile: 100 to 700.
    const auto inside = [](double x) { return x >= 100 - 1e-6 && x <= 700 + 1e-6; };
    int32_t without = 0;
    for (int32_t i = 0; i < lse.SectionsCount(); ++i) {
        EXPECT_EQ(lse.Fys()->Points[i]->Valid, inside(lse.Sections[i]->x)) << lse.Sections[i]->x;
        without += !inside(lse.Sections[i]->x);
    }
    ASSERT_GT(without, 4);
    for (const bool high : {false, true}) {
        lse.Interpolate = high;
        lse.Interp_Interval = 10;
        Form->Action("mi_ZoomExtents")->trigger();
        profile->PolyraControl->repaint();
        Pump();
        const std::string where = high ? "high density" : "normal density";
        // The ground line reaches the heights it has, 29.5 to 31: the
        // stations before it, without ground, stretched its extents to 0 m.
        EXPECT_FALSE(lse.Fys()->GetLimitsInvalidated()) << where;
        EXPECT_NEAR(lse.Fys()->minY(), 29.5, 1e-9) << where;
        EXPECT_NEAR(lse.Fys()->maxY(), 31, 1e-9) << where;
        const TStripe& heights = *lse.Stripes->StripeByCode(0);
        const TStripe& slopes = *lse.Stripes->StripeByCode(3);
        const TStripe& differences = *lse.Stripes->StripeByCode(10);
        ASSERT_GE(heights.Written.size(), 3u) << where;
        for (const TStripeText& t : heights.Written)
            EXPECT_TRUE(inside(t.X0)) << where << ": " << t.Text << " at " << t.X0;
        for (const TStripeText& t : differences.Written)
            EXPECT_TRUE(inside(t.X0)) << where << ": " << t.Text << " at " << t.X0;
        int32_t slopesWritten = 0;
        for (const TStripeText& t : slopes.Written) {
            if (t.Text.empty())
                continue;
            ++slopesWritten;
            EXPECT_TRUE(inside(t.X0) && inside(t.X1)) << where << ": " << t.Text << " over " << t.X0 << " - " << t.X1;
        }
        EXPECT_GT(slopesWritten, 0) << where;
        // The names and the chainages of the stations without ground stay.
        for (const int32_t code : {1, 2}) {
            int32_t outside = 0;
            for (const TStripeText& t : lse.Stripes->StripeByCode(code)->Written)
                outside += !inside(t.X0);
            EXPECT_GT(outside, 0) << where << ", row " << code;
        }
    }
    // The band data table: a ground elevation exactly at the stations with
    // ground, the file's heights there (0+800: 31, 1+000: 30.5).
    for (const TSectionDescr& r : BuildBandRows(lse, false, false)) {
        EXPECT_EQ(r.fValidH, inside(r.fX)) << r.fX;
        if (std::abs(r.fX - 300) < 1e-6) {
            EXPECT_NEAR(r.fh, 31, 1e-9);
        }
        if (std::abs(r.fX - 500) < 1e-6) {
            EXPECT_NEAR(r.fh, 30.5, 1e-9);
        }
    }
    // Profile > Edit lines on the ground line, two edits that must leave the
    // stations without ground without it:
    // - its first station (no ground) chosen, then Shift line vertically by
    //   1 m over the whole road: the status bar said "H=0.000 Δh=31.000" of
    //   the station, and every station without ground got a ground at 1 m
    //   (the markers back at 1 m, the view stretched to them); the box's
    //   range is in the profile's own stations, from 0;
    // - a height 2 m higher typed at the first station with ground, "Shift
    //   following" on: those past the ground's end got its last height
    //   carried on, moved by 2 m.
    RegisterEditLineCommand();
    profile->UpdateControls();
    QAction* edit = profile->findChild<QAction*>("mi_EditCurves");
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(edit->isEnabled());
    int32_t first = 0;
    while (!inside(lse.Sections[first]->x))
        ++first;
    std::string status;
    std::array<std::string, 3> proposed;
    const struct {
        const char* Edit;
        double Rise, From;  // from that station on, in the profile's own
        std::function<void(TL_EditLineForm&)> Work;
    } edits[] = {
        {"Shift line vertically", 1, 400,
         [&](TL_EditLineForm& e) {
             e.dg->setCurrentCell(0, 1);
             status = profile->CurrentMsgArray()[3].s;
             e.AskShift = [&](const std::string&, const std::array<std::string, 3>&, std::array<std::string, 3>& v) {
                 proposed = v;
                 v[0] = "1";
                 v[1] = "400";
                 return true;
             };
             e.BtnDyClick();
         }},
        {"A height typed with Shift following", 2, 100,
         [&](TL_EditLineForm& e) {
             e.chbMoveNext->setChecked(true);
             e.dg->MoveAllNext = true;
             TLseGrid& g = *e.dg;
             g.DefCell(g.cH, first + 1);
             g.mSelectCell(g.cH, first + 1);
             g.SetCells(g.cH, first + 1, std::to_string(lse.Fys()->Points[first]->y + 2));
             g.setCurrentCell(1, g.cH - 1);
         }},
    };
    for (const auto& row : edits) {
        SCOPED_TRACE(row.Edit);
        std::vector<double> heights;
        for (int32_t i = 0; i < lse.SectionsCount(); ++i)
            heights.push_back(lse.Fys()->Points[i]->y);
        const size_t steps = lse.LseUndo->UndoCaptions().size();
        profile->ExecDialog = [&](QDialog& d) {
            auto* e = dynamic_cast<TL_EditLineForm*>(&d);
            if (!e)
                return static_cast<int>(QDialog::Rejected);
            e->FillLineCombo();
            e->FillGrid();
            row.Work(*e);
            return static_cast<int>(QDialog::Accepted);
        };
        edit->trigger();
        profile->ExecDialog = nullptr;
        double lowest = 1e9;
        for (int32_t i = 0; i < lse.SectionsCount(); ++i) {
            const double x = lse.Sections[i]->x;
            EXPECT_EQ(lse.Fys()->Points[i]->Valid, inside(x)) << x << ": " << lse.Fys()->Points[i]->y;
            if (inside(x)) {
                const double moved = x >= row.From - 1e-6 ? row.Rise : 0;
                EXPECT_NEAR(lse.Fys()->Points[i]->y, heights[static_cast<size_t>(i)] + moved, 1e-6) << x;
                lowest = std::min(lowest, heights[static_cast<size_t>(i)] + moved);
            }
        }
        // The extents are those of the ground there is.
        EXPECT_NEAR(lse.Fys()->minY(), lowest, 1e-6);
        EXPECT_EQ(lse.LseUndo->UndoCaptions().size(), steps + 1);
    }
    LseCommands().erase("mi_EditCurves");
    EXPECT_EQ(status, "(" + lse.Sections[0]->Name.str() + ")  Χ.Θ.=500.000") << status;
    EXPECT_EQ(proposed[1], "0");
    EXPECT_EQ(proposed[2], "1000");
}

// The save dialogs of the plan's export to DXF and of the mass-haul
// curve's export (File > Export of the profile window), opened for real: in the Greek interface they
// were titled "Save As", Qt's own English title; the title comes from the
// translation table.
TEST_F(RoadDay, TheSaveDialogsOfThePlanDxfAndTheMassHaulExportsAreTitledInTheInterfacesLanguage)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    // The title of the file dialog the command opens, which is then
    // cancelled: looked for on every turn of its event loop until it shows.
    const auto titleOf = [](const std::function<void()>& Run) {
        QString title;
        QTimer finder;
        finder.setInterval(0);
        QObject::connect(&finder, &QTimer::timeout, [&] {
            if (auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                title = d->windowTitle();
                finder.stop();
                d->reject();
            }
        });
        finder.start();
        Run();
        finder.stop();
        return title.toStdString();
    };
    // The dialog the plan's DXF export (and every other DXF export) asks
    // its file with.
    EXPECT_EQ(titleOf([&] {
                  std::string file;
                  int32_t version = 0;
                  AskDxfFileName(Form->Project->FName.string(), file, version);
              }),
              "Αποθήκευση ως");
    TLseForm* profile = ShowProfileDrawn(QSize(1366, 768), true);
    ASSERT_NE(profile, nullptr);
    ASSERT_NE(Profile()->BrucknerLine, nullptr);
    profile->ChooseFile = nullptr;
    Answers = {mrYes, mrYes};
    EXPECT_EQ(titleOf([&] { profile->findChild<QAction*>("mi_BrucknerSave")->trigger(); }), "Αποθήκευση ως");
}

// File > New Project, File > Import > LandXML of a road with a ground
// line, then a vertex of the road moved 2 m in the Road Vertex Table: the
// plan's update of the profile filled the ground line again from the
// terrain the project does not have ("No ground was found for N
// stations.", every station), and the file saved held no ground height;
// with a terrain that lies 5 km away (a LandXML surface imported first) it
// did the same from that terrain. A station the terrain does not reach
// keeps the line's height: every station the file's points reach has one,
// and a station that kept its place keeps its own.
class LandXmlGroundOutlivesThePlanEdit : public RoadDay, public ::testing::WithParamInterface<bool> {};

TEST_P(LandXmlGroundOutlivesThePlanEdit, WhereTheTerrainDoesNotReach)
{
    ASSERT_NO_FATAL_FAILURE(OpenNewProjectPlan());
    if (GetParam()) {
        const std::filesystem::path surface = Root / "far_surface.xml";
        std::ofstream(surface) << R"(<?xml version="1.0"?>
<LandXML><Surfaces><Surface name="Far ground"><Definition surfType="TIN"><Pnts>
<P id="1">6000 6000 50</P><P id="2">6000 6200 52</P><P id="3">6200 6200 55</P><P id="4">6200 6000 51</P>
</Pnts><Faces><F>1 2 3</F><F>1 3 4</F></Faces></Definition></Surface></Surfaces></LandXML>
)";
        Plan->ChooseFile = [&](bool, const std::string&, const std::string&) { return surface.string(); };
        Plan->Command("mi_ImportLandXML")->trigger();
        Plan->ChooseFile = nullptr;
        Pump();
        const auto* terrains = dynamic_cast<const TTerrainSet*>(Form->Project->TerrainSet.get());
        ASSERT_TRUE(terrains && terrains->CurrentTerrain) << MessageTexts();
        ASSERT_GT(terrains->CurrentTerrain->TriangleCount(), 0) << MessageTexts();
    }
    const std::filesystem::path file = Root / "bend.xml";
    std::ofstream(file) << R"(<?xml version="1.0"?>
<LandXML><Alignments><Alignment name="Bend road" staStart="0">
<CoordGeom><Line><Start>1000 1000</Start><End>1000 1600</End></Line>
<Line><Start>1000 1600</Start><End>1400 2000</End></Line></CoordGeom>
<Profile><ProfSurf name="Ground"><PntList2D>0 16.5 200 17.25 400 18.1 600 17.6 800 18.9 1000 19.3 1160 19.05</PntList2D></ProfSurf>
</Profile></Alignment></Alignments></LandXML>
)";
    Plan->ChooseFile = [&](bool, const std::string&, const std::string&) { return file.string(); };
    Plan->Command("mi_ImportLandXML")->trigger();
    Plan->ChooseFile = nullptr;
    Pump();
    for (const auto& set : Form->Project->Manager->RoadSets)
        if (set->Name == "Bend road")
            Set = set.get();
    ASSERT_NE(Set, nullptr) << MessageTexts();
    Road = dynamic_cast<TRoad*>(Form->Project->Horiz->RoadByRoadSetId(Set->Id));
    ASSERT_NE(Road, nullptr);
    ASSERT_TRUE(Road->Calculated);
    ASSERT_NE(Profile(), nullptr);
    const auto groundLine = [this]() -> const TMhkoLine* {
        for (int64_t i = 0; i < Profile()->MLines.Count(); ++i)
            if (Profile()->MLines[i]->Props.Name == "Ground")
                return Profile()->MLines[i];
        return nullptr;
    };
    ASSERT_NE(groundLine(), nullptr);
    // The heights the import gave, by the stations' places.
    std::map<std::pair<double, double>, double> imported;
    int32_t reached = 0;
    {
        const TLse& lse = *Profile();
        ASSERT_EQ(static_cast<size_t>(lse.SectionsCount()), Road->DiaPlaceList.size());
        for (int32_t i = 0; i < lse.SectionsCount(); ++i)
            if (groundLine()->Points[i]->Valid) {
                imported[{Road->DiaPlaceList[size_t(i)]->X, Road->DiaPlaceList[size_t(i)]->Y}] =
                    groundLine()->GetPointY(i);
                ++reached;
            }
    }
    ASSERT_GT(reached, 10);
    Plan->ClearOrizMessages();
    // The road's end moved 2 m in the Road Vertex Table.
    const int end = Road->PICount() - 1;
    ASSERT_TRUE(vialtro::testing::TypeVertexInTheTable(*Plan, *Road, end, Road->iPI(end)->X + 2, Road->iPI(end)->Y))
        << "the table is shown";
    ASSERT_TRUE(Road->Calculated);
    const TLse& lse = *Profile();
    const TMhkoLine* ground = groundLine();
    ASSERT_NE(ground, nullptr) << "the imported line is still there";
    ASSERT_EQ(ground->Points.Count(), lse.SectionsCount());
    int32_t valid = 0, kept = 0;
    for (int32_t i = 0; i < lse.SectionsCount(); ++i) {
        const TDiaPlace& p = *Road->DiaPlaceList[size_t(i)];
        valid += ground->Points[i]->Valid;
        if (const auto at = imported.find({p.X, p.Y}); at != imported.end()) {
            EXPECT_TRUE(ground->Points[i]->Valid) << p.KiloPos;
            EXPECT_DOUBLE_EQ(ground->GetPointY(i), at->second) << p.KiloPos;
            ++kept;
        }
    }
    EXPECT_GE(valid, reached - 2) << "the stations the file reaches keep a ground height";
    EXPECT_GT(kept, 10) << "stations that kept their place";
    if (GetParam()) {
        const std::string said = Plan->MessagesText();
        EXPECT_NE(said.find("κράτησε εκεί τα υψόμετρά της"), std::string::npos) << said;
        // The sections' remarks name the stations the sections stand at:
        // the new ones were named at their temporary stations before the
        // first, -(0+001.00) to -(0+004.00).
        EXPECT_NE(said.find("ασυνέχειας"), std::string::npos) << said;
        EXPECT_EQ(said.find("(-("), std::string::npos) << said;
    }
}

INSTANTIATE_TEST_SUITE_P(RoadDay, LandXmlGroundOutlivesThePlanEdit, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "TerrainFiveKilometresAway" : "NoTerrain";
                         });

// A LandXML surface over part of a road (0+300 to 0+500 here), then the
// road with its ground line "EG": the current ground line was the
// terrain's, with heights only where the terrain reaches, and "EG" a line
// beside it; a vertex edit then said "No ground was found for N
// stations." though the file gives them. The current line takes the
// terrain's heights where it reaches and the file's elsewhere, the
// import's message counts each, and the plan edit keeps them. The cross
// sections where the terrain ends had no ground at all, at the import and
// after the edit: each takes the file's height at its axis, level across
// its zone, and the messages say how many.
TEST_F(RoadDay, ALandXmlGroundLineGivesTheCurrentLineItsHeightsWhereTheTerrainEnds)
{
    ASSERT_NO_FATAL_FAILURE(OpenNewProjectPlan());
    // A plane: 40 + (y - 1000) / 100.
    const std::filesystem::path surface = Root / "part_surface.xml";
    std::ofstream(surface) << R"(<?xml version="1.0"?>
<LandXML><Surfaces><Surface name="Part ground"><Definition surfType="TIN"><Pnts>
<P id="1">1300 900 43</P><P id="2">1500 900 45</P><P id="3">1500 1100 45</P><P id="4">1300 1100 43</P>
</Pnts><Faces><F>1 2 3</F><F>1 3 4</F></Faces></Definition></Surface></Surfaces></LandXML>
)";
    Plan->ChooseFile = [&](bool, const std::string&, const std::string&) { return surface.string(); };
    Plan->Command("mi_ImportLandXML")->trigger();
    Plan->ChooseFile = nullptr;
    Pump();
    const std::filesystem::path file = Root / "part.xml";
    std::ofstream(file) << R"(<?xml version="1.0"?>
<LandXML><Alignments><Alignment name="Part road" staStart="0">
<CoordGeom><Line><Start>1000 1000</Start><End>1600 1000</End></Line>
<Line><Start>1600 1000</Start><End>2000 1400</End></Line></CoordGeom>
<Profile><ProfSurf name="EG"><PntList2D>0 16.5 200 17.25 400 18.1 600 17.6 800 18.9 1000 19.3 1170 19.05</PntList2D></ProfSurf>
</Profile></Alignment></Alignments></LandXML>
)";
    Plan->ClearOrizMessages();
    Set = ImportLandXml(file, "Part road");
    ASSERT_NE(Set, nullptr) << MessageTexts();
    const std::string said = Plan->MessagesText();
    Road = dynamic_cast<TRoad*>(Form->Project->Horiz->RoadByRoadSetId(Set->Id));
    ASSERT_TRUE(Road && Road->Calculated);
    ASSERT_NE(Profile(), nullptr);
    // The file's heights by hand, between its points.
    const std::vector<std::pair<double, double>> pairs = {{0, 16.5},    {200, 17.25}, {400, 18.1},  {600, 17.6},
                                                          {800, 18.9},  {1000, 19.3}, {1170, 19.05}};
    const auto fileHeight = [&](double x) {
        for (size_t k = 1; k < pairs.size(); ++k)
            if (x <= pairs[k].first + 1e-9)
                return pairs[k - 1].second + (pairs[k].second - pairs[k - 1].second) * (x - pairs[k - 1].first) /
                                                 (pairs[k].first - pairs[k - 1].first);
        return pairs.back().second;
    };
    const auto check = [&](const char* when, bool fileCounts) {
        const TLse& lse = *Profile();
        const TMhkoLine* ground = lse.Fys();
        ASSERT_NE(ground, nullptr) << when;
        ASSERT_EQ(ground->Points.Count(), lse.SectionsCount()) << when;
        int32_t fromTerrain = 0, fromFile = 0, reached = 0, none = 0;
        for (int32_t i = 0; i < lse.SectionsCount(); ++i) {
            const double x = lse.Sections[i]->x;
            const TDiaPlace& p = *Road->DiaPlaceList[size_t(i)];
            // The file's first coordinate (northing) and the second.
            const bool northFirst = std::abs(Road->iPI(0)->X - Road->iPI(1)->X) < 1e-6;
            const double along = northFirst ? p.Y : p.X, across = northFirst ? p.X : p.Y;
            const bool onTerrain = along > 1300 + 0.01 && along < 1500 - 0.01 && std::abs(across - 1000) < 100;
            const bool reaches = along >= 1300 - 0.01 && along <= 1500 + 0.01 && std::abs(across - 1000) <= 100.01;
            reached += reaches;
            if (x > 1170 + 1e-6) {
                none += !reaches;
                continue;
            }
            ASSERT_TRUE(ground->Points[i]->Valid) << when << " " << x;
            if (onTerrain) {
                EXPECT_NEAR(ground->GetPointY(i), 40 + (along - 1000) / 100, 0.002) << when << " " << x;
                ++fromTerrain;
            } else if (along < 1300 - 0.01 || along > 1500 + 0.01 || std::abs(across - 1000) > 100) {
                if (fileCounts) {
                    EXPECT_NEAR(ground->GetPointY(i), fileHeight(x), 1e-6) << when << " " << x;
                }
                ++fromFile;
            }
        }
        EXPECT_GT(fromTerrain, 5) << when;
        EXPECT_GT(fromFile, 20) << when;
        // Every section of the road has ground: the terrain's where it
        // reaches, the file's height at the axis, level, where it does not.
        TSecProjectModel* sec = Sections();
        ASSERT_NE(sec, nullptr) << when;
        int32_t levelSections = 0;
        for (int32_t i = 0; i < lse.SectionsCount(); ++i) {
            const TDiaPlace& p = *Road->DiaPlaceList[size_t(i)];
            const int32_t at = sec->SecIndex.KmAAExist(p.KiloPos, 0.001);
            ASSERT_GE(at, 0) << when << " a section at " << p.KiloPos;
            TDiatomh* d = sec->GetCSectionByIndex(at);
            ASSERT_NE(d, nullptr) << when << " " << p.KiloPos;
            TCurve* line = d->Fys();
            ASSERT_TRUE(line && line->Count() >= 2) << when << " the section at " << p.KiloPos << " has ground";
            if (p.KiloPos > 1170 + 1e-6)
                continue;
            line->ReCalcLimits();
            double y = 0;
            int32_t index = -1;
            ASSERT_TRUE(line->YatX(0, y, index, 1)) << when << " " << p.KiloPos;
            const bool northFirst = std::abs(Road->iPI(0)->X - Road->iPI(1)->X) < 1e-6;
            const double along = northFirst ? p.Y : p.X, across = northFirst ? p.X : p.Y;
            const bool reaches = along >= 1300 - 0.01 && along <= 1500 + 0.01 && std::abs(across - 1000) <= 100.01;
            if (reaches) {
                EXPECT_NEAR(y, 40 + (along - 1000) / 100, 0.002) << when << " " << p.KiloPos;
                continue;
            }
            ++levelSections;
            // After the edit the stations past the bend stand a hair from
            // where they stood, with the heights the profile carried there
            // (the end, 1.4 m on, the old end's).
            const double near = fileCounts ? 1e-6 : 0.005;
            EXPECT_NEAR(y, fileHeight(p.KiloPos), near) << when << " " << p.KiloPos;
            EXPECT_DOUBLE_EQ(y, ground->GetPointY(i)) << when << " " << p.KiloPos;
            for (int32_t k = 0; k < line->Count(); ++k)
                EXPECT_DOUBLE_EQ(line->GetY(k), y) << when << " level at " << p.KiloPos;
            EXPECT_NEAR(line->GetX(0), -Road->Options.DiaZoneWidthLeft, 1e-6) << when;
            EXPECT_NEAR(line->GetX(line->Count() - 1), Road->Options.DiaZoneWidthRight, 1e-6) << when;
        }
        EXPECT_GT(levelSections, 20) << when;
        if (fileCounts) {
            const long long n = lse.SectionsCount();
            EXPECT_NE(said.find(TranslateTextFmt("υψόμετρα από το έδαφος σε %d θέσεις, από τη γραμμή εδάφους \"EG\" "
                                                 "του αρχείου σε %d θέσεις, χωρίς έδαφος %d θέσεις.",
                                                 {static_cast<long long>(reached), n - reached - none,
                                                  static_cast<long long>(none)})),
                      std::string::npos)
                << said;
            EXPECT_NE(said.find("\"EG\""), std::string::npos) << said;
        }
    };
    ASSERT_NO_FATAL_FAILURE(check("imported", true));
    // "EG" stays beside it, whole, as the file gives it.
    int lines = 0;
    for (int64_t i = 0; i < Profile()->MLines.Count(); ++i)
        lines += Profile()->MLines[i]->Props.Name == "EG";
    EXPECT_EQ(lines, 1);
    Plan->ClearOrizMessages();
    // The road's end moved 2 m in the Road Vertex Table.
    const int end = Road->PICount() - 1;
    ASSERT_TRUE(vialtro::testing::TypeVertexInTheTable(*Plan, *Road, end, Road->iPI(end)->X + 2, Road->iPI(end)->Y));
    ASSERT_TRUE(Road->Calculated);
    ASSERT_NO_FATAL_FAILURE(check("after the vertex edit", false));
    const std::string edited = Plan->MessagesText();
    EXPECT_NE(edited.find("κράτησε εκεί τα υψόμετρά της"), std::string::npos) << edited;
    // No word of stations without ground: the sections say where theirs
    // came from.
    for (const std::string& text : {said, edited}) {
        EXPECT_EQ(text.find("Δεν βρέθηκε έδαφος"), std::string::npos) << text;
        EXPECT_NE(text.find("οριζόντιο στο υψόμετρο"), std::string::npos) << text;
    }
}

// ---- the plan edit and the design ----

// A dragged vertex changes the stations: every ground line of the profile
// is still there with a height at every new station; the rock line, which
// no terrain gives, keeps its heights where the road did not move.
TEST_F(RoadDay, ADraggedVertexLeavesEveryGroundLineOfTheProfile)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    TLse& lse = *Profile();
    std::vector<std::string> names;
    for (int64_t i = 0; i < lse.MLines.Count(); ++i)
        names.push_back(lse.MLines[i]->Props.Name);
    ASSERT_GE(names.size(), 2u);
    const std::string rockName = TranslateText("Βράχος");
    const TMhkoLine* rock = nullptr;
    for (int64_t i = 0; i < lse.MLines.Count(); ++i)
        if (lse.MLines[i]->Props.Name == rockName)
            rock = lse.MLines[i];
    ASSERT_NE(rock, nullptr);
    // The rock line's height at each named station, the names once only.
    std::map<std::string, double> before;
    std::map<std::string, int> uses;
    std::map<std::string, std::pair<double, double>> places;
    for (int64_t k = 0; k < lse.Sections.Count(); ++k) {
        before[lse.Sections[k]->Name] = rock->Points[k]->y;
        ++uses[lse.Sections[k]->Name];
    }
    for (const auto& p : Road->DiaPlaceList)
        places[p->Name] = {p->X, p->Y};
    const double moved = Road->iPI(VertexK5())->X;
    ASSERT_NO_FATAL_FAILURE(DragVertex());
    ASSERT_NE(Road->iPI(VertexK5())->X, moved);
    ASSERT_EQ(lse.Sections.Count(), static_cast<int64_t>(Road->DiaPlaceList.size()));
    ASSERT_EQ(lse.MLines.Count(), static_cast<int64_t>(names.size()));
    for (size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(lse.MLines[int64_t(i)]->Props.Name, names[i]);
        EXPECT_EQ(lse.MLines[int64_t(i)]->Points.Count(), lse.Sections.Count()) << names[i];
    }
    rock = lse.MLines[int64_t(std::find(names.begin(), names.end(), rockName) - names.begin())];
    // Every station the road kept in its place, on both sides of the moved
    // stretch, keeps the rock line's height.
    int same = 0;
    for (int64_t k = 0; k < lse.Sections.Count(); ++k) {
        const std::string& name = lse.Sections[k]->Name;
        const TDiaPlace& p = *Road->DiaPlaceList[size_t(k)];
        if (uses[name] != 1 || std::hypot(p.X - places[name].first, p.Y - places[name].second) > 0.001)
            continue;
        EXPECT_EQ(rock->Points[k]->y, before[name]) << name;
        ++same;
    }
    EXPECT_GT(same, 20);
}

// The sections of the stretch a drag rebuilt keep the design: each takes
// the typical section of its neighbours and is computed, as every section
// of the sample is before the drag.
TEST_F(RoadDay, TheSectionsADragMakesTakeTheirTypicalSectionAndAreComputed)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    TSecProjectModel* sec = Sections();
    ASSERT_NE(sec, nullptr);
    std::set<int32_t> ids;
    for (const TIndexItem* e : sec->SecIndex) {
        ASSERT_NE(e->Diatomh, nullptr);
        ASSERT_NE(e->Diatomh->MeTypikh, 0) << e->Diatomh->Name();
        ASSERT_NE(sec->TypikhById(e->Diatomh->TypikhId), nullptr) << e->Diatomh->Name();
        ASSERT_TRUE(e->Diatomh->CalcOk) << e->Diatomh->Name();
        ids.insert(e->id);
    }
    ASSERT_NO_FATAL_FAILURE(DragVertex());
    ASSERT_EQ(sec->SecIndex.Count(), static_cast<int32_t>(Road->DiaPlaceList.size()));
    int made = 0;
    for (const TIndexItem* e : sec->SecIndex) {
        const TDiatomh& d = *e->Diatomh;
        made += ids.count(e->id) == 0;
        EXPECT_NE(d.MeTypikh, 0) << d.Name();
        EXPECT_NE(sec->TypikhById(d.TypikhId), nullptr) << d.Name();
        EXPECT_TRUE(d.CalcOk) << d.Name();
    }
    EXPECT_GT(made, 3) << "the drag made new sections";
}

// What the plan, the profile and the sections of the road hold: the
// road's vertices and stations, the profile's stations, ground lines and
// grade line, the sections' names and stations.
struct TDesignState {
    std::vector<std::pair<double, double>> Vertices;
    std::vector<std::pair<std::string, double>> Places, ProfileStations, Sections;
    std::vector<std::pair<double, double>> Grade;
    size_t GroundLines = 0;
    bool operator==(const TDesignState&) const = default;
};

// Edit > Undo of a dragged vertex takes the profile and the sections back
// with the plan, in one step: the three agree again, as they stood before
// the drag; Redo brings the dragged design back whole.
TEST_F(RoadDay, UndoOfADraggedVertexTakesTheProfileAndTheSectionsBackWithThePlan)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    const auto state = [this] {
        TDesignState s;
        for (int i = 0; i < Road->PICount(); ++i)
            s.Vertices.emplace_back(Road->iPI(i)->X, Road->iPI(i)->Y);
        for (const auto& p : Road->DiaPlaceList)
            s.Places.emplace_back(p->Name, std::round(p->KiloPos * 1000) / 1000);
        TLse& lse = *Profile();
        for (int64_t k = 0; k < lse.Sections.Count(); ++k)
            s.ProfileStations.emplace_back(lse.Sections[k]->Name, std::round(lse.Sections[k]->x * 1000) / 1000);
        s.GroundLines = size_t(lse.MLines.Count());
        if (TPolyLine* grade = lse.Tex())
            for (int64_t i = 0; i < grade->PIList.Count(); ++i)
                s.Grade.emplace_back(grade->PIList[i]->x, grade->PIList[i]->y);
        for (const TIndexItem* e : Sections()->SecIndex)
            s.Sections.emplace_back(e->Diatomh->Name(), std::round(e->KmAA * 1000) / 1000);
        return s;
    };
    const auto agree = [](const TDesignState& s) { return s.Places == s.ProfileStations && s.Places == s.Sections; };
    const TDesignState before = state();
    ASSERT_TRUE(agree(before));
    const size_t blocks = Form->Project->OrizUndo->UndoCaptions().size();
    ASSERT_NO_FATAL_FAILURE(DragVertex());
    const TDesignState dragged = state();
    ASSERT_TRUE(agree(dragged));
    ASSERT_NE(dragged.Places, before.Places);
    ASSERT_EQ(Form->Project->OrizUndo->UndoCaptions().size(), blocks + 1) << "the drag is one step";

    Form->Action("mi_Undo")->trigger();
    Pump();
    const TDesignState undone = state();
    EXPECT_EQ(undone.Vertices, before.Vertices);
    EXPECT_TRUE(agree(undone));
    EXPECT_TRUE(undone == before) << "the profile and the sections as they stood";
    for (const TIndexItem* e : Sections()->SecIndex)
        EXPECT_TRUE(e->Diatomh->CalcOk) << e->Diatomh->Name();

    Form->Action("mi_Redo")->trigger();
    Pump();
    EXPECT_TRUE(state() == dragged);
    // The windows of the profile and the sections open on the models the
    // step put back.
    ASSERT_NE(ShowProfile(), nullptr);
    ASSERT_NE(ShowSections(), nullptr);
}

// The mass haul after a drag, against the sections themselves: sections
// left uncomputed are counted and named, Cancel builds nothing, Yes
// computes them, and the curve then ends where the mean areas of the
// computed sections take it.
TEST_F(RoadDay, TheMassHaulAfterADragNamesTheUncomputedSectionsAndComputesThemFirst)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_NO_FATAL_FAILURE(DragVertex());
    TSecProjectModel* sec = Sections();
    ASSERT_NE(sec, nullptr);
    // Three sections whose computation is not there.
    std::vector<std::string> names;
    for (int32_t i : {4, 5, 40}) {
        TDiatomh& d = *sec->SecIndex.GetItem(i)->Diatomh;
        d.CalcOk = false;
        names.push_back(d.Name());
    }
    const std::string question =
        TranslateTextFmt("%s διατομές δεν είναι υπολογισμένες: %s.#13Να υπολογιστούν πριν από το διάγραμμα;",
                         {"3", names[0] + ", " + names[1] + ", " + names[2]});
    TLseForm* profile = ShowProfile();
    ASSERT_NE(profile, nullptr);
    Messages.clear();
    Answers = {mrCancel};
    profile->bt_Bruckner->trigger();
    ASSERT_EQ(Messages.size(), 1u) << MessageTexts();
    EXPECT_EQ(Messages[0].Text, question);
    EXPECT_EQ(Profile()->BrucknerLine, nullptr) << "no curve from uncomputed sections";
    EXPECT_NE(Profile()->LseMode, 3);

    Messages.clear();
    Answers = {mrYes};
    profile->bt_Bruckner->trigger();
    ASSERT_EQ(Messages.size(), 1u) << MessageTexts();
    EXPECT_EQ(Messages[0].Text, question);
    ASSERT_EQ(Profile()->LseMode, 3);
    ASSERT_NE(Profile()->BrucknerLine, nullptr);
    // The sections' own mean areas, station to station.
    double expected = 0;
    const TDiatomh* previous = nullptr;
    const auto area = [](const TDiatomh& d, int32_t code) {
        const TCalcedSthlh* c = CalcedValue(d, code);
        return c ? c->Embado + c->ePlus : 0.0;
    };
    for (const TIndexItem* e : sec->SecIndex) {
        const TDiatomh& d = *e->Diatomh;
        EXPECT_TRUE(d.CalcOk) << d.Name();
        if (previous)
            expected += ((area(*previous, 2) + area(d, 2)) - (area(*previous, 1) + area(d, 1))) / 2 *
                        (std::nearbyint(d.KmAA() * 100) - std::nearbyint(previous->KmAA() * 100)) / 100;
        previous = &d;
    }
    const TLine& curve = *Profile()->BrucknerLine->Bruckner;
    // Within the rounding of each interval's volume to the centimetre and
    // the sections the curve inserts where cut turns into fill: far less
    // than any one of the three sections adds.
    EXPECT_NEAR(curve.getpoint(curve.Count() - 1)->Y, expected, 1e-3 * std::fabs(expected));
}

// The earthworks table names the sections not computed and computes them
// first when told to, before it opens.
TEST_F(RoadDay, TheEarthworksTableNamesTheUncomputedSectionsAndComputesThemFirst)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    TDiaForm* sections = ShowSections();
    ASSERT_NE(sections, nullptr);
    TDiatomh& d = *Sections()->SecIndex.GetItem(7)->Diatomh;
    d.CalcOk = false;
    bool opened = false;
    QTimer::singleShot(0, [&] {
        if (auto* w = dynamic_cast<TD_XomForm*>(QApplication::activeModalWidget())) {
            opened = true;
            w->reject();
        }
    });
    Messages.clear();
    Answers = {mrYes};
    QAction* xom = sections->findChild<QAction*>("btnPrintXom");
    ASSERT_NE(xom, nullptr);
    xom->trigger();
    ASSERT_GE(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].Text,
              TranslateTextFmt("%s διατομές δεν είναι υπολογισμένες: %s.#13Να υπολογιστούν πριν από τον πίνακα;",
                               {"1", d.Name()}));
    EXPECT_TRUE(d.CalcOk);
    EXPECT_TRUE(opened);
}

// A section that cannot be computed says why at its own Calculation
// button, and keeps no areas for the earthworks to count.
TEST_F(RoadDay, ASectionThatFailsSaysWhyAtItsCalculationButtonAndKeepsNoAreas)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    TDiaForm* sections = ShowSections();
    ASSERT_NE(sections, nullptr);
    TDiatomh* d = sections->Sec->Diatomh;
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(d->CalcOk);
    ASSERT_TRUE(CalcedValue(*d, 1) || CalcedValue(*d, 2));
    // A ground line of one point cannot be computed.
    TCurve* ground = d->Fys();
    const double x = ground->GetX(0), y = ground->GetY(0);
    ground->ClearPoints();
    ground->NewPoint(-1, spPoint, x, y, 0);
    Messages.clear();
    QPushButton* compute = sections->SectionControlForm->D_CalcDiatomh;
    ASSERT_TRUE(compute->isEnabled());
    compute->click();
    EXPECT_FALSE(d->CalcOk);
    ASSERT_EQ(Messages.size(), 1u) << MessageTexts();
    EXPECT_EQ(Messages[0].Kind, TMsgKind::Error);
    EXPECT_EQ(Messages[0].Text.rfind(TranslateTextFmt("Η διατομή %s δεν υπολογίστηκε.", {d->Name()}), 0), 0u)
        << Messages[0].Text;
    EXPECT_NE(Messages[0].Text.find(TranslateTextFmt("Η γραμμή \"%s\" έχει μόνο ένα σημείο.", {ground->GetName()})),
              std::string::npos)
        << Messages[0].Text;
    EXPECT_EQ(CalcedValue(*d, 1), nullptr);
    EXPECT_EQ(CalcedValue(*d, 2), nullptr);
}

// A section computed again to the same areas leaves the curve and its
// balancing line: no question; areas that changed ask, No the default.
TEST_F(RoadDay, TheCurveAsksToBeRebuiltOnlyWhenTheSectionsAreasChanged)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    TLseForm* profile = ShowProfile();
    ASSERT_NE(profile, nullptr);
    profile->bt_Bruckner->trigger();
    ASSERT_NE(Profile()->BrucknerLine, nullptr) << MessageTexts();
    ASSERT_NO_FATAL_FAILURE(AddBalancingLine(*profile));
    ASSERT_EQ(Profile()->BrucknerLine->DistrLines.Count(), 1);
    const int32_t build = Profile()->BrucknerLine->SecBuildNo;
    profile->bt_MhkoState->trigger();
    TDiaForm* sections = ShowSections();
    ASSERT_NE(sections, nullptr);
    sections->SectionControlForm->D_CalcDiatomh->click();
    ASSERT_NE(Sections()->BuildInfo().SecBuildNo, build) << MessageTexts();
    profile = ShowProfile();
    ASSERT_NE(profile, nullptr);
    Messages.clear();
    profile->bt_Bruckner->trigger();
    EXPECT_TRUE(Messages.empty()) << MessageTexts();
    ASSERT_EQ(Profile()->LseMode, 3);
    EXPECT_EQ(Profile()->BrucknerLine->DistrLines.Count(), 1) << "the balancing line stays";
    EXPECT_EQ(Profile()->BrucknerLine->SecBuildNo, Sections()->BuildInfo().SecBuildNo);

    // The section's ground raised: its areas change.
    profile->bt_MhkoState->trigger();
    sections = ShowSections();
    ASSERT_NE(sections, nullptr);
    RaiseGround(*sections->Sec->Diatomh);
    sections->SectionControlForm->D_CalcDiatomh->click();
    profile = ShowProfile();
    ASSERT_NE(profile, nullptr);
    Messages.clear();
    Answers = {mrNo};
    profile->bt_Bruckner->trigger();
    ASSERT_EQ(Messages.size(), 1u) << MessageTexts();
    EXPECT_EQ(Messages[0].Text.rfind(TranslateText("Οι διατομές έχουν μεταβληθεί."), 0), 0u) << Messages[0].Text;
    EXPECT_EQ(Messages[0].DefaultPosition, static_cast<int>(TMsgButton::No));
    EXPECT_EQ(Profile()->BrucknerLine->DistrLines.Count(), 1) << "No keeps the curve";
}

// ---- the day ----

TEST_F(RoadDay, APlanEditTheSectionsAnEarthworksTableAndTheMassHaulWithABalancingLine)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    // 1. A plan vertex dragged: the profile and the sections follow.
    ASSERT_NO_FATAL_FAILURE(DragVertex());
    EXPECT_TRUE(Messages.empty()) << MessageTexts();
    TLse& lse = *Profile();
    ASSERT_EQ(lse.Sections.Count(), static_cast<int64_t>(Road->DiaPlaceList.size()));
    TSecProjectModel* sec = Sections();
    ASSERT_EQ(sec->SecIndex.Count(), static_cast<int32_t>(Road->DiaPlaceList.size()));
    for (size_t k = 0; k < Road->DiaPlaceList.size(); ++k) {
        const TDiaPlace& p = *Road->DiaPlaceList[k];
        EXPECT_NEAR(lse.Sections[int64_t(k)]->x, p.KiloPos, 0.0005) << p.Name;
        const TDiatomh& d = *sec->SecIndex.GetItem(static_cast<int32_t>(k))->Diatomh;
        EXPECT_NEAR(d.KmAA(), p.KiloPos, 0.0005) << p.Name;
        EXPECT_EQ(d.HorX, p.X) << p.Name;
        EXPECT_EQ(d.HorY, p.Y) << p.Name;
    }
    const size_t planBlocks = Form->Project->OrizUndo->UndoCaptions().size();

    // 2. A section point edited, undone from the main window.
    TDiaForm* sections = ShowSections();
    ASSERT_NE(sections, nullptr);
    TSectionPoint point;
    ASSERT_NO_FATAL_FAILURE(DragSectionPoint(*sections, point));
    Form->Action("mi_Undo")->trigger();
    EXPECT_TRUE(At(*sections, point, point.X0, point.Y0));
    EXPECT_EQ(Form->Project->OrizUndo->UndoCaptions().size(), planBlocks);

    // 3. The earthworks table of the section window, run into a text file:
    // a row per section with its cut and fill volumes, and their totals.
    const std::filesystem::path table = Root / "earthworks.csv";
    bool exported = false;
    QTimer::singleShot(0, [&] {
        auto* w = dynamic_cast<TD_XomForm*>(QApplication::activeModalWidget());
        if (!w)
            return;
        // Every section chosen, as "Επιλογή" does without filters.
        w->SelectAllBtn->click();
        w->ShowMessages = false;
        exported = w->ExportText(table);
        w->reject();
    });
    QAction* xom = sections->findChild<QAction*>("btnPrintXom");
    ASSERT_NE(xom, nullptr);
    ASSERT_TRUE(xom->isEnabled());
    xom->trigger();
    ASSERT_TRUE(exported) << MessageTexts();
    std::ifstream in(table);
    std::stringstream text;
    text << in.rdbuf();
    const std::string csv = text.str();
    for (const TIndexItem* e : sec->SecIndex)
        EXPECT_NE(csv.find(";" + e->Diatomh->Name() + ";"), std::string::npos) << e->Diatomh->Name();
    // The totals row: the fill volume, then the cut volume.
    const size_t totals = csv.find(";" + TranslateText("Σύνολο") + ";");
    ASSERT_NE(totals, std::string::npos) << csv;
    std::vector<double> volumes;
    std::stringstream row(csv.substr(totals, csv.find('\n', totals) - totals));
    for (std::string cell; std::getline(row, cell, ';');)
        if (!cell.empty() && (std::isdigit(static_cast<unsigned char>(cell[0])) || cell[0] == '-'))
            volumes.push_back(std::stod(cell));
    ASSERT_EQ(volumes.size(), 2u) << csv.substr(totals, 200);
    const double fillVolume = volumes[0], cutVolume = volumes[1];
    EXPECT_GT(fillVolume, 0);
    EXPECT_GT(cutVolume, 0);

    // 4. The mass-haul curve from the sections, and a balancing line.
    TLseForm* profile = ShowProfile();
    ASSERT_NE(profile, nullptr);
    Messages.clear();
    profile->bt_Bruckner->trigger();
    ASSERT_EQ(lse.LseMode, 3) << MessageTexts();
    ASSERT_NE(lse.BrucknerLine, nullptr);
    EXPECT_EQ(lse.BrucknerLine->SecBuildNo, sec->BuildInfo().SecBuildNo);
    // The curve ends where the road's cut less its fill leaves it: the
    // table by applicable lengths, the curve by mean areas between
    // sections, within a few per cent of each other.
    const TLine& curve = *lse.BrucknerLine->Bruckner;
    const double end = curve.getpoint(curve.Count() - 1)->Y;
    EXPECT_NEAR(end, cutVolume - fillVolume, 0.05 * (cutVolume + fillVolume));
    EXPECT_NEAR(lse.BrucknerLine->SumOrigmata(), cutVolume, 0.05 * cutVolume);
    EXPECT_NEAR(lse.BrucknerLine->SumEpixomata(), fillVolume, 0.05 * fillVolume);
    ASSERT_NO_FATAL_FAILURE(AddBalancingLine(*profile));
    ASSERT_EQ(lse.BrucknerLine->DistrLines.Count(), 1) << MessageTexts();
    EXPECT_GT(lse.BrucknerLine->MovementTable.RowCount(), 0);
}

}  // namespace

// A road engineer's day on the sample, through the main window and the
// program's own models: the mass-haul curve built from the computed
// sections.
#include "road/road_pi.h"
#include "sample_window_fixture.h"

#include "core/translate.h"
#include "diagrams/model/diagrammata.h"
#include "document/manager.h"
#include "document/road_set.h"
#include "document/undo.h"
#include "engine/qt/polyra_control.h"
#include "plan/ui/ground_previews.h"
#include "profile/grx_lse.h"
#include "profile/masshaul/bruckner_line.h"
#include "profile/masshaul/distribution_line.h"
#include "profile/model/lse.h"
#include "profile/model/section.h"
#include "profile/print/bruckner_print.h"
#include "profile/print/lektyp.h"
#include "profile/ui/lse_form.h"
#include "profile/ui/lse_workspace.h"
#include "road/dia_place.h"
#include "road/road.h"
#include "road/road_services.h"
#include "sections/curve.h"
#include "sections/earthworks/ui/xom_command.h"
#include "sections/earthworks/ui/xom_form.h"
#include "sections/project/sec_project_model.h"
#include "sections/sec_point.h"
#include "sections/ui/dia_form.h"
#include "sections/ui/section_control_form.h"
#include "sections/view/grx_dia.h"
#include "terrain/terrain.h"
#include "terrain/terrain_set.h"
#include "properties/inspector_presenter.h"
#include "ui/inspector/inspector2_form.h"
#include "ui/workwindow/section_commands.h"
#include "ui/workwindow/workspaces.h"
#include "updates/road_update_hub.h"

#include <QImage>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

#include <cmath>
#include <fstream>
#include <sstream>

using namespace vialtro;
using vialtro::testing::SampleWindow;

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
        RegisterDiagrams(ProjectModelRegistry());
        RegisterSectionSet(ProjectModelRegistry());
        RegisterSectionView(ProjectModelRegistry());
        RegisterProfilePrintJob();
        RegisterBrucknerPrintJob();
        RegisterUpdateHub();
        RegisterLseWorkspace();
        RegisterSectionsWorkspace();
        RegisterXomPinakasCommand();
    }
    ~RoadDay() override
    {
        while (!MainFormList.empty())
            delete MainFormList.back();
        RoadServices().UpdateHub = nullptr;
        TLse::MassHaulSections = nullptr;
        SectionCommands() = SavedCommands;
    }
    std::map<std::string, TSectionCommand> SavedCommands = SectionCommands();
    TRoadSet* Set = nullptr;
    TRoad* Road = nullptr;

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

// A section computed after the curve was built: the mode offers the
// rebuild from the set as it is now.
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

}  // namespace

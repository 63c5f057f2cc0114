// The vertex data dialog in its shared slot, opened from the inspector's
// curve-kind row of a picked road vertex; the ring dialog on the sample in
// the main window, as an engineer opens it: Alignment > New Circular Road,
// the centre clicked and Enter, or the ring correction of a ring road.
// Whatever it shows at first, its own OK takes.
#include "sample_window_fixture.h"

#include "core/translate.h"
#include "properties/dialog_editors.h"
#include "properties/inspector_reader.h"
#include "properties/property_editor.h"
#include "properties/tests/fake_inspector_view.h"
#include "road/horiz.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/road_services.h"

#include "app/plan_dialogs.h"
#include "app/shared_forms.h"
#include "plan/ui/direct_inter_form.h"
#include "plan/ui/koryfh_form.h"
#include "plan/ui/ring_form.h"
#include "engine/qt/polyra_control.h"
#include "graphics/grx.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <cmath>

using namespace vialtro;

TEST(PlanDialogs, TheInspectorsVertexRowOpensTheSharedVertexDialogOnThePickedVertex)
{
    const auto savedShow = RoadServices().ShowVertexDialog;
    RegisterPlanSharedForms();
    {
        QWidget owner;
        CreateSharedForms(&owner);
        auto* dialog = qobject_cast<TKoryfhForm*>(SharedForm(TSharedForm::KoryfhForm));
        ASSERT_NE(dialog, nullptr);
        EXPECT_NE(qobject_cast<TDirectInterForm*>(SharedForm(TSharedForm::DirectInterForm)), nullptr);
        THoriz plan(nullptr);
        TRoad* road = plan.NewRoad(false);
        const double pts[][2] = {{0, 0}, {300, 0}, {600, 120}, {900, 120}};
        for (const auto& p : pts) {
            TRoadPI* pi = road->NewPI();
            pi->X = p[0];
            pi->Y = p[1];
            pi->KorType = KorClassic;
            pi->DefaultElements();
        }
        road->Calculate();
        test::TFakeInspectorView view;
        TInspectorReader reader;
        reader.Grx = &view;
        view.Selection = {road};
        view.Mode = 0;
        view.Item = 2;
        reader.DoCollectItemGroups();
        reader.ReadProperties(false, false);
        TPropertyEditor* row = nullptr;
        for (const auto& e : reader.ObjectInspector.PropertyEditors)
            if (e->Name2 == TranslateText("Στοιχεία Κορυφής") && !e->Properties.empty() &&
                dynamic_cast<TKoryfiProperty*>(e->GetProperty()))
                row = e.get();
        ASSERT_NE(row, nullptr);
        EXPECT_TRUE(row->Edit());
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->CurrentVertex(), road->iPI(2));
        dialog->hide();
    }
    RegisterSharedForm(TSharedForm::KoryfhForm, nullptr);
    RegisterSharedForm(TSharedForm::DirectInterForm, nullptr);
    RegisterSharedForm(TSharedForm::TerrainVolumeForm, nullptr);
    RoadServices().ShowVertexDialog = savedShow;
}

namespace vialtro::testing {
namespace {

struct RingDialogPrefill : SampleWindow {
    // What the dialog showed and whether its OK closed it.
    struct TShown {
        int Times = 0;
        bool Accepted = false;
        double ICD = 0, Apron = 0, RingWidth = 0, Margin = 0, Shoulder = 0, StationStep = 0, InnMargin = 0;
        double Radius = 0;  // from the centre to the pointer, as the plan had them
    };
    TShown Shown;

    void SetUp() override
    {
        OpenSample();
        Plan->ExecDialog = [this](QDialog& d) {
            auto* f = dynamic_cast<TInpRoundRoadForm*>(&d);
            EXPECT_NE(f, nullptr) << d.objectName().toStdString();
            if (!f)
                return int(QDialog::Rejected);
            ++Shown.Times;
            const auto value = [](QLineEdit* e) { return e->text().toDouble(); };
            Shown.ICD = value(f->lblICD);
            Shown.Apron = value(f->lblApron);
            Shown.RingWidth = value(f->lblRingWidth);
            Shown.Margin = value(f->lblMargin);
            Shown.Shoulder = value(f->lblShoulder);
            Shown.StationStep = value(f->lblStationStep);
            Shown.InnMargin = value(f->lblInnMargin);
            const TCurrentData& c = Plan->Grx()->CurrentData;
            Shown.Radius = std::hypot(c.PrePnt[1].X - c.PrePnt[0].X, c.PrePnt[1].Y - c.PrePnt[0].Y);
            auto* ok = f->findChild<QPushButton*>("OKButton");
            EXPECT_NE(ok, nullptr);
            if (!ok)
                return int(QDialog::Rejected);
            ok->click();
            Shown.Accepted = f->result() == QDialog::Accepted;
            return f->result();
        };
    }
    THoriz& Horiz() { return dynamic_cast<THoriz&>(*Form->Project->Horiz); }
    QPoint Pixel(double X, double Y)
    {
        double px, py;
        Plan->Grx()->WorldToPixel(X, Y, px, py);
        return QPoint(int(std::lround(px)), int(std::lround(py)));
    }
    // Alignment > New Circular Road: the centre clicked in a view Across
    // metres wide, the pointer moved Reach metres east, and Enter.
    TRoad* NewRing(double Across, double Reach)
    {
        QWidget* control = Plan->PolyraControl;
        const TRealPoint centre = Horiz().RoadList.front()->GetBarycenter();
        Plan->Grx()->SetExtents(centre.xi - Across / 2, centre.xi + Across / 2, centre.yi - Across / 2,
                                centre.yi + Across / 2);
        const int32_t roads = Horiz().Count();
        QAction* entry = Plan->findChild<QAction*>("mi_NewCircularRoad");
        EXPECT_NE(entry, nullptr);
        if (!entry)
            return nullptr;
        entry->trigger();
        const QPoint at = Pixel(centre.xi, centre.yi);
        QTest::mouseMove(control, at);
        QTest::mouseClick(control, Qt::LeftButton, {}, at);
        QTest::mouseMove(control, Pixel(centre.xi + Reach, centre.yi));
        QTest::keyClick(control, Qt::Key_Return);
        QApplication::processEvents();
        return Horiz().Count() == roads + 1 ? Horiz().RoadList.back().get() : nullptr;
    }
};

// A centre given with Enter at once (the pointer on it) made the diameter
// 7.5 m, the road's widths about a ring of no radius, and OK refused it as
// below 10 m; a pointer far off made one above 3 km that OK refused as well.
// Now the dialog shows the least ring the widths allow (twice apron, ring,
// paved and extra widths: 2 x (1.5 + 5.5 + 1 + 0) = 16 m) or the largest
// diameter, and its OK builds the ring.
TEST_F(RingDialogPrefill, ANewCircularRoadsDialogTakesWithOkTheDiameterItShows)
{
    struct TCase {
        const char* Name;
        double Across, Reach;
    };
    const TCase cases[] = {
        {"the pointer on the centre", 300, 0},
        {"the pointer 3 m from the centre", 300, 3},
        {"the pointer 40 m from the centre", 300, 40},
        {"the pointer 2 km from the centre", 6000, 2000},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Shown = {};
        Messages.clear();
        TRoad* ring = NewRing(c.Across, c.Reach);
        EXPECT_EQ(Shown.Times, 1);
        EXPECT_NEAR(Shown.Radius, c.Reach, c.Across / 100) << "the pointer where it was put";
        EXPECT_TRUE(Shown.Accepted) << (Messages.empty() ? "" : Messages.front().Text);
        EXPECT_TRUE(Messages.empty());
        // The ring's widths: apron 1.5, ring 5.5, paved shoulder 1, outer
        // shoulder 0.75, no extra width; the diameter from the radius and the
        // outer lane and paved shoulder (5.5 / 2 + 1).
        EXPECT_EQ(Shown.Apron, 1.5);
        EXPECT_EQ(Shown.RingWidth, 5.5);
        EXPECT_EQ(Shown.Margin, 1);
        EXPECT_EQ(Shown.Shoulder, 0.75);
        EXPECT_EQ(Shown.InnMargin, 0);
        EXPECT_EQ(Shown.StationStep, 5);
        const double icd = std::clamp(2 * (Shown.Radius + 3.75), 16.0, 3000.0);
        EXPECT_NEAR(Shown.ICD, icd, 1e-3) << "radius " << Shown.Radius;
        ASSERT_NE(ring, nullptr);
        TRealPoint centre;
        EXPECT_TRUE(ring->IsCircularRoad(centre)) << "the ring is built";
        EXPECT_NEAR(ring->GradeOptions.ICD, Shown.ICD, 1e-3);
        Plan->SetMouseFunc(0);
    }
}

// The ring correction of a ring whose road has widths beyond a ring's (a
// paved shoulder of 12 m, an outer one of 14 m, a ring of 36 m) showed them,
// and OK refused them. It shows them within a ring's bounds, and OK takes
// them.
TEST_F(RingDialogPrefill, TheRingCorrectionOfARoadWiderThanARingTakesWithOkWhatItShows)
{
    TRoad* ring = NewRing(300, 40);
    ASSERT_NE(ring, nullptr);
    ASSERT_TRUE(Shown.Accepted);
    ASSERT_TRUE(ring->Options.RightTrafficDirection);
    ring->Options.LeaRight = 12;
    ring->Options.ErismaRight = 14;
    ring->Options.PlatosLeft = 18;
    ring->Options.PlatosRight = 30;
    Shown = {};
    Messages.clear();
    Plan->Grx()->ClearSelected();
    Plan->Grx()->SetCurrentItem(ring);
    Plan->PopupClicked(nullptr, 452, 0, 0);
    EXPECT_EQ(Shown.Times, 1);
    EXPECT_TRUE(Shown.Accepted) << (Messages.empty() ? "" : Messages.front().Text);
    EXPECT_TRUE(Messages.empty());
    EXPECT_EQ(Shown.Margin, 10);
    EXPECT_EQ(Shown.Shoulder, 10);
    // 18 + 30 less the paved shoulders (12 and none inside): 36, above 30.
    EXPECT_EQ(Shown.RingWidth, 30);
}

}  // namespace
}  // namespace vialtro::testing

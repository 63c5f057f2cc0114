// The vertex data dialog in its shared slot, opened from the inspector's
// curve-kind row of a picked road vertex.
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

#include <gtest/gtest.h>

#include <QWidget>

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

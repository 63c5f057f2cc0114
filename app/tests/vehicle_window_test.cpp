// The plan window's vehicle entries in the program: each opens the vehicle
// library window in the layout of its task, filled with the library and
// over the plan window.
#include "app/tests/sample_window_fixture.h"

#include "analysis/swept/car_library.h"
#include "analysis/swept/ui/swept_path_form.h"
#include "core/program_settings.h"
#include "document/project.h"
#include "graphics/grx.h"
#include "road/horiz.h"
#include "road/road.h"

#include <QAction>
#include <QGroupBox>
#include <QListWidget>

#include <gtest/gtest.h>

namespace vialtro {
namespace {

struct VehicleEntries : testing::SampleWindow {
    std::string SavedCar = SweptPathCar;
    VehicleEntries()
    {
        BuildLanguageFolders();
        InitCarLibrary();
    }
    ~VehicleEntries() override
    {
        CarLibrary.Clear();
        SweptPathCar = SavedCar;
    }
    // The window the entry shows, as it stands when it is shown (Cancel).
    struct TShown {
        bool Options = false, Side = false, Layer = false;
        int Items = 0;
        QWidget* Owner = nullptr;
    };
    TShown Open(const char* Entry)
    {
        TShown shown;
        Plan->ExecDialog = [&](QDialog& d) {
            auto* f = dynamic_cast<TSweptPathForm*>(&d);
            EXPECT_NE(f, nullptr);
            if (f) {
                shown.Options = f->stackPanel1->isVisibleTo(f);
                shown.Side = f->radSide->isVisibleTo(f);
                shown.Layer = f->radLayer->isVisibleTo(f);
                shown.Items = f->CarList->count();
                shown.Owner = f->parentWidget();
            }
            return static_cast<int>(QDialog::Rejected);
        };
        QAction* a = Plan->findChild<QAction*>(Entry);
        EXPECT_NE(a, nullptr) << Entry;
        if (a) {
            EXPECT_TRUE(a->isEnabled()) << Entry;
            a->trigger();
        }
        Plan->ExecDialog = nullptr;
        return shown;
    }
};

TEST_F(VehicleEntries, EachEntryOpensTheVehicleWindowInTheLayoutOfItsTask)
{
    OpenSample();
    Plan->Grx()->ClearSelected();
    const TShown library = Open("mi_SweptLibrary");
    EXPECT_FALSE(library.Options);
    EXPECT_EQ(library.Items, static_cast<int>(CarLibrary.Count()));
    EXPECT_EQ(library.Owner, Plan);
    // The computation and the placement on the current road.
    auto* plan = dynamic_cast<THoriz*>(Plan->Project->Horiz.get());
    ASSERT_TRUE(plan && plan->Count() > 0);
    plan->Road(0)->SelectItem();
    const TShown paths = Open("mi_CalcSweptBoth");
    EXPECT_TRUE(paths.Options);
    EXPECT_TRUE(paths.Side);
    EXPECT_FALSE(paths.Layer);
    const TShown placement = Open("mi_SweptCar");
    EXPECT_TRUE(placement.Options);
    EXPECT_FALSE(placement.Side);
    EXPECT_TRUE(placement.Layer);
}

}  // namespace
}  // namespace vialtro

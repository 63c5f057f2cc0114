#pragma once
// The plan window over the sample project, as the program makes it: the
// fixture of the plan window's tests that need real roads and terrain.
#include "road/road_pi.h"

#include "plan/ui/oriz_form.h"

#include "plan/ui/oriz_workspace.h"
#include "plan/ui/tests/plan_stand_in.h"

#include "core/global_texts.h"
#include "core/tests/test_folders.h"
#include "engine/qt/polyra_control.h"
#include "document/project.h"
#include "document/project_models.h"
#include "plan/plan_contents.h"
#include "plan/grx_oriz.h"
#include "road/horiz.h"
#include "road/road.h"
#include "ui/docking/dock_common.h"
#include "ui/icons/image_manager.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QStyleFactory>
#include <QTest>

#include <cmath>

#include <memory>

namespace vialtro::testing {

inline void Pump()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

class TOrizSampleTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        QApplication::setStyle(QStyleFactory::create("Fusion"));
        QApplication::setFont(QFont("DejaVu Sans", 9));
        Icons = new TempFolder;
        RegisterProgramIcons(Icons->Path);
        SetDockTickCount([] { return uint32_t(1000); });
        TPlanStandIn::StartGraphics();
        RegisterPlanNetwork(ProjectModelRegistry());
        RegisterPlanView(ProjectModelRegistry());
        SetGlobalTexts();
    }
    static void TearDownTestSuite()
    {
        TPlanStandIn::StopGraphics();
        FreeProgramIcons();
        SetDockTickCount(nullptr);
        delete Icons;
    }
    void SetUp() override
    {
        InitializeDockCommon(96);
        Project = std::make_unique<TProject>();
        ASSERT_TRUE(Project->LoadFromFile(TPlanStandIn::SamplePath()));
        Form.reset(NewOrizForm(*Project, nullptr, nullptr, nullptr));
        ASSERT_NE(Form->Grx(), nullptr);
        Project->GrxInProject = dynamic_cast<TProjectView*>(Form->Grx());
        Form->PolyraControl->setFixedSize(1024, 768);
        Form->adjustSize();
        TGrx& g = *Form->Grx();
        // The limits a frame computes before it draws.
        g.ReCalcLimits(true);
        g.ZoomExtents();
        // The pick and snap distances that a frame sets (6 and 15 pixels);
        // the window is not painted here.
        g.MouseClickNearX = 6 / g.ViewScaleX;
        g.MouseClickNearY = 6 / g.ViewScaleY;
        g.MouseSnapNearX = 15 / g.ViewScaleX;
        g.MouseSnapNearY = 15 / g.ViewScaleY;
    }
    void TearDown() override
    {
        Form.reset();
        Project.reset();
        FinalizeDockCommon();
    }
    THoriz& Horiz() { return dynamic_cast<THoriz&>(*Project->Horiz); }
    // A left click on the plan at the world point, the pointer moved there
    // first as a user's would be.
    void ClickAt(TRealPoint P)
    {
        double px = 0, py = 0;
        Form->Grx()->WorldToPixel(P.xi, P.yi, px, py);
        const QPoint at(static_cast<int>(std::lround(px)), static_cast<int>(std::lround(py)));
        QMouseEvent move(QEvent::MouseMove, at, Form->PolyraControl->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(Form->PolyraControl, &move);
        QTest::mouseClick(Form->PolyraControl, Qt::LeftButton, {}, at);
        Pump();
    }

    static inline TempFolder* Icons = nullptr;
    std::unique_ptr<TProject> Project;
    std::unique_ptr<TOrizForm> Form;
};

// The same with the plan's printing, which writes its PDF and DXF files.
class TOrizPrintingSampleTest : public TOrizSampleTest {
protected:
    static void SetUpTestSuite()
    {
        RegisterPrintPagesHost();
        TOrizSampleTest::SetUpTestSuite();
    }
    static void TearDownTestSuite()
    {
        TOrizSampleTest::TearDownTestSuite();
        ProjectModelRegistry().PrintPages = nullptr;
        PlanContentsHooks().PrintPages = nullptr;
    }
};

}  // namespace vialtro::testing

// A user's first session with the sample: the profile's menus in the menu
// bar, the inspector across a close and a reopen, the thumbnail saved after
// an edit and two main windows drawing side by side.
#include "road/road_pi.h"

#include "sample_window_fixture.h"

#include "app/file_dialogs.h"
#include "core/log.h"
#include "document/rgb_image.h"
#include "plan/grx_oriz.h"
#include "engine/qt/polyra_control.h"
#include "engine/state_stack.h"
#include "core/translate.h"
#include "graphics/grx.h"
#include "properties/inspector_view.h"
#include "profile/ui/lse_form.h"
#include "profile/ui/lse_workspace.h"
#include "road/road.h"
#include "diagrams/model/diagrammata.h"
#include "document/manager.h"
#include "document/road_set.h"
#include "sections/project/sec_project_model.h"
#include "sections/ui/dia_form.h"
#include "sections/view/grx_dia.h"
#include "ui/inspector/inspector2_form.h"

#include <QComboBox>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <cstdlib>
#include <map>
#include <set>

using namespace vialtro;
using namespace vialtro::testing;
namespace fs = std::filesystem;

namespace {

struct ProjectSession : SampleWindow {
    ProjectSession() { RegisterLseWorkspace(); }

    // The road of the sample that the tests edit, and its vertex Κ5.
    TRoad* CentralRoad() const
    {
        TGrx* grx = Plan->Grx();
        grx->FillGrxList(GrxAllItems);
        for (TGrxItem* item : grx->GrxList)
            if (auto* road = dynamic_cast<TRoad*>(item); road && road->Name() == "Κεντρικός άξονας")
                return road;
        return nullptr;
    }
    static int VertexNamed(TRoad& Road, const std::string& Name)
    {
        for (int i = 0; i < Road.PICount(); ++i)
            if (Road.GetKorName(i) == Name)
                return i;
        return -1;
    }
};

std::vector<std::string> Texts(const QComboBox& Box)
{
    std::vector<std::string> texts;
    for (int i = 0; i < Box.count(); ++i)
        texts.push_back(Box.itemText(i).toStdString());
    return texts;
}

// The profile's "Έργο" and the main window's were two menus of one name in
// the bar: every menu of the bar is there once, "Έργο" with both windows'
// entries.
TEST_F(ProjectSession, TheProfilesMenusJoinTheMainMenusOfTheSameName)
{
    ASSERT_NO_FATAL_FAILURE(OpenSample());
    Form->Action("tlbLse")->trigger();
    ASSERT_NE(dynamic_cast<TLseForm*>(Form->CurrentWorkspace()), nullptr);
    QMenuBar* bar = Form->ShownMenu();
    ASSERT_NE(bar, Form->VialtroMenu());
    std::map<QString, int> count;
    QMenu* work = nullptr;
    for (QAction* a : bar->actions())
        if (a->isVisible() && a->menu()) {
            ++count[a->text()];
            if (a->text() == QString::fromStdString(TranslateText("Έργο")))
                work = a->menu();
        }
    for (const auto& [caption, n] : count)
        EXPECT_EQ(n, 1) << caption.toStdString();
    ASSERT_NE(work, nullptr);
    std::vector<QString> names;
    for (QAction* a : work->actions())
        if (!a->isSeparator())
            names.push_back(a->objectName());
    for (const char* name : {"mi_LseToSec", "mi_LseToHor", "mi_ErgoAdmin", "mi_ErgoPrefs"})
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
}

// A vertex picked in the inspector, the project closed and opened again:
// the inspector still offered the closed project's vertex ("Κορυφή Κ5 (1)")
// over no properties.
TEST_F(ProjectSession, ClosingTheProjectEmptiesTheInspectorAndTheSelection)
{
    ASSERT_NO_FATAL_FAILURE(OpenSample());
    TInspector2Form& inspector = *Form->HorInspectorForm;
    TRoad* road = CentralRoad();
    ASSERT_NE(road, nullptr);
    const int k5 = VertexNamed(*road, "Κ5");
    ASSERT_GT(k5, 0);
    TGrx* grx = Plan->Grx();
    road->SelectItem();
    grx->SetCurrentItem(road);
    TCurrentData& d = grx->CurrentData;
    d.SelMode = 0;
    d.Item = k5;
    d.Count = road->PICount();
    Plan->SelectionChanged();
    const std::string vertex = TranslateText("Κορυφή") + " Κ5 (1)";
    ASSERT_EQ(Texts(inspector.ObjectSelector()).front(), vertex);

    const fs::path file = Form->Project->FName;
    Form->CloseFile(false);
    const std::vector<std::string> nothing{TranslateText("Καμιά επιλογή")};
    EXPECT_EQ(Texts(inspector.ObjectSelector()), nothing);
    EXPECT_EQ(inspector.BoundView(), nullptr);

    ASSERT_EQ(Form->LoadFile(file), Form);
    Form->Action("mi_ShowOriz")->trigger();
    Plan = dynamic_cast<TOrizForm*>(Form->CurrentWorkspace());
    ASSERT_NE(Plan, nullptr);
    EXPECT_EQ(Plan->Grx()->SelectedCount(), 0);
    EXPECT_EQ(Plan->Grx()->CurrentItem(), nullptr);
    EXPECT_EQ(Texts(inspector.ObjectSelector()), nothing);
    ASSERT_NE(inspector.BoundView(), nullptr);
    EXPECT_EQ(inspector.BoundView()->SelectedCount(), 0);
}

// A second start hands a file over and a second main window opens beside
// the first: drawing in turn, with the pointer over each and each window's
// profile shown, the two windows' drawing leaves the engine's state as each
// found it, and the log gets no engine warning.
TEST_F(ProjectSession, TwoMainWindowsDrawInTurnWithoutEngineWarnings)
{
    ASSERT_NO_FATAL_FAILURE(OpenSample());
    const fs::path second = Root / "Second.qzw";
    fs::copy_file(Root / "Sample.qzw", second);
    ASSERT_TRUE(Form->OpenRequestedFile(second));
    // The request loads from the event loop, after the answer.
    ASSERT_TRUE(QTest::qWaitFor([] { return MainFormList.size() == 2u && MainFormList.back()->Project; }, 60000));
    TMainForm* other = MainFormList.back();
    ASSERT_NE(other->Project, nullptr);
    const int32_t depth = polyra::vcGlobalStateStackDepth();
    const auto drawBoth = [&] {
        for (TMainForm* form : {Form, other}) {
            form->resize(1200, 800);
            form->repaint();
            if (TCommonForm* work = form->CurrentWorkspace())
                for (int i = 0; i < 8; ++i)
                    QTest::mouseMove(work->PolyraControl, QPoint(100 + 40 * i, 80 + 30 * i));
            QApplication::processEvents();
            EXPECT_EQ(polyra::vcGlobalStateStackDepth(), depth);
            EXPECT_EQ(polyra::vcGetContext(), nullptr);
        }
    };
    drawBoth();
    other->Action("tlbLse")->trigger();
    drawBoth();
    Form->Action("tlbLse")->trigger();
    drawBoth();
    other->Action("mi_ShowOriz")->trigger();
    drawBoth();
    std::vector<std::string> warnings;
    std::ifstream in(LogFilePath());
    for (std::string line; std::getline(in, line);)
        if (line.find("Polyra:") != std::string::npos)
            warnings.push_back(line);
    EXPECT_TRUE(warnings.empty()) << warnings.front();
}

// The blocks of 8 by 8 pixels whose mean colour differs between the two
// pictures by more than Tolerance in a channel. The saved thumbnail is a
// JPEG: its error averages out over a block, a line drawn in one picture
// and not in the other does not.
int DifferentBlocks(const TRgbImage& A, const TRgbImage& B, int Tolerance)
{
    int count = 0;
    for (int by = 0; by + 8 <= A.Height; by += 8)
        for (int bx = 0; bx + 8 <= A.Width; bx += 8) {
            int sum[3] = {};
            for (int y = by; y < by + 8; ++y)
                for (int x = bx; x < bx + 8; ++x)
                    for (size_t c = 0; c < 3; ++c) {
                        const size_t i = (size_t(y) * A.Width + x) * 3 + c;
                        sum[c] += int(A.Pixels[i]) - int(B.Pixels[i]);
                    }
            count += std::abs(sum[0]) > Tolerance * 64 || std::abs(sum[1]) > Tolerance * 64 ||
                     std::abs(sum[2]) > Tolerance * 64;
        }
    return count;
}

// Vertex Κ5 of the central road dragged by ten pixels (the road calculated
// again), Save As, Close: the thumbnail of the file showed no central road,
// which was the view's current item and was left out of the picture. The
// saved thumbnail is the plan as the reloaded file draws it.
TEST_F(ProjectSession, TheThumbnailSavedAfterAnEditShowsThePlanAsSaved)
{
    ASSERT_NO_FATAL_FAILURE(OpenSample());
    TRoad* road = CentralRoad();
    ASSERT_NE(road, nullptr);
    const int k5 = VertexNamed(*road, "Κ5");
    ASSERT_GT(k5, 0);
    QWidget* control = Plan->PolyraControl;
    Plan->Grx()->ZoomExtents();
    double px, py;
    Plan->Grx()->WorldToPixel(road->iPI(k5)->X, road->iPI(k5)->Y, px, py);
    const QPoint p(int(std::lround(px)), int(std::lround(py)));
    // Only the roads can be picked: the drawing and the terrain locked.
    QTest::keyClick(control, Qt::Key_1, Qt::AltModifier);
    QTest::keyClick(control, Qt::Key_2, Qt::AltModifier);
    QTest::mouseMove(control, p);
    QTest::mouseClick(control, Qt::LeftButton, {}, p);
    if (Plan->MouseFunc() != 400)
        QTest::mouseClick(control, Qt::LeftButton, {}, p);
    ASSERT_EQ(Plan->MouseFunc(), 400) << "the vertex is picked up";
    const double x0 = road->iPI(k5)->X;
    QTest::mouseMove(control, p + QPoint(10, 4));
    QTest::mouseClick(control, Qt::LeftButton, {}, p + QPoint(10, 4));
    ASSERT_EQ(Plan->MouseFunc(), 0);
    ASSERT_NE(road->iPI(k5)->X, x0);
    ASSERT_TRUE(road->Calculated);
    ASSERT_EQ(Plan->Grx()->CurrentItem(), road);

    const fs::path copy = Root / "Edited.qzw";
    const TFileDialogs dialogs = FileDialogs();
    FileDialogs().Save = [&](QWidget*, const TFileDialogRequest&) { return std::optional<fs::path>(copy); };
    EXPECT_TRUE(Form->SaveFileAs());
    FileDialogs() = dialogs;
    Form->CloseFile(false);
    ASSERT_EQ(Form->Project, nullptr);

    TProject saved;
    ASSERT_TRUE(saved.LoadFromFile(copy));
    const TRgbImage thumbnail = saved.Thumbnail;
    ASSERT_EQ(thumbnail.Width, TProject::ThumbnailWidth);
    ASSERT_EQ(thumbnail.Height, TProject::ThumbnailHeight);
    ASSERT_EQ(Form->LoadFile(copy), Form);
    Form->Action("mi_ShowOriz")->trigger();
    auto* plan = dynamic_cast<TOrizForm*>(Form->CurrentWorkspace());
    ASSERT_NE(plan, nullptr);
    auto* view = dynamic_cast<TGrxOriz*>(plan->Grx());
    ASSERT_NE(view, nullptr);
    const std::optional<TRgbImage> drawn = view->ThumbnailPicture(TProject::ThumbnailWidth, TProject::ThumbnailHeight);
    ASSERT_TRUE(drawn.has_value());
    EXPECT_EQ(DifferentBlocks(thumbnail, *drawn, 8), 0) << "the saved thumbnail is not the plan as saved";
}

// A project without a picture (a new one) saved with the profile or the
// sections window in front stored none: the start page said "Picture not
// found" and qzwloader drew its grey square. A save from either window
// stores the picture of what the window shows, which qzwloader draws: a
// 4:3 picture in its square leaves white rows above and below, where the
// placeholder has its black frame and grey face.
TEST_F(ProjectSession, ASaveFromTheProfileOrTheSectionsWindowStoresAThumbnailQzwloaderDraws)
{
    RegisterDiagrams(ProjectModelRegistry());
    RegisterSectionSet(ProjectModelRegistry());
    RegisterSectionView(ProjectModelRegistry());
    RegisterSectionsWorkspace();
    ASSERT_NO_FATAL_FAILURE(OpenSample());
    int32_t central = -1;
    for (const auto& set : Form->Project->Manager->RoadSets)
        if (set->SecExists)
            central = set->Id;
    ASSERT_GE(central, 0);
    for (const char* window : {"tlbLse", "tlbSec"}) {
        SCOPED_TRACE(window);
        Form->tlbLseTag = Form->tlbSecTag = central;
        Form->tlbSecIsComp = false;
        Form->Action(window)->trigger();
        if (std::string(window) == "tlbLse")
            ASSERT_NE(dynamic_cast<TLseForm*>(Form->CurrentWorkspace()), nullptr);
        else
            ASSERT_NE(dynamic_cast<TDiaForm*>(Form->CurrentWorkspace()), nullptr);
        QApplication::processEvents();
        Form->CurrentWorkspace()->repaint();
        QApplication::processEvents();
        // As a new project: no picture yet.
        Form->Project->Thumbnail = TRgbImage{};
        const fs::path copy = Root / (std::string(window) + ".qzw");
        const TFileDialogs dialogs = FileDialogs();
        FileDialogs().Save = [&](QWidget*, const TFileDialogRequest&) { return std::optional<fs::path>(copy); };
        EXPECT_TRUE(Form->SaveFileAs());
        FileDialogs() = dialogs;
        ASSERT_FALSE(Form->Project->Thumbnail.Empty());
        const fs::path png = Root / (std::string(window) + ".png");
        const std::string command = "\"" + (fs::path(VIALTRO_BINARY_DIR) / "bin" / "qzwloader").string() +
                                    "\" -s 128 \"" + copy.string() + "\" \"" + png.string() + "\"";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        const QImage drawn(QString::fromStdString(png.string()));
        ASSERT_EQ(drawn.size(), QSize(128, 128));
        for (const QPoint at : {QPoint(64, 2), QPoint(2, 2), QPoint(64, 125)})
            EXPECT_EQ(drawn.pixelColor(at), QColor(Qt::white)) << at.x() << "," << at.y();
        // Inside, the window's picture: not one colour.
        std::set<QRgb> colours;
        for (int y = 20; y < 108; y += 4)
            for (int x = 0; x < 128; x += 4)
                colours.insert(drawn.pixel(x, y));
        EXPECT_GT(colours.size(), 4u);
    }
}

}  // namespace

#include "profile/model/lse.h"
#include "profile/print/lektyp.h"
#include "profile/print/printing_page.h"

// The profile window's print layout lays its pages out again on the menu's
// command, and the command is offered only in the print layout.
TEST_F(ProjectSession, TheProfilesPrintPagesAreMadeAgainFromItsWindow)
{
    // As the program's start-up does: every profile owns its print job.
    RegisterProfilePrintJob();
    ASSERT_NO_FATAL_FAILURE(OpenSample());
    Form->Action("tlbLse")->trigger();
    auto* lse = dynamic_cast<TLseForm*>(Form->CurrentWorkspace());
    ASSERT_NE(lse, nullptr);
    ASSERT_NE(lse->Lse, nullptr);
    auto* job = dynamic_cast<TLEktyp*>(&lse->Lse->Printing);
    ASSERT_NE(job, nullptr);
    lse->ModeButtonClick(1);
    ASSERT_EQ(lse->Lse->LseMode, 1);
    QAction* pages = nullptr;
    QAction* dxf = nullptr;
    for (QAction* a : lse->findChildren<QAction*>()) {
        if (a->objectName() == "mi_lseCreatePrintPages")
            pages = a;
        if (a->objectName() == "mi_MhkoDXFOut")
            dxf = a;
    }
    ASSERT_NE(pages, nullptr);
    ASSERT_NE(dxf, nullptr);
    EXPECT_TRUE(dxf->isEnabled());
    EXPECT_TRUE(pages->isEnabled());
    job->PlaisiaList.clear();
    job->PrnRec.W = 287000;
    job->PrnRec.H = 200000;
    pages->trigger();
    EXPECT_GT(job->Count(), 0) << job->Message;
    // The print layout's own button does the same, on the recorded paper
    // while the printer's is the same.
    QAction* button = nullptr;
    for (QAction* a : lse->findChildren<QAction*>())
        if (a->objectName() == "bt_ReArrangePlaisia")
            button = a;
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isEnabled());
    TPrinterAccess* const printer = TLEktyp::Printer;
    TLEktyp::Printer = nullptr;
    job->PlaisiaList.clear();
    button->trigger();
    TLEktyp::Printer = printer;
    EXPECT_GT(job->Count(), 0) << job->Message;
}

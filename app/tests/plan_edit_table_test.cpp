// Plan edits of the sample's central road through the plan window, each
// followed by the road's automatic update of its profile and its cross
// sections, against what a fresh calculation of the same project gives:
// the update leaves nothing for a batch calculation to change, the mass
// haul is the one of freshly computed sections, the junctions stand where
// building them again from the two axes puts them, the width diagrams away
// from the edit are the untouched project's, and every section is computed
// or named by the update and without areas.
#include "road/road_pi.h"
#include "plan_popup_entry.h"
#include "sample_window_fixture.h"
#include "road_rooms.h"
#include "script_run_support.h"
#include "saved_blocks.h"
#include "typed_point.h"
#include "vertex_table_edit.h"

#include "core/folders.h"
#include "core/global_texts.h"
#include "core/program_globals.h"
#include "core/tests/shell_output.h"
#include "core/language.h"
#include "core/translate.h"
#include "core/text_format.h"
#include "diagrams/model/diagramma.h"
#include "diagrams/model/diagrammata.h"
#include "document/manager.h"
#include "document/translation_file.h"
#include "document/road_set.h"
#include "document/undo.h"
#include "engine/qt/polyra_control.h"
#include "app/ergo_admin_form.h"
#include "app/plan_dialogs.h"
#include "graphics/drawing.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_line.h"
#include "graphics/pdf/hpdf.h"
#include "app/script_application.h"
#include "junctions/ui/connected_ras_frame.h"
#include "junctions/ui/connected_road_specs_form.h"
#include "junctions/ui/corridor_frame.h"
#include "junctions/ui/intersection_specs_form.h"
#include "junctions/ui/ras_frame.h"
#include "plan/ui/diverge_form.h"
#include "plan/ui/koryfh_form.h"
#include "plan/ui/ring_form.h"
#include "plan/ui/road_form.h"
#include "plan/ui/select_road_form.h"
#include "profile/masshaul/bruckner_line.h"
#include "profile/model/lse.h"
#include "profile/model/poly_line.h"
#include "profile/print/band_text.h"
#include "profile/print/bruckner_print.h"
#include "profile/print/lektyp.h"
#include "profile/ui/lse_form.h"
#include "profile/ui/lse_print_form.h"
#include "profile/ui/movement_sheet.h"
#include "profile/ui/lse_workspace.h"
#include "properties/general_property.h"
#include "properties/inspector_presenter.h"
#include "geometry/cycle_element.h"
#include "geometry/kor_element.h"
#include "geometry/kloth_element.h"
#include "parcels/ergo/kthm_ergo.h"
#include "parcels/items/kthma.h"
#include "terrain/terrain.h"
#include "terrain/terrain_items.h"
#include "terrain/terrain_line.h"
#include "terrain/terrain_set.h"
#include "road/dia_place.h"
#include "road/horiz.h"
#include "road/intersection_dialogs.h"
#include "road/plan_junctions.h"
#include "ui/line_edit_numbers.h"
#include "road/road.h"
#include "road/road_insert.h"
#include "road/road_services.h"
#include "sections/batch/batch_commands.h"
#include "sections/batch/export_ascii_form.h"
#include "sections/batch/select4print_form.h"
#include "sections/ui/print_form.h"
#include "updates/profile_section_updates.h"
#include "sections/batch/maz_calc_form.h"
#include "app/tests/section_batch.h"
#include "sections/batch/maz_diax_diats_form.h"
#include "sections/batch/maz_diax_form.h"
#include "sections/curve.h"
#include "sections/diatomh.h"
#include "sections/earthworks/ui/xom_command.h"
#include "sections/earthworks/ui/xom_form.h"
#include "sections/earthworks/xom_run.h"
#include "sections/pipeline/section_pass.h"
#include "sections/project/sec_project_model.h"
#include "sections/sec_set.h"
#include "sections/ui/dia_form.h"
#include "sections/ui/dia_grid.h"
#include "sections/ui/edit_line_form.h"
#include "sections/ui/xth_group_form.h"
#include "sections/batch/batch_commands.h"
#include "sections/batch/maz_calc_form.h"
#include "profile/model/lse_poly_pi.h"
#include "ui/controls/grid_extra.h"
#include "ui/dialogs/small_input_dialogs.h"
#include "sections/ui/diag_edit_form.h"
#include "ui/inspector/inspector2_form.h"
#include "ui/inspector/inspector_grid_view.h"
#include "ui/tests/dialog_watch.h"
#include "ui/workwindow/input_dialogs.h"
#include "ui/workwindow/section_commands.h"
#include "ui/workwindow/workspaces.h"
#include "updates/road_update_hub.h"
#include "terrain/export/tests/ezdxf_audit.h"
#include "profile/masshaul/mass_haul_sections.h"

#include <fstream>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QListWidget>
#include <QMenu>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest/QTest>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <numbers>
#include <set>
#include <tuple>
#include <utility>
#include <sstream>
#include <thread>
#include <string>
#include <vector>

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

// The stored areas of a section: each computed column's area and its
// addition, by column code.
using TAreas = std::map<int32_t, std::pair<double, double>>;

TAreas AreasOf(const TDiatomh& D)
{
    TAreas a;
    for (int32_t i = 0; i < D.CalcedSthles.Count(); ++i)
        if (const auto* c = dynamic_cast<const TCalcedSthlh*>(D.CalcedSthles.GetItem(i)))
            a[c->sCode] = {c->Embado, c->ePlus};
    return a;
}

// A point of a width diagram by its place on the road's axis: whether a
// station of the road stands there (a junction writes its widening over
// the stations).
struct TWidthPoint {
    double X = 0, Y = 0, Value = 0;
    bool AtStation = false;
};

struct PlanEditFresh : SampleWindow {
    PlanEditFresh()
    {
        RegisterRoadRooms();
    }
    ~PlanEditFresh() override
    {
        while (!MainFormList.empty())
            delete MainFormList.back();
        if (ScriptsRegistered)
            UnregisterScriptApplication();
        RoadServices().UpdateHub = nullptr;
        TLse::MassHaulSections = nullptr;
        TLse::ComputeMassHaulSections = nullptr;
    }
    TRoadSet* Set = nullptr;
    TRoad* Road = nullptr;
    bool ScriptsRegistered = false;

    // The sample open, Set and Road its main road.
    void Open(const std::string& Sample = "Sample.qzw", const std::string& MainRoad = "Κεντρικός άξονας")
    {
        ASSERT_NO_FATAL_FAILURE(OpenSample(Sample));
        ASSERT_NO_FATAL_FAILURE(TakeTheMainRoad(MainRoad));
    }
    // Set and Road the open project's road of that name.
    void TakeTheMainRoad(const std::string& MainRoad)
    {
        for (const auto& set : Form->Project->Manager->RoadSets)
            if (set->Name == MainRoad)
                Set = set.get();
        ASSERT_NE(Set, nullptr);
        Road = dynamic_cast<TRoad*>(Form->Project->Horiz->RoadByRoadSetId(Set->Id));
        ASSERT_NE(Road, nullptr);
        Messages.clear();
    }
    TSecProjectModel* Sections(const TRoadSet* Of = nullptr) const
    {
        return dynamic_cast<TSecProjectModel*>(Form->Project->SecByRoadSetId((Of ? Of : Set)->Id, false));
    }
    TLse* Profile(const TRoadSet* Of = nullptr) const
    {
        return dynamic_cast<TLse*>(Form->Project->LseByRoadSetId((Of ? Of : Set)->Id));
    }
    TDiagrammata* Diagrams() const { return dynamic_cast<TDiagrammata*>(Set->Diagrammata.get()); }
    int Vertex(const std::string& Name) const
    {
        for (int i = 0; i < Road->PICount(); ++i)
            if (Road->GetKorName(i) == Name)
                return i;
        return -1;
    }
    std::string MessageTexts() const
    {
        std::string all;
        for (const TMessageRequest& m : Messages)
            all += m.Text + "\n";
        return all;
    }
    std::string RoadMessages() const
    {
        std::string all;
        for (const TRoadMessage& m : Road->RoadMsg)
            all += m.Text + "\n";
        return all;
    }

    // ---- the plan window ----
    // The plan shown 400 m wide around a world point, drawing and terrain
    // locked so that a click finds the road.
    QWidget* PlanAround(double X, double Y) { return vialtro::testing::ShowPlanAround(*Plan, X, Y, Locked); }
    bool Locked = false;
    // A right click at a world point opens the plan's pop-up menu there, as
    // the user sees it, and its entry Id, which it must offer, is chosen.
    void ChooseInPopupAt(double X, double Y, int Id)
    {
        PlanAround(X, Y);
        const bool offered = vialtro::testing::ChoosePlanPopupEntry(*Plan, Pixel(*Plan->Grx(), X, Y), Id);
        Pump();
        ASSERT_TRUE(offered) << "the pop-up menu offers entry " << Id;
    }
    // A left click at a world point, as the user picks what lies there
    // (with Ctrl, added to what is picked).
    void ClickAt(double X, double Y, Qt::KeyboardModifiers Modifiers = {})
    {
        QWidget* control = PlanAround(X, Y);
        const QPoint p = Pixel(*Plan->Grx(), X, Y);
        QTest::mouseMove(control, p);
        QTest::mouseClick(control, Qt::LeftButton, Modifiers, p);
        Pump();
    }
    // A handle of the road at a world point picked up and put down DX, DY
    // metres away, as a user does with the mouse.
    void DragHandle(double X, double Y, double DX, double DY, int SelMode2)
    {
        ASSERT_NO_FATAL_FAILURE(MoveHandle(X, Y, DX, DY, SelMode2));
        ASSERT_TRUE(Road->Calculated) << RoadMessages();
    }
    // The same, whatever the road's calculation gives.
    void MoveHandle(double X, double Y, double DX, double DY, int SelMode2)
    {
        QWidget* control = PlanAround(X, Y);
        const QPoint p = Pixel(*Plan->Grx(), X, Y);
        QTest::mouseMove(control, p);
        QTest::mouseClick(control, Qt::LeftButton, {}, p);
        if (Plan->MouseFunc() != 400)
            QTest::mouseClick(control, Qt::LeftButton, {}, p);
        ASSERT_EQ(Plan->MouseFunc(), 400) << "the handle is picked up";
        ASSERT_EQ(Plan->Grx()->CurrentData.SelMode2, SelMode2);
        const QPoint q = Pixel(*Plan->Grx(), X + DX, Y + DY);
        QTest::mouseMove(control, q);
        QTest::mouseClick(control, Qt::LeftButton, {}, q);
        Pump();
        ASSERT_EQ(Plan->MouseFunc(), 0);
    }
    THoriz& Horiz() const { return dynamic_cast<THoriz&>(*Form->Project->Horiz); }
    // The project's blocks, the roads' calculation numbers and times aside
    // (every calculation counts one more).
    std::map<std::string, std::string> Blocks()
    {
        for (const auto& road : Horiz().RoadList) {
            road->BuildInfo.RoadBuildNo = 0;
            road->BuildInfo.RoadBuildDate = 0;
        }
        return vialtro::testing::SavedData(*Form->Project, Root / "copy.qzw");
    }
    // The blocks Got are those Expected, block by block (those whose names
    // start with one of Skip aside), said as what Step left changed.
    static void ExpectBlocks(const std::map<std::string, std::string>& Got,
                             const std::map<std::string, std::string>& Expected, const char* Step,
                             std::initializer_list<const char*> Skip = {})
    {
        const auto skipped = [&](const std::string& Name) {
            return std::any_of(Skip.begin(), Skip.end(), [&](const char* p) { return Name.rfind(p, 0) == 0; });
        };
        EXPECT_EQ(Got.size(), Expected.size()) << Step;
        for (const auto& [name, bytes] : Expected) {
            if (skipped(name))
                continue;
            const auto b = Got.find(name);
            size_t at = 0;
            if (b != Got.end())
                while (at < bytes.size() && at < b->second.size() && bytes[at] == b->second[at])
                    ++at;
            EXPECT_TRUE(b != Got.end() && b->second == bytes)
                << Step << " leaves block " << name << " changed (" << bytes.size() << " bytes, now "
                << (b == Got.end() ? 0 : b->second.size()) << ", first differing at " << at << ")";
        }
    }
    // Undo (of the edit's Steps steps) gives back the blocks as they were
    // before the edit, Redo those after it, Undo again those before.
    void ExpectUndoRedo(const std::map<std::string, std::string>& Before,
                        const std::map<std::string, std::string>& After, int Steps = 1)
    {
        const auto expect = [](const std::map<std::string, std::string>& Got,
                               const std::map<std::string, std::string>& Expected,
                               const char* Step) { ExpectBlocks(Got, Expected, Step); };
        const auto step = [&](const char* Action) {
            for (int i = 0; i < Steps; ++i) {
                Form->Action(Action)->trigger();
                Pump();
            }
        };
        step("mi_Undo");
        expect(Blocks(), Before, "Undo");
        step("mi_Redo");
        expect(Blocks(), After, "Redo");
        step("mi_Undo");
        expect(Blocks(), Before, "Undo after Redo");
    }
    void DragVertex(const std::string& Name, double DX, double DY)
    {
        const int i = Vertex(Name);
        ASSERT_GE(i, 0) << Name;
        const double x = Road->iPI(i)->X, y = Road->iPI(i)->Y;
        ASSERT_NO_FATAL_FAILURE(DragHandle(x, y, DX, DY, 0));
        ASSERT_NEAR(Road->iPI(i)->X, x + DX, 2.0);
        ASSERT_NEAR(Road->iPI(i)->Y, y + DY, 2.0);
    }

    // The vertex's coordinates typed in the Road Vertex Table, moved by
    // (DX, DY), and OK.
    void MoveInTheVertexTable(const std::string& Name, double DX, double DY)
    {
        const int i = Vertex(Name);
        ASSERT_GE(i, 0) << Name;
        const double x = Road->iPI(i)->X + DX, y = Road->iPI(i)->Y + DY;
        ASSERT_TRUE(vialtro::testing::TypeVertexInTheTable(*Plan, *Road, i, x, y)) << "the table is shown";
        ASSERT_NEAR(Road->iPI(i)->X, x, 0.001);
        ASSERT_NEAR(Road->iPI(i)->Y, y, 0.001);
        ASSERT_TRUE(Road->Calculated) << RoadMessages();
    }

    // The vertex's radius typed in its vertex dialog, and Apply.
    void RadiusInTheVertexDialog(const std::string& Name, double R)
    {
        const int i = Vertex(Name);
        ASSERT_GE(i, 0) << Name;
        auto dialog = std::make_unique<TKoryfhForm>(Form);
        dialog->ShowVertex(*Road->iPI(i));
        ASSERT_EQ(dialog->CurrentVertex(), Road->iPI(i));
        dialog->edWay1_R->setText(QString::number(R));
        dialog->edWay1_R->setModified(true);
        emit dialog->edWay1_R->textEdited(dialog->edWay1_R->text());
        dialog->ApplyButton->click();
        Pump();
        dialog->hide();
        const auto* arc = dynamic_cast<const TCycleElement*>(Road->iPI(i)->Element(1));
        ASSERT_NE(arc, nullptr);
        ASSERT_NEAR(arc->R, R, 1e-9);
        ASSERT_TRUE(Road->Calculated) << RoadMessages();
    }

    // The vertex picked (a click on it selects it).
    QWidget* SelectVertex(const std::string& Name, int& Index)
    {
        Index = Vertex(Name);
        if (Index < 0)
            return nullptr;
        const double x = Road->iPI(Index)->X, y = Road->iPI(Index)->Y;
        QWidget* control = PlanAround(x, y);
        const QPoint p = Pixel(*Plan->Grx(), x, y);
        QTest::mouseMove(control, p);
        QTest::mouseClick(control, Qt::LeftButton, {}, p);
        Pump();
        return control;
    }
    // The vertex picked in the plan, shown in the Properties panel, and a
    // coordinate of it ("X" or "Y") typed there with Return.
    void TypeInTheProperties(const std::string& Name, const std::string& Row, double Value, bool Calculates = true)
    {
        int i = -1;
        ASSERT_NE(SelectVertex(Name, i), nullptr) << Name;
        if (!Form->HorInspectorForm->isVisible())
            Form->Action("mi_Properties")->trigger();
        TInspector2Form& inspector = *Form->HorInspectorForm;
        inspector.Refill();
        ASSERT_GE(inspector.ObjectSelector().count(), 1);
        ASSERT_EQ(inspector.ObjectSelector().itemText(0).toStdString(),
                  TranslateText("Κορυφή") + " " + Name + " (1)");
        TInspectorPresenter& rows = inspector.Presenter();
        int row = -1;
        for (int r = 0; r < 200 && row < 0; ++r)
            if (TGeneralProperty* p = rows.GetProperty(r); p && p->Name == Row)
                row = r;
        ASSERT_GE(row, 0) << Row;
        rows.SetCurrentRow(row);
        auto* line = qobject_cast<QLineEdit*>(inspector.Grid().Editor());
        ASSERT_NE(line, nullptr);
        line->setText(QString::number(Value, 'f', 3));
        QTest::keyClick(line, Qt::Key_Return);
        Pump();
        ASSERT_NEAR(Row == "X" ? Road->iPI(i)->X : Road->iPI(i)->Y, Value, 0.001);
        if (Calculates) {
            ASSERT_TRUE(Road->Calculated) << RoadMessages();
        }
    }
    // The vertex moved by (DX, DY) by its coordinates typed in the
    // Properties panel.
    void MoveInTheProperties(const std::string& Name, double DX, double DY)
    {
        const int i = Vertex(Name);
        ASSERT_GE(i, 0) << Name;
        const double x = Road->iPI(i)->X + DX, y = Road->iPI(i)->Y + DY;
        ASSERT_NO_FATAL_FAILURE(TypeInTheProperties(Name, "X", x));
        ASSERT_NO_FATAL_FAILURE(TypeInTheProperties(Name, "Y", y));
    }
    // The straight after the vertex turned Angle degrees about the
    // vertex's curve centre with the pop-up menu's tool.
    void RotateNextStraight(const std::string& Name, double Angle)
    {
        int i = -1;
        ASSERT_NE(SelectVertex(Name, i), nullptr) << Name;
        ASSERT_EQ(Plan->Grx()->CurrentData.Item, i);
        const double x = Road->iPI(i + 1)->X, y = Road->iPI(i + 1)->Y;
        bool asked = false;
        Plan->ExecDialog = [&](QDialog& d) {
            auto& f = static_cast<TRoadRotateTangentForm&>(d);
            f.edAngle->setText(QString::number(Angle));
            asked = true;
            return int(QDialog::Accepted);
        };
        Plan->PopupClicked(nullptr, 612, Road->iPI(i)->X, Road->iPI(i)->Y);
        Plan->ExecDialog = nullptr;
        Pump();
        ASSERT_TRUE(asked);
        ASSERT_GT(std::hypot(Road->iPI(i + 1)->X - x, Road->iPI(i + 1)->Y - y), 0.1) << "the straight turned";
        ASSERT_TRUE(Road->Calculated) << RoadMessages();
    }
    // The radius of a vertex picked up by its arc's centre and put down DR
    // metres further from the vertex.
    void DragRadius(const std::string& Name, double DR)
    {
        int i = -1;
        ASSERT_NE(SelectVertex(Name, i), nullptr) << Name;
        const auto* arc = dynamic_cast<const TCycleElement*>(Road->iPI(i)->Element(1));
        ASSERT_NE(arc, nullptr);
        const double R = arc->R;
        const double vx = Road->iPI(i)->X, vy = Road->iPI(i)->Y;
        const double d = std::hypot(arc->XO - vx, arc->YO - vy);
        ASSERT_NO_FATAL_FAILURE(
            DragHandle(arc->XO, arc->YO, (arc->XO - vx) / d * DR, (arc->YO - vy) / d * DR, 1));
        const auto* now = dynamic_cast<const TCycleElement*>(Road->iPI(i)->Element(1));
        ASSERT_NE(now, nullptr);
        ASSERT_GT(std::fabs(now->R - R), 1.0) << "the radius changed";
    }
    // A vertex put in after the named one, at a point Side metres beside
    // its tangent at the fraction At of it, with the pop-up menu's
    // extension towards the end and a right click.
    void InsertVertexAfter(const std::string& Name, double At, double Side)
    {
        int i = -1;
        QWidget* control = SelectVertex(Name, i);
        ASSERT_NE(control, nullptr) << Name;
        const int count = Road->PICount();
        const TRoadPI& a = *Road->iPI(i);
        const TRoadPI& b = *Road->iPI(i + 1);
        const double l = std::hypot(b.X - a.X, b.Y - a.Y);
        const double x = a.X + (b.X - a.X) * At - (b.Y - a.Y) / l * Side;
        const double y = a.Y + (b.Y - a.Y) * At + (b.X - a.X) / l * Side;
        Plan->PopupClicked(nullptr, 440, a.X, a.Y);
        ASSERT_EQ(Plan->MouseFunc(), 401);
        QWidget* view = PlanAround(x, y);
        const QPoint q = Pixel(*Plan->Grx(), x, y);
        QTest::mouseMove(view, q);
        QTest::mouseClick(view, Qt::LeftButton, {}, q);
        QTest::mouseClick(view, Qt::RightButton, {}, q);
        Pump();
        ASSERT_EQ(Plan->MouseFunc(), 0);
        ASSERT_EQ(Road->PICount(), count + 1);
        ASSERT_TRUE(Road->Calculated) << RoadMessages();
    }
    // A vertex picked and taken out with Alt+Delete, with Delete, or with
    // Edit > Delete.
    enum class TVertexDeletion { AltDelete, Delete, EditMenu };
    void DeleteVertex(const std::string& Name, TVertexDeletion By = TVertexDeletion::AltDelete)
    {
        int i = -1;
        QWidget* control = SelectVertex(Name, i);
        ASSERT_NE(control, nullptr) << Name;
        const int count = Road->PICount();
        ASSERT_EQ(Plan->Grx()->CurrentItem(), Road);
        ASSERT_EQ(Plan->Grx()->CurrentData.Item, i);
        if (By == TVertexDeletion::EditMenu)
            Form->Action("mi_Del")->trigger();
        else
            QTest::keyClick(control, Qt::Key_Delete, By == TVertexDeletion::Delete ? Qt::NoModifier : Qt::AltModifier);
        Pump();
        ASSERT_EQ(Road->PICount(), count - 1);
        ASSERT_TRUE(Road->Calculated) << RoadMessages();
    }

    // The curve R, A given to every vertex with "To all vertices" on the
    // vertex page of the road's specifications (Yes), then OK.
    void CurveToAllVertices(double R, double A)
    {
        Plan->Grx()->ClearSelected();
        Plan->Grx()->SetCurrentItem(Road);
        bool shown = false;
        Plan->ExecDialog = [&](QDialog& d) {
            auto& form = dynamic_cast<TRoadForm&>(d);
            shown = true;
            form.PageControl->setCurrentIndex(6);
            for (auto [name, value] : {std::pair{"Classic_R", R}, std::pair{"Classic_A", A}}) {
                QLineEdit* edit = form.Edit(name);
                EXPECT_TRUE(edit->isEnabled()) << name;
                edit->setText(QString::number(value));
                edit->setModified(true);
                emit edit->textEdited(edit->text());
            }
            Answers = {mrYes};
            form.CopyButtons[2]->click();
            Answers.clear();
            return int(QDialog::Accepted);
        };
        Plan->Command("mi_RoadProperties")->trigger();
        Plan->ExecDialog = nullptr;
        Pump();
        ASSERT_TRUE(shown);
        int curves = 0;
        for (int i = 1; i + 1 < Road->PICount(); ++i)
            if (const auto* arc = dynamic_cast<const TCycleElement*>(Road->iPI(i)->Element(1))) {
                EXPECT_DOUBLE_EQ(arc->R, R) << Road->GetKorName(i);
                ++curves;
            }
        ASSERT_GT(curves, 2);
        ASSERT_TRUE(Road->Calculated) << RoadMessages();
    }
    // The entering clothoid's parameter of the vertex's curve made DA
    // larger by a script, as the script window runs it.
    void ClothoidByAScript(const std::string& Name, double DA)
    {
        if (!ScriptsRegistered) {
            RegisterScriptApplication();
            ScriptsRegistered = true;
        }
        const int i = Vertex(Name);
        ASSERT_GE(i, 0) << Name;
        const auto& sets = Form->Project->Manager->RoadSets;
        const auto set = std::find_if(sets.begin(), sets.end(), [this](const auto& s) { return s.get() == Set; });
        ASSERT_NE(set, sets.end());
        const auto* leading = dynamic_cast<const TKlothElement*>(Road->iPI(i)->Element(0));
        ASSERT_NE(leading, nullptr);
        const double A = leading->A;
        const std::string pi = "projects[0].roads[" + std::to_string(set - sets.begin()) + "].horizontal.pis[" +
                               std::to_string(i) + "]";
        EXPECT_EQ(vialtro::testing::RunProgramScript("import VialtroRoot\npi = " + pi +
                                                     "\npi.curve.leading.parameter = pi.curve.leading.parameter + " +
                                                     std::to_string(DA) + "\n"),
                  "");
        Pump();
        leading = dynamic_cast<const TKlothElement*>(Road->iPI(i)->Element(0));
        ASSERT_NE(leading, nullptr);
        ASSERT_NEAR(leading->A, A + DA, 1e-9);
        ASSERT_TRUE(Road->Calculated) << RoadMessages();
    }

    // ---- what a fresh calculation gives ----
    std::vector<TDiatomh*> AllSections(const TRoadSet* Of = nullptr) const
    {
        std::vector<TDiatomh*> all;
        for (const TIndexItem* e : Sections(Of)->SecIndex)
            if (e->Diatomh)
                all.push_back(e->Diatomh.get());
        return all;
    }
    std::map<std::string, TAreas> StoredAreas(const TRoadSet* Of = nullptr) const
    {
        std::map<std::string, TAreas> m;
        for (const TDiatomh* d : AllSections(Of))
            m[d->Name()] = AreasOf(*d);
        return m;
    }
    // The end of a curve built afresh by the profile window's mass-haul
    // mode from the sections' stored areas.
    double MassHaulEnd(const TRoadSet* Of = nullptr)
    {
        Form->tlbLseTag = (Of ? Of : Set)->Id;
        Form->Action("tlbLse")->trigger();
        auto* profile = dynamic_cast<TLseForm*>(Form->CurrentWorkspace());
        if (!profile)
            return NAN;
        Pump();
        Profile(Of)->BrucknerLine.reset();
        Messages.clear();
        // Sections left uncomputed are computed first, as offered.
        Answers = {mrYes};
        profile->bt_Bruckner->trigger();
        Answers.clear();
        const TBrucknerLine* line = Profile(Of)->BrucknerLine.get();
        const double end = line && line->Bruckner && line->Bruckner->Count() > 0
                               ? line->Bruckner->getpoint(line->Bruckner->Count() - 1)->Y
                               : NAN;
        profile->bt_MhkoState->trigger();
        Form->Action("tlbOriz")->trigger();
        Pump();
        return end;
    }

    // ---- the width diagrams by place ----
    // A station of the road within a millimetre of the point.
    bool StationAt(double X, double Y) const
    {
        for (const auto& p : Road->DiaPlaceList)
            if (std::hypot(p->X - X, p->Y - Y) < 0.001)
                return true;
        return false;
    }
    // The points of each pavement and deck diagram, by place.
    std::map<int32_t, std::vector<TWidthPoint>> WidthPoints() const
    {
        std::map<int32_t, std::vector<TWidthPoint>> m;
        for (const int32_t code : {-2, 2, -3, 3}) {
            const TDiagramma* d = Diagrams()->DiagrammaByCode(code);
            if (!d)
                continue;
            for (const TDiagrammaPoint& p : d->Points()) {
                TRealPoint a;
                if (Road->ItemsofAxis(p.X, a) == Undefined)
                    continue;
                m[code].push_back({a.xi, a.yi, p.Y, StationAt(a.xi, a.yi)});
            }
        }
        return m;
    }

    // ---- the edited design against a fresh calculation ----
    // The junctions stand where a fresh calculation of their roads
    // builds them: each crossing lies on both axes, at the stations the
    // junction keeps, and building every junction again from the two axes
    // (their widths written again into the width diagrams) changes nothing
    // the project saves.
    void ExpectJunctionsAfresh(const std::string& Edit)
    {
        ASSERT_FALSE(Horiz().InterSectionList.empty());
        std::vector<TRoad*> roads;
        for (const auto& x : Horiz().InterSectionList) {
            const std::pair<TRoad*, double> ends[] = {{x->MainRoad(), x->MainXth}, {x->SecRoad(), x->SecXth}};
            for (const auto& [road, xth] : ends) {
                ASSERT_NE(road, nullptr) << x->Name;
                double off = 0;
                const double s = road->KmPosOfPoint(TRealPoint{x->InterX, x->InterY}, off);
                EXPECT_LT(std::fabs(off), 0.001) << x->Name << " stands off the axis of " << road->Name();
                EXPECT_NEAR(s, xth, 0.001) << x->Name << " on " << road->Name();
                if (road == x->MainRoad()) {
                    RecordProperty("JunctionMainChainage", std::to_string(xth));
                    RecordProperty("JunctionCrossingOnTheAxis", std::to_string(s));
                }
                if (std::find(roads.begin(), roads.end(), road) == roads.end())
                    roads.push_back(road);
            }
        }
        const auto edited = Blocks();
        for (TRoad* road : roads)
            Horiz().MarkForRecalcInterchanges(*road, false);
        const auto afresh = Blocks();
        EXPECT_EQ(afresh.size(), edited.size());
        for (const auto& [name, bytes] : afresh) {
            const auto b = edited.find(name);
            EXPECT_TRUE(b != edited.end() && b->second == bytes)
                << Edit << ": block " << name << " differs from the junctions built afresh";
        }
    }
    // A batch calculation of every section changes no stored area by more
    // than 0.01 m², and the mass haul from the stored areas is the
    // one from the freshly computed sections to 0.01 m³.
    void ExpectFixedPoint(const std::string& Edit, const TRoadSet* Of = nullptr)
    {
        const double updated = MassHaulEnd(Of);
        const auto stored = StoredAreas(Of);
        ComputeSetSections(*Sections(Of), AllSections(Of));
        const auto fresh = StoredAreas(Of);
        int changed = 0;
        const auto differs = [&](const std::string& Name, int32_t Code, double Stored, double Afresh) {
            EXPECT_LT(++changed, 6) << Name << " column " << Code << ": " << Stored << " stored, " << Afresh
                                    << " computed afresh";
        };
        for (const auto& [name, areas] : fresh) {
            const TAreas& was = stored.at(name);
            for (const auto& [code, v] : areas) {
                const auto it = was.find(code);
                const std::pair<double, double> before = it == was.end() ? std::pair{0.0, 0.0} : it->second;
                if (std::fabs(before.first - v.first) > 0.01 || std::fabs(before.second - v.second) > 0.01)
                    differs(name, code, before.first, v.first);
            }
            for (const auto& [code, v] : was)
                if (!areas.count(code) && (std::fabs(v.first) > 0.01 || std::fabs(v.second) > 0.01))
                    differs(name, code, v.first, 0);
        }
        EXPECT_EQ(changed, 0) << Edit;
        const double afresh = MassHaulEnd(Of);
        ASSERT_TRUE(std::isfinite(updated) && std::isfinite(afresh)) << MessageTexts();
        EXPECT_NEAR(updated, afresh, 0.01) << Edit;
        RecordProperty("MassHaulAfterEdit", std::to_string(updated));
        RecordProperty("MassHaulAfresh", std::to_string(afresh));
    }
};

// An edit of the table: its name, what it does through the plan window,
// whether it is made of steps of the history alone (a script's edits are
// none; an edit begun outside the history is not either), whether the
// axis keeps its elements away from the edit (not so when every curve
// changes) and how many steps of the history it is (the vertex moved by
// its coordinates in the Properties panel is three).
struct TPlanEdit {
    const char* Name;
    std::function<void(PlanEditFresh&)> Apply;
    bool InHistory = false;
    bool LocalEdit = true;
    int Steps = 1;
    // What the edit is made on, made before the edit.
    std::function<void(PlanEditFresh&)> Prepare = nullptr;
};

// The vertex moved by its own coordinates, the road's junctions left where
// they were.
void MoveByItsCoordinates(PlanEditFresh& t, const std::string& Name, double DX, double DY)
{
    const int i = t.Vertex(Name);
    ASSERT_GE(i, 0) << Name;
    t.Road->iPI(i)->X += DX;
    t.Road->iPI(i)->Y += DY;
}

// The vertex so moved and the road calculated, then the road recalculated
// from the menu.
void MovedThenRecalculated(PlanEditFresh& t, const std::string& Name, double DX, double DY)
{
    ASSERT_NO_FATAL_FAILURE(MoveByItsCoordinates(t, Name, DX, DY));
    t.Road->Calculate();
    ASSERT_TRUE(t.Road->Calculated) << t.RoadMessages();
    t.Plan->Grx()->ClearSelected();
    t.Plan->Grx()->SetCurrentItem(t.Road);
    t.Plan->Command("mi_RecalcRoad")->trigger();
    Pump();
    ASSERT_TRUE(t.Road->Calculated) << t.RoadMessages();
}

// The vertex so moved and the road left uncalculated, then a new junction
// begun from the menu, which calculates the visible roads first, and given
// up with Esc.
void MovedThenNewJunctionBegun(PlanEditFresh& t, const std::string& Name, double DX, double DY)
{
    ASSERT_NO_FATAL_FAILURE(MoveByItsCoordinates(t, Name, DX, DY));
    t.Road->UnCalculate();
    t.Plan->Grx()->ClearSelected();
    t.Plan->Command("mi_NewIntersection")->trigger();
    Pump();
    ASSERT_TRUE(t.Road->Calculated) << t.RoadMessages();
    QTest::keyClick(t.Plan->PolyraControl, Qt::Key_Escape);
    Pump();
    ASSERT_EQ(t.Plan->MouseFunc(), 0);
}

// Alignment > Invert Road on the current road, Yes to its question: the
// first vertex is the old last one.
void InvertedFromTheMenu(PlanEditFresh& t)
{
    const double x = t.Road->iPI(-1)->X, y = t.Road->iPI(-1)->Y;
    t.Plan->Grx()->ClearSelected();
    t.Plan->Grx()->SetCurrentItem(t.Road);
    t.Answers = {mrYes};
    t.Plan->Command("mi_InvertRoad")->trigger();
    t.Answers.clear();
    Pump();
    ASSERT_EQ(t.Road->iPI(0)->X, x);
    ASSERT_EQ(t.Road->iPI(0)->Y, y);
    ASSERT_TRUE(t.Road->Calculated) << t.RoadMessages();
}

// The road's section station at Station picked and the pop-up menu's
// "Split road at the section", Yes: the road ends there, a second road
// goes on from it.
void BrokenAtTheStation(PlanEditFresh& t, double Station)
{
    int k = -1;
    for (int i = 0; i < int(t.Road->DiaPlaceList.size()); ++i)
        if (k < 0 || std::fabs(t.Road->DiaPlaceList[i]->KiloPos - Station) <
                         std::fabs(t.Road->DiaPlaceList[k]->KiloPos - Station))
            k = i;
    ASSERT_GE(k, 0);
    const TDiaPlace& station = *t.Road->DiaPlaceList[k];
    const double x = station.X, y = station.Y;
    const size_t roads = t.Horiz().RoadList.size();
    TGrx& g = *t.Plan->Grx();
    g.ClearSelected();
    t.Road->SelectItem();
    g.SetCurrentItem(t.Road);
    g.CurrentData.SelMode = 1;
    g.CurrentData.Item = k;
    g.CurrentData.Count = 1;
    t.Answers = {mrYes};
    t.Plan->PopupClicked(nullptr, 457, x, y);
    t.Answers.clear();
    Pump();
    ASSERT_EQ(t.Horiz().RoadList.size(), roads + 1) << t.MessageTexts();
    ASSERT_NEAR(t.Road->iPI(-1)->X, x, 0.01);
    ASSERT_NEAR(t.Road->iPI(-1)->Y, y, 0.01);
    ASSERT_TRUE(t.Road->Calculated) << t.RoadMessages();
    ASSERT_TRUE(t.Horiz().RoadList.back()->Calculated);
}

// A road square to the main road whose first vertex lies on the main
// road's deck 2 m beside the axis at Station, turned into two branches of
// the main road and their merge at its end (its end moved onto them).
TRealPoint MergeMadeAt(PlanEditFresh& t, double Station)
{
    TRealPoint K, far;
    int k = 0;
    t.Road->PointPerpToAxis(Station, 2, K, k);
    t.Road->PointPerpToAxis(Station, 400, far, k);
    TRoad* r = t.Horiz().NewRoad(true);
    for (const TRealPoint& p : {K, far}) {
        TRoadPI* pi = r->NewPI();
        pi->X = p.xi;
        pi->Y = p.yi;
        pi->KorType = KorClassic;
        pi->DefaultElements();
    }
    t.Plan->Grx()->ClearSelected();
    t.Plan->Grx()->SetCurrentItem(r);
    t.Plan->Command("mi_RecalcRoad")->trigger();
    Pump();
    t.Horiz().ConvertToDivergeAndMerge({t.Road, r});
    // The roads as they are read back.
    for (const auto& road : t.Horiz().RoadList)
        road->Calculate();
    return K;
}

void MergeMadeAt1200(PlanEditFresh& t)
{
    const size_t roads = t.Horiz().RoadList.size();
    MergeMadeAt(t, 1200);
    ASSERT_EQ(t.Horiz().InterMergeList.size(), 1u) << t.MessageTexts();
    ASSERT_EQ(t.Horiz().RoadList.size(), roads + 3) << t.MessageTexts();
    t.Messages.clear();
}

// A branch the conversion builds and takes out again (the branches reach
// past the road's neighbouring vertex, or a branch is built again on
// another radius) left its road set behind with the profile and sections
// its calculation made: two road sets of no road in the manager, listed in
// the management and saved. Every road set the conversion leaves has its
// road.
TEST_F(PlanEditFresh, ARoadEndConvertedToADivergeAndMergeLeavesNoRoadSetWithoutItsRoad)
{
    ASSERT_NO_FATAL_FAILURE(Open("Sample_EN.qzw", "Main alignment"));
    ASSERT_NO_FATAL_FAILURE(MergeMadeAt1200(*this));
    for (const auto& set : Form->Project->Manager->RoadSets)
        EXPECT_NE(Form->Project->Horiz->RoadByRoadSetId(set->Id), nullptr)
            << set->Name << (Form->Project->LseByRoadSetId(set->Id) ? ", with a profile" : "")
            << (Form->Project->SecByRoadSetId(set->Id, false) ? ", with sections" : "");
}

// The merge picked at its handle and the pop-up menu's "Delete connecting
// branches and restore", Yes: the branches and their road sets go, the
// road's end is back where it stood.
void MergeDeletedFromThePopup(PlanEditFresh& t)
{
    const TInterMerge& m = *t.Horiz().InterMergeList.front();
    const double x = m.HandleX, y = m.HandleY, ox = m.OriginalX, oy = m.OriginalY;
    TRoad* road = t.Horiz().RoadByRoadSetID(m.MainRoadId);
    ASSERT_NE(road, nullptr);
    const size_t roads = t.Horiz().RoadList.size(), sets = t.Form->Project->Manager->RoadSets.size();
    // On the handle's ring.
    t.Plan->Grx()->ClearSelected();
    t.ClickAt(x + 2.5, y);
    ASSERT_EQ(t.Plan->Grx()->CurrentItem(), &m);
    t.Answers = {mrYes};
    ASSERT_NO_FATAL_FAILURE(t.ChooseInPopupAt(x + 2.5, y, 442));
    t.Answers.clear();
    EXPECT_TRUE(t.Horiz().InterMergeList.empty());
    EXPECT_EQ(t.Horiz().RoadList.size(), roads - 2);
    EXPECT_EQ(t.Form->Project->Manager->RoadSets.size(), sets - 2);
    EXPECT_EQ(road->iPI(0)->X, ox);
    EXPECT_EQ(road->iPI(0)->Y, oy);
    ASSERT_TRUE(road->Calculated);
}

// The axis 40 m past the vertex Name.
TRealPoint BesideTheVertex(PlanEditFresh& t, const std::string& Name)
{
    TRealPoint P;
    int k = 0;
    t.Road->PointPerpToAxis(t.Road->iPI(t.Vertex(Name))->KKiloPos + 40, 0, P, k);
    return P;
}

// The road picked with the mouse there: the station beside the vertex is
// selected, as the pop-up menu's tools take it.
void PickedBesideTheVertex(PlanEditFresh& t, const std::string& Name)
{
    const TRealPoint P = BesideTheVertex(t, Name);
    t.Plan->Grx()->ClearSelected();
    t.ClickAt(P.xi, P.yi);
}

// The road picked with the mouse and the pop-up menu's Tools > Detour Road
// half a metre past the vertex Name, R 100 m, shift 5 m: the detour's new
// vertices span the vertex's curve, and the vertex goes.
void DetourOverTheVertex(PlanEditFresh& t, const std::string& Name)
{
    const int i = t.Vertex(Name);
    ASSERT_GT(i, 0) << Name;
    const double station = t.Road->iPI(i)->KKiloPos, x = t.Road->iPI(i)->X, y = t.Road->iPI(i)->Y;
    const int vertices = t.Road->PICount();
    const TRealPoint P = BesideTheVertex(t, Name);
    ASSERT_EQ(t.Plan->Grx()->CurrentItem(), t.Road);
    t.Plan->ExecDialog = [&](QDialog& d) {
        auto& f = dynamic_cast<TRoadDeflectionForm&>(d);
        f.edXth->setText(QString::number(station + 0.5, 'f', 3));
        f.edR->setText("100");
        f.edDeflection->setText("5");
        return int(QDialog::Accepted);
    };
    ASSERT_NO_FATAL_FAILURE(t.ChooseInPopupAt(P.xi, P.yi, 611));
    t.Plan->ExecDialog = nullptr;
    // Three new vertices and the spanned one gone.
    EXPECT_EQ(t.Road->PICount(), vertices + 2) << t.MessageTexts();
    for (int k = 0; k < t.Road->PICount(); ++k)
        EXPECT_FALSE(t.Road->iPI(k)->X == x && t.Road->iPI(k)->Y == y) << Name << " is still there";
    ASSERT_TRUE(t.Road->Calculated) << t.RoadMessages();
}

const TPlanEdit PlanEdits[] = {
    {"K7Dragged42mEast", [](PlanEditFresh& t) { t.DragVertex("Κ7", 42, 0); }, true},
    {"K7ThenK6Dragged40mEast",
     [](PlanEditFresh& t) {
         t.DragVertex("Κ7", 40, 0);
         t.DragVertex("Κ6", 40, 0);
     }},
    {"K1Moved20m", [](PlanEditFresh& t) { t.DragVertex("Κ1", -20, -20); }, true},
    {"K9RadiusChanged", [](PlanEditFresh& t) { t.DragRadius("Κ9", 40); }, true},
    {"VertexInsertedAfterK11", [](PlanEditFresh& t) { t.InsertVertexAfter("Κ11", 0.75, 30); }, true},
    {"K11Deleted", [](PlanEditFresh& t) { t.DeleteVertex("Κ11"); }, true},
    // Delete and Edit > Delete on the vertex picked by itself took the
    // whole road.
    {"K11DeletedWithTheDeleteKey", [](PlanEditFresh& t) { t.DeleteVertex("Κ11", PlanEditFresh::TVertexDeletion::Delete); },
     true},
    {"K11DeletedFromTheEditMenu",
     [](PlanEditFresh& t) { t.DeleteVertex("Κ11", PlanEditFresh::TVertexDeletion::EditMenu); }, true},
    // J1's straight runs from the road's start.
    {"K2DeletedBesideJ1", [](PlanEditFresh& t) { t.DeleteVertex("Κ2"); }, true, false},
    // The junction J1 moves with the curve of K2.
    {"K2RadiusChangedBesideJ1", [](PlanEditFresh& t) { t.DragRadius("Κ2", 30); }, true},
    {"K1MovedThenRoadRecalculated", [](PlanEditFresh& t) { MovedThenRecalculated(t, "Κ1", -20, -20); }},
    {"K1MovedInTheVertexTable", [](PlanEditFresh& t) { t.MoveInTheVertexTable("Κ1", -20, -20); }, true},
    {"K2RadiusInTheVertexDialog", [](PlanEditFresh& t) { t.RadiusInTheVertexDialog("Κ2", 300); }, true},
    // X and Y, two steps: the vertex picked up by the second click, a step
    // of nothing until Y is typed, goes into Y's step.
    {"K1MovedInTheProperties", [](PlanEditFresh& t) { t.MoveInTheProperties("Κ1", -20, -20); }, true, true, 2},
    {"K1MovedThenANewJunctionBegun", [](PlanEditFresh& t) { MovedThenNewJunctionBegun(t, "Κ1", -20, -20); }},
    // The curve of every vertex: the straight of J1 moves along the road,
    // and J1's corners, which stood on the clothoid into K3, now stand on
    // the straight (the widths beside them change).
    {"CurveToAllVerticesInTheRoadSpecifications", [](PlanEditFresh& t) { t.CurveToAllVertices(200, 100); }, true,
     false},
    // The button and OK were two steps, and the sections before J1 kept
    // the areas of the untouched sample.
    {"R250A120ToAllVerticesInTheRoadSpecifications", [](PlanEditFresh& t) { t.CurveToAllVertices(250, 120); },
     true, false},
    {"K2ClothoidByAScript", [](PlanEditFresh& t) { t.ClothoidByAScript("Κ2", 15); }},
    // Every station turns round.
    {"RoadInverted", [](PlanEditFresh& t) { InvertedFromTheMenu(t); }, true, false},
    {"RoadBrokenAtASection", [](PlanEditFresh& t) { BrokenAtTheStation(t, 1500); }, true},
    // The detour's curves replace the vertex's.
    {"DetourOverK7", [](PlanEditFresh& t) { DetourOverTheVertex(t, "Κ7"); }, true, false, 1,
     [](PlanEditFresh& t) { PickedBesideTheVertex(t, "Κ7"); }},
    // The branches' widenings of the main road go.
    {"MergeBranchesDeletedAndTheRoadRestored", MergeDeletedFromThePopup, true, false, 1, MergeMadeAt1200},
};

// What the columns read of the sample before the edit.
struct TUntouched {
    std::map<int32_t, std::vector<TWidthPoint>> Widths;
    // The saved blocks and the steps of the plan's history.
    std::map<std::string, std::string> Blocks;
    size_t Steps = 0;
};

// The table: a row per edit, a column per property that must hold after
// the edit's automatic update. A column reads the edited project; the
// last one computes every section afresh.
struct PlanEditTable : PlanEditFresh, ::testing::WithParamInterface<size_t> {
    const TPlanEdit& Edit() const { return PlanEdits[GetParam()]; }
    // The update's remarks, read straight after the edit.
    std::string Remarks;

    // (e) Every section is computed, or named by the update and without
    // areas.
    void ComputedOrNamed(const TUntouched&)
    {
        for (const TDiatomh* d : AllSections())
            if (!d->CalcOk) {
                EXPECT_NE(Remarks.find(d->Name()), std::string::npos) << d->Name() << " is not computed\n" << Remarks;
                EXPECT_TRUE(AreasOf(*d).empty()) << d->Name() << " keeps areas uncomputed";
            }
    }
    // (d) Where the axis kept its place, the widths are the untouched
    // ones, junction widenings included: each point of the untouched
    // diagrams there has its value in the new ones. A junction measures its
    // widening at the road's stations: where those moved, it measures it
    // at the new ones.
    void WidthsKept(const TUntouched& Before)
    {
        if (!Edit().LocalEdit)
            return;
        int compared = 0;
        for (const auto& [code, points] : Before.Widths) {
            const TDiagramma* d = Diagrams()->DiagrammaByCode(code);
            ASSERT_NE(d, nullptr) << code;
            for (const TWidthPoint& w : points) {
                double off = 0;
                const double s = Road->KmPosOfPoint(TRealPoint{w.X, w.Y}, off);
                if (s == Undefined || std::fabs(off) > 0.0005 || (w.AtStation && !StationAt(w.X, w.Y)))
                    continue;
                ++compared;
                EXPECT_NEAR(d->ValueAt(s), w.Value, 0.001)
                    << Edit().Name << ": diagram " << code << " at " << s << " (" << w.X << ", " << w.Y << ")";
            }
        }
        EXPECT_GT(compared, 10);
    }
    // (g) Undo of an edit made of steps of the history gives back every
    // saved block, Redo the edited ones.
    void UndoRedoExact(const TUntouched& Before)
    {
        if (!Edit().InHistory)
            return;
        const size_t steps = Form->Project->OrizUndo->UndoCaptions().size();
        ASSERT_GT(steps, Before.Steps) << "the edit is no step of the history";
        EXPECT_EQ(steps - Before.Steps, size_t(Edit().Steps)) << "the steps of the edit";
        const auto after = Blocks();
        ASSERT_NE(after, Before.Blocks);
        ExpectUndoRedo(Before.Blocks, after, Edit().Steps);
        for (size_t i = Before.Steps; i < steps; ++i)
            Form->Action("mi_Redo")->trigger();
        Pump();
    }
    // (f) The junctions stand where a fresh calculation builds them.
    void JunctionsAfresh(const TUntouched&) { ExpectJunctionsAfresh(Edit().Name); }
    // (a) A batch calculation of every section changes no stored area, (b)
    // nor the mass haul.
    void FixedPoint(const TUntouched&) { ExpectFixedPoint(Edit().Name); }
    // (h) The project told its views (the windows) of the changes of the
    // edit and of the columns on the program's thread only: the sections
    // computed by several workers told them on the workers' threads, where
    // a window asked to draw again raced with the interface.
    std::atomic<int> ToldElsewhere{0};
    int ToldHere = 0;
    void WatchTheViewsTold()
    {
        const std::thread::id program = std::this_thread::get_id();
        Form->Project->OnChange = [this, program] {
            if (std::this_thread::get_id() == program)
                ++ToldHere;
            else
                ++ToldElsewhere;
        };
    }
    void ViewsToldOnTheProgramsThread(const TUntouched&)
    {
        EXPECT_EQ(ToldElsewhere.load(), 0) << "changes told on another thread (" << ToldHere << " on the program's)";
        EXPECT_GT(ToldHere, 0);
    }
};

using TColumn = void (PlanEditTable::*)(const TUntouched&);
const std::pair<const char*, TColumn> Columns[] = {
    {"undo and redo exact", &PlanEditTable::UndoRedoExact},
    {"computed or named", &PlanEditTable::ComputedOrNamed},
    {"widths kept", &PlanEditTable::WidthsKept},
    {"junctions built afresh", &PlanEditTable::JunctionsAfresh},
    {"fixed point of a fresh calculation", &PlanEditTable::FixedPoint},
    {"views told on the program's thread", &PlanEditTable::ViewsToldOnTheProgramsThread},
};

TEST_P(PlanEditTable, ThePlanEditsUpdateIsWhatAFreshCalculationGives)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    if (Edit().Prepare) {
        ASSERT_NO_FATAL_FAILURE(Edit().Prepare(*this)) << Edit().Name;
    }
    TUntouched before;
    before.Widths = WidthPoints();
    if (Edit().InHistory) {
        before.Blocks = Blocks();
        before.Steps = Form->Project->OrizUndo->UndoCaptions().size();
    }
    Road->ClearRoadMsg();
    WatchTheViewsTold();
    ASSERT_NO_FATAL_FAILURE(Edit().Apply(*this)) << Edit().Name;
    Remarks = RoadMessages();
    for (const auto& [name, column] : Columns) {
        SCOPED_TRACE(name);
        (this->*column)(before);
    }
}

// An edit of K2 moves the straight the junction J1 stands on: J1 comes
// along (at least Moved metres), the edit is one undo step, Undo gives
// back the road, the junction and the sections as they were, Redo the
// edited ones, which are what a fresh calculation gives.
void ExpectJ1AlongInOneStep(PlanEditFresh& t, const char* Edit, double Moved, const std::function<void()>& Apply)
{
    ASSERT_NO_FATAL_FAILURE(t.Open());
    ASSERT_FALSE(t.Horiz().InterSectionList.empty());
    const TIntersection& j1 = *t.Horiz().InterSectionList.front();
    const double x0 = j1.InterX, y0 = j1.InterY;
    const auto untouched = t.Blocks();
    TUndo& undo = *t.Form->Project->OrizUndo;
    const size_t steps = undo.UndoCaptions().size();
    ASSERT_NO_FATAL_FAILURE(Apply()) << Edit;
    EXPECT_GT(std::hypot(j1.InterX - x0, j1.InterY - y0), Moved)
        << Edit << ": the junction stayed at the old crossing";
    EXPECT_EQ(undo.UndoCaptions().size(), steps + 1) << Edit << " is one step";
    const auto edited = t.Blocks();
    ASSERT_NE(edited, untouched);
    t.ExpectUndoRedo(untouched, edited);
    EXPECT_EQ(j1.InterX, x0);
    EXPECT_EQ(j1.InterY, y0);
    t.Form->Action("mi_Redo")->trigger();
    Pump();
    t.ExpectJunctionsAfresh(Edit);
    t.ExpectFixedPoint(Edit);
}

// A vertex of the junction's road dragged with the mouse moved the road
// and left the junction at the old crossing with its old corners.
TEST_F(PlanEditFresh, ADraggedVertexBringsTheJunctionAlongInTheDragsOneUndoStep)
{
    ExpectJ1AlongInOneStep(*this, "K2 dragged", 5.0, [this] { DragVertex("Κ2", 12, -18); });
}

// A coordinate of a vertex typed in the Properties panel calculated the
// road's profile and sections before its junctions were built again, and
// its Undo gave the vertex back but not the profile and the sections.
TEST_F(PlanEditFresh, AVertexTypedInThePropertiesBringsTheJunctionAlongInOneUndoStep)
{
    ExpectJ1AlongInOneStep(*this, "K2 typed in the Properties", 1.0, [this] {
        const int k2 = Vertex("Κ2");
        ASSERT_GE(k2, 0);
        TypeInTheProperties("Κ2", "Y", Road->iPI(k2)->Y - 18);
    });
}

// The straight after K2 turned with the pop-up menu's tool calculated the
// road's profile and sections before its junctions were built again: the
// mass haul ended 383 m3 off a fresh calculation.
TEST_F(PlanEditFresh, TheStraightAfterK2RotatedBringsTheJunctionAlongInOneUndoStep)
{
    ExpectJ1AlongInOneStep(*this, "the straight after K2 rotated", 1.0, [this] { RotateNextStraight("Κ2", 2); });
}

// Two roads typed on the sample, Road 2 with a curve at its second vertex
// and Road 3 crossing it, each recalculated from the menu, an at-grade
// intersection placed at their crossing.
struct CrossingRoads : PlanEditFresh {
    TRoad* Road2 = nullptr;
    TRoad* Road3 = nullptr;
    // Sections > Batch > Compute on the road set's sections window, every
    // section chosen, with a typical section; false when the dialog did
    // not show.
    bool BatchComputed(int32_t RoadSetId)
    {
        Form->tlbSecTag = RoadSetId;
        Form->Action("tlbSec")->trigger();
        Pump();
        auto* window = dynamic_cast<TDiaForm*>(Form->CurrentWorkspace());
        if (!window)
            return false;
        bool shown = false;
        window->ExecDialog = [&](QDialog& d) {
            if (!dynamic_cast<TD_MazCalcForm*>(&d))
                return int(QDialog::Rejected);
            shown = true;
            d.show();
            Pump();
            for (QPushButton* b : d.findChildren<QPushButton*>())
                if (b->text() == QString::fromStdString(TranslateText("Επιλογή")))
                    b->click();
            EXPECT_GT(d.findChild<QComboBox*>("cbTypikh")->count(), 0);
            d.findChild<QPushButton*>("CalcBtn")->click();
            return int(QDialog::Accepted);
        };
        QAction* batch = window->findChild<QAction*>("mi_DMazCalc");
        EXPECT_TRUE(batch && batch->isEnabled());
        if (batch)
            batch->trigger();
        Pump();
        window->ExecDialog = nullptr;
        return shown;
    }
    TRoad* Typed(const std::vector<TRealPoint>& Points)
    {
        TRoad* road = Horiz().NewRoad(true);
        for (const TRealPoint& p : Points) {
            TRoadPI* pi = road->NewPI();
            pi->X = p.xi;
            pi->Y = p.yi;
            pi->KorType = KorClassic;
            pi->DefaultElements();
        }
        road->Calculate();
        return road;
    }
    void Recalculated(TRoad& R)
    {
        Plan->Grx()->ClearSelected();
        Plan->Grx()->SetCurrentItem(&R);
        Plan->Command("mi_RecalcRoad")->trigger();
        Pump();
    }
    void Make()
    {
        ASSERT_NO_FATAL_FAILURE(Open());
        Road2 = Typed({{478250, 4205200}, {478480, 4205260}, {478780, 4205300}});
        ASSERT_TRUE(Road2->iPI(1)->SetKCKRadius(400));
        ASSERT_TRUE(Road2->iPI(1)->SetKCKParameter(true, 100));
        ASSERT_TRUE(Road2->iPI(1)->SetKCKParameter(false, 100));
        Road3 = Typed({{478380, 4205080}, {478360, 4205450}});
        Recalculated(*Road2);
        Recalculated(*Road3);
        ASSERT_TRUE(Road2->Calculated && Road3->Calculated);
        std::vector<TRealPoint> points;
        Horiz().FindRoadCross(Road2->ParLineByID(0), Road3->ParLineByID(0), points, 0);
        ASSERT_EQ(points.size(), 1u);
        const size_t junctions = Horiz().InterSectionList.size();
        Plan->Command("mi_NewIntersection")->trigger();
        Pump();
        QWidget* control = PlanAround(points[0].xi, points[0].yi);
        const QPoint p = Pixel(*Plan->Grx(), points[0].xi, points[0].yi);
        QTest::mouseMove(control, p);
        QTest::mouseClick(control, Qt::LeftButton, {}, p);
        Pump();
        ASSERT_EQ(Horiz().InterSectionList.size(), junctions + 1) << MessageTexts();
    }
};

// The error lines of a text of messages.
std::vector<std::string> ErrorLines(const std::string& Text)
{
    const std::string mark = TranslateTextFmt("[Λάθος] %s", {""});
    std::vector<std::string> lines;
    std::istringstream in(Text);
    for (std::string line; std::getline(in, line);)
        if (const size_t at = line.find(mark); at != std::string::npos)
            lines.push_back(line.substr(at));
    return lines;
}

// Road 3 turned about its start in the Road Vertex Table: its calculation
// found the junction's widenings where the old axis had them and wrote
// their overlaps as errors in red (each twice), which Recalculate Road on
// the same design does not write; its sections' update named every section
// it left uncomputed but the one it kept at the road's start.
TEST_F(CrossingRoads, ACrossingRoadTurnedInTheVertexTableReportsWhatRecalculateRoadReports)
{
    ASSERT_NO_FATAL_FAILURE(Make());
    Plan->ClearOrizMessages();
    Plan->Grx()->ClearSelected();
    Plan->Grx()->SetCurrentItem(Road3);
    ASSERT_TRUE(vialtro::testing::TypeVertexInTheTable(*Plan, *Road3, 1, 478217, 4205388));
    ASSERT_TRUE(Road3->Calculated);
    const std::string table = Plan->MessagesText();
    std::string remarks;
    for (const TRoadMessage& m : Road3->RoadMsg)
        remarks += m.Text + "\n";
    // Every section is computed or named.
    auto* sections = dynamic_cast<TSecProjectModel*>(Form->Project->SecByRoadSetId(Road3->RoadSetID, false));
    ASSERT_NE(sections, nullptr);
    int uncomputed = 0;
    for (const TIndexItem* e : sections->SecIndex)
        if (e->Diatomh && !e->Diatomh->CalcOk) {
            ++uncomputed;
            const std::string name = e->Diatomh->Name();
            const bool named = remarks.find(": " + name + ",") != std::string::npos ||
                               remarks.find(", " + name + ",") != std::string::npos ||
                               remarks.find(", " + name + "\n") != std::string::npos ||
                               remarks.find(": " + name + "\n") != std::string::npos;
            EXPECT_TRUE(named) << name << " is not computed\n" << remarks;
        }
    EXPECT_GT(uncomputed, 0) << "the sections have no typical section";
    // Each message of the update once, and its errors those of a
    // recalculation of the same design.
    const std::string calculated = TranslateTextFmt("Ο δρόμος (%s) υπολογίστηκε.", {Road3->Name()});
    size_t times = 0;
    for (size_t at = table.find(calculated); at != std::string::npos; at = table.find(calculated, at + 1))
        ++times;
    EXPECT_EQ(times, 1u) << table;
    Plan->ClearOrizMessages();
    Recalculated(*Road3);
    const std::string recalculated = Plan->MessagesText();
    EXPECT_EQ(ErrorLines(table), ErrorLines(recalculated)) << table << "\n" << recalculated;
    EXPECT_EQ(table.find(TranslateText("Επικάλυψη διαδοχικών διαπλατύνσεων.")), std::string::npos) << table;
}

// A batch of sections on a road whose profile has no grade line (a road
// typed across the main road and recalculated, before any grade line is
// drawn) left every section uncomputed and said nothing but each section's
// "no profile diagram". Sections > Batch > Compute with a typical section
// now computes nothing and says which road has no grade line; Recalculate
// Road of a road whose grade line is gone says it among its remarks.
TEST_F(CrossingRoads, ABatchOfSectionsOnARoadWithoutAGradeLineSaysSo)
{
    RegisterBatchSectionCommands();
    ASSERT_NO_FATAL_FAILURE(Open());
    Road2 = Typed({{477256, 4205225}, {477106, 4205597}});
    Recalculated(*Road2);
    TLse* lse = Profile(Road2->GetRoadSet());
    ASSERT_NE(lse, nullptr);
    ASSERT_EQ(lse->PLines.Count(), 0) << "the road has no grade line yet";
    TSecProjectModel* sec = Sections(Road2->GetRoadSet());
    ASSERT_NE(sec, nullptr);
    ASSERT_GT(sec->SecIndex.Count(), 10);
    const std::string missing = TranslateTextFmt(
        "Ο δρόμος \"%s\" δεν έχει πολυγωνική στη μηκοτομή: δεν υπολογίστηκε καμία διατομή.", {Road2->Name()});
    // Sections > Batch > Compute, every section chosen, with a typical section.
    Messages.clear();
    ASSERT_TRUE(BatchComputed(Road2->RoadSetID)) << "the batch dialog";
    EXPECT_EQ(MessageTexts(), missing + "\n");
    bool listed = false;
    for (int i = 0; sec->Errors && i < sec->Errors->Count(); ++i)
        listed = listed || sec->Errors->Item(i)->Msg.Mess.find(missing) != std::string::npos;
    EXPECT_TRUE(listed) << "the sections' messages say it too";
    for (const TIndexItem* e : sec->SecIndex)
        EXPECT_FALSE(e->Diatomh && e->Diatomh->CalcOk) << e->Name;

    // The main road, its sections computed, its grade line gone and not
    // made again from the plan (the road set's option off), then Recalculate
    // Road.
    Set->AutoUpdateOrizToLsePoly = false;
    Form->Action("mi_ShowOriz")->trigger();
    Pump();
    TLse* main = Profile();
    ASSERT_NE(main, nullptr);
    ASSERT_GE(main->CurrentPoly(), 0);
    main->PLines.Delete(main->CurrentPoly());
    main->SetCurrentPoly(-1);
    Recalculated(*Road);
    std::string remarks = RoadMessages();
    EXPECT_NE(remarks.find(TranslateTextFmt(
                  "Ο δρόμος \"%s\" δεν έχει πολυγωνική στη μηκοτομή: δεν υπολογίστηκε καμία διατομή.", {Set->Name})),
              std::string::npos)
        << remarks << "\nplines " << main->PLines.Count();
}


// The sample's main road, its sections computed, its grade line gone (not
// made again from the plan) and three of its sections no longer computed:
// every route that computes a road's sections for the user says, once,
// that the road has no grade line and computes none. The batch and
// Recalculate Road said it; the mass haul's areas and Bruckner modes and
// its refresh, and the earthworks table, computed the three and named
// them as failed without a reason, and the section groups' Compute All
// said nothing at all.
TEST_F(CrossingRoads, EveryRouteThatComputesTheSectionsOfARoadWithoutAGradeLineSaysSoOnce)
{
    RegisterBatchSectionCommands();
    RegisterXomPinakasCommand();
    RegisterXThGroupForm();
    ASSERT_NO_FATAL_FAILURE(Open());
    TSecProjectModel* sec = Sections();
    ASSERT_NE(sec, nullptr);
    ASSERT_GT(sec->SecIndex.Count(), 41);
    for (const TIndexItem* e : sec->SecIndex)
        ASSERT_TRUE(e->Diatomh && e->Diatomh->CalcOk) << e->Name;
    Set->AutoUpdateOrizToLsePoly = false;
    TLse* lse = Profile();
    ASSERT_NE(lse, nullptr);
    ASSERT_GE(lse->CurrentPoly(), 0);
    lse->PLines.Delete(lse->CurrentPoly());
    lse->SetCurrentPoly(-1);
    const std::string missing = TranslateTextFmt(
        "Ο δρόμος \"%s\" δεν έχει πολυγωνική στη μηκοτομή: δεν υπολογίστηκε καμία διατομή.", {Set->Name});
    const int32_t uncomputed[] = {4, 5, 40};
    // The main road's window of the toolbar's button.
    const auto shown = [this](const char* Button, int32_t TMainForm::*Tag) {
        Form->*Tag = Set->Id;
        Form->Action(Button)->trigger();
        Pump();
        return Form->CurrentWorkspace();
    };
    const auto profile = [shown] { return dynamic_cast<TLseForm*>(shown("tlbLse", &TMainForm::tlbLseTag)); };
    const auto sectionsWindow = [shown] { return dynamic_cast<TDiaForm*>(shown("tlbSec", &TMainForm::tlbSecTag)); };
    // The profile in its own mode, without a curve, then the mode's button.
    const auto massHaul = [this, profile](QAction* TLseForm::*Button) {
        TLseForm* window = profile();
        ASSERT_NE(window, nullptr);
        window->bt_MhkoState->trigger();
        Pump();
        Profile()->GenerateBrucknerFromSections(nullptr);
        ASSERT_EQ(Profile()->BrucknerLine, nullptr);
        Answers = {mrYes};
        (window->*Button)->trigger();
        Pump();
    };
    const struct {
        const char* Name;
        std::function<void()> Run;
        // Where the route says it: its message boxes, or the road's remarks.
        bool InRemarks = false;
    } rows[] = {
        {"SectionsBatch", [&] { EXPECT_TRUE(BatchComputed(Set->Id)) << "the batch dialog"; }},
        {"MassHaulAreas", [&] { massHaul(&TLseForm::bt_Surf); }},
        {"MassHaulBruckner", [&] { massHaul(&TLseForm::bt_Bruckner); }},
        {"MassHaulRefresh",
         [&] {
             TLseForm* window = profile();
             ASSERT_NE(window, nullptr);
             QAction* refresh = window->findChild<QAction*>("bt_LseRefreshBruckner");
             ASSERT_NE(refresh, nullptr);
             Answers = {mrYes};
             refresh->trigger();
             Pump();
         }},
        {"EarthworksTable",
         [&] {
             TDiaForm* window = sectionsWindow();
             ASSERT_NE(window, nullptr);
             vialtro::testing::TEachShown<TD_XomForm> close([](TD_XomForm& d) { d.done(QDialog::Rejected); });
             QAction* table = window->findChild<QAction*>("btnPrintXom");
             ASSERT_NE(table, nullptr);
             Answers = {mrYes};
             table->trigger();
             Pump();
         }},
        {"SectionGroupsComputeAll",
         [&] {
             TDiaForm* window = sectionsWindow();
             ASSERT_NE(window, nullptr);
             int shown = 0;
             vialtro::testing::TEachDialogShown groups([&](QDialog& d) {
                 if (d.objectName() != "XThGroupForm")
                     return;
                 ++shown;
                 // The groups made from the sections, then computed.
                 Answers = {mrYes, mrYes};
                 d.findChild<QPushButton*>("btnUpdate")->click();
                 d.findChild<QPushButton*>("btnComputeAll")->click();
                 d.done(QDialog::Rejected);
             });
             QAction* entry = window->findChild<QAction*>("Διαχείριση Ομάδων Διατομών");
             ASSERT_NE(entry, nullptr);
             entry->trigger();
             Pump();
             EXPECT_EQ(shown, 1) << "the groups dialog";
         }},
        // Last: it leaves every section it computes uncomputed.
        {"RecalculateRoad", [&] { Recalculated(*Road); }, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        for (int32_t i : uncomputed)
            sec->SecIndex.GetItem(i)->Diatomh->CalcOk = false;
        Messages.clear();
        Road->ClearRoadMsg();
        row.Run();
        Answers.clear();
        const std::string told = row.InRemarks ? RoadMessages() : MessageTexts();
        size_t times = 0;
        for (size_t at = told.find(missing); at != std::string::npos; at = told.find(missing, at + 1))
            ++times;
        EXPECT_EQ(times, 1u) << told;
        for (int32_t i : uncomputed)
            EXPECT_FALSE(sec->SecIndex.GetItem(i)->Diatomh->CalcOk) << i;
    }
    SectionCommands().erase("Εκτύπωση Πίνακα Χωματισμών");
    SectionCommands().erase("Εξαγωγή Πινάκα Χωματισμών");
    SectionCommands().erase("Διαχείριση Ομάδων Διατομών");
}

// Sections no computation can give earthworks, through every route that
// computes a road's sections for the user before it shows what it reads of
// them. A new road typed over the terrain without a grade line (its
// sections follow no typical section and have nothing of their own): the
// mass haul computed them to nothing, said nothing and drew a table of
// 0.00; a new road off the terrain (no ground under its sections): the
// routes named the sections "not computed" without a reason and drew the
// same zeros. Now each route names the sections with the reason and draws
// no diagram (makes no table) of sections not computed; on the sample's
// main road, three sections stripped of their ground are named with their
// reason and left out, the rest drawn; one whose ground has a point
// without a height is named with its computation's own error.
TEST_F(CrossingRoads, EveryRouteThatComputesSectionsSaysWhyEachWasNotAndDrawsNoneOfThem)
{
    RegisterXomPinakasCommand();
    RegisterXThGroupForm();
    ASSERT_NO_FATAL_FAILURE(Open());
    const std::string noGround = TranslateText("δεν υπάρχει έδαφος κάτω από αυτές");
    const std::string nothing =
        TranslateText("δεν ακολουθούν τυπική διατομή και δεν έχουν δική τους γραμμή έργου");
    const std::string noDiagram =
        TranslateText("Καμία διατομή δεν είναι υπολογισμένη: δεν σχεδιάζεται διάγραμμα.");
    const std::string noTable =
        TranslateText("Καμία διατομή δεν είναι υπολογισμένη: δεν γίνεται πίνακας χωματισμών.");
    const std::string without = TranslateText("Το διάγραμμα σχεδιάζεται χωρίς αυτές.");
    // The roads: typed over the terrain, typed off it, the sample's own.
    TRoad* over = Typed({{477256, 4205225}, {477106, 4205597}});
    Recalculated(*over);
    TRoad* off = Typed({{400000, 4100000}, {400200, 4100300}});
    Recalculated(*off);
    const int32_t stripped[] = {4, 5, 40};
    // A section whose ground has a point without a height: the reason is
    // its computation's own.
    constexpr int32_t broken = 12;
    enum TKind { Over, Off, Stripped, Broken };
    double brokenHeight = 0;
    const std::string brokenGround =
        TranslateTextFmt("Η γραμμή \"%s\" έχει σημείο χωρίς έγκυρες συντεταγμένες (%s).",
                         {Sections()->SecIndex.GetItem(broken)->Diatomh->Fys()->GetName(), "2"});
    // The road's sections left as the scenario needs them: all those not
    // computed, and those the scenario made so (every one on a new road).
    const auto prepare = [&](TKind Kind, TRoadSet*& Of, std::vector<std::string>& Own) {
        std::vector<std::string> names;
        Of = Kind == Over ? over->GetRoadSet() : Kind == Off ? off->GetRoadSet() : Set;
        TSecProjectModel* sec = Sections(Of);
        if (!sec)
            return names;
        std::vector<int32_t> made;
        if (Kind == Stripped)
            made.assign(std::begin(stripped), std::end(stripped));
        if (Kind == Broken)
            made = {broken};
        for (int32_t i : made) {
            TDiatomh* d = sec->SecIndex.GetItem(i)->Diatomh.get();
            if (Kind == Stripped) {
                d->Fys()->ClearPoints();
            } else {
                if (std::isfinite(d->Fys()->GetY(1)))
                    brokenHeight = d->Fys()->GetY(1);
                d->Fys()->SetY(1, NAN);
            }
            d->CalcOk = false;
            Own.push_back(d->Name());
        }
        for (const TIndexItem* e : sec->SecIndex)
            if (e->Diatomh && !e->Diatomh->CalcOk)
                names.push_back(e->Diatomh->Name());
        if (made.empty())
            Own = names;
        Profile(Of)->BrucknerLine.reset();
        Profile(Of)->SyncMassHaulItems();
        return names;
    };
    const auto shown = [this](const char* Button, int32_t TMainForm::*Tag, TRoadSet* Of) {
        Form->*Tag = Of->Id;
        Form->Action(Button)->trigger();
        Pump();
        return Form->CurrentWorkspace();
    };
    const auto profileWindow = [&](TRoadSet* Of) {
        return dynamic_cast<TLseForm*>(shown("tlbLse", &TMainForm::tlbLseTag, Of));
    };
    const auto sectionsWindow = [&](TRoadSet* Of) {
        return dynamic_cast<TDiaForm*>(shown("tlbSec", &TMainForm::tlbSecTag, Of));
    };
    // The window's command given, its question to compute answered.
    const auto give = [&](QWidget* Window, const char* Name, int Answer) {
        QAction* action = Window ? Window->findChild<QAction*>(Name) : nullptr;
        ASSERT_TRUE(action && action->isEnabled()) << Name;
        Answers = {Answer};
        action->trigger();
        Pump();
    };
    // The profile in its own mode, then the mode's button.
    const auto profileButton = [&](TRoadSet* Of, const char* Name) {
        TLseForm* window = profileWindow(Of);
        ASSERT_NE(window, nullptr);
        window->bt_MhkoState->trigger();
        Pump();
        give(window, Name, mrYes);
    };
    // The mass haul drawn without the sections not computed (No), then its
    // refresh (Yes to computing them).
    const auto refresh = [&](TRoadSet* Of) {
        TLseForm* window = profileWindow(Of);
        give(window, "bt_Bruckner", mrNo);
        ASSERT_EQ(Profile(Of)->LseMode, 3);
        Messages.clear();
        give(window, "bt_LseRefreshBruckner", mrYes);
    };
    int tables = 0;
    const auto earthworks = [&](TRoadSet* Of) {
        vialtro::testing::TEachShown<TD_XomForm> close([&](TD_XomForm& d) {
            ++tables;
            d.done(QDialog::Rejected);
        });
        give(sectionsWindow(Of), "btnPrintXom", mrYes);
    };
    const auto groups = [&](TRoadSet* Of) {
        vialtro::testing::TEachDialogShown dialog([&](QDialog& d) {
            if (d.objectName() != "XThGroupForm")
                return;
            // The groups made from the sections, then computed.
            Answers = {mrYes, mrYes};
            d.findChild<QPushButton*>("btnUpdate")->click();
            d.findChild<QPushButton*>("btnComputeAll")->click();
            d.done(QDialog::Rejected);
        });
        give(sectionsWindow(Of), "Διαχείριση Ομάδων Διατομών", mrYes);
    };
    enum TShows { Curve, Table, Nothing };
    const struct {
        const char* Name;
        TKind Kind;
        std::function<void(TRoadSet*)> Run;
        TShows Shows;
        const std::string& Reason;
        const std::string& Ending;  // what the message ends with
    } rows[] = {
        {"MassHaulOverTheTerrain", Over, [&](TRoadSet* Of) { profileButton(Of, "bt_Bruckner"); }, Curve, nothing,
         noDiagram},
        {"AreasOverTheTerrain", Over, [&](TRoadSet* Of) { profileButton(Of, "bt_Surf"); }, Curve, nothing, noDiagram},
        {"EarthworksTableOverTheTerrain", Over, earthworks, Table, nothing, noTable},
        {"MassHaulOffTheTerrain", Off, [&](TRoadSet* Of) { profileButton(Of, "bt_Bruckner"); }, Curve, noGround,
         noDiagram},
        {"AreasOffTheTerrain", Off, [&](TRoadSet* Of) { profileButton(Of, "bt_Surf"); }, Curve, noGround, noDiagram},
        {"EarthworksTableOffTheTerrain", Off, earthworks, Table, noGround, noTable},
        {"MassHaulOfSectionsWithoutGround", Stripped, [&](TRoadSet* Of) { profileButton(Of, "bt_Bruckner"); },
         Curve, noGround, without},
        {"MassHaulRefreshOfSectionsWithoutGround", Stripped, refresh, Curve, noGround, without},
        {"EarthworksTableOfSectionsWithoutGround", Stripped, earthworks, Table, noGround, ""},
        {"SectionGroupsOfSectionsWithoutGround", Stripped, groups, Nothing, noGround, ""},
        {"MassHaulOfASectionWithABrokenGround", Broken, [&](TRoadSet* Of) { profileButton(Of, "bt_Bruckner"); },
         Curve, brokenGround, without},
        {"EarthworksTableOfASectionWithABrokenGround", Broken, earthworks, Table, brokenGround, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        TRoadSet* of = nullptr;
        std::vector<std::string> own;
        const std::vector<std::string> uncomputed = prepare(row.Kind, of, own);
        ASSERT_FALSE(own.empty());
        const int32_t total = Sections(of)->SecIndex.Count();
        const bool all = static_cast<int32_t>(uncomputed.size()) == total;
        Messages.clear();
        tables = 0;
        row.Run(of);
        Answers.clear();
        // One message names the sections left not computed, a line for
        // each reason, and ends with what the route does without them.
        std::string names;
        for (const std::string& n : own)
            names += (names.empty() ? "" : ", ") + n;
        const std::string told = MessageTexts();
        const std::string heading = TranslateTextFmt("Δεν υπολογίστηκαν οι διατομές: %s", {"\n"});
        EXPECT_NE(told.find(heading), std::string::npos) << told;
        EXPECT_NE(told.find("\n" + names + ": " + row.Reason + "\n"), std::string::npos) << told;
        if (!row.Ending.empty()) {
            EXPECT_NE(told.find("\n\n" + row.Ending + "\n"), std::string::npos) << told;
        }
        for (const TIndexItem* e : Sections(of)->SecIndex) {
            if (std::find(uncomputed.begin(), uncomputed.end(), e->Diatomh->Name()) != uncomputed.end()) {
                EXPECT_FALSE(e->Diatomh->CalcOk) << e->Diatomh->Name();
            }
        }
        // No diagram or table of sections not computed: none when none is,
        // else one without them.
        const TBrucknerLine* curve = Profile(of)->BrucknerLine.get();
        if (row.Shows == Curve && all) {
            EXPECT_EQ(curve, nullptr);
        }
        if (row.Shows == Curve && !all) {
            ASSERT_NE(curve, nullptr);
            for (int32_t i = 0; i < curve->Names->Count(); ++i) {
                EXPECT_EQ(std::find(uncomputed.begin(), uncomputed.end(), curve->Names->getpoint(i)->Caption),
                          uncomputed.end())
                    << curve->Names->getpoint(i)->Caption;
            }
        }
        if (row.Shows == Table) {
            EXPECT_EQ(tables, all ? 0 : 1);
        }
        Form->Action("tlbOriz")->trigger();
        Pump();
    }
    // The broken section mended and computed again, as the user would.
    TDiatomh* mended = Sections()->SecIndex.GetItem(broken)->Diatomh.get();
    mended->Fys()->SetY(1, brokenHeight);
    ComputeSetSections(*Sections(), {mended});
    EXPECT_TRUE(mended->CalcOk);
    SectionCommands().erase("Εκτύπωση Πίνακα Χωματισμών");
    SectionCommands().erase("Εξαγωγή Πινάκα Χωματισμών");
    SectionCommands().erase("Διαχείριση Ομάδων Διατομών");
}

// The section window's prints of a road whose sections are not computed:
// a new road typed over the terrain without a grade line, and one off the
// terrain (no ground under its sections). Print Sections and the export of
// the sections to DXF said "The selected sections do not fit on the
// page." and wrote nothing, the section's preview "The selected section
// does not fit on the page.": their sheets have nothing to print. Now each
// says why (the road has no grade line, or no ground under the sections),
// before any file is asked for, and writes nothing.
TEST_F(CrossingRoads, ThePrintsOfSectionsNotComputedSayWhyInsteadOfThatTheyDoNotFit)
{
    const auto savedCommands = SectionCommands();
    RegisterBatchSectionCommands();
    RegisterExportAsciiCommands();
    RegisterSectionPrintCommands();
    ASSERT_NO_FATAL_FAILURE(Open());
    TRoad* over = Typed({{477256, 4205225}, {477106, 4205597}});
    Recalculated(*over);
    TRoad* off = Typed({{400000, 4100000}, {400200, 4100300}});
    Recalculated(*off);
    // The grade line of each, never made.
    for (TRoad* road : {over, off}) {
        TLse* lse = Profile(road->GetRoadSet());
        ASSERT_TRUE(!lse || lse->CurrentPoly() < 0);
    }
    const std::string notFit[] = {TranslateText("Οι επιλεγμένες διατομές δεν χωρούν στη σελίδα."),
                                  TranslateText("Η επιλεγμένη διατομή δεν χωρά στη σελίδα.")};
    const std::string noGround = TranslateText("δεν υπάρχει έδαφος κάτω από αυτές");
    const std::string nothing =
        TranslateText("δεν ακολουθούν τυπική διατομή και δεν έχουν δική τους γραμμή έργου");
    const std::filesystem::path out = Root / "printed";
    enum TRoute { Print, Dxf, Preview };
    const struct {
        const char* Name;
        TRoad* Road;
        TRoute Route;
    } rows[] = {
        {"PrintSectionsWithoutAGradeLine", over, Print}, {"DxfWithoutAGradeLine", over, Dxf},
        {"PreviewWithoutAGradeLine", over, Preview},     {"PrintSectionsOffTheTerrain", off, Print},
        {"DxfOffTheTerrain", off, Dxf},                  {"PreviewOffTheTerrain", off, Preview},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        TRoadSet* of = row.Road->GetRoadSet();
        ASSERT_NE(of, nullptr);
        TSecProjectModel* sec = Sections(of);
        ASSERT_NE(sec, nullptr);
        ASSERT_GT(sec->SecIndex.Count(), 1);
        for (const TIndexItem* e : sec->SecIndex)
            ASSERT_FALSE(e->Diatomh && e->Diatomh->CalcOk) << e->Name;
        Form->tlbSecTag = of->Id;
        Form->tlbSecIsComp = false;
        Form->Action("tlbSec")->trigger();
        Pump();
        auto* window = dynamic_cast<TDiaForm*>(Form->CurrentWorkspace());
        ASSERT_NE(window, nullptr);
        ASSERT_EQ(window->Sec, sec);
        std::filesystem::remove_all(out);
        std::filesystem::create_directories(out);
        const std::filesystem::path file = out / (row.Route == Dxf ? "sections.dxf" : "sections.pdf");
        int asked = 0, shown = 0;
        window->ChooseFile = [&](bool, const std::string&, const std::string&) {
            ++asked;
            return file.string();
        };
        window->ExecDialog = [&](QDialog& d) {
            ++shown;
            auto* form = dynamic_cast<TD_Select4PrintForm*>(&d);
            if (!form)
                return static_cast<int>(QDialog::Rejected);
            form->show();
            for (int32_t i = 0; i < sec->SecIndex.Count(); ++i)
                sec->SecIndex[i]->Checked = true;
            // A printer writing into a file it asks for, as without one.
            form->Printer().setOutputFormat(QPrinter::PdfFormat);
            form->Printer().setOutputFileName(QString());
            form->AskPdfFile = [&] {
                ++asked;
                return file.string();
            };
            form->BtnPrintClick();
            return static_cast<int>(QDialog::Rejected);
        };
        Messages.clear();
        const char* command = row.Route == Print ? "Εκτύπωση Διατομών"
                              : row.Route == Dxf ? "Εξαγωγή σε DXF"
                                                 : "Προεπισκόπιση διατομής";
        ASSERT_TRUE(SectionCommands().count(command)) << command;
        SectionCommands()[command](*window, sec);
        Pump();
        window->ExecDialog = nullptr;
        window->ChooseFile = nullptr;
        EXPECT_EQ(shown, row.Route == Preview ? 0 : 1);
        const std::string told = MessageTexts();
        for (const std::string& text : notFit)
            EXPECT_EQ(told.find(text), std::string::npos) << told;
        // The road without a grade line: its sections follow no typical
        // section and have no design line of their own.
        const std::string why = row.Road == over ? nothing : noGround;
        EXPECT_NE(told.find(TranslateTextFmt("Δεν υπολογίστηκαν οι διατομές: %s", {"\n"})), std::string::npos)
            << told;
        EXPECT_NE(told.find(": " + why), std::string::npos) << told;
        EXPECT_FALSE(NoGradeLineText(*Form->Project, of->Id).empty());
        EXPECT_EQ(asked, 0) << "a file asked for with nothing to write";
        EXPECT_TRUE(std::filesystem::is_empty(out)) << told;
        for (TIndexItem* e : sec->SecIndex)
            e->Checked = false;
    }
    SectionCommands() = savedCommands;
}

INSTANTIATE_TEST_SUITE_P(SampleEdits, PlanEditTable, ::testing::Range<size_t>(0, std::size(PlanEdits)),
                         [](const ::testing::TestParamInfo<size_t>& info) { return PlanEdits[info.param].Name; });

// ---- the mass haul's outputs after a plan edit ----

// An output of the mass haul: the mode the profile window is in when the
// user asks for it, and its menu entry.
struct TMassHaulOutput {
    const char* Name;
    int32_t Mode;
    const char* Entry;
    bool Pdf = false;  // the preview's PDF
};

const TMassHaulOutput MassHaulOutputs[] = {
    {"TextExportFromTheProfileMode", 0, "mi_BrucknerSave"},
    {"DxfExportInTheMassHaulMode", 3, "mi_BrucknerDXFOut"},
    {"PrintPreviewInTheMassHaulMode", 3, "mi_lsePrintPreview"},
    {"PdfOfThePrintPreviewInTheMassHaulMode", 3, "mi_lsePrintPreview", true},
    {"MovementTableInTheMassHaulMode", 3, "mi_LsePrintMovements"},
};

// A vertex of the main road moved in the Road Vertex Table.
struct TMassHaulEdit {
    const char* Name;
    const char* Vertex;
    double DX, DY;
};

const TMassHaulEdit MassHaulEdits[] = {
    {"FirstVertexMoved", "Κ1", -20, -20},
    // The road's end 2.5 m further, 1.09 m past the curve's point before
    // it.
    {"SeventhVertexAlongX", "Κ7", 20, 0},
};

struct MassHaulOutputAfterAnEdit : PlanEditFresh, ::testing::WithParamInterface<std::tuple<size_t, size_t>> {
    MassHaulOutputAfterAnEdit()
    {
        RegisterLsePrintPreviewCommand();
        RegisterMovementSheetCommand();
    }
    TLseForm* ShowProfile()
    {
        Form->tlbLseTag = Set->Id;
        Form->Action("tlbLse")->trigger();
        Pump();
        return dynamic_cast<TLseForm*>(Form->CurrentWorkspace());
    }
    // The points of a curve as the text export writes them (two decimals):
    // station, cut and fill areas, ordinate.
    static std::vector<std::string> Rows(const TBrucknerLine& Curve)
    {
        std::vector<std::string> rows;
        char row[160];
        const TLine& b = *Curve.Bruckner;
        for (int32_t i = 0; i < b.Count(); ++i) {
            const int32_t k = Curve.Origmata->Count() == b.Count() ? i : Curve.Origmata->FindNearestPoint(b.getpoint(i)->X);
            std::snprintf(row, sizeof row, "%.2f|%.2f|%.2f|%.2f", b.getpoint(i)->X, Curve.Origmata->getpoint(k)->Y,
                          Curve.Epixomata->getpoint(k)->Y, b.getpoint(i)->Y);
            rows.push_back(row);
        }
        return rows;
    }
};

// With the sections computed and the Bruckner once shown, a vertex moved in
// the Road Vertex Table updates the sections but not the curve: its export
// said "The export completed successfully" and wrote the curve from before
// the edit (ending 137 m3 off the fresh one). Every export and print of the
// mass haul first offers to bring the curve up to date, as its mode does;
// accepted, what goes out is the curve of freshly computed sections. With
// the seventh vertex 20 m along X the curve ended at the road's new end
// 3695.38 while its sheet and DXF stopped at the point before it, 3694.29:
// the sheet's PDF (pdftotext) and its DXF (ezdxf) end at the road's end,
// its chainage and ordinate written.
TEST_P(MassHaulOutputAfterAnEdit, IsTheCurveOfFreshlyComputedSections)
{
    const TMassHaulOutput& out = MassHaulOutputs[std::get<0>(GetParam())];
    const TMassHaulEdit& edit = MassHaulEdits[std::get<1>(GetParam())];
    ASSERT_NO_FATAL_FAILURE(Open());
    const double shown = MassHaulEnd();
    ASSERT_TRUE(std::isfinite(shown)) << MessageTexts();
    TLseForm* profile = ShowProfile();
    ASSERT_NE(profile, nullptr);
    if (out.Mode == 3) {
        Answers = {mrYes};
        profile->bt_Bruckner->trigger();
        Answers.clear();
    }
    ASSERT_EQ(Profile()->LseMode, out.Mode);
    Form->Action("tlbOriz")->trigger();
    Pump();
    ASSERT_NO_FATAL_FAILURE(MoveInTheVertexTable(edit.Vertex, edit.DX, edit.DY));
    profile = ShowProfile();
    ASSERT_NE(profile, nullptr);
    ASSERT_EQ(Profile()->LseMode, out.Mode);
    const std::string stale = Profile()->BrucknerLine ? Rows(*Profile()->BrucknerLine).back() : std::string();

    // Every question with a Yes is answered Yes.
    std::vector<std::string> told;
    const TMessageBoxHandler fixture = SetMessageBoxHandler([&told](const TMessageRequest& r) {
        told.push_back(r.Text);
        return HasButton(r.Buttons, TMsgButton::Yes) ? int(mrYes) : int(mrOk);
    });
    const std::filesystem::path file =
        Root / (std::string(out.Name) +
                (std::string(out.Entry) == "mi_BrucknerDXFOut" ? ".dxf" : out.Pdf ? ".pdf" : ".csv"));
    profile->ChooseFile = [&file](bool, const std::string&, const std::string&) { return file.string(); };
    if (out.Pdf)
        HaruLoadLibrary();
    // What the preview showed: the curve's rows when it was shown; its PDF
    // into the file.
    std::vector<std::string> previewed;
    profile->ExecDialog = [this, &previewed, &out, &file](QDialog& d) {
        if (Profile()->BrucknerLine)
            previewed = Rows(*Profile()->BrucknerLine);
        if (auto* preview = dynamic_cast<TL_PrintForm*>(&d); preview && out.Pdf) {
            preview->AskFile = [&file](const char*) { return file.string(); };
            preview->pPDFClick();
        }
        return int(QDialog::Rejected);
    };
    const std::filesystem::path savedResources = ResourcesFolder, savedCommon = CommonResourcesFolder;
    ResourcesFolder = std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()) / "Resources";
    CommonResourcesFolder = ResourcesFolder / "Common";
    auto* entry = profile->findChild<QAction*>(out.Entry);
    ASSERT_NE(entry, nullptr) << out.Entry;
    entry->trigger();
    Pump();
    ResourcesFolder = savedResources;
    CommonResourcesFolder = savedCommon;
    profile->ChooseFile = nullptr;
    profile->ExecDialog = nullptr;
    SetMessageBoxHandler(fixture);
    std::string all;
    for (const std::string& t : told)
        all += t + "\n";
    EXPECT_NE(all.find(TranslateText("Οι διατομές έχουν μεταβληθεί. Θέλετε να ενημερώσετε το διάγραμμα "
                                     "Bruckner;#13ΠΡΟΣΟΧΗ: Οι γραμμές διανομής που υπάρχουν ήδη στο "
                                     "διάγραμμα θα διαγραφούν.")),
              std::string::npos)
        << "nobody was asked about the curve from before the edit:\n"
        << all;

    // The curve of every section computed afresh, built independently of
    // the profile's.
    ComputeSetSections(*Sections(), AllSections());
    const IMassHaulSections* sections = TLse::MassHaulSections(*Profile());
    ASSERT_NE(sections, nullptr);
    TBrucknerLine fresh;
    fresh.StartKilometer = Profile()->StartKilometer();
    ASSERT_TRUE(fresh.LoadFromSections(*sections));
    const std::vector<std::string> expected = Rows(fresh);
    ASSERT_FALSE(expected.empty());
    EXPECT_NE(expected.back(), stale) << "the edit changed nothing the curve shows";
    RecordProperty("StaleEnd", stale);
    RecordProperty("FreshEnd", expected.back());

    // The sheet's texts of the fresh curve's points: chainage and ordinate,
    // as its bands write them.
    auto* job = dynamic_cast<TBrucknerPrint*>(Profile()->BrucknerPrint.get());
    ASSERT_NE(job, nullptr);
    const auto decimals = [job](int32_t code) {
        const TLineHeader* band = job->DefAxes.ByCode(code);
        return band ? band->AxisDecs : 2;
    };
    const TLine& curve = *fresh.Bruckner;
    const auto chainage = [&](int32_t i) {
        return profileprint::BandNumber(curve.getpoint(i)->X + Profile()->StartKilometer(), decimals(2));
    };
    const auto ordinate = [&](int32_t i) { return profileprint::BandNumber(curve.getpoint(i)->Y, decimals(13)); };
    // The last point of the fresh curve whose chainage the sheet writes.
    const auto lastWritten = [&](const std::multiset<std::string>& texts) {
        for (int32_t i = curve.Count() - 1; i >= 0; --i)
            if (texts.count(chainage(i)))
                return chainage(i) + " " + ordinate(i) + (texts.count(ordinate(i)) ? "" : " (no ordinate)");
        return std::string("no chainage of the curve");
    };
    const std::string end = chainage(curve.Count() - 1) + " " + ordinate(curve.Count() - 1);

    const std::string entryName = out.Entry;
    if (out.Pdf) {
        // Read by pdftotext: the sheet ends at the road's end, its
        // chainage and its ordinate written.
        ASSERT_TRUE(std::filesystem::exists(file)) << all;
        int status = 0;
        const std::string text = vialtro::testing::Shell("pdftotext '" + file.string() + "' -", status);
        ASSERT_EQ(status, 0) << text;
        std::multiset<std::string> words;
        std::istringstream in(text);
        for (std::string w; in >> w;)
            words.insert(w);
        EXPECT_EQ(lastWritten(words), end) << "the sheet's last chainage";
        EXPECT_EQ(previewed, expected) << "the curve the preview showed";
    } else if (entryName == "mi_BrucknerSave") {
        // Read by Python's csv module, with the list separator of the
        // program's settings: station, name, cut, fill, ordinate.
        const std::string python = vialtro::testing::PythonWith("csv");
        ASSERT_FALSE(python.empty()) << "python3 is missing";
        ASSERT_TRUE(std::filesystem::exists(file)) << all;
        int status = 0;
        const std::string read = vialtro::testing::Shell(
            python + " -c 'import csv,sys\nr=list(csv.reader(open(sys.argv[1], encoding=\"cp1253\", newline=\"\"), "
                     "delimiter=sys.argv[2]))\nfor f in r[1:]: print(\"%.2f|%.2f|%.2f|%.2f\" % (float(f[0]), float(f[2]), "
                     "float(f[3]), float(f[4])))' '" + file.string() + "' '" + std::string(1, CsvSeparator) + "'",
            status);
        ASSERT_EQ(status, 0) << read;
        std::vector<std::string> rows;
        for (size_t from = 0, to; (to = read.find('\n', from)) != std::string::npos; from = to + 1)
            rows.push_back(read.substr(from, to - from));
        EXPECT_EQ(rows, expected);
    } else if (entryName == "mi_BrucknerDXFOut") {
        ASSERT_TRUE(std::filesystem::exists(file)) << all;
        const dxftest::TEzdxfAudit audit = dxftest::AuditWithEzdxf(file);
        ASSERT_TRUE(audit.Ran) << audit.Output;
        EXPECT_TRUE(audit.Clean) << audit.Output;
        ASSERT_NE(Profile()->BrucknerLine, nullptr);
        EXPECT_EQ(Rows(*Profile()->BrucknerLine), expected) << "the curve the drawing was laid out from";
        // Read by ezdxf: the curve's polyline ends at the road's end, whose
        // chainage and ordinate the bands write.
        const std::string python = vialtro::testing::PythonWith("ezdxf");
        ASSERT_FALSE(python.empty()) << "python3 with ezdxf is missing";
        int status = 0;
        const std::string read = vialtro::testing::Shell(
            python + " -c 'import sys, ezdxf\n"
                     "doc = ezdxf.readfile(sys.argv[1])\n"
                     "for e in doc.modelspace():\n"
                     "    if e.dxftype() == \"LWPOLYLINE\" and e.dxf.layer == sys.argv[2] and not e.closed:\n"
                     "        p = list(e.get_points(\"xy\"))\n"
                     "        print(\"END %.2f\" % p[-1][0])\n"
                     "    elif e.dxftype() == \"POLYLINE\" and e.dxf.layer == sys.argv[2] and not e.is_closed:\n"
                     "        p = [v.dxf.location for v in e.vertices]\n"
                     "        print(\"END %.2f\" % p[-1][0])\n"
                     "    elif e.dxftype() in (\"TEXT\", \"MTEXT\"):\n"
                     "        print(\"TEXT \" + (e.dxf.text if e.dxftype() == \"TEXT\" else e.plain_text()))\n' '" +
                file.string() + "' '" + job->PropsBruckner.Layer + "'",
            status);
        ASSERT_EQ(status, 0) << read;
        std::multiset<std::string> texts;
        double reach = -1e300;
        std::istringstream in(read);
        for (std::string line; std::getline(in, line);) {
            if (line.rfind("TEXT ", 0) == 0)
                texts.insert(line.substr(5));
            else if (line.rfind("END ", 0) == 0)
                reach = std::max(reach, std::stod(line.substr(4)));
        }
        ASSERT_GT(reach, -1e300) << "no polyline on " << job->PropsBruckner.Layer << "\n" << read;
        EXPECT_NEAR(reach, curve.getpoint(curve.Count() - 1)->X, 0.006) << "the curve's last vertex";
        EXPECT_EQ(lastWritten(texts), end) << "the drawing's last chainage\n" << read.substr(0, 3000);
    } else {
        EXPECT_EQ(previewed, expected) << "the curve the preview showed";
    }
}

INSTANTIATE_TEST_SUITE_P(SampleOutputs, MassHaulOutputAfterAnEdit,
                         ::testing::Combine(::testing::Range<size_t>(0, std::size(MassHaulOutputs)),
                                            ::testing::Range<size_t>(0, std::size(MassHaulEdits))),
                         [](const ::testing::TestParamInfo<std::tuple<size_t, size_t>>& info) {
                             return std::string(MassHaulOutputs[std::get<0>(info.param)].Name) + "_" +
                                    MassHaulEdits[std::get<1>(info.param)].Name;
                         });
// ---- the junction commands, undone and redone ----

// The junction commands through the plan window of the English sample,
// over its own roads with their profiles and computed sections: the main
// road, Road 1 (Recalculate Road makes its profile and sections, which are
// then computed) and the junction J1 between them. Each row is a command
// (and what it works on, made first); each is one undo step whose Undo
// gives back every saved block as it was before the command, view blocks
// aside, whose Redo gives those after it, and after which a batch
// calculation of every section set changes no area nor the mass haul.
struct JunctionUndoTable;

struct TJunctionCommand {
    const char* Name;
    // What the command works on, made before the blocks are taken.
    std::function<void(JunctionUndoTable&)> Prepare;
    // The command, as the user gives it.
    std::function<void(JunctionUndoTable&)> Apply;
};

struct JunctionUndoTable : PlanEditFresh, ::testing::WithParamInterface<size_t> {
    std::string SavedLanguage = CurrentLanguage;
    TRoadSet* Road1Set = nullptr;
    TRoad* Road1 = nullptr;

    // The junctions' dialogs as the program registers them.
    TIntersectionDialogs SavedDialogs = IntersectionDialogs();
    JunctionUndoTable()
    {
        RegisterIntersectionDialogs();
        const TTranslationFile table = ReadTranslationFile(std::filesystem::path(VIALTRO_BINARY_DIR) / "bin" /
                                                           "Resources" / "Common" / "i18n.alf");
        SetTranslations(table.Entries, table.Present);
        SetTranslationLanguages("EL", "EN");
    }
    ~JunctionUndoTable() override
    {
        while (!MainFormList.empty())
            delete MainFormList.back();
        SetTranslationLanguages("EL", SavedLanguage);
        FreeTranslations();
        IntersectionDialogs() = SavedDialogs;
    }
    const TJunctionCommand& Command() const;

    TRoadSet* SetNamed(const std::string& Name) const
    {
        for (const auto& set : Form->Project->Manager->RoadSets)
            if (set->Name == Name)
                return set.get();
        return nullptr;
    }
    // Road > Calculations > Recalculate Road, the road current.
    void Recalculate(TRoad& R)
    {
        Plan->Grx()->ClearSelected();
        Plan->Grx()->SetCurrentItem(&R);
        Plan->Command("mi_RecalcRoad")->trigger();
        Pump();
        ASSERT_TRUE(R.Calculated);
    }
    // Every section of the road set computed, as the sections window's
    // batch calculation does.
    void ComputeSections(const TRoadSet& Of)
    {
        ASSERT_NE(Sections(&Of), nullptr) << Of.Name;
        ComputeSetSections(*Sections(&Of), AllSections(&Of));
    }
    // The English sample, Road 1 with its profile and computed sections.
    void OpenEnglishSample()
    {
        ASSERT_NO_FATAL_FAILURE(Open("Sample_EN.qzw", "Main alignment"));
        ASSERT_NO_FATAL_FAILURE(TakeRoad1());
        ASSERT_EQ(Horiz().InterSectionList.size(), 1u) << "J1 between the main road and Road 1";
        ASSERT_NO_FATAL_FAILURE(Recalculate(*Road1));
        ASSERT_NE(Profile(Road1Set), nullptr) << "Recalculate Road makes Road 1's profile";
        ASSERT_NO_FATAL_FAILURE(ComputeSections(*Road1Set));
        ASSERT_GT(AllSections(Road1Set).size(), 10u);
        Messages.clear();
    }
    void TakeRoad1()
    {
        Road1Set = SetNamed("Road 1");
        ASSERT_NE(Road1Set, nullptr);
        Road1 = dynamic_cast<TRoad*>(Form->Project->Horiz->RoadByRoadSetId(Road1Set->Id));
        ASSERT_NE(Road1, nullptr);
    }
    // A point of the road's axis at station S, Side metres to its left
    // (right when negative).
    TRealPoint AxisPoint(const TRoad& R, double S, double Side) const
    {
        TRealPoint a, b;
        R.ItemsofAxis(S, a);
        R.ItemsofAxis(S + 1, b);
        const double l = std::hypot(b.xi - a.xi, b.yi - a.yi);
        return {a.xi - (b.yi - a.yi) / l * Side, a.yi + (b.xi - a.xi) / l * Side};
    }
    // The crossings of two roads' axes, by the first road's stations.
    std::vector<TRealPoint> Crossings(TRoad& A, TRoad& B)
    {
        std::vector<TRealPoint> points;
        Horiz().FindRoadCross(A.ParLineByID(0), B.ParLineByID(0), points, 0);
        std::sort(points.begin(), points.end(),
                  [&](TRealPoint p, TRealPoint q) { return A.KmPosOfPoint(p) < A.KmPosOfPoint(q); });
        return points;
    }
    // A menu entry of the plan and a click at the point, which ends it.
    void ClickCommand(const char* Entry, TRealPoint At)
    {
        QAction* entry = Plan->Command(Entry);
        ASSERT_NE(entry, nullptr) << Entry;
        entry->trigger();
        Pump();
        QWidget* control = PlanAround(At.xi, At.yi);
        const QPoint p = Pixel(*Plan->Grx(), At.xi, At.yi);
        QTest::mouseMove(control, p);
        QTest::mouseClick(control, Qt::LeftButton, {}, p);
        Pump();
        ASSERT_EQ(Plan->MouseFunc(), 0) << Entry << " did not end at the click\n" << MessageTexts();
    }
    // Junctions > New At-grade Intersection (or New Roundabout Access) at
    // the point: one junction more.
    void NewJunction(bool Access, TRealPoint At)
    {
        const size_t junctions = Horiz().InterSectionList.size();
        Plan->Grx()->ClearSelected();
        ASSERT_NO_FATAL_FAILURE(ClickCommand(Access ? "mi_NewConnectedRoad" : "mi_NewIntersection", At));
        ASSERT_EQ(Horiz().InterSectionList.size(), junctions + 1) << MessageTexts();
    }
    // Road > New Road with Diverge Left/Merge Right at the main road's
    // station, on its left (on its right when Side is negative), its
    // dialog's OK with the diverge or the merge chosen: one interchange and
    // one road more.
    // Values, when given, types other values into the dialog before OK.
    void NewInterchange(double Station, bool Merge, double Side = 3, const char* Entry = "mi_NewDivergeLeft",
                        const std::function<void(TDivergeForm&)>& Values = {})
    {
        const size_t interchanges = Horiz().InterChangeList.size(), roads = Horiz().RoadList.size();
        bool asked = false;
        Plan->ExecDialog = [&](QDialog& d) {
            auto* f = dynamic_cast<TDivergeForm*>(&d);
            if (!f)
                return int(QDialog::Rejected);
            (Merge ? f->radTypeMerge : f->radTypeDiverge)->setChecked(true);
            if (Values)
                Values(*f);
            asked = true;
            return int(QDialog::Accepted);
        };
        // The main road picked first.
        Plan->Grx()->ClearSelected();
        Road->SelectItem();
        Plan->Grx()->SetCurrentItem(Road);
        ClickCommand(Entry, AxisPoint(*Road, Station, Side));
        Plan->ExecDialog = nullptr;
        ASSERT_TRUE(asked) << "the diverge dialog was shown";
        ASSERT_EQ(Horiz().InterChangeList.size(), interchanges + 1) << MessageTexts();
        ASSERT_EQ(Horiz().RoadList.size(), roads + 1);
    }
    // The junction picked in the plan, shown in the Properties panel, and
    // the button of its "Specifications" row: Dialog answers its dialog.
    void SpecificationsInTheProperties(TPlanJunction& Junction, const std::function<int(QDialog&)>& Dialog)
    {
        Plan->Grx()->ClearSelected();
        Junction.SelectItem();
        Plan->SelectionChanged();
        if (!Form->HorInspectorForm->isVisible())
            Form->Action("mi_Properties")->trigger();
        TInspector2Form& inspector = *Form->HorInspectorForm;
        inspector.Refill();
        TInspectorPresenter& rows = inspector.Presenter();
        int row = -1;
        for (int r = 0; r < 200 && row < 0; ++r)
            if (TGeneralProperty* p = rows.GetProperty(r); p && p->Name == TranslateText("Προδιαγραφές"))
                row = r;
        ASSERT_GE(row, 0) << "the Specifications row";
        rows.SetCurrentRow(row);
        bool shown = false;
        Plan->ExecDialog = [&](QDialog& d) {
            shown = true;
            return Dialog(d);
        };
        rows.EditButtonClick();
        Plan->ExecDialog = nullptr;
        Pump();
        ASSERT_TRUE(shown) << "the junction's dialog";
    }
    // The interchange's entry/exit radius typed in its dialog, and OK.
    void InterchangeRadiusEdited(TInterchange& Interchange, double Radius)
    {
        ASSERT_NO_FATAL_FAILURE(SpecificationsInTheProperties(Interchange, [&](QDialog& d) {
            auto& f = dynamic_cast<TDivergeForm&>(d);
            EXPECT_TRUE(f.edDstRadius->isEnabled());
            f.edDstRadius->setText(QString::number(Radius));
            return int(QDialog::Accepted);
        }));
        EXPECT_NEAR(Interchange.DivergeRec.DstRadius, Radius, 1e-9);
    }
    // A ring of inscribed diameter 60 m (apron 2, circulatory width 6)
    // centred on Road 1 at its station 800, as New Circular Road makes it,
    // recalculated from the menu (its profile and sections made) and its
    // sections computed.
    TRoad* Ring = nullptr;
    // Such a ring centred on the road R at its station S, recalculated from
    // the menu; null when it could not be made.
    TRoad* RingCentredOn(const TRoad& R, double S)
    {
        TRealPoint centre;
        R.ItemsofAxis(S, centre);
        return RingAt(centre, 27);
    }
    // A ring of that kind with its axis of radius Radius about Centre.
    TRoad* RingAt(TRealPoint Centre, double Radius)
    {
        TRoad* ring = Horiz().NewRoad(true);
        if (TRoadSet* set = ring->GetRoadSet())
            set->AutoUpdateSecToOriz = false;
        ring->GradeOptions.Apron = 2;
        ring->GradeOptions.RingWidth = 6;
        SetCircularRoadWidths(*ring);
        TRoadEditState drawn;
        drawn.PrePnt = {Centre, {Centre.xi + Radius, Centre.yi}};
        if (!CreateCircularPIs(*ring, drawn, false, Undefined, false))
            return nullptr;
        ring->Calculate();
        Recalculate(*ring);
        return ring->Calculated ? ring : nullptr;
    }
    void RingOnRoad1()
    {
        TRoad* ring = RingCentredOn(*Road1, 800);
        ASSERT_NE(ring, nullptr);
        ASSERT_NO_FATAL_FAILURE(ComputeSections(*ring->GetRoadSet()));
        ASSERT_EQ(Crossings(*Road1, *ring).size(), 2u);
        Ring = ring;
    }
    // A road's pavement and formation width diagrams.
    std::map<int32_t, std::vector<std::pair<double, double>>> WidthsOf(const TRoad& R) const
    {
        std::map<int32_t, std::vector<std::pair<double, double>>> m;
        TRoadSet* set = R.GetRoadSet();
        const auto* diagrams = set ? dynamic_cast<const TDiagrammata*>(set->Diagrammata.get()) : nullptr;
        for (const int32_t code : {-2, 2, -3, 3})
            if (const TDiagramma* d = diagrams ? diagrams->DiagrammaByCode(code) : nullptr)
                for (const TDiagrammaPoint& p : d->Points())
                    m[code].push_back({p.X, p.Y});
        return m;
    }
    // Every widening a junction made on the road counts, and past the
    // junctions' reach (the stations their widenings touch, and the stretch
    // of an intersection's corners, 40 m either side of its station, whose
    // widths it writes over the stations) the road has its own widths.
    void ExpectOwnWidthsPastItsJunctions(const TRoad& R, const std::string& Step)
    {
        std::vector<std::pair<double, double>> reach;
        for (const auto& d : R.DiaplatList) {
            if (!d->CreatedBy)
                continue;
            EXPECT_TRUE(d->Valid) << Step << ": a junction's widening of line " << d->ParID << " at " << d->_Xth
                                  << " counts for nothing";
            reach.push_back({d->Xth1, d->Xth2});
        }
        for (const auto& x : Horiz().InterSectionList) {
            const double s = x->MainRoad() == &R ? x->MainXth : x->SecRoad() == &R ? x->SecXth : Undefined;
            if (s == Undefined)
                continue;
            reach.push_back({s - 40, s + 40});
        }
        const auto within = [&](double x) {
            return std::any_of(reach.begin(), reach.end(),
                               [x](const auto& r) { return x >= r.first - 0.001 && x <= r.second + 0.001; });
        };
        const TRoadOptions& o = R.Options;
        const std::map<int32_t, double> own = {{-2, o.PlatosLeft},
                                               {2, o.PlatosRight},
                                               {-3, o.PlatosLeft + o.ErismaLeft},
                                               {3, o.PlatosRight + o.ErismaRight}};
        for (const auto& [code, points] : WidthsOf(R)) {
            ASSERT_FALSE(points.empty());
            for (const auto& [x, w] : points) {
                if (!within(x)) {
                    EXPECT_NEAR(w, own.at(code), 0.001) << Step << ": " << R.Name() << " diagram " << code << " at " << x;
                }
            }
        }
    }
    // A batch calculation of every section set that has a grade line
    // changes no stored area by more than 0.01 m² (the largest change is
    // recorded with the test's result), but in the sections named (road
    // set, section) in Besides.
    void ExpectBatchChangesNothing(const std::string& Step,
                                   const std::set<std::pair<std::string, std::string>>& Besides = {})
    {
        double worst = 0;
        std::string where;
        for (const auto& set : Form->Project->Manager->RoadSets) {
            if (!Sections(set.get()) || !Profile(set.get()))
                continue;
            const auto stored = StoredAreas(set.get());
            ComputeSetSections(*Sections(set.get()), AllSections(set.get()));
            for (const auto& [name, areas] : StoredAreas(set.get())) {
                if (Besides.count({set->Name, name}))
                    continue;
                const TAreas& was = stored.at(name);
                for (const auto& [code, v] : areas) {
                    const auto it = was.find(code);
                    const double before = it == was.end() ? 0 : it->second.first;
                    if (std::fabs(before - v.first) > worst) {
                        worst = std::fabs(before - v.first);
                        where = set->Name + " " + name + " column " + std::to_string(code) + ": " +
                                std::to_string(before) + " stored, " + std::to_string(v.first) + " afresh";
                    }
                }
            }
        }
        RecordProperty("LargestAreaChange", std::to_string(worst) + " " + where);
        EXPECT_LE(worst, 0.01) << Step << ": " << where;
    }
    // A ring of inscribed diameter 80 m centred on Road 1 at (477110.5,
    // 4205779), recalculated from the menu with its sections computed.
    void WideRingOnRoad1()
    {
        TRoad* ring = RingAt({477110.5, 4205779}, 37);
        ASSERT_NE(ring, nullptr);
        ASSERT_NO_FATAL_FAILURE(ComputeSections(*ring->GetRoadSet()));
        ASSERT_EQ(Crossings(*Road1, *ring).size(), 2u);
        Ring = ring;
    }
    // The crossing of Road 1 with the ring on its north, or its south.
    TRealPoint RingCrossing(bool North)
    {
        const std::vector<TRealPoint> c = Crossings(*Road1, *Ring);
        return (c.front().yi > c.back().yi) == North ? c.front() : c.back();
    }
};

// J1 picked and deleted.
void DeleteJ1(JunctionUndoTable& t)
{
    TIntersection& j1 = *t.Horiz().InterSectionList.front();
    t.Plan->Grx()->ClearSelected();
    j1.SelectItem();
    QTest::keyClick(t.Plan->PolyraControl, Qt::Key_Delete);
    Pump();
    ASSERT_TRUE(t.Horiz().InterSectionList.empty()) << "J1 deleted";
}

// The last interchange picked in the plan and the Delete key.
void DeleteTheLastInterchange(JunctionUndoTable& t)
{
    ASSERT_FALSE(t.Horiz().InterChangeList.empty());
    const size_t interchanges = t.Horiz().InterChangeList.size();
    TInterchange& i = *t.Horiz().InterChangeList.back();
    t.Plan->Grx()->ClearSelected();
    i.SelectItem();
    // The deletion asks nothing of its own: the answers queued go to the
    // design of the roads that stay.
    QTest::keyClick(t.Plan->PolyraControl, Qt::Key_Delete);
    Pump();
    ASSERT_EQ(t.Horiz().InterChangeList.size(), interchanges - 1) << "the interchange deleted";
}

// Junctions > New At-grade Intersection at the crossing of the main road
// and Road 1.
void IntersectionOfTheMainRoadAndRoad1(JunctionUndoTable& t)
{
    const auto at = t.Crossings(*t.Road, *t.Road1);
    ASSERT_FALSE(at.empty());
    t.NewJunction(false, at.front());
}

const TJunctionCommand JunctionCommands[] = {
    // J1 taken away first, the intersection placed again at the crossing of
    // the main road and Road 1.
    {"AtGradeIntersectionOfTheMainRoadAndRoad1", DeleteJ1, IntersectionOfTheMainRoadAndRoad1},
    // The same, Road 1's grade line starting where a click on the profile's
    // "0m" mark puts it, a hair before the road: the undo record of Road 1
    // was refused as damaged and Undo left Road 1 without a profile.
    {"AtGradeIntersectionOfRoad1WhoseGradeLineStartsBeforeTheRoad",
     [](JunctionUndoTable& t) {
         ASSERT_NO_FATAL_FAILURE(DeleteJ1(t));
         TLse* profile = t.Profile(t.Road1Set);
         ASSERT_TRUE(profile && profile->Tex() && profile->Tex()->PIList.Count() >= 2);
         profile->Tex()->PIList[0]->SetX(-0.1507);
         ASSERT_DOUBLE_EQ(profile->Tex()->PIList[0]->x, -0.1507);
     },
     IntersectionOfTheMainRoadAndRoad1},
    {"RoundaboutAccessOfRoad1", [](JunctionUndoTable& t) { t.RingOnRoad1(); },
     [](JunctionUndoTable& t) { t.NewJunction(true, t.Crossings(*t.Road1, *t.Ring).front()); }},
    {"SecondRoundaboutAccessOfRoad1",
     [](JunctionUndoTable& t) {
         ASSERT_NO_FATAL_FAILURE(t.RingOnRoad1());
         t.NewJunction(true, t.Crossings(*t.Road1, *t.Ring).front());
     },
     [](JunctionUndoTable& t) { t.NewJunction(true, t.Crossings(*t.Road1, *t.Ring).back()); }},
    // A wider ring: its north access, its south one after the north one
    // and its south one alone, and Undo of each left the road sets' id
    // counter where the access had raised it.
    {"NorthAccessOfAWiderRingOnRoad1", [](JunctionUndoTable& t) { t.WideRingOnRoad1(); },
     [](JunctionUndoTable& t) { t.NewJunction(true, t.RingCrossing(true)); }},
    {"SouthAccessOfAWiderRingOnRoad1AfterTheNorthOne",
     [](JunctionUndoTable& t) {
         ASSERT_NO_FATAL_FAILURE(t.WideRingOnRoad1());
         t.NewJunction(true, t.RingCrossing(true));
     },
     [](JunctionUndoTable& t) { t.NewJunction(true, t.RingCrossing(false)); }},
    {"SouthAccessOfAWiderRingOnRoad1First", [](JunctionUndoTable& t) { t.WideRingOnRoad1(); },
     [](JunctionUndoTable& t) { t.NewJunction(true, t.RingCrossing(false)); }},
    {"LeftDivergeAt1801OfTheMainRoad", nullptr, [](JunctionUndoTable& t) { t.NewInterchange(1801, false); }},
    {"MergeAt1000OfTheMainRoad", nullptr, [](JunctionUndoTable& t) { t.NewInterchange(1000, true); }},
    {"RightMergeAt1396OfTheMainRoad", nullptr,
     [](JunctionUndoTable& t) { t.NewInterchange(1396.858, true, -3); }},
    // The junctions edited through their Specifications row in the
    // Properties panel.
    {"J1EditedInItsSpecifications", nullptr,
     [](JunctionUndoTable& t) {
         t.SpecificationsInTheProperties(*t.Horiz().InterSectionList.front(), [](QDialog& d) {
             auto& f = dynamic_cast<TIntersectionSpecsForm&>(d);
             f.F[1]->radSimple->click();
             f.F[1]->ed1R->setText("17.5");
             return int(QDialog::Accepted);
         });
         EXPECT_DOUBLE_EQ(t.Horiz().InterSectionList.front()->Options[2].RasRadius, 17.5);
     }},
    // An access's helper roads were calculated again outside the history:
    // Undo left their profiles with the edit's stamps.
    {"RoundaboutAccessOfRoad1Edited",
     [](JunctionUndoTable& t) {
         ASSERT_NO_FATAL_FAILURE(t.RingOnRoad1());
         t.NewJunction(true, t.Crossings(*t.Road1, *t.Ring).front());
     },
     [](JunctionUndoTable& t) {
         TIntersection& access = *t.Horiz().InterSectionList.back();
         ASSERT_TRUE(access.ConnectedRoad);
         t.SpecificationsInTheProperties(access, [](QDialog& d) {
             auto& f = dynamic_cast<TConnectedRoadSpecsForm&>(d);
             f.F[0]->ed1R->setText("55");
             return int(QDialog::Accepted);
         });
         EXPECT_DOUBLE_EQ(access.Options[1].RasRadius, 55);
     }},
    // The diverge's widenings of the main road go with it.
    {"LeftDivergeAt1801Deleted", [](JunctionUndoTable& t) { t.NewInterchange(1801, false); },
     DeleteTheLastInterchange},
    {"LeftDivergeAt1801Edited", [](JunctionUndoTable& t) { t.NewInterchange(1801, false); },
     [](JunctionUndoTable& t) { t.InterchangeRadiusEdited(*t.Horiz().InterChangeList.back(), 60); }},
    {"RightMergeAt1396Edited", [](JunctionUndoTable& t) { t.NewInterchange(1396.858, true, -3); },
     [](JunctionUndoTable& t) { t.InterchangeRadiusEdited(*t.Horiz().InterChangeList.back(), 60); }},
};

const TJunctionCommand& JunctionUndoTable::Command() const { return JunctionCommands[GetParam()]; }

// A junction command's undo record of a road set and its companions kept
// its profile and sections as a load leaves them, not as they were: each
// section computed in place lost its empty outlines (13 lines back to 9),
// a new profile gained the bands under it, the built-in works their
// numbering, and the other road of a junction beside the new one (the main
// road beside Road 1's access) was never recorded, so that Undo left its
// lines cut again (1,980 bytes more in the plan).
TEST_P(JunctionUndoTable, UndoGivesBackEveryBlockAndRedoTheCommandsOwn)
{
    ASSERT_NO_FATAL_FAILURE(OpenEnglishSample());
    if (Command().Prepare) {
        ASSERT_NO_FATAL_FAILURE(Command().Prepare(*this));
    }
    TUndo& undo = *Form->Project->OrizUndo;
    const auto before = Blocks();
    const int steps = undo.BlockCount();
    ASSERT_NO_FATAL_FAILURE(Command().Apply(*this));
    EXPECT_EQ(undo.BlockCount(), steps + 1) << "one undo step";
    const auto after = Blocks();
    ASSERT_NE(after, before);
    ExpectUndoRedo(before, after);
}

// ---- the junction dialog's left-turn lanes ----

// J1's dialog offered a left-turn lane in every quarter, though only the
// main road has them, in quarters 2 and 3, and beside a lane of quarter 2
// the lane of quarter 3 takes quarter 2's width and shift: the 1st
// quarter's lane and the 3rd's width changed nothing. Those boxes are shown
// disabled with a note; the values that hold reach the widenings as the
// same options set on the model give them, and with quarter 2's lane
// cleared quarter 3's own width takes effect.
struct JunctionLeftTurnLanes : JunctionUndoTable {
    // The main road's widenings J1 made: line, station, width, length.
    std::vector<std::tuple<int, double, double, double>> Widenings() const
    {
        std::vector<std::tuple<int, double, double, double>> w;
        const TIntersection& j1 = *Horiz().InterSectionList.front();
        if (const TRoad* main = j1.MainRoad())
            for (const auto& d : main->DiaplatList)
                if (d->CreatedBy == &j1)
                    w.emplace_back(d->ParID, std::round(d->Xth() * 1000) / 1000,
                                   std::round(d->Width() * 1000) / 1000, std::round(d->Length() * 1000) / 1000);
        std::sort(w.begin(), w.end());
        return w;
    }
    // The options set on J1 itself and J1 calculated again as Apply does.
    std::vector<std::tuple<int, double, double, double>> OnTheModel(
        const std::function<void(TQuarterArray<TIntersectionOptions>&)>& Set)
    {
        TIntersection& j1 = *Horiz().InterSectionList.front();
        Set(j1.Options);
        Horiz().MarkForRecalcIntersection(j1, 0);
        Horiz().FinalizeInterchanges();
        Pump();
        return Widenings();
    }
    void Undo()
    {
        Form->Action("mi_Undo")->trigger();
        Pump();
    }
};

TEST_F(JunctionLeftTurnLanes, TheQuartersLanesThatCannotTakeEffectAreShownSoAndTheOthersAreBuiltFromTheirValues)
{
    ASSERT_NO_FATAL_FAILURE(Open("Sample_EN.qzw", "Main alignment"));
    ASSERT_EQ(Horiz().InterSectionList.size(), 1u);
    const TQuarterArray<TIntersectionOptions> stored = Horiz().InterSectionList.front()->Options;
    ASSERT_TRUE(stored[2].LeftTurn && stored[2].LeftWaitingLane) << "J1's 2nd quarter has a left-turn lane";
    ASSERT_TRUE(stored[3].LeftTurn && stored[3].LeftWaitingLane) << "J1's 3rd quarter has a left-turn lane";
    const auto before = Widenings();
    ASSERT_FALSE(before.empty());
    const double length3 = stored[3].LeftTurnDecLength + 7.5, trans3 = stored[3].LeftTurnDecTransLength + 4;
    const double width2 = stored[2].LeftTurnDecLaneWidth + 0.4, width3 = stored[3].LeftTurnDecLaneWidth - 0.35;

    // Beside quarter 2's lane: the 1st and 4th quarters' lanes and the 3rd's
    // width are disabled with their note, the 3rd's lengths and the 2nd's
    // values are open; the 3rd's lengths and the 2nd's width typed, OK.
    ASSERT_NO_FATAL_FAILURE(SpecificationsInTheProperties(*Horiz().InterSectionList.front(), [&](QDialog& d) {
        auto& f = dynamic_cast<TIntersectionSpecsForm&>(d);
        for (int q : {0, 3}) {
            SCOPED_TRACE("quarter " + std::to_string(q + 1));
            const TCorridorFrame& c = *f.C[q];
            for (QWidget* w : std::initializer_list<QWidget*>{c.chkMLeftLane, c.edMLDecLaneWidth, c.edMLDecLength,
                                                              c.edMLDecTransLength, c.edMLWidRight})
                EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
            EXPECT_FALSE(c.lblLeftLaneNote->isHidden());
            EXPECT_EQ(c.lblLeftLaneNote->text().toStdString(),
                      "Only the main road has left-turn lanes, in the 2nd and 3rd quarters.");
            EXPECT_EQ(c.edMLDecLength->toolTip(), c.lblLeftLaneNote->text());
        }
        const TCorridorFrame& c2 = *f.C[1];
        const TCorridorFrame& c3 = *f.C[2];
        for (QWidget* w : std::initializer_list<QWidget*>{c2.chkMLeftLane, c2.edMLDecLaneWidth, c2.edMLDecLength,
                                                          c2.edMLDecTransLength, c2.edMLWidRight, c3.chkMLeftLane,
                                                          c3.edMLDecLength, c3.edMLDecTransLength})
            EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
        EXPECT_TRUE(c2.lblLeftLaneNote->isHidden());
        EXPECT_FALSE(c3.edMLDecLaneWidth->isEnabled());
        EXPECT_FALSE(c3.edMLWidRight->isEnabled());
        EXPECT_FALSE(c3.lblLeftLaneNote->isHidden());
        EXPECT_EQ(c3.lblLeftLaneNote->text().toStdString(),
                  "The width and right shift of the 2nd quarter's lane hold for this lane too.");
        SetEditReal(c3.edMLDecLength, length3);
        SetEditReal(c3.edMLDecTransLength, trans3);
        SetEditReal(c2.edMLDecLaneWidth, width2);
        return int(QDialog::Accepted);
    }));
    const auto typed = Widenings();
    EXPECT_NE(typed, before) << "the 3rd quarter's lengths and the 2nd's width reach the widenings";
    Undo();
    EXPECT_EQ(Widenings(), before) << "Undo";
    EXPECT_EQ(typed, OnTheModel([&](TQuarterArray<TIntersectionOptions>& o) {
                  o[3].LeftTurnDecLength = length3;
                  o[3].LeftTurnDecTransLength = trans3;
                  o[2].LeftTurnDecLaneWidth = width2;
              }));
    ASSERT_EQ(OnTheModel([&](TQuarterArray<TIntersectionOptions>& o) { o = stored; }), before);

    // Quarter 2's lane cleared in the dialog: the 3rd quarter's width opens,
    // its note goes, and the width typed there is its lane's.
    ASSERT_NO_FATAL_FAILURE(SpecificationsInTheProperties(*Horiz().InterSectionList.front(), [&](QDialog& d) {
        auto& f = dynamic_cast<TIntersectionSpecsForm&>(d);
        const TCorridorFrame& c3 = *f.C[2];
        f.C[1]->chkMLeftLane->click();
        EXPECT_TRUE(c3.edMLDecLaneWidth->isEnabled());
        EXPECT_TRUE(c3.edMLWidRight->isEnabled());
        EXPECT_TRUE(c3.lblLeftLaneNote->isHidden());
        EXPECT_TRUE(c3.edMLDecLaneWidth->toolTip().isEmpty());
        SetEditReal(c3.edMLDecLaneWidth, width3);
        return int(QDialog::Accepted);
    }));
    const auto own = Widenings();
    Undo();
    const auto withoutLane2 = OnTheModel([&](TQuarterArray<TIntersectionOptions>& o) { o[2].LeftWaitingLane = false; });
    EXPECT_NE(own, withoutLane2) << "the 3rd quarter's own width takes effect";
    EXPECT_EQ(own, OnTheModel([&](TQuarterArray<TIntersectionOptions>& o) {
                  o[2].LeftWaitingLane = false;
                  o[3].LeftTurnDecLaneWidth = width3;
              }));
}

// After the command, File > Save, Close, Open and Save As give the file
// back byte for byte: the comparison with the file leaves a profile's
// selection aside, and a junction edit that designed Road 1's profile
// (J1's Specifications) saved its grade line with fields an open fills.
TEST_P(JunctionUndoTable, SaveOpenSaveAsGivesBackTheFileTheCommandLeft)
{
    ASSERT_NO_FATAL_FAILURE(OpenEnglishSample());
    if (Command().Prepare) {
        ASSERT_NO_FATAL_FAILURE(Command().Prepare(*this));
    }
    ASSERT_NO_FATAL_FAILURE(Command().Apply(*this));
    for (const std::string& fault : vialtro::testing::SaveOpenSaveAsFaults(Form, Root / "Saved as.qzw"))
        ADD_FAILURE() << fault;
}

// After the command, its Undo and its Redo, a batch calculation of every
// section set changes no stored area and no mass haul.
TEST_P(JunctionUndoTable, ABatchCalculationAfterTheCommandUndoneAndRedoneChangesNothing)
{
    ASSERT_NO_FATAL_FAILURE(OpenEnglishSample());
    if (Command().Prepare) {
        ASSERT_NO_FATAL_FAILURE(Command().Prepare(*this));
    }
    ASSERT_NO_FATAL_FAILURE(Command().Apply(*this));
    Form->Action("mi_Undo")->trigger();
    Pump();
    Form->Action("mi_Redo")->trigger();
    Pump();
    for (const auto& set : Form->Project->Manager->RoadSets)
        if (Sections(set.get()) && Profile(set.get())) {
            SCOPED_TRACE(set->Name);
            ExpectFixedPoint(Command().Name, set.get());
        }
}

// Project > Management after the command, its Undo and its Redo: each
// design pass of a junction command raised the profile's version while the
// sections kept the version they were computed with, so that the list
// marked every section set the command designed ("* 204 sections") and its
// box said in red that the grade line had changed, though a batch
// calculation changed nothing.
TEST_P(JunctionUndoTable, TheManagementShowsTheDesignedSectionsUpToDate)
{
    ASSERT_NO_FATAL_FAILURE(OpenEnglishSample());
    if (Command().Prepare) {
        ASSERT_NO_FATAL_FAILURE(Command().Prepare(*this));
    }
    ASSERT_NO_FATAL_FAILURE(Command().Apply(*this));
    const auto management = [this](const char* Step) {
        TErgoAdminForm dialog(Form);
        dialog.Project = Form->Project.get();
        dialog.ClientForm = Form->CurrentWorkspace();
        dialog.show();
        dialog.ErgoToForm();
        for (int i = 0; i < dialog.ListView->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = dialog.ListView->topLevelItem(i);
            const std::string name = item->text(0).toStdString();
            EXPECT_FALSE(item->text(3).startsWith("* ")) << Step << ": " << name << " " << item->text(3).toStdString();
            dialog.ListView->clearSelection();
            item->setSelected(true);
            for (int l = 0; l < dialog.SecListBox->count(); ++l)
                EXPECT_EQ(dialog.SecListBox->item(l)->data(Qt::UserRole + 1).toInt(), 0)
                    << Step << ": " << name << ": " << dialog.SecListBox->item(l)->text().toStdString();
        }
    };
    management("the command");
    Form->Action("mi_Undo")->trigger();
    Pump();
    Form->Action("mi_Redo")->trigger();
    Pump();
    management("Redo");
}

// ---- the ground update's question after a batch and after a hand edit ----

// The sections window of a road set, from the main window's button.
TDiaForm* SectionsWindowOf(JunctionUndoTable& t, const TRoadSet& Of)
{
    t.Form->tlbSecTag = Of.Id;
    t.Form->Action("tlbSec")->trigger();
    Pump();
    auto* window = dynamic_cast<TDiaForm*>(t.Form->CurrentWorkspace());
    EXPECT_TRUE(window && window->Sec == t.Sections(&Of)) << Of.Name;
    return window && window->Sec == t.Sections(&Of) ? window : nullptr;
}

// Sections > Batch Computation of every section of every road set, each
// computed as it stands, through the sections window's command and its
// dialog's Calculate button; then back to the plan.
void BatchEverySet(JunctionUndoTable& t)
{
    // The section window's commands, as the program registers them.
    RegisterBatchSectionCommands();
    RegisterSectionEditCommands();
    for (const auto& set : t.Form->Project->Manager->RoadSets) {
        if (!t.Sections(set.get()))
            continue;
        TDiaForm* window = SectionsWindowOf(t, *set);
        ASSERT_NE(window, nullptr);
        const int computed = vialtro::testing::ComputeEverySectionInTheBatch(*window);
        ASSERT_EQ(computed, static_cast<int>(t.AllSections(set.get()).size())) << set->Name;
    }
    t.Form->Action("tlbOriz")->trigger();
    Pump();
    t.Messages.clear();
}

// The section shown in the sections window of each road set edited by
// hand: "Edit line (X,H)", its ground line chosen in the line box with
// the keys, a new H typed into the first point's cell and Enter. The
// sections edited, with the height typed.
struct TGroundEdit {
    int32_t RoadSetId = -1, SectionId = -1;
    double H = 0;
};

std::vector<TGroundEdit> GroundEditedByHand(JunctionUndoTable& t)
{
    std::vector<TGroundEdit> edited;
    for (const auto& set : t.Form->Project->Manager->RoadSets) {
        if (!t.Sections(set.get()))
            continue;
        TDiaForm* window = SectionsWindowOf(t, *set);
        if (!window || !window->Sec->Diatomh)
            continue;
        TDiatomh* d = window->Sec->Diatomh;
        window->Command("btnEditLineXH")->trigger();
        Pump();
        TD_EditLineForm& dialog = EditLineForm();
        dialog.ComboBox1->setFocus();
        for (int i = 0; i < dialog.ComboBox1->count() && !(dialog.dg->LineAlive() && dialog.dg->curL == d->Fys());
             ++i)
            QTest::keyClick(dialog.ComboBox1, i == 0 ? Qt::Key_Home : Qt::Key_Down);
        EXPECT_TRUE(dialog.dg->LineAlive() && dialog.dg->curL == d->Fys()) << set->Name << ": the ground line";
        TDiaGrid& g = *dialog.dg;
        const double h = d->Fys()->GetY(0) + 0.75;
        char typed[64];
        std::snprintf(typed, sizeof typed, "%.3f", h);
        g.setFocus();
        g.setCurrentCell(0, g.cY - 1);
        QTest::keyClick(&g, typed[0]);
        QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(typed + 1));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        Pump();
        dialog.close();
        FreeEditLineForm();
        Pump();
        d = window->Sec->Diatomh;
        EXPECT_NEAR(d->Fys()->GetY(0), std::stod(typed), 1e-9) << set->Name << ": the height typed";
        edited.push_back({set->Id, d->id(), std::stod(typed)});
    }
    t.Form->Action("tlbOriz")->trigger();
    Pump();
    t.Messages.clear();
    return edited;
}

size_t GroundQuestions(const JunctionUndoTable& t)
{
    const std::string question =
        TranslateText("Έχουν γίνει αλλαγές στις Διατομές που θα χαθούν, να γίνει η ενημέρωση εδάφους;");
    return static_cast<size_t>(std::count_if(t.Messages.begin(), t.Messages.end(),
                                             [&](const TMessageRequest& m) { return m.Text == question; }));
}

// The road set and section names of the sections edited by hand.
std::set<std::pair<std::string, std::string>> EditedNames(JunctionUndoTable& t, const std::vector<TGroundEdit>& Edited)
{
    std::set<std::pair<std::string, std::string>> names;
    for (const TGroundEdit& e : Edited) {
        const TRoadSet* set = t.Form->Project->Manager->RoadSetById(e.RoadSetId);
        if (const TDiatomh* d = set && t.Sections(set) ? t.Sections(set)->GetCSectionById(e.SectionId) : nullptr)
            names.insert({set->Name, d->Name()});
    }
    return names;
}

// Every computation counts the sections' build on, and the question read
// that count: after a batch of the sections, which changes nothing the
// ground update would lose, the command asked whether to update the
// ground, and No left the sections as the plan no longer was. The command
// asks nothing, updates the sections, and its Undo and Redo give back the
// blocks before and after it.
TEST_P(JunctionUndoTable, AfterABatchOfTheSectionsTheCommandAsksNothingAndRedoGivesBackItsBlocks)
{
    ASSERT_NO_FATAL_FAILURE(OpenEnglishSample());
    if (Command().Prepare) {
        ASSERT_NO_FATAL_FAILURE(Command().Prepare(*this));
    }
    ASSERT_NO_FATAL_FAILURE(BatchEverySet(*this));
    const auto before = Blocks();
    ASSERT_NO_FATAL_FAILURE(Command().Apply(*this));
    EXPECT_EQ(GroundQuestions(*this), 0u) << MessageTexts();
    const auto after = Blocks();
    ASSERT_NE(after, before);
    ExpectUndoRedo(before, after);
    EXPECT_EQ(GroundQuestions(*this), 0u) << MessageTexts();
}

// A section edited by hand holds what the ground update would lose: the
// command asks, No keeps the edit, and Undo and Redo give back the blocks
// with the record of the edit, so that the command redone and a later plan
// edit ask again.
TEST_P(JunctionUndoTable, AfterAHandEditOfASectionTheCommandAsksAndNoKeepsTheEdit)
{
    ASSERT_NO_FATAL_FAILURE(OpenEnglishSample());
    if (Command().Prepare) {
        ASSERT_NO_FATAL_FAILURE(Command().Prepare(*this));
    }
    ASSERT_NO_FATAL_FAILURE(BatchEverySet(*this));
    const auto edited = GroundEditedByHand(*this);
    ASSERT_FALSE(edited.empty());
    const auto before = Blocks();
    Answers.assign(8, mrNo);
    ASSERT_NO_FATAL_FAILURE(Command().Apply(*this));
    Answers.clear();
    EXPECT_GE(GroundQuestions(*this), 1u) << MessageTexts();
    const auto after = Blocks();
    ExpectUndoRedo(before, after);
    Form->Action("mi_Redo")->trigger();
    Pump();
    EXPECT_EQ(Blocks(), after);
    // The edited sections keep the heights typed.
    for (const TGroundEdit& e : edited) {
        const TRoadSet* set = Form->Project->Manager->RoadSetById(e.RoadSetId);
        ASSERT_NE(set, nullptr);
        TDiatomh* d = Sections(set)->GetCSectionById(e.SectionId);
        ASSERT_NE(d, nullptr) << set->Name;
        EXPECT_NEAR(d->Fys()->GetY(0), e.H, 1e-9) << set->Name << " " << d->Name();
        EXPECT_TRUE(d->HandEdited) << set->Name << " " << d->Name();
    }
    // Recalculate Road of the main road, which updates its sections: the
    // question again for the sections still edited.
    Messages.clear();
    Answers.assign(8, mrNo);
    ASSERT_NO_FATAL_FAILURE(Recalculate(*Road));
    Answers.clear();
    EXPECT_GE(GroundQuestions(*this), 1u) << MessageTexts();
    // No updated no section of a road the command or Recalculate Road
    // calculated, so that a batch moved the areas of every section the
    // junction widened: the sections not edited follow the roads.
    ExpectBatchChangesNothing(std::string(Command().Name) + ", then Recalculate Road", EditedNames(*this, edited));
}

// ---- the sections window's batch works are edits by hand ----

// A batch work of the sections window that changes lines, through its menu
// entry and its dialog's run button, on the first section of the main road
// alone: each was taken for a computation, so that Recalculate Road took
// the ground again without a word and the work was lost. The road asks,
// No keeps what the work made, and the other sections are not counted.
struct TWindowBatchWork {
    const char* Name;
    const char* Command;
    // The dialog's options set, the first section alone chosen, then Run.
    std::function<void(QDialog&, JunctionUndoTable&)> Run;
};

void OnlyTheFirstChosen(TD_DiaSelectForm& f)
{
    for (int32_t i = 1; i < f.RowCount(); ++i)
        if (f.RowChecked(i))
            f.ToggleRow(i);
    if (!f.RowChecked(0))
        f.ToggleRow(0);
}

const TWindowBatchWork WindowBatchWorks[] = {
    {"SectionsManagementShiftsTheLines", "Διαχείριση Διατομών",
     [](QDialog& d, JunctionUndoTable& t) {
         auto* f = dynamic_cast<TD_MazDiaxDiatsForm*>(&d);
         ASSERT_NE(f, nullptr);
         OnlyTheFirstChosen(*f);
         f->rbMode[2]->click();
         f->edDx->setText("0.5");
         f->edDh->setText("0.25");
         t.Answers = {mrYes};
         f->CalcBtn->click();
     }},
    {"LinesManagementMovesTheGround", "Διαχείριση Γραμμών",
     [](QDialog& d, JunctionUndoTable& t) {
         auto* f = dynamic_cast<TD_MazDiaxForm*>(&d);
         ASSERT_NE(f, nullptr);
         OnlyTheFirstChosen(*f);
         f->aMode = 3;
         f->AlterOK = true;
         f->FromLine = &f->aSec->Ergasies->Ergasia(1);
         f->FromLineNo = 1;
         f->AllFrom = 0;
         f->AlterMode = 0;
         f->X = 0;
         f->Y = 0.25;
         t.Answers = {mrYes};
         f->CalcBtn->click();
     }},
};

// The fixture's parameter is the row of this table.
struct WindowBatchWorkRows : JunctionUndoTable {};

TEST_P(WindowBatchWorkRows, IsAnEditByHandThatRecalculateRoadAsksAboutAndNoKeeps)
{
    const TWindowBatchWork& work = WindowBatchWorks[GetParam()];
    ASSERT_NO_FATAL_FAILURE(OpenEnglishSample());
    ASSERT_NO_FATAL_FAILURE(BatchEverySet(*this));
    ASSERT_FALSE(Sections()->HoldsHandEdits());
    TDiaForm* window = SectionsWindowOf(*this, *Set);
    ASSERT_NE(window, nullptr);
    TDiatomh* first = Sections()->GetCSectionByIndex(0);
    ASSERT_NE(first, nullptr);
    const double h = first->Fys()->GetY(0);
    bool ran = false;
    window->ExecDialog = [&](QDialog& d) {
        d.show();
        Pump();
        work.Run(d, *this);
        ran = true;
        d.hide();
        return int(QDialog::Accepted);
    };
    window->Command(QString::fromUtf8(work.Command))->trigger();
    window->ExecDialog = nullptr;
    Pump();
    ASSERT_TRUE(ran);
    first = Sections()->GetCSectionByIndex(0);
    EXPECT_NEAR(first->Fys()->GetY(0), h + 0.25, 1e-9) << "the work moved the ground";
    for (const TIndexItem* e : Sections()->SecIndex)
        EXPECT_EQ(e->Diatomh->HandEdited, e->Diatomh.get() == first) << e->Name;
    Form->Action("tlbOriz")->trigger();
    Pump();
    Messages.clear();
    Answers.assign(8, mrNo);
    ASSERT_NO_FATAL_FAILURE(Recalculate(*Road));
    Answers.clear();
    EXPECT_GE(GroundQuestions(*this), 1u) << MessageTexts();
    first = Sections()->GetCSectionByIndex(0);
    EXPECT_NEAR(first->Fys()->GetY(0), h + 0.25, 1e-9) << "No kept the work";
}

INSTANTIATE_TEST_SUITE_P(EnglishSample, WindowBatchWorkRows, ::testing::Range<size_t>(0, std::size(WindowBatchWorks)),
                         [](const ::testing::TestParamInfo<size_t>& i) { return WindowBatchWorks[i.param].Name; });

// ---- the plan's pop-up entries are steps of the plan's history ----

// The project made ready and saved, an object picked with the mouse, then
// an entry of the pop-up menu: the entry changed what Save writes without a
// step, so that no star showed, Close did not ask and Edit > Undo took back
// the edit before it instead. Each entry is one step of its name: the star,
// Undo gives back every block of the saved file, Redo the entry's.

struct TPlanPopupEntry {
    const char* Name;
    // What the entry works on, made before the project is saved.
    std::function<void(JunctionUndoTable&)> Prepare;
    // The object picked; where the menu is opened.
    std::function<TRealPoint(JunctionUndoTable&)> Pick;
    int Id;
    const char* Caption;
    // What the user answers to the entry's dialog, armed before the entry.
    std::function<void(JunctionUndoTable&)> Answer = nullptr;
    // The plan window's menu command that reaches the same code, given
    // instead of the pop-up entry.
    const char* Command = nullptr;
};

// A merge made at 1+200 of the main road; picked on its handle's ring.
void MergeAt1200(JunctionUndoTable& t) { MergeMadeAt1200(t); }
TRealPoint MergeHandle(JunctionUndoTable& t)
{
    const TInterMerge& m = *t.Horiz().InterMergeList.front();
    t.Plan->Grx()->ClearSelected();
    t.ClickAt(m.HandleX + 2.5, m.HandleY);
    EXPECT_EQ(t.Plan->Grx()->CurrentItem(), &m);
    return {m.HandleX + 2.5, m.HandleY};
}

// Road 1 picked on its axis 60 m from its start.
TRealPoint Road1Axis(JunctionUndoTable& t)
{
    TRoad* road = t.Road1;
    const TRealPoint p = t.AxisPoint(*road, 60, 0);
    t.Plan->Grx()->ClearSelected();
    t.ClickAt(p.xi, p.yi);
    EXPECT_EQ(t.Plan->Grx()->CurrentItem(), road);
    return p;
}

// The three roads of a merge made at 1+200, the merge itself taken out
// again: the main road and both branches meeting at their ends.
std::vector<int32_t> MergeRoadIds;
void ThreeRoadsMeetingAt1200(JunctionUndoTable& t)
{
    ASSERT_NO_FATAL_FAILURE(MergeMadeAt1200(t));
    TInterMerge* m = t.Horiz().InterMergeList.front().get();
    MergeRoadIds = {m->MainRoadId, m->Road1Id, m->Road2Id};
    t.Horiz().DeleteJunction(m);
    ASSERT_TRUE(t.Horiz().InterMergeList.empty());
}

// The three roads picked on their axes half-way, the second and third
// with Ctrl.
TRealPoint ThreeRoadsPicked(JunctionUndoTable& t)
{
    t.Plan->Grx()->ClearSelected();
    TRealPoint at;
    for (size_t i = 0; i < MergeRoadIds.size(); ++i) {
        TRoad* road = t.Horiz().RoadByRoadSetID(MergeRoadIds[i]);
        EXPECT_NE(road, nullptr);
        if (!road)
            return at;
        at = t.AxisPoint(*road, road->EndXth() / 2, 0);
        t.ClickAt(at.xi, at.yi, i ? Qt::ControlModifier : Qt::KeyboardModifiers{});
    }
    EXPECT_EQ(t.Plan->Grx()->SelectedCount(), 3);
    return at;
}

// A line of the drawing 300 m beside the main road at 0+600, holding the
// attribute NAME; picked with the drawing unlocked.
void LineWithAName(JunctionUndoTable& t)
{
    TDrawing* drawing = t.Horiz().Drawing();
    ASSERT_NE(drawing, nullptr);
    ASSERT_NE(drawing->CurrentLayer(), nullptr);
    TRealPoint a, b;
    int k = 0;
    t.Road->PointPerpToAxis(600, 300, a, k);
    t.Road->PointPerpToAxis(640, 300, b, k);
    TDrawingLine* line = drawing->CurrentLayer()->NewLine();
    line->AddPoint(-1, a.xi, a.yi, 0, false);
    line->AddPoint(-1, b.xi, b.yi, 0, false);
    for (TAttribute attr : std::vector<TAttribute>{{"NAME", std::string("Plot 7")}})
        t.Form->Project->AddAttribute(line, std::move(attr));
    t.Plan->Grx()->ChangeWorld();
}
TRealPoint LineWithANamePicked(JunctionUndoTable& t)
{
    TDrawing* drawing = t.Horiz().Drawing();
    TDrawingItem* line = drawing->CurrentLayer()->List.back().get();
    TRealPoint a, b;
    int k = 0;
    t.Road->PointPerpToAxis(620, 300, a, k);
    t.Locked = true;  // the drawing is picked
    t.Plan->Grx()->ClearSelected();
    t.ClickAt(a.xi, a.yi);
    EXPECT_EQ(t.Plan->Grx()->CurrentItem(), line);
    return a;
}

// The menu of the item's attributes, its first entry chosen once it shows.
struct TFirstAttributeChosen : QObject {
    bool eventFilter(QObject* Watched, QEvent* E) override
    {
        if (E->type() == QEvent::Show)
            if (auto* menu = qobject_cast<QMenu*>(Watched); menu && menu->objectName() == "pmAttributeLabels")
                QMetaObject::invokeMethod(
                    menu,
                    [menu] {
                        menu->actions().front()->trigger();
                        menu->close();
                    },
                    Qt::QueuedConnection);
        return false;
    }
};
TFirstAttributeChosen FirstAttributeChosen;
void FirstAttributeLabelled(JunctionUndoTable&)
{
    qApp->removeEventFilter(&FirstAttributeChosen);
    qApp->installEventFilter(&FirstAttributeChosen);
}

// The vertex tables of every road arranged in a column, away from their
// vertices.
void VertexTablesArranged(JunctionUndoTable& t)
{
    t.Plan->Command("mi_ArrayPinakakiaVertical")->trigger();
    Pump();
}

// The longest breakline of the current terrain picked half-way along its
// first side, the terrain unlocked.
TRealPoint TerrainLinePicked(JunctionUndoTable& t)
{
    auto* set = dynamic_cast<TTerrainSet*>(t.Form->Project->TerrainSet.get());
    TTerrain* terrain = set ? set->CurrentTerrain : nullptr;
    EXPECT_NE(terrain, nullptr);
    if (!terrain)
        return {};
    int32_t best = -1;
    for (int32_t i = 0; i < terrain->POBCount(); ++i)
        if (const TTerrainLine& l = terrain->GetLine(i); !l.Flags.GetDeleted() && !l.Closed() && l.Count() >= 3 &&
                                                       (best < 0 || l.Count() > terrain->GetLine(best).Count()))
            best = i;
    EXPECT_GE(best, 0) << "the sample's terrain has a breakline";
    if (best < 0)
        return {};
    const TTerrainLine& line = terrain->GetLine(best);
    const TTerrainPoint& a = terrain->GetPoint(line.GetPoint(0));
    const TTerrainPoint& b = terrain->GetPoint(line.GetPoint(1));
    const TRealPoint at{(a.X() + b.X()) / 2, (a.Y() + b.Y()) / 2};
    t.Locked = true;  // the terrain is picked
    t.Plan->Grx()->ClearSelected();
    t.ClickAt(at.xi, at.yi);
    auto* e = dynamic_cast<TTerrainElementItem*>(t.Plan->Grx()->CurrentItem());
    EXPECT_TRUE(e && e->Kind == TTerrainElementKind::teLine && e->Index == best);
    return at;
}

// The dialog that asks for the branch of the merged profile, as the
// program registers it, accepted with the branch it offers first once it
// shows.
struct TAcceptWhenShown : QObject {
    bool eventFilter(QObject* Watched, QEvent* E) override
    {
        if (E->type() == QEvent::Show)
            if (auto* form = qobject_cast<TSelectRoadForm*>(Watched))
                QMetaObject::invokeMethod(form, &QDialog::accept, Qt::QueuedConnection);
        return false;
    }
};
TAcceptWhenShown AcceptWhenShown;
void FirstBranchChosen(JunctionUndoTable&)
{
    RegisterPlanSharedForms();
    qApp->removeEventFilter(&AcceptWhenShown);
    qApp->installEventFilter(&AcceptWhenShown);
}

const TPlanPopupEntry PlanPopupEntries[] = {
    {"MergeMadeOfThreeRoads", ThreeRoadsMeetingAt1200, ThreeRoadsPicked, 443, "Νέα συγχώνευση"},
    {"MergedProfileCreated", MergeAt1200, MergeHandle, 438, "Δημιουργία ενιαίας μηκοτομής", FirstBranchChosen},
    {"VertexTablesArrangedVertically", nullptr, Road1Axis, 0, "Κάθετη Στοίχιση Πινάκων Κορυφών", nullptr,
     "mi_ArrayPinakakiaVertical"},
    {"VertexTablesArrangedHorizontally", nullptr, Road1Axis, 0, "Οριζόντια Στοίχιση Πινάκων Κορυφών", nullptr,
     "mi_ArrayPinakakiaHorizontal"},
    {"VertexTablesReset", VertexTablesArranged, Road1Axis, 0, "Επαναφορά Πινάκων Κορυφών", nullptr,
     "mi_ResetPinakakia"},
    {"TerrainLineSplit", nullptr, TerrainLinePicked, 700, "Σπάσιμο γραμμών"},
    {"TerrainLineMadeADrawingLine", nullptr, TerrainLinePicked, 790, "Μετατροπή σε γραμμή σχεδίου"},
    {"TerrainPointsMadeFromADrawingLine", LineWithAName, LineWithANamePicked, 807,
     "Δημιουργία σημείων εδάφους από γραμμές"},
    {"DrawingLabelsMadeFromAnAttribute", LineWithAName, LineWithANamePicked, 329,
     "Δημιουργία label από πρόσθετες ιδιότητες", FirstAttributeLabelled},
    {"MergeBranchesEdgeLinesMerged", MergeAt1200, MergeHandle, 441, "Συγχώνευση οριογραμμών κλάδων"},
    {"MergeBranchesCommonSectionsInserted", MergeAt1200, MergeHandle, 444, "Εισαγωγή κοινών διατομών κλάδων"},
    {"RoadBroughtToTheFront", nullptr, Road1Axis, 281, "Μεταφορά μπροστά"},
    {"RoadSentToTheBack", nullptr, Road1Axis, 280, "Μεταφορά πίσω"},
};

// The fixture's parameter is the row of this table.
struct PlanPopupEntryRows : JunctionUndoTable {
    // The English sample with Road 1 found and what the entry needs made.
    void OpenPrepared(const TPlanPopupEntry& Entry)
    {
        ASSERT_NO_FATAL_FAILURE(Open("Sample_EN.qzw", "Main alignment"));
        Road1Set = SetNamed("Road 1");
        ASSERT_NE(Road1Set, nullptr);
        Road1 = dynamic_cast<TRoad*>(Form->Project->Horiz->RoadByRoadSetId(Road1Set->Id));
        ASSERT_NE(Road1, nullptr);
        if (Entry.Prepare) {
            ASSERT_NO_FATAL_FAILURE(Entry.Prepare(*this));
        }
    }
};

TEST_P(PlanPopupEntryRows, IsOneStepOfItsNameThatUndoTakesBackToTheSavedFile)
{
    const TPlanPopupEntry& entry = PlanPopupEntries[GetParam()];
    ASSERT_NO_FATAL_FAILURE(OpenPrepared(entry));
    // Picked before the save: a road picked reads the ground at its
    // stations for the Properties panel, which the file keeps.
    const TRealPoint at = entry.Pick(*this);
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(Form->SaveFileTo(Root / "popup.qzw"));
    ASSERT_FALSE(Form->ProjectModified());
    const auto saved = Blocks();
    const std::vector<std::string> captions = Form->Project->OrizUndo->UndoCaptions();
    if (entry.Answer)
        entry.Answer(*this);
    if (entry.Command) {
        ASSERT_NE(Plan->Command(entry.Command), nullptr) << entry.Command;
        Plan->Command(entry.Command)->trigger();
        Pump();
    } else {
        ASSERT_NO_FATAL_FAILURE(ChooseInPopupAt(at.xi, at.yi, entry.Id));
    }
    Form->PulseTimer();
    const auto after = Blocks();
    ASSERT_TRUE(after != saved) << "the entry changes the project\n" << MessageTexts();
    EXPECT_TRUE(Form->ProjectModified()) << "the entry marks the project";
    EXPECT_TRUE(Form->windowTitle().startsWith("*")) << Form->windowTitle().toStdString();
    const std::vector<std::string> now = Form->Project->OrizUndo->UndoCaptions();
    ASSERT_FALSE(now.empty());
    ASSERT_LE(now.size(), captions.size() + 1);
    EXPECT_EQ(now.front(), TranslateText(entry.Caption)) << "the entry's step, in English";
    EXPECT_EQ(std::vector<std::string>(now.begin() + 1, now.end()),
              std::vector<std::string>(captions.begin(), captions.begin() + std::ptrdiff_t(now.size() - 1)))
        << "one step over those before";
    qApp->removeEventFilter(&AcceptWhenShown);
    qApp->removeEventFilter(&FirstAttributeChosen);
    ExpectUndoRedo(saved, after);
    EXPECT_FALSE(Form->ProjectModified()) << "Undo is back at the saved file";
}

INSTANTIATE_TEST_SUITE_P(EnglishSample, PlanPopupEntryRows, ::testing::Range<size_t>(0, std::size(PlanPopupEntries)),
                         [](const ::testing::TestParamInfo<size_t>& i) { return PlanPopupEntries[i.param].Name; });

// The merge's entries a second time on what the first left (the new merge
// of three roads on the three roads it merged, the branches' edge lines
// merged again, their common sections inserted again): each made a step
// and a star with nothing of the file changed. The second changes
// nothing, leaves no step and says "<entry>: nothing changed.".
struct EntryTheSecondTime : PlanPopupEntryRows {};

const char* const EntriesTheSecondTime[] = {"MergeMadeOfThreeRoads", "MergeBranchesEdgeLinesMerged",
                                            "MergeBranchesCommonSectionsInserted"};

const TPlanPopupEntry& PopupEntryNamed(const std::string& Name)
{
    return *std::find_if(std::begin(PlanPopupEntries), std::end(PlanPopupEntries),
                         [&](const TPlanPopupEntry& e) { return e.Name == Name; });
}

TEST_P(EntryTheSecondTime, ChangesNothingLeavesNoStepAndSaysSo)
{
    const TPlanPopupEntry& entry = PopupEntryNamed(EntriesTheSecondTime[GetParam()]);
    ASSERT_NO_FATAL_FAILURE(OpenPrepared(entry));
    TRealPoint at = entry.Pick(*this);
    ASSERT_FALSE(HasFailure());
    TUndo& undo = *Form->Project->OrizUndo;
    const int steps = undo.BlockCount();
    ASSERT_NO_FATAL_FAILURE(ChooseInPopupAt(at.xi, at.yi, entry.Id));
    Form->PulseTimer();
    ASSERT_EQ(undo.BlockCount(), steps + 1) << "the first time is a step\n" << MessageTexts();
    ASSERT_TRUE(Form->SaveFileTo(Root / "twice.qzw"));
    const auto first = Blocks();
    at = entry.Pick(*this);
    ASSERT_FALSE(HasFailure());
    Messages.clear();
    ASSERT_NO_FATAL_FAILURE(ChooseInPopupAt(at.xi, at.yi, entry.Id));
    Form->PulseTimer();
    EXPECT_EQ(undo.BlockCount(), steps + 1) << "no step the second time";
    EXPECT_TRUE(Blocks() == first) << "nothing changed";
    EXPECT_FALSE(Form->ProjectModified()) << "no star";
    const std::string word = TranslateTextFmt("%s: δεν άλλαξε τίποτα.", {TranslateText(entry.Caption)});
    EXPECT_EQ(std::count_if(Messages.begin(), Messages.end(), [&](const TMessageRequest& m) { return m.Text == word; }), 1)
        << MessageTexts();
    EXPECT_EQ(undo.UndoCaptions().front(), TranslateText(entry.Caption)) << "the first time is the step to undo";
}

INSTANTIATE_TEST_SUITE_P(EnglishSample, EntryTheSecondTime,
                         ::testing::Range<size_t>(0, std::size(EntriesTheSecondTime)),
                         [](const ::testing::TestParamInfo<size_t>& i) { return EntriesTheSecondTime[i.param]; });

// ---- the ring and diverge dialogs over a hand-edited diagram ----

// The ring dialog (context "Ring correction") deleted the ring's vertices
// one calculation at a time: each calculation of the road, shorter at each
// vertex taken, cut its diagrams at its new end, so that a crossfall
// diagram edited by hand kept 4 of its 14 points. The vertices go, then the
// road is calculated once: a ring built again on the same axis keeps the
// diagram point for point.
struct RoadDialogDiagrams : JunctionUndoTable {
    // The road's right crossfall diagram edited by hand, as the diagrams
    // editor stores it: 14 points from the start to the end, -2.5 % last.
    std::vector<TDiagrammaPoint> EditCrossfall(TRoad& R)
    {
        auto* diagrams = dynamic_cast<TDiagrammata*>(R.GetRoadSet()->Diagrammata.get());
        EXPECT_NE(diagrams, nullptr);
        if (!diagrams)
            return {};
        TDiagramma& d = diagrams->ReNewDiagramma(4, "Crossfall");
        const double end = R.EndXth();
        for (int i = 0; i < 14; ++i)
            d.NewPoint(end * i / 13.0, i == 13 ? -2.5 : (i % 2 ? 3.0 + 0.25 * i : -1.0 - 0.1 * i));
        R.AutoCalcEpikl = false;
        return d.Points();
    }
    std::vector<TDiagrammaPoint> Crossfall(TRoad& R)
    {
        auto* diagrams = dynamic_cast<TDiagrammata*>(R.GetRoadSet()->Diagrammata.get());
        const TDiagramma* d = diagrams ? diagrams->DiagrammaByCode(4) : nullptr;
        return d ? d->Points() : std::vector<TDiagrammaPoint>{};
    }
};

TEST_F(RoadDialogDiagrams, TheRingDialogKeepsTheRingsHandEditedCrossfallDiagram)
{
    ASSERT_NO_FATAL_FAILURE(OpenEnglishSample());
    ASSERT_NO_FATAL_FAILURE(RingOnRoad1());
    const std::vector<TDiagrammaPoint> edited = EditCrossfall(*Ring);
    ASSERT_EQ(edited.size(), 14u);
    const double end = Ring->EndXth();
    // The outer shoulder wider: the ring is built again on its axis.
    bool shown = false;
    Plan->ExecDialog = [&](QDialog& d) {
        auto* f = dynamic_cast<TInpRoundRoadForm*>(&d);
        if (!f)
            return int(QDialog::Rejected);
        shown = true;
        f->lblShoulder->setText(QString::number(f->lblShoulder->text().toDouble() + 0.5, 'f', 2));
        return int(QDialog::Accepted);
    };
    Plan->Grx()->ClearSelected();
    Ring->SelectItem();
    Plan->Grx()->SetCurrentItem(Ring);
    const int steps = Form->Project->OrizUndo->BlockCount();
    Plan->PopupClicked(nullptr, 452, Ring->iPI(0)->X, Ring->iPI(0)->Y);
    Plan->ExecDialog = nullptr;
    Pump();
    ASSERT_TRUE(shown) << "the ring dialog was shown";
    ASSERT_EQ(Form->Project->OrizUndo->BlockCount(), steps + 1) << "the ring was built again";
    ASSERT_TRUE(Ring->Calculated);
    EXPECT_NEAR(Ring->EndXth(), end, 0.001) << "the same axis";
    const std::vector<TDiagrammaPoint> now = Crossfall(*Ring);
    ASSERT_EQ(now.size(), edited.size());
    for (size_t i = 0; i < now.size(); ++i) {
        EXPECT_NEAR(now[i].X, edited[i].X, 0.001) << i;
        EXPECT_EQ(now[i].Y, edited[i].Y) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(EnglishSample, JunctionUndoTable, ::testing::Range<size_t>(0, std::size(JunctionCommands)),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             return JunctionCommands[info.param].Name;
                         });

// ---- a junction deleted, on every route that deletes it ----

// Each kind of junction on the English sample's own roads (the main road,
// Road 1 with its profile and computed sections, the roads a junction
// command makes), the project saved, then the junction deleted on one of
// the routes that delete it: the deletion of its road took the widenings
// and lanes of both roads away before any record of them, so that Undo
// gave back Road 1 and J1 but not the main road's 20 widenings and 4 edge
// lines nor the width diagrams they had written, and Close asked "Save the
// file?" with nothing left to undo. Each deletion is one step whose Undo
// gives back every block of the saved file, whose Redo gives the
// deletion's; Close then asks nothing, and the road put back is picked
// with the next click.
struct TDeletedJunction {
    const char* Name;
    // What makes the junction (J1 is the sample's own).
    std::function<void(JunctionUndoTable&)> Prepare;
    std::function<TPlanJunction*(JunctionUndoTable&)> Junction;
    // The road whose deletion takes the junction with it.
    std::function<TRoad*(JunctionUndoTable&)> Road;
    // What the junction is made on, made before it (the ring of an access).
    std::function<void(JunctionUndoTable&)> Before = nullptr;
};

const TDeletedJunction DeletedJunctions[] = {
    {"AtGradeIntersectionJ1", nullptr,
     [](JunctionUndoTable& t) -> TPlanJunction* { return t.Horiz().InterSectionList.front().get(); },
     [](JunctionUndoTable& t) { return t.Road1; }},
    {"RoundaboutAccessOfRoad1", [](JunctionUndoTable& t) { t.NewJunction(true, t.Crossings(*t.Road1, *t.Ring).front()); },
     [](JunctionUndoTable& t) -> TPlanJunction* { return t.Horiz().InterSectionList.back().get(); },
     [](JunctionUndoTable& t) { return t.Road1; }, [](JunctionUndoTable& t) { t.RingOnRoad1(); }},
    {"DivergeAt1801OfTheMainRoad", [](JunctionUndoTable& t) { t.NewInterchange(1801, false); },
     [](JunctionUndoTable& t) -> TPlanJunction* { return t.Horiz().InterChangeList.back().get(); },
     [](JunctionUndoTable& t) { return t.Horiz().InterChangeList.back()->DivergeRoad(); }},
    {"MergeAt1000OfTheMainRoad", [](JunctionUndoTable& t) { t.NewInterchange(1000, true); },
     [](JunctionUndoTable& t) -> TPlanJunction* { return t.Horiz().InterChangeList.back().get(); },
     [](JunctionUndoTable& t) { return t.Horiz().InterChangeList.back()->DivergeRoad(); }},
    {"MergeOfThreeRoadsAt1200", [](JunctionUndoTable& t) { MergeMadeAt1200(t); },
     [](JunctionUndoTable& t) -> TPlanJunction* { return t.Horiz().InterMergeList.front().get(); },
     [](JunctionUndoTable& t) { return t.Horiz().InterMergeList.front()->Road1(); }},
};

struct JunctionDeletionTable;

// A route that deletes a junction, as the user takes it; false when the
// route does not reach a junction of that kind.
struct TDeletionRoute {
    const char* Name;
    std::function<bool(JunctionDeletionTable&)> Apply;
    // The route deletes (a cut of the plan's roads and junctions does
    // nothing at all).
    bool Deletes = true;
};

struct JunctionDeletionTable : JunctionUndoTable {
    size_t KindIndex() const;
    const TDeletedJunction& Kind() const;
    const TDeletionRoute& Route() const;
    TPlanJunction* Junction = nullptr;
    TRoad* DeletedRoad = nullptr;
    TRealPoint RoadPoint, JunctionPoint;

    // A point of the road's axis a click picks the road at, away from its
    // junctions' handles.
    TRealPoint PointOfTheRoad(TRoad& R)
    {
        for (double s : {0.3, 0.5, 0.7, 0.2, 0.8}) {
            const TRealPoint p = AxisPoint(R, R.EndXth() * s, 0);
            Plan->Grx()->ClearSelected();
            ClickAt(p.xi, p.yi);
            if (Plan->Grx()->CurrentItem() == &R)
                return p;
        }
        ADD_FAILURE() << "no click picks " << R.Name();
        return {};
    }
    // A point a click picks the junction at: on its handle, found around
    // the point it stands at.
    TRealPoint PointOfTheJunction(TPlanJunction& J)
    {
        TRealPoint at;
        if (auto* x = dynamic_cast<TIntersection*>(&J))
            at = {x->InterX, x->InterY};
        else if (auto* i = dynamic_cast<TInterchange*>(&J))
            at = {i->HandleX, i->HandleY};
        else if (auto* m = dynamic_cast<TInterMerge*>(&J))
            at = {m->HandleX, m->HandleY};
        int tries = 0;
        for (double r = 0.25; r <= 30 && tries < 12; r += 0.25)
            for (int a = 0; a < 36 && tries < 12; ++a) {
                const double x = at.xi + r * std::cos(a * std::numbers::pi / 18), y = at.yi + r * std::sin(a * std::numbers::pi / 18);
                TFloatData data;
                if (J.DistFromItem(x, y, data) != 0)
                    continue;
                ++tries;
                Plan->Grx()->ClearSelected();
                ClickAt(x, y);
                if (Plan->Grx()->CurrentItem() == &J)
                    return {x, y};
            }
        ADD_FAILURE() << "no click picks the junction " << J.Name;
        return at;
    }
    // The roads' width diagrams just before the row's junction was made,
    // by road set (none for J1, the sample's own).
    using TWidthsBySet = std::map<int32_t, std::map<int32_t, std::vector<std::pair<double, double>>>>;
    TWidthsBySet NeverBuilt;

    // The English sample with the row's junction made, its junction and
    // road found with the points a click picks them at. The first row of a
    // kind in the process makes it as the user does and saves a copy of
    // the project; the kind's other rows open that copy as File > Open
    // does, with the widths the roads had before the junction.
    void OpenTheRow()
    {
        const size_t kind = KindIndex();
        auto& opened = OpenedKinds();
        if (const auto made = opened.find(kind); made != opened.end()) {
            ASSERT_NO_FATAL_FAILURE(OpenTheEnglishSampleSaved(made->second.File));
            NeverBuilt = made->second.NeverBuilt;
        } else {
            ASSERT_NO_FATAL_FAILURE(MakeTheRowsJunction());
            const std::filesystem::path file =
                OpenedKindsFolder() / (std::to_string(kind) + "-" + Kind().Name + ".qzw");
            ASSERT_TRUE(Form->Project->SaveToFile(file, true, Form->Project->GrxInProject)) << file;
            opened[kind] = {file, NeverBuilt};
        }
        Junction = Kind().Junction(*this);
        DeletedRoad = Kind().Road(*this);
        ASSERT_NE(Junction, nullptr);
        ASSERT_NE(DeletedRoad, nullptr);
        RoadPoint = PointOfTheRoad(*DeletedRoad);
        JunctionPoint = PointOfTheJunction(*Junction);
    }
    void MakeTheRowsJunction()
    {
        ASSERT_NO_FATAL_FAILURE(OpenEnglishSample());
        if (Kind().Before) {
            ASSERT_NO_FATAL_FAILURE(Kind().Before(*this));
        }
        if (Kind().Prepare) {
            for (const auto& road : Horiz().RoadList)
                NeverBuilt[road->RoadSetID] = WidthsOf(*road);
            ASSERT_NO_FATAL_FAILURE(Kind().Prepare(*this));
        }
    }
    // A copy of the English sample saved by an earlier row, opened in the
    // main window with the plan current, Set and Road its main road.
    void OpenTheEnglishSampleSaved(const std::filesystem::path& Saved)
    {
        ASSERT_NO_FATAL_FAILURE(OpenCopy(Saved, "Sample_EN.qzw"));
        ASSERT_NO_FATAL_FAILURE(TakeTheMainRoad("Main alignment"));
        ASSERT_NO_FATAL_FAILURE(TakeRoad1());
        Messages.clear();
    }
    struct TOpenedKind {
        std::filesystem::path File;
        TWidthsBySet NeverBuilt;
    };
    // The kinds made in this process, and the folder of their files (gone
    // with the process).
    static std::map<size_t, TOpenedKind>& OpenedKinds()
    {
        static std::map<size_t, TOpenedKind> kinds;
        return kinds;
    }
    static const std::filesystem::path& OpenedKindsFolder()
    {
        struct TFolder {
            std::filesystem::path Path;
            TFolder()
            {
                std::string pattern = (std::filesystem::temp_directory_path() / "vialtro-rows-XXXXXX").string();
                Path = ::mkdtemp(pattern.data());
            }
            ~TFolder()
            {
                std::error_code ec;
                std::filesystem::remove_all(Path, ec);
            }
        };
        static const TFolder folder;
        return folder.Path;
    }
    // The road sets of the junction's two roads.
    std::vector<int32_t> RoadsOfTheJunction() const
    {
        if (auto* x = dynamic_cast<TIntersection*>(Junction))
            return {x->MainRoadId, x->SecondaryRoadId};
        if (auto* i = dynamic_cast<TInterchange*>(Junction))
            return {i->MainRoadId, i->DivergeRoadId};
        if (auto* m = dynamic_cast<TInterMerge*>(Junction))
            return {m->Road1Id, m->Road2Id};
        return {};
    }
    void PickRoad()
    {
        Plan->Grx()->ClearSelected();
        ClickAt(RoadPoint.xi, RoadPoint.yi);
        ASSERT_EQ(Plan->Grx()->CurrentItem(), DeletedRoad);
    }
    void PickJunction()
    {
        Plan->Grx()->ClearSelected();
        ClickAt(JunctionPoint.xi, JunctionPoint.yi);
        ASSERT_EQ(Plan->Grx()->CurrentItem(), Junction);
    }
    // The row's route taken, Yes to every question, then the window's
    // timer; false when the route does not reach the junction.
    bool TakeTheRoute()
    {
        Answers = {mrYes, mrYes, mrYes};
        bool reached = false;
        EXPECT_NO_FATAL_FAILURE(reached = Route().Apply(*this));
        Answers.clear();
        if (reached)
            Form->PulseTimer();
        return reached;
    }
    void DeleteKey(Qt::KeyboardModifiers Modifiers = {})
    {
        QTest::keyClick(Plan->PolyraControl, Qt::Key_Delete, Modifiers);
        Pump();
    }
    // Project > Management, the road's set picked in its list and the entry
    // of its Delete button's menu.
    void DeletedInTheManagement(const char* Entry)
    {
        struct TWhenShown : QObject {
            JunctionDeletionTable* T;
            const char* Entry;
            bool Done = false;
            bool eventFilter(QObject* Watched, QEvent* E) override
            {
                if (E->type() == QEvent::Show && !Done)
                    if (auto* dialog = dynamic_cast<TErgoAdminForm*>(Watched)) {
                        Done = true;
                        QMetaObject::invokeMethod(
                            dialog,
                            [this, dialog] {
                                dialog->ListView->clearSelection();
                                for (int i = 0; i < dialog->ListView->topLevelItemCount(); ++i) {
                                    QTreeWidgetItem* item = dialog->ListView->topLevelItem(i);
                                    item->setSelected(item->data(0, Qt::UserRole).toInt() ==
                                                      T->DeletedRoad->RoadSetID);
                                }
                                if (QAction* a = dialog->DelPopup->findChild<QAction*>(Entry))
                                    a->trigger();
                                dialog->accept();
                            },
                            Qt::QueuedConnection);
                    }
                return false;
            }
        } watch;
        watch.T = this;
        watch.Entry = Entry;
        // OK to the management's question, Yes to the plan's about the
        // junctions.
        Answers = {mrOk, mrYes};
        qApp->installEventFilter(&watch);
        Form->Action("mi_ErgoAdmin")->trigger();
        qApp->removeEventFilter(&watch);
        Pump();
        ASSERT_TRUE(watch.Done) << "the management was shown";
    }
};

const TDeletionRoute DeletionRoutes[] = {
    {"DeleteKeyOnTheRoad",
     [](JunctionDeletionTable& t) {
         t.PickRoad();
         t.DeleteKey();
         return true;
     }},
    {"DeleteKeyOnTheJunction",
     [](JunctionDeletionTable& t) {
         t.PickJunction();
         t.DeleteKey();
         return true;
     }},
    {"PopupDeleteOnTheRoad",
     [](JunctionDeletionTable& t) {
         t.PickRoad();
         t.ChooseInPopupAt(t.RoadPoint.xi, t.RoadPoint.yi, 400);
         return true;
     }},
    {"PopupDeleteOnTheJunction",
     [](JunctionDeletionTable& t) {
         t.PickJunction();
         t.ChooseInPopupAt(t.JunctionPoint.xi, t.JunctionPoint.yi, 400);
         return true;
     }},
    // The merge's own entry: its branches go and the road they end is put
    // back.
    {"PopupDeleteBranchesAndRestore",
     [](JunctionDeletionTable& t) {
         if (!dynamic_cast<TInterMerge*>(t.Junction))
             return false;
         t.PickJunction();
         t.ChooseInPopupAt(t.JunctionPoint.xi, t.JunctionPoint.yi, 442);
         return true;
     }},
    {"CutOfTheRoad",
     [](JunctionDeletionTable& t) {
         t.PickRoad();
         t.Form->Action("mi_Cut")->trigger();
         Pump();
         return true;
     },
     false},
    {"CutOfTheJunction",
     [](JunctionDeletionTable& t) {
         t.PickJunction();
         t.DeleteKey(Qt::ShiftModifier);
         return true;
     },
     false},
    // Road > Delete All > Roads: every road, every junction.
    {"DeleteAllRoadsFromTheMenu",
     [](JunctionDeletionTable& t) {
         QAction* entry = t.Plan->Command("mi_DelAllRoads");
         EXPECT_NE(entry, nullptr);
         if (entry)
             entry->trigger();
         Pump();
         EXPECT_TRUE(t.Horiz().RoadList.empty());
         return true;
     }},
    {"ManagementDeleteRoad",
     [](JunctionDeletionTable& t) {
         t.DeletedInTheManagement("miDelRoad");
         return true;
     }},
    {"ManagementDeleteAll",
     [](JunctionDeletionTable& t) {
         t.DeletedInTheManagement("miDelAll");
         return true;
     }},
};

// The fixture's parameter is the row: a kind of junction and a route.
constexpr size_t DeletionRouteCount = std::size(DeletionRoutes);
size_t JunctionDeletionTable::KindIndex() const { return GetParam() / DeletionRouteCount; }
const TDeletedJunction& JunctionDeletionTable::Kind() const { return DeletedJunctions[KindIndex()]; }
const TDeletionRoute& JunctionDeletionTable::Route() const { return DeletionRoutes[GetParam() % DeletionRouteCount]; }

TEST_P(JunctionDeletionTable, IsOneStepWhoseUndoGivesBackTheSavedFileAndTheRoadToTheNextClick)
{
    ASSERT_NO_FATAL_FAILURE(OpenTheRow());
    ASSERT_FALSE(HasFailure());
    const int32_t roadSet = DeletedRoad->RoadSetID;
    const size_t junctions =
        Horiz().InterSectionList.size() + Horiz().InterChangeList.size() + Horiz().InterMergeList.size();
    // The roads' calculation numbers as the comparison writes them, in the
    // file too.
    Blocks();
    ASSERT_TRUE(Form->SaveFileTo(Root / "deletion.qzw"));
    ASSERT_FALSE(Form->ProjectModified());
    const auto saved = Blocks();
    ASSERT_TRUE(Form->Project->BlocksChangedSinceFile().empty());
    TUndo& undo = *Form->Project->OrizUndo;
    const int steps = undo.BlockCount();
    Messages.clear();
    const bool reached = TakeTheRoute();
    ASSERT_FALSE(HasFatalFailure());
    if (!reached)
        GTEST_SKIP() << Route().Name << " does not reach " << Kind().Name;
    const auto after = Blocks();
    const size_t left =
        Horiz().InterSectionList.size() + Horiz().InterChangeList.size() + Horiz().InterMergeList.size();
    if (!Route().Deletes) {
        EXPECT_EQ(left, junctions) << "nothing is cut";
        EXPECT_EQ(undo.BlockCount(), steps) << "no step";
        EXPECT_TRUE(after == saved) << "nothing changed";
        EXPECT_FALSE(Form->ProjectModified());
        return;
    }
    EXPECT_LT(left, junctions) << "the junction deleted\n" << MessageTexts();
    // Its widenings went with it, whichever route took it.
    for (const auto& road : Horiz().RoadList)
        for (const auto& d : road->DiaplatList)
            EXPECT_NE(d->CreatedBy, Junction) << road->Name() << " keeps a widening of the junction deleted";
    EXPECT_EQ(undo.BlockCount(), steps + 1) << "one step";
    ASSERT_TRUE(after != saved);
    ExpectUndoRedo(saved, after);
    EXPECT_EQ(Form->Project->BlocksChangedSinceFile(), std::vector<std::string>{}) << "all is undone";
    EXPECT_FALSE(Form->ProjectModified());
    // The road is back and a click picks it.
    TRoad* road = Horiz().RoadByRoadSetID(roadSet);
    ASSERT_NE(road, nullptr);
    Plan->Grx()->ClearSelected();
    ClickAt(RoadPoint.xi, RoadPoint.yi);
    EXPECT_EQ(Plan->Grx()->CurrentItem(), road) << "the road put back is picked";
    // Close asks nothing.
    Messages.clear();
    Form->Action("mi_CloseFile")->trigger();
    Pump();
    EXPECT_EQ(MessageTexts(), "") << "Close asks nothing";
    EXPECT_EQ(Form->Project, nullptr);
}

// The junction deleted by itself (Delete or the pop-up's entry on it) took
// nothing of what it did to its roads: the main road kept J1's lanes and
// the diverge's widenings in its plan and width diagrams. Taking them away
// without designing the roads again left the main road's sections on the
// junction's widths, so that a batch of the sections moved their areas.
// The roads that stay, on every route, have the widths of the project in
// which the junction was never built (the sample's own roads, for J1 and
// the merge's branches, their own widths past their other junctions), and
// a batch of every section moves no area.
TEST_P(JunctionDeletionTable, LeavesTheRoadsThatStayAsIfItHadNeverBeenBuilt)
{
    if (!Route().Deletes)
        GTEST_SKIP() << Route().Name << " deletes nothing";
    ASSERT_NO_FATAL_FAILURE(OpenTheRow());
    ASSERT_FALSE(HasFailure());
    auto never = NeverBuilt;
    const std::vector<int32_t> roads = RoadsOfTheJunction();
    // Every section computed, as a batch leaves them.
    for (const auto& set : Form->Project->Manager->RoadSets)
        if (Sections(set.get()) && Profile(set.get()))
            ComputeSetSections(*Sections(set.get()), AllSections(set.get()));
    // A junction that widened none of a road's pavement or deck edges (51,
    // 101; the merge widens the edge lines, 245) leaves its width diagrams
    // as they are; an intersection's corners write both roads' diagrams
    // (the sample's J1 widens Road 1 to 7.46 m between its stations 280
    // and 319).
    const auto widens = [&](const TRoad& R) {
        if (dynamic_cast<TIntersection*>(Junction))
            return true;
        return std::any_of(R.DiaplatList.begin(), R.DiaplatList.end(), [&](const auto& d) {
            return d->CreatedBy == Junction && (std::abs(d->ParID) == 51 || std::abs(d->ParID) == 101);
        });
    };
    for (const int32_t id : roads)
        if (const TRoad* road = Horiz().RoadByRoadSetID(id); road && !never.count(id) && !widens(*road))
            never[id] = WidthsOf(*road);
    const bool reached = TakeTheRoute();
    ASSERT_FALSE(HasFatalFailure());
    if (!reached)
        GTEST_SKIP() << Route().Name << " does not reach " << Kind().Name;
    for (const int32_t id : roads) {
        const TRoad* road = Horiz().RoadByRoadSetID(id);
        if (!road)
            continue;
        for (const auto& d : road->DiaplatList)
            EXPECT_NE(d->CreatedBy, Junction) << road->Name() << " keeps a widening of the junction deleted";
        const auto was = never.find(id);
        if (was == never.end()) {
            ExpectOwnWidthsPastItsJunctions(*road, Route().Name);
            continue;
        }
        for (const auto& [code, points] : was->second) {
            const auto now = WidthsOf(*road)[code];
            EXPECT_EQ(now.size(), points.size()) << road->Name() << " diagram " << code;
            for (size_t k = 0; k < std::min(now.size(), points.size()); ++k)
                EXPECT_TRUE(std::fabs(now[k].first - points[k].first) < 0.001 &&
                            std::fabs(now[k].second - points[k].second) < 0.001)
                    << road->Name() << " diagram " << code << " point " << k << ": " << now[k].first << " / "
                    << now[k].second << " after the deletion, " << points[k].first << " / " << points[k].second
                    << " never built";
        }
    }
    ExpectBatchChangesNothing(Route().Name);
}

// A section edited by hand on each road set after a batch of the sections:
// the deletion designs the roads that stay on the widths it leaves, which
// would take their ground again, so it asks. No keeps every section edited
// by hand as the user left it, and the road's other sections follow its
// new widths, where the axes stay and where they move: the merge's
// branches deleted put the merged road's end back, and No there updated
// no section of it. Undo and Redo give back the blocks.
TEST_P(JunctionDeletionTable, AfterAHandEditNoKeepsTheEditAndTheOtherSectionsFollow)
{
    if (!Route().Deletes)
        GTEST_SKIP() << Route().Name << " deletes nothing";
    ASSERT_NO_FATAL_FAILURE(OpenTheRow());
    ASSERT_FALSE(HasFailure());
    const std::vector<int32_t> roads = RoadsOfTheJunction();
    ASSERT_NO_FATAL_FAILURE(BatchEverySet(*this));
    const auto edited = GroundEditedByHand(*this);
    ASSERT_FALSE(edited.empty());
    const auto names = EditedNames(*this, edited);
    const auto before = Blocks();
    // No to the ground's question, Yes to the deletion's.
    const std::string question =
        TranslateText("Έχουν γίνει αλλαγές στις Διατομές που θα χαθούν, να γίνει η ενημέρωση εδάφους;");
    struct TPutBack {
        TMessageBoxHandler Old;
        ~TPutBack() { SetMessageBoxHandler(Old); }
    } putBack;
    putBack.Old = SetMessageBoxHandler([this, &question, &putBack](const TMessageRequest& r) {
        if (r.Text != question)
            return putBack.Old(r);
        Messages.push_back(r);
        return int(mrNo);
    });
    const bool reached = TakeTheRoute();
    ASSERT_FALSE(HasFatalFailure());
    if (!reached)
        GTEST_SKIP() << Route().Name << " does not reach " << Kind().Name;
    const auto after = Blocks();
    ExpectUndoRedo(before, after);
    Form->Action("mi_Redo")->trigger();
    Pump();
    EXPECT_TRUE(Blocks() == after) << "Redo";
    // The edited sections that stay keep the heights typed.
    bool asked = false;
    for (const TGroundEdit& e : edited) {
        const TRoadSet* set = Form->Project->Manager->RoadSetById(e.RoadSetId);
        TDiatomh* d = set && Sections(set) ? Sections(set)->GetCSectionById(e.SectionId) : nullptr;
        if (!d)
            continue;
        EXPECT_NEAR(d->Fys()->GetY(0), e.H, 1e-9) << set->Name << " " << d->Name();
        EXPECT_TRUE(d->HandEdited) << set->Name << " " << d->Name();
        // A road of the junction that stays is designed again.
        asked = asked || (Horiz().RoadByRoadSetID(e.RoadSetId) &&
                          std::find(roads.begin(), roads.end(), e.RoadSetId) != roads.end());
    }
    if (asked) {
        EXPECT_GE(GroundQuestions(*this), 1u) << MessageTexts();
    }
    ExpectBatchChangesNothing(Route().Name, names);
}

INSTANTIATE_TEST_SUITE_P(EnglishSample, JunctionDeletionTable,
                         ::testing::Range<size_t>(0, std::size(DeletedJunctions) * DeletionRouteCount),
                         [](const ::testing::TestParamInfo<size_t>& i) {
                             return std::string(DeletedJunctions[i.param / DeletionRouteCount].Name) + "_" +
                                    DeletionRoutes[i.param % DeletionRouteCount].Name;
                         });

// ---- a road deleted beside one it crosses ----

// The English sample's Road 1 stands on its stations with no profile and
// no cross sections. Deleting the main road (or J1 alone) takes J1's
// widenings off Road 1 and designs it again on its widths, which gave it a
// profile with a grade line flat at 2.000 m and a section at each of its
// 61 stations: the road read from the file had kept none of its stations
// for the design, so its widths' update took it for the road's first
// calculation. Every route that deletes a road crossing Road 1 (or its
// junction with it) leaves Road 1's road set without a profile or sections
// and the saved file without a block it did not have; Undo gives back the
// saved blocks.
struct TCrossingDeletion {
    const char* Name;
    std::function<bool(JunctionDeletionTable&)> Apply;
};

const TDeletionRoute& DeletionRouteNamed(const std::string& Name)
{
    return *std::find_if(std::begin(DeletionRoutes), std::end(DeletionRoutes),
                         [&](const TDeletionRoute& r) { return r.Name == Name; });
}

TCrossingDeletion FromTheTable(const char* Name) { return {Name, DeletionRouteNamed(Name).Apply}; }

const TCrossingDeletion CrossingDeletions[] = {
    FromTheTable("ManagementDeleteRoad"),
    FromTheTable("ManagementDeleteAll"),
    FromTheTable("DeleteKeyOnTheRoad"),
    FromTheTable("PopupDeleteOnTheRoad"),
    FromTheTable("DeleteKeyOnTheJunction"),
    FromTheTable("PopupDeleteOnTheJunction"),
    // Edit > Delete of the road picked in the plan.
    {"EditDeleteOfTheRoad",
     [](JunctionDeletionTable& t) {
         t.PickRoad();
         QAction* entry = t.Form->Action("mi_Del");
         EXPECT_TRUE(entry && entry->isEnabled());
         if (entry)
             entry->trigger();
         Pump();
         return true;
     }},
    FromTheTable("DeleteAllRoadsFromTheMenu"),
    // A branch made on Road 1 (Alignment > New Road with Left Diverge),
    // then Undo of its creation.
    {"UndoOfADivergeBranchOnRoad1",
     [](JunctionDeletionTable& t) {
         TRoad* main = std::exchange(t.Road, t.Road1);
         t.NewInterchange(t.Road1->EndXth() * 0.6, false);
         t.Road = main;
         EXPECT_EQ(t.Profile(t.Road1Set), nullptr) << "the branch's creation gave Road 1 a profile";
         EXPECT_EQ(t.Sections(t.Road1Set), nullptr) << "the branch's creation gave Road 1 cross sections";
         t.Form->Action("mi_Undo")->trigger();
         Pump();
         return true;
     }},
};

struct CrossingRoadDeletion : JunctionDeletionTable {
    const TCrossingDeletion& Row() const { return CrossingDeletions[GetParam()]; }
};

TEST_P(CrossingRoadDeletion, GivesTheRoadItCrossedNoProfileOrSectionsItHadNot)
{
    // The sample as it is read: Road 1 on its stations, without a profile
    // or sections.
    ASSERT_NO_FATAL_FAILURE(Open("Sample_EN.qzw", "Main alignment"));
    Road1Set = SetNamed("Road 1");
    ASSERT_NE(Road1Set, nullptr);
    Road1 = Horiz().RoadByRoadSetID(Road1Set->Id);
    ASSERT_NE(Road1, nullptr);
    ASSERT_EQ(Horiz().InterSectionList.size(), 1u);
    ASSERT_EQ(Profile(Road1Set), nullptr);
    ASSERT_EQ(Sections(Road1Set), nullptr);
    const size_t stations = Road1->DiaPlaceList.size();
    ASSERT_GT(stations, 10u);
    Junction = Horiz().InterSectionList.front().get();
    DeletedRoad = Road;
    RoadPoint = PointOfTheRoad(*DeletedRoad);
    JunctionPoint = PointOfTheJunction(*Junction);
    ASSERT_FALSE(HasFailure());
    Blocks();
    ASSERT_TRUE(Form->SaveFileTo(Root / "crossing.qzw"));
    const auto saved = Blocks();
    TUndo& undo = *Form->Project->OrizUndo;
    const int steps = undo.BlockCount();
    Messages.clear();
    Answers = {mrYes, mrYes, mrYes};
    bool reached = false;
    EXPECT_NO_FATAL_FAILURE(reached = Row().Apply(*this));
    Answers.clear();
    ASSERT_TRUE(reached);
    Form->PulseTimer();
    ASSERT_FALSE(HasFatalFailure());
    const auto after = Blocks();
    if (std::string(Row().Name) != "UndoOfADivergeBranchOnRoad1") {
        EXPECT_EQ(undo.BlockCount(), steps + 1) << "one step";
        EXPECT_TRUE(after != saved) << "something was deleted";
    }
    // Road 1's road set, where it stays, has what it had.
    if (const TRoadSet* set = Form->Project->Manager->RoadSetById(Road1Set->Id)) {
        EXPECT_EQ(Profile(set), nullptr) << "Road 1 was given a profile\n" << MessageTexts();
        EXPECT_EQ(Sections(set), nullptr) << "Road 1 was given cross sections";
        if (const TRoad* road = Horiz().RoadByRoadSetID(set->Id)) {
            EXPECT_EQ(road->DiaPlaceList.size(), stations) << "Road 1's stations";
        }
    }
    // No block that the saved file had not.
    std::string made;
    for (const auto& [name, bytes] : after)
        if (!saved.count(name))
            made += " " + name;
    EXPECT_EQ(made, "") << "blocks the saved file had not";
    // Undo gives back the saved blocks.
    if (undo.BlockCount() > steps) {
        Form->Action("mi_Undo")->trigger();
        Pump();
        const auto undone = Blocks();
        EXPECT_EQ(undone.size(), saved.size());
        for (const auto& [name, bytes] : saved) {
            const auto b = undone.find(name);
            EXPECT_TRUE(b != undone.end() && b->second == bytes) << "Undo leaves block " << name << " changed";
        }
    } else {
        // The creation undone: the file as it was.
        EXPECT_EQ(after.size(), saved.size());
        for (const auto& [name, bytes] : saved) {
            const auto b = after.find(name);
            EXPECT_TRUE(b != after.end() && b->second == bytes) << "the Undo leaves block " << name << " changed";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EnglishSample, CrossingRoadDeletion, ::testing::Range<size_t>(0, std::size(CrossingDeletions)),
                         [](const ::testing::TestParamInfo<size_t>& i) { return CrossingDeletions[i.param].Name; });

// ---- the plan's deletions, each a step of its name ----

// Delete on a vertex of a road picked in the plan took the whole road (and
// its junction, after a question with a double space and an error's icon
// that did not say the road went) instead of the vertex; and after any
// deletion the step had to carry its name. Each row deletes through the
// plan as a user does, in English and in Greek: the step's name shows in
// the Undo button's hint and its list, then in the Redo button's once Undo
// has given back what went.
struct DeleteStepNames;

struct TPlanDeletion {
    const char* Name;
    // Picks what goes in the plan; Gone tells whether the deletion took it,
    // Caption is the name the step must carry.
    std::function<void(DeleteStepNames&)> Pick;
};

// The English sample as it is, Road 1 found.
void OpenTheEnglishSampleAsItIs(JunctionUndoTable& t)
{
    ASSERT_NO_FATAL_FAILURE(t.Open("Sample_EN.qzw", "Main alignment"));
    t.Road1Set = t.SetNamed("Road 1");
    ASSERT_NE(t.Road1Set, nullptr);
    t.Road1 = dynamic_cast<TRoad*>(t.Form->Project->Horiz->RoadByRoadSetId(t.Road1Set->Id));
    ASSERT_NE(t.Road1, nullptr);
    ASSERT_EQ(t.Horiz().InterSectionList.size(), 1u) << "J1 between the main road and Road 1";
    t.Messages.clear();
}

struct DeleteStepNames : JunctionUndoTable {
    DeleteStepNames() { parcels::RegisterParcelsWork(ProjectModelRegistry()); }
    std::function<bool()> Gone;
    std::string Caption;
    bool Greek() const;
    const TPlanDeletion& Row() const;
    std::string ItemCaption(const TGrxItem& Item) const
    {
        return TranslateText("Διαγραφή αντικειμένου ") + "\"" + Item.ObjectName(false, TFloatData{}) + "\"";
    }
    TTerrain& Terrain() const
    {
        auto& set = dynamic_cast<TTerrainSet&>(*Form->Project->TerrainSet);
        EXPECT_NE(set.CurrentTerrain, nullptr);
        return *set.CurrentTerrain;
    }
    void PickElement(TTerrainElementKind Kind, int32_t Index)
    {
        Plan->Grx()->ClearSelected();
        TTerrainElementItem& item = Terrain().ElementItem(Kind, Index);
        item.SelectItem();
        Plan->SelectionChanged();
        ASSERT_EQ(Plan->Grx()->SelectedItems, std::vector<TGrxItem*>{&item});
        Caption = ItemCaption(item);
    }
    std::string Hint(const char* Name) const { return Form->Action(Name)->toolTip().toStdString(); }
};

const TPlanDeletion PlanDeletions[] = {
    // Road 1 picked by its line: it goes with J1, after the question.
    {"RoadPickedByItsLine",
     [](DeleteStepNames& t) {
         TRoad* road = t.Road1;
         const int32_t set = road->RoadSetID;
         const TRealPoint p = t.AxisPoint(*road, road->EndXth() * 0.3, 0);
         t.Plan->Grx()->ClearSelected();
         t.ClickAt(p.xi, p.yi);
         ASSERT_EQ(t.Plan->Grx()->CurrentItem(), road);
         EXPECT_FALSE(t.Plan->Grx()->CurrentData.SubItemPicked) << "a click on the line picks the road";
         t.Caption = t.ItemCaption(*road);
         t.Answers = {mrYes};
         t.Gone = [&t, set] { return t.Horiz().RoadByRoadSetID(set) == nullptr; };
     }},
    // The main road's last vertex but one picked by itself: the vertex
    // goes, the road stays.
    {"VertexOfTheMainRoad",
     [](DeleteStepNames& t) {
         const int count = t.Road->PICount(), k = count - 2;
         ASSERT_GT(k, 0);
         const double x = t.Road->iPI(k)->X, y = t.Road->iPI(k)->Y;
         t.Plan->Grx()->ClearSelected();
         t.ClickAt(x, y);
         ASSERT_EQ(t.Plan->Grx()->CurrentItem(), t.Road);
         ASSERT_EQ(t.Plan->Grx()->CurrentData.Item, k);
         EXPECT_TRUE(t.Plan->Grx()->CurrentData.SubItemPicked) << "a click on the vertex picks the vertex";
         t.Caption = TranslateText("Διαγραφή κορυφής");
         t.Gone = [&t, count, x, y] {
             if (t.Road->PICount() != count - 1 || !t.Horiz().RoadByRoadSetID(t.Set->Id))
                 return false;
             for (int i = 0; i < t.Road->PICount(); ++i)
                 if (t.Road->iPI(i)->X == x && t.Road->iPI(i)->Y == y)
                     return false;
             return true;
         };
     }},
    {"AtGradeIntersectionJ1",
     [](DeleteStepNames& t) {
         TIntersection* j1 = t.Horiz().InterSectionList.front().get();
         t.Plan->Grx()->ClearSelected();
         j1->SelectItem();
         t.Plan->SelectionChanged();
         t.Caption = t.ItemCaption(*j1);
         t.Gone = [&t] { return t.Horiz().InterSectionList.empty(); };
     }},
    {"TerrainPoint",
     [](DeleteStepNames& t) {
         const int32_t points = t.Terrain().PointCount();
         ASSERT_GT(points, 10);
         ASSERT_NO_FATAL_FAILURE(t.PickElement(TTerrainElementKind::tePoint, 5));
         // The step names the point: its name, or its number when it has
         // none ('Delete object "Terrain point "' named none).
         const std::string name = t.Terrain().PointList[5].FName;
         const std::string designation = name.empty() ? std::string("6") : name;
         EXPECT_NE(t.Caption.find(" " + designation + "\""), std::string::npos) << t.Caption;
         t.Gone = [&t, points] { return t.Terrain().PointCount() == points - 1; };
     }},
    {"TerrainLine",
     [](DeleteStepNames& t) {
         const size_t lines = t.Terrain().POBList.size();
         ASSERT_GT(lines, 0u);
         ASSERT_NO_FATAL_FAILURE(t.PickElement(TTerrainElementKind::teLine, 0));
         t.Gone = [&t, lines] { return t.Terrain().POBList.size() == lines - 1; };
     }},
    // A parcel drawn with Parcels > New Parcel (three clicks and a right
    // click), then picked.
    {"Parcel",
     [](DeleteStepNames& t) {
         auto* work = dynamic_cast<parcels::TKthmErgo*>(t.Form->Project->KthmErgo.get());
         ASSERT_NE(work, nullptr);
         const size_t parcels = work->Kthmata().size();
         const TRealPoint c = t.AxisPoint(*t.Road, 600, 60);
         QWidget* control = t.PlanAround(c.xi, c.yi);
         t.Plan->Command("mi_NewKthma")->trigger();
         Pump();
         for (auto [dx, dy] : {std::pair{0.0, 0.0}, std::pair{20.0, 0.0}, std::pair{20.0, 20.0}}) {
             const QPoint p = Pixel(*t.Plan->Grx(), c.xi + dx, c.yi + dy);
             QTest::mouseMove(control, p);
             QTest::mouseClick(control, Qt::LeftButton, {}, p);
         }
         QTest::mouseClick(control, Qt::RightButton, {}, Pixel(*t.Plan->Grx(), c.xi + 20, c.yi + 20));
         Pump();
         ASSERT_EQ(t.Plan->MouseFunc(), 0);
         ASSERT_EQ(work->Kthmata().size(), parcels + 1) << "the parcel drawn";
         TGrxItem* parcel = work->Kthmata().back();
         t.Plan->Grx()->ClearSelected();
         parcel->SelectItem();
         t.Plan->SelectionChanged();
         t.Caption = t.ItemCaption(*parcel);
         t.Gone = [work, parcels] { return work->Kthmata().size() == parcels; };
     }},
};

bool DeleteStepNames::Greek() const { return GetParam() % 2 == 1; }
const TPlanDeletion& DeleteStepNames::Row() const { return PlanDeletions[GetParam() / 2]; }

TEST_P(DeleteStepNames, AreShownByTheUndoAndRedoButtons)
{
    if (Greek())
        SetTranslationLanguages("EL", "EL");
    ASSERT_NO_FATAL_FAILURE(OpenTheEnglishSampleAsItIs(*this));
    ASSERT_NO_FATAL_FAILURE(Row().Pick(*this));
    TUndo& undo = *Form->Project->OrizUndo;
    const int steps = undo.BlockCount();
    Messages.clear();
    QTest::keyClick(Plan->PolyraControl, Qt::Key_Delete);
    Pump();
    Answers.clear();
    ASSERT_TRUE(Gone()) << Row().Name << " deleted\n"
                        << MessageTexts() << Road->PICount() << " vertices, calculated " << Road->Calculated;
    ASSERT_EQ(undo.BlockCount(), steps + 1) << "one step";
    EXPECT_EQ(undo.UndoCaptions().front(), Caption);
    const std::string undoText = Hint("bUndo");
    EXPECT_EQ(undoText, Caption);
    EXPECT_TRUE(Form->Action("mi_Undo")->isEnabled());
    Form->Action("mi_Undo")->trigger();
    Pump();
    EXPECT_FALSE(Gone()) << "Undo gives it back";
    EXPECT_EQ(Hint("bRedo"), Caption);
    // The English names are English but for the names of the project.
    if (!Greek() && Row().Name == std::string("VertexOfTheMainRoad")) {
        EXPECT_EQ(undoText, "Delete vertex");
    }
    Form->Action("mi_Redo")->trigger();
    Pump();
    EXPECT_TRUE(Gone()) << "Redo deletes it again";
    // With nothing more to undo, the button has no hint and the entry is off.
    for (size_t k = undo.UndoCaptions().size(); k > 0; --k)
        Form->Action("mi_Undo")->trigger();
    Pump();
    ASSERT_TRUE(undo.UndoCaptions().empty());
    EXPECT_EQ(Hint("bUndo"), "");
    EXPECT_FALSE(Form->Action("mi_Undo")->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(EnglishSample, DeleteStepNames, ::testing::Range<size_t>(0, 2 * std::size(PlanDeletions)),
                         [](const ::testing::TestParamInfo<size_t>& i) {
                             return std::string(PlanDeletions[i.param / 2].Name) + (i.param % 2 ? "_EL" : "_EN");
                         });

// The question before a road goes with its junction, and the refusal to
// take one of a road's last two vertices, in English and in Greek.
struct PlanRoadDeletion : JunctionUndoTable {
    bool Greek() const { return GetParam() == 1; }
    void SetUp() override
    {
        if (Greek())
            SetTranslationLanguages("EL", "EL");
        ASSERT_NO_FATAL_FAILURE(OpenTheEnglishSampleAsItIs(*this));
    }
    void PickVertex(TRoad& R, int I)
    {
        Plan->Grx()->ClearSelected();
        ClickAt(R.iPI(I)->X, R.iPI(I)->Y);
        ASSERT_EQ(Plan->Grx()->CurrentItem(), &R);
        ASSERT_EQ(Plan->Grx()->CurrentData.Item, I);
        ASSERT_TRUE(Plan->Grx()->CurrentData.SubItemPicked);
    }
};

// The box read "The road is connected to  1 at-grade intersection which
// will be deleted." with an error's icon: one space between words, the
// road, its stations and its junction named, what stays said, a
// question's icon; No keeps everything.
TEST_P(PlanRoadDeletion, TheQuestionNamesTheRoadAndTheJunctionThatGoWithIt)
{
    const TIntersection& j1 = *Horiz().InterSectionList.front();
    const TRealPoint p = AxisPoint(*Road1, Road1->EndXth() * 0.3, 0);
    Plan->Grx()->ClearSelected();
    ClickAt(p.xi, p.yi);
    ASSERT_EQ(Plan->Grx()->CurrentItem(), Road1);
    const int steps = Form->Project->OrizUndo->BlockCount();
    Messages.clear();
    Answers = {mrNo};
    QTest::keyClick(Plan->PolyraControl, Qt::Key_Delete);
    Pump();
    ASSERT_EQ(Messages.size(), 1u);
    const TMessageRequest& asked = Messages.front();
    EXPECT_EQ(asked.Kind, TMsgKind::Confirmation);
    // What goes with the road (its stations and J1) and what stays.
    const std::string stations = std::to_string(Road1->DiaPlaceList.size());
    const std::string goes =
        Greek() ? "Ο δρόμος \"Road 1\" θα διαγραφεί μαζί με τις " + stations +
                      " θέσεις διατομών του και τον κόμβο του " + j1.ObjectName(false, TFloatData{}) + "."
                : "The road \"Road 1\" will be deleted together with its " + stations +
                      " cross-section stations and its junction " + j1.ObjectName(false, TFloatData{}) + ".";
    const size_t sections = Sections(Road1Set) ? Sections(Road1Set)->SectionStations().size() : 0;
    std::string stays;
    if (Profile(Road1Set) && sections > 0)
        stays = Greek() ? "Η μηκοτομή του και οι " + std::to_string(sections) + " διατομές του μένουν στο έργο."
                        : "Its profile and its " + std::to_string(sections) + " cross sections stay in the project.";
    else if (Profile(Road1Set))
        stays = Greek() ? "Η μηκοτομή του μένει στο έργο." : "Its profile stays in the project.";
    else if (sections > 0)
        stays = Greek() ? "Οι " + std::to_string(sections) + " διατομές του μένουν στο έργο."
                        : "Its " + std::to_string(sections) + " cross sections stay in the project.";
    EXPECT_EQ(asked.Text, goes + (stays.empty() ? "" : "\r" + stays) + "\r" +
                              (Greek() ? "Θέλετε να συνεχίσετε;" : "Do you want to continue?"));
    EXPECT_EQ(asked.Text.find("  "), std::string::npos) << asked.Text;
    EXPECT_EQ(Horiz().RoadByRoadSetID(Road1Set->Id), Road1) << "No keeps the road";
    EXPECT_EQ(Horiz().InterSectionList.size(), 1u) << "No keeps J1";
    EXPECT_EQ(Form->Project->OrizUndo->BlockCount(), steps) << "no step";
}

// Delete on a vertex picked by itself takes that vertex, one step (here
// one stepped to with Ctrl+Right from Road 1's first vertex, which leaves
// it two vertices); one of the last two is refused with a word, by Delete
// and by Alt+Delete, and nothing changes.
TEST_P(PlanRoadDeletion, AVertexGoesByItselfButARoadKeepsItsLastTwo)
{
    TUndo& undo = *Form->Project->OrizUndo;
    ASSERT_EQ(Road1->PICount(), 3);
    ASSERT_NO_FATAL_FAILURE(PickVertex(*Road1, 0));
    const int steps = undo.BlockCount();
    QTest::keyClick(Plan->PolyraControl, Qt::Key_Right, Qt::ControlModifier);
    ASSERT_EQ(Plan->Grx()->CurrentData.Item, 1);
    ASSERT_TRUE(Plan->Grx()->CurrentData.SubItemPicked);
    const double x = Road1->iPI(1)->X, y = Road1->iPI(1)->Y;
    QTest::keyClick(Plan->PolyraControl, Qt::Key_Delete);
    Pump();
    ASSERT_EQ(Road1->PICount(), 2) << "the vertex stepped to goes\n" << MessageTexts();
    for (int k = 0; k < Road1->PICount(); ++k)
        EXPECT_FALSE(Road1->iPI(k)->X == x && Road1->iPI(k)->Y == y);
    EXPECT_EQ(undo.BlockCount(), steps + 1);
    EXPECT_EQ(undo.UndoCaptions().front(), TranslateText("Διαγραφή κορυφής"));
    EXPECT_EQ(Horiz().RoadByRoadSetID(Road1Set->Id), Road1);
    const auto before = Blocks();
    const int left = undo.BlockCount();
    for (Qt::KeyboardModifiers modifiers : {Qt::KeyboardModifiers{}, Qt::KeyboardModifiers{Qt::AltModifier}}) {
        ASSERT_NO_FATAL_FAILURE(PickVertex(*Road1, 1));
        Messages.clear();
        QTest::keyClick(Plan->PolyraControl, Qt::Key_Delete, modifiers);
        Pump();
        ASSERT_EQ(Messages.size(), 1u);
        EXPECT_EQ(Messages.front().Kind, TMsgKind::Information);
        EXPECT_EQ(Messages.front().Text,
                  Greek() ? "Ο δρόμος \"Road 1\" έχει μόνο δύο κορυφές και δεν χάνει άλλη. Για να διαγράψετε τον "
                            "δρόμο, επιλέξτε τον άξονά του και πατήστε Delete."
                          : "The road \"Road 1\" has only two vertices and cannot lose one. To delete the road, "
                            "select its axis and press Delete.");
        EXPECT_EQ(Road1->PICount(), 2);
        EXPECT_EQ(undo.BlockCount(), left) << "no step";
    }
    EXPECT_TRUE(Blocks() == before) << "nothing changed";
}

INSTANTIATE_TEST_SUITE_P(EnglishSample, PlanRoadDeletion, ::testing::Range<size_t>(0, 2),
                         [](const ::testing::TestParamInfo<size_t>& i) { return i.param ? "EL" : "EN"; });


// ---- values at an edge: what an editor accepts, the file and Undo keep ----

// A grade line drawn from the profile's "0m" mark starts a hair before the
// road (the click fell at station -0.1507): it was saved, and opening the
// file again refused the whole profile as damaged. The diagrams editor's
// New, Rename and Delete made no step of the history and no mark, so that
// Close forgot them and a later Undo brought a deleted diagram back. Each
// row is an edit made as the user makes it, on the sample's main road; it
// is one undo step (a diagram made and filled, two) whose Undo gives back
// every block as it was and Redo those after it, and the project saved and opened again holds the blocks
// the edit left, without a message.
struct EdgeValueEdits;

struct TEdgeEdit {
    const char* Name;
    std::function<void(EdgeValueEdits&)> Apply;
    int Steps = 1;  // the steps of the history it makes
};

struct ProfileAndDiagramEdits : PlanEditFresh {
    TLseForm* ShowProfile()
    {
        Form->tlbLseTag = Set->Id;
        Form->Action("tlbLse")->trigger();
        Pump();
        return dynamic_cast<TLseForm*>(Form->CurrentWorkspace());
    }
    // Profile > New grade line in the main road's profile, a click at each
    // station (each 4 m above the ground's first height, the view 60 m wide
    // round the clicks) and a right click to end: the line's vertices.
    const TLsePolyPointList* NewGradeLine(const std::vector<double>& Stations)
    {
        TLseForm* profile = ShowProfile();
        EXPECT_NE(profile, nullptr);
        TLse* lse = Profile();
        if (!profile || !lse || !lse->Fys())
            return nullptr;
        const double y = lse->Fys()->Points[0]->y + 4;
        const auto [low, high] = std::minmax_element(Stations.begin(), Stations.end());
        TGrx& g = *profile->LseGrx();
        g.SetExtents(*low - 20, *high + 20, y - 15, y + 15);
        profile->PolyraControl->repaint();
        Pump();
        const int64_t lines = lse->PLines.Count();
        profile->findChild<QAction*>("mi_lseNewPolyLine")->trigger();
        Pump();
        EXPECT_EQ(lse->PLines.Count(), lines + 1);
        QWidget* control = profile->PolyraControl;
        QPoint p;
        for (const double station : Stations) {
            p = Pixel(g, station, y);
            QTest::mouseMove(control, p);
            QTest::mouseClick(control, Qt::LeftButton, {}, p);
            Pump();
        }
        QTest::mouseClick(control, Qt::RightButton, {}, p);
        Pump();
        EXPECT_EQ(profile->MouseFunc(), 0);
        return lse->PLines.Count() == lines + 1 ? &lse->PLines.Last()->PIList : nullptr;
    }
    // Project > Edit Diagrams on the main road, the plan current; with a
    // diagram of the kind Code chosen in its list.
    TDiagEditFrm* ShowDiagrams(const char* Kind = nullptr)
    {
        Form->Action("mi_ShowOriz")->trigger();
        Pump();
        Plan->Grx()->ClearSelected();
        Plan->Grx()->SetCurrentItem(Road);
        Form->Action("mi_ShowDiagrams")->trigger();
        Pump();
        TDiagEditFrm* editor = Form->DiagEditForm;
        EXPECT_TRUE(editor && editor->isVisible());
        if (!editor || !Kind)
            return editor;
        const int index = editor->cmbDiag->findText(QString::fromStdString(TranslateText(Kind)));
        EXPECT_GE(index, 0) << Kind;
        editor->cmbDiag->setCurrentIndex(index);
        emit editor->cmbDiag->activated(index);
        return editor;
    }
    // The name dialog the next button opens, answered with Name and OK.
    static void AnswerName(const std::string& Name)
    {
        QTimer::singleShot(0, [Name] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = dynamic_cast<TD_GetTypNameDlg*>(w); d && d->isVisible()) {
                    d->Name->setText(QString::fromStdString(Name));
                    QTest::mouseClick(d->OKBtn, Qt::LeftButton);
                    return;
                }
        });
    }
    // A cell of the editor's grid typed (Enter after it): Row and Column
    // of the table, the first data row and the chainage column being 0.
    static void TypeCell(TDiagEditFrm& Editor, int Row, int Column, const char* Text)
    {
        Editor.activateWindow();
        Editor.dg->setFocus();
        Editor.dg->setCurrentCell(Row, Column);
        // The first key opens the cell's editor, which takes the others.
        QTest::keyClick(Editor.dg, Text[0]);
        QWidget* cell = nullptr;
        for (QLineEdit* e : Editor.dg->findChildren<QLineEdit*>())
            if (e->isVisible())
                cell = e;
        ASSERT_NE(cell, nullptr) << "the cell's editor is open";
        QTest::keyClicks(cell, Text + 1);
        QTest::keyClick(cell, Qt::Key_Return);
    }
};

struct EdgeValueEdits : ProfileAndDiagramEdits, ::testing::WithParamInterface<size_t> {
    const TEdgeEdit& Edit() const;
};

const TEdgeEdit EdgeEdits[] = {
    {"GradeLineFromJustBeforeTheRoadsStart",
     [](EdgeValueEdits& t) {
         const TLsePolyPointList* pis = t.NewGradeLine({-0.15, 40});
         ASSERT_NE(pis, nullptr);
         ASSERT_EQ(pis->Count(), 2);
         EXPECT_LT((*pis)[0]->x, 0) << "the editor takes a station before the road's start";
     }},
    {"GradeLineFromTheRoadsStart",
     [](EdgeValueEdits& t) {
         const TLsePolyPointList* pis = t.NewGradeLine({0, 40});
         ASSERT_NE(pis, nullptr);
         ASSERT_EQ(pis->Count(), 2);
         EXPECT_NEAR((*pis)[0]->x, 0, 0.2);
     }},
    {"GradeLinePastTheRoadsEnd",
     [](EdgeValueEdits& t) {
         const double end = t.Profile()->Sections.Last()->x;
         const TLsePolyPointList* pis = t.NewGradeLine({end - 40, end + 12});
         ASSERT_NE(pis, nullptr);
         ASSERT_EQ(pis->Count(), 2);
         EXPECT_GT((*pis)[1]->x, end + 10) << "the editor takes a station past the road's end";
     }},
    {"DiagramMade",
     [](EdgeValueEdits& t) {
         TDiagEditFrm* editor = t.ShowDiagrams();
         ASSERT_NE(editor, nullptr);
         const int before = editor->Diagrammata->Count();
         QTest::mouseClick(editor->BtnNew, Qt::LeftButton);
         Pump();
         ASSERT_FALSE(editor->pmDiags->actions().isEmpty());
         EdgeValueEdits::AnswerName("Edge diagram");
         editor->pmDiags->actions().last()->trigger();
         editor->pmDiags->hide();
         Pump();
         ASSERT_EQ(editor->Diagrammata->Count(), before + 1);
         // Its first row typed, kept at OK.
         EdgeValueEdits::TypeCell(*editor, 0, 0, "12");
         EdgeValueEdits::TypeCell(*editor, 0, 1, "3.5");
         EXPECT_DOUBLE_EQ(editor->dg->GetCellR(1, 1), 12);
         EXPECT_DOUBLE_EQ(editor->dg->GetCellR(2, 1), 3.5);
         t.Answers = {mrYes};
         QTest::mouseClick(editor->BtnOK, Qt::LeftButton);
         Pump();
         EXPECT_FALSE(editor->isVisible());
     },
     2},
    {"DiagramRenamed",
     [](EdgeValueEdits& t) {
         TDiagEditFrm* editor = t.ShowDiagrams("υπερύψωσης");
         ASSERT_TRUE(editor && editor->CurDiag);
         EdgeValueEdits::AnswerName("Cant renamed");
         QTest::mouseClick(editor->BtnRename, Qt::LeftButton);
         Pump();
         EXPECT_EQ(editor->CurDiag->Name, "Cant renamed");
         QTest::mouseClick(editor->BtnOK, Qt::LeftButton);
         Pump();
     }},
    {"DiagramDeleted",
     [](EdgeValueEdits& t) {
         TDiagEditFrm* editor = t.ShowDiagrams("υπερύψωσης");
         ASSERT_TRUE(editor && editor->CurDiag);
         const int before = editor->Diagrammata->Count();
         t.Answers = {mrYes};
         QTest::mouseClick(editor->BtnDel, Qt::LeftButton);
         Pump();
         EXPECT_EQ(editor->Diagrammata->Count(), before - 1);
         QTest::mouseClick(editor->BtnOK, Qt::LeftButton);
         Pump();
     }},
};

const TEdgeEdit& EdgeValueEdits::Edit() const { return EdgeEdits[GetParam()]; }

TEST_P(EdgeValueEdits, SaveOpenAndUndoKeepWhatTheEditorAccepted)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    const auto before = Blocks();
    ASSERT_NO_FATAL_FAILURE(Edit().Apply(*this));
    Form->PulseTimer();
    // The edit's own questions aside, nothing was told.
    for (const TMessageRequest& m : Messages)
        EXPECT_EQ(m.Kind, TMsgKind::Confirmation) << m.Text;
    EXPECT_TRUE(Form->ProjectModified()) << "the edit marks the project";
    EXPECT_TRUE(Form->windowTitle().startsWith("*")) << Form->windowTitle().toStdString();
    const auto after = Blocks();
    ASSERT_NE(after, before);
    ExpectUndoRedo(before, after, Edit().Steps);
    for (int i = 0; i < Edit().Steps; ++i)
        Form->Action("mi_Redo")->trigger();
    Pump();
    // Saved, closed and opened again: every block as the edit left it.
    const std::filesystem::path saved = Root / "edge.qzw";
    ASSERT_TRUE(Form->SaveFileTo(saved));
    ASSERT_TRUE(Form->CloseFile(false));
    Messages.clear();
    ASSERT_TRUE(Form->DoLoadFile(saved));
    Form->InitializeProject();
    EXPECT_EQ(MessageTexts(), "") << "opening the saved file";
    const auto reopened = Blocks();
    EXPECT_EQ(reopened.size(), after.size());
    for (const auto& [name, bytes] : after) {
        const auto b = reopened.find(name);
        EXPECT_TRUE(b != reopened.end() && b->second == bytes) << "block " << name << " not as saved";
    }
}

// A grid edit of the cant diagram stored (OK, Yes), then another diagram
// deleted: Edit > Undo took the grid edit back and silently brought the
// deleted diagram with it, the deletion being no step of its own. Undo
// takes the deletion back alone, a second Undo the edit.
TEST_F(ProfileAndDiagramEdits, UndoAfterADiagramDeletedTakesBackTheDeletionAlone)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    const auto untouched = Blocks();
    TDiagEditFrm* editor = ShowDiagrams("υπερύψωσης");
    ASSERT_TRUE(editor && editor->CurDiag);
    TDiagramma* cant = editor->CurDiag;
    // The value of its second row.
    TypeCell(*editor, 1, 1, "0.05");
    ASSERT_DOUBLE_EQ(editor->dg->GetCellR(2, 2), 0.05);
    ASSERT_TRUE(editor->GridChanged());
    Answers = {mrYes};
    QTest::mouseClick(editor->BtnOK, Qt::LeftButton);
    Pump();
    ASSERT_FALSE(editor->isVisible());
    const auto edited = Blocks();
    ASSERT_NE(edited, untouched);
    editor = ShowDiagrams();
    ASSERT_NE(editor, nullptr);
    // Another diagram of the road chosen and deleted.
    int other = -1;
    for (int i = 0; i < editor->cmbDiag->count() && other < 0; ++i)
        if (editor->cmbDiag->itemData(i).value<void*>() != cant)
            other = i;
    ASSERT_GE(other, 0);
    editor->cmbDiag->setCurrentIndex(other);
    emit editor->cmbDiag->activated(other);
    const int count = editor->Diagrammata->Count();
    Answers = {mrYes};
    QTest::mouseClick(editor->BtnDel, Qt::LeftButton);
    Pump();
    ASSERT_EQ(editor->Diagrammata->Count(), count - 1);
    QTest::mouseClick(editor->BtnOK, Qt::LeftButton);
    Pump();
    const auto deleted = Blocks();
    Form->Action("mi_Undo")->trigger();
    Pump();
    EXPECT_TRUE(Blocks() == edited) << "Undo gives back the deleted diagram and keeps the stored edit";
    Form->Action("mi_Undo")->trigger();
    Pump();
    EXPECT_TRUE(Blocks() == untouched);
    Form->Action("mi_Redo")->trigger();
    Form->Action("mi_Redo")->trigger();
    Pump();
    EXPECT_TRUE(Blocks() == deleted);
}

INSTANTIATE_TEST_SUITE_P(Sample, EdgeValueEdits, ::testing::Range<size_t>(0, std::size(EdgeEdits)),
                         [](const ::testing::TestParamInfo<size_t>& info) { return EdgeEdits[info.param].Name; });

// ---- a junction beside J1 ----

// A junction built beside J1 of the English sample, its widenings within
// 50 m of J1's on the main road (J1's reach from 0+406.2 to 0+632.2 on
// both sides): the diverges and merges of either side with the dialog's
// defaults, each with its gore towards J1, a roundabout access and a
// second at-grade intersection. A left diverge at 0+650 cut the main
// road's pavement back in its gore where J1's lane ended: of two widenings
// of one line that meet only the first counts, so the cut was lost and the
// main road stayed 1.50 m wider to its end (2.25 m its formation); J1
// edited afterwards found the diverge's cut in its reach and built no lane
// at all.
struct JunctionBesideJ1;

struct TJunctionBeside {
    const char* Name;
    std::function<void(JunctionBesideJ1&)> Build;
};

struct JunctionBesideJ1 : JunctionUndoTable {
    const TJunctionBeside& Beside() const;

    // A straight road across the main road at its station S, 200 m long,
    // recalculated from the menu.
    TRoad* AcrossTheMainRoad(double S)
    {
        TRoad* road = Horiz().NewRoad(true);
        for (const double side : {100.0, -100.0}) {
            TRoadPI* pi = road->NewPI();
            const TRealPoint p = AxisPoint(*Road, S, side);
            pi->X = p.xi;
            pi->Y = p.yi;
            pi->KorType = KorClassic;
            pi->DefaultElements();
        }
        road->Calculate();
        Recalculate(*road);
        return road;
    }
    // New At-grade Intersection where such a road crosses the main road at
    // its station S.
    void IntersectionAcross(double S)
    {
        TRoad* across = AcrossTheMainRoad(S);
        ASSERT_TRUE(across && across->Calculated);
        const auto at = Crossings(*Road, *across);
        ASSERT_EQ(at.size(), 1u);
        NewJunction(false, at.front());
    }
    // J1's dialog, its third quarter's first radius (30) typed as 35, OK.
    void J1Edited()
    {
        TIntersection& j1 = *Horiz().InterSectionList.front();
        ASSERT_NO_FATAL_FAILURE(SpecificationsInTheProperties(j1, [](QDialog& d) {
            auto& f = dynamic_cast<TIntersectionSpecsForm&>(d);
            EXPECT_EQ(f.F[2]->GetCornerType(), Aashto3);
            EXPECT_EQ(f.F[2]->ed4R1->text(), "30");
            f.F[2]->ed4R1->setText("35");
            return int(QDialog::Accepted);
        }));
        ASSERT_DOUBLE_EQ(j1.Options[3].AashtoRadius1, 35);
    }
    // The English sample opened afresh (its copy of the last one gone).
    void OpenAgain()
    {
        while (!MainFormList.empty())
            delete MainFormList.back();
        Form = nullptr;
        Plan = nullptr;
        Locked = false;
        std::filesystem::remove(Root / "Sample_EN.qzw");
        ASSERT_NO_FATAL_FAILURE(OpenEnglishSample());
    }
    // The main road's pavement and formation width diagrams.
    std::map<int32_t, std::vector<std::pair<double, double>>> Widths() const { return WidthsOf(*Road); }
    void ExpectOwnWidthsPastTheJunctions(const std::string& Step) { ExpectOwnWidthsPastItsJunctions(*Road, Step); }
};

const TJunctionBeside JunctionsBeside[] = {
    {"LeftDivergeAfterJ1", [](JunctionBesideJ1& t) { t.NewInterchange(650, false); }},
    {"RightMergeAfterJ1", [](JunctionBesideJ1& t) { t.NewInterchange(650, true, -3); }},
    {"LeftMergeBeforeJ1", [](JunctionBesideJ1& t) { t.NewInterchange(370, true); }},
    {"RightDivergeBeforeJ1", [](JunctionBesideJ1& t) { t.NewInterchange(370, false, -3); }},
    // The same from Road > New Road with Right Diverge/Left Merge.
    {"RightDivergeBeforeJ1FromTheRightCommand",
     [](JunctionBesideJ1& t) { t.NewInterchange(370, false, -3, "mi_NewDivergeRight"); }},
    {"LeftMergeBeforeJ1FromTheRightCommand",
     [](JunctionBesideJ1& t) { t.NewInterchange(370, true, 3, "mi_NewDivergeRight"); }},

    {"RoundaboutAccessAfterJ1",
     [](JunctionBesideJ1& t) {
         TRoad* ring = t.RingCentredOn(*t.Road, 700);
         ASSERT_NE(ring, nullptr);
         const auto at = t.Crossings(*t.Road, *ring);
         ASSERT_EQ(at.size(), 2u);
         t.NewJunction(true, at.front());
     }},
    // The access at the crossing nearer J1, the road running on through
    // the ring towards it.
    {"RoundaboutAccessBeforeJ1",
     [](JunctionBesideJ1& t) {
         TRoad* ring = t.RingCentredOn(*t.Road, 320);
         ASSERT_NE(ring, nullptr);
         const auto at = t.Crossings(*t.Road, *ring);
         ASSERT_EQ(at.size(), 2u);
         t.NewJunction(true, at.back());
     }},
    {"IntersectionAfterJ1", [](JunctionBesideJ1& t) { t.IntersectionAcross(770); }},
    {"IntersectionBeforeJ1", [](JunctionBesideJ1& t) { t.IntersectionAcross(265); }},
};

const TJunctionBeside& JunctionBesideJ1::Beside() const { return JunctionsBeside[GetParam()]; }

// The junction built beside J1 keeps J1's lanes, ends its own, and leaves
// nothing for a batch of the sections to change.
TEST_P(JunctionBesideJ1, KeepsJ1sLanesAndGivesTheMainRoadItsOwnWidthPastItsReach)
{
    ASSERT_NO_FATAL_FAILURE(OpenEnglishSample());
    const auto sample = Widths();
    ASSERT_NO_FATAL_FAILURE(Beside().Build(*this));
    for (const auto& i : Horiz().InterChangeList)
        RecordProperty("Interchange", std::to_string(i->DivergeRec.SrcSide) + (i->DivergeRec.Diverge ? " diverge" : " merge") +
                                          (i->DivergeRec.DstApoklisi ? " lane before " : " lane after ") +
                                          std::to_string(i->DivergeRec.Xth));
    ExpectOwnWidthsPastTheJunctions("built");
    // J1's lanes as the sample has them, up to the new junction's reach.
    double reach = 1e300, reachEnd = -1e300;
    for (const auto& d : Road->DiaplatList)
        if (d->CreatedBy && d->CreatedBy != Horiz().InterSectionList.front().get()) {
            reach = std::min(reach, d->Xth1);
            reachEnd = std::max(reachEnd, d->Xth2);
        }
    const auto now = Widths();
    for (const auto& [code, points] : sample)
        for (const auto& [x, w] : points)
            if (x > 400 && x < 640 && (x < reach - 0.001 || x > reachEnd + 0.001)) {
                const auto& n = now.at(code);
                const auto at = std::find_if(n.begin(), n.end(), [&](const auto& p) { return std::fabs(p.first - x) < 1e-6; });
                EXPECT_TRUE(at != n.end() && std::fabs(at->second - w) < 0.001)
                    << "diagram " << code << ": J1's point " << x << " / " << w << " is gone";
            }
    ExpectBatchChangesNothing("built");
}

// J1 edited with the junction beside it: the main road's width diagrams
// are those J1 edited first and the junction built after it give, J1's
// lanes and the junction's each ending, and a batch changes nothing.
TEST_P(JunctionBesideJ1, J1EditedBesideItKeepsItsLanesAsWhenBuiltFirst)
{
    ASSERT_NO_FATAL_FAILURE(OpenEnglishSample());
    ASSERT_NO_FATAL_FAILURE(J1Edited());
    ASSERT_NO_FATAL_FAILURE(Beside().Build(*this));
    const auto oneAtATime = Widths();
    ASSERT_NO_FATAL_FAILURE(OpenAgain());
    ASSERT_NO_FATAL_FAILURE(Beside().Build(*this));
    const auto built = StoredAreas();
    ASSERT_NO_FATAL_FAILURE(J1Edited());
    // How far the edit moved the main road's areas, recorded.
    double moved = 0;
    for (const auto& [name, areas] : StoredAreas())
        for (const auto& [code, v] : areas)
            if (const auto b = built.find(name); b != built.end() && b->second.count(code))
                moved = std::max(moved, std::fabs(b->second.at(code).first - v.first));
    RecordProperty("LargestAreaMovedByTheEdit", std::to_string(moved));
    ExpectOwnWidthsPastTheJunctions("J1 edited");
    const auto edited = Widths();
    for (const auto& [code, points] : oneAtATime) {
        const auto& e = edited.at(code);
        EXPECT_EQ(e.size(), points.size()) << "diagram " << code;
        for (size_t i = 0; i < std::min(e.size(), points.size()); ++i)
            EXPECT_TRUE(std::fabs(e[i].first - points[i].first) < 0.001 && std::fabs(e[i].second - points[i].second) < 0.001)
                << "diagram " << code << " point " << i << ": " << e[i].first << " / " << e[i].second << " edited, "
                << points[i].first << " / " << points[i].second << " built one at a time";
    }
    ExpectBatchChangesNothing("J1 edited");
}

// A lane with the defaults that would run through J1's lanes (a diverge
// or a merge of either command whose 210 m lie over J1's reach) is refused
// with a word: its taper met J1's lane and was lost, so that the main road
// stayed a lane wider, or narrower, to its end. Nothing changes, no step.
struct LaneOverJ1 : JunctionBesideJ1 {};

TEST_F(LaneOverJ1, WithTheDefaultsIsRefusedWithAWordAndChangesNothing)
{
    struct TLane {
        const char* Name;
        double Station;
        bool Merge;
        double Side;
        const char* Entry;
    };
    const TLane lanes[] = {
        {"right diverge at 0+650 from the right command", 650, false, -3, "mi_NewDivergeRight"},
        {"left merge at 0+650 from the right command", 650, true, 3, "mi_NewDivergeRight"},
        {"left diverge at 0+370 from the left command", 370, false, 3, "mi_NewDivergeLeft"},
        {"right merge at 0+370 from the left command", 370, true, -3, "mi_NewDivergeLeft"},
    };
    const std::string refused = TranslateText("Επικάλυψη με άλλο κόμβο, ο κόμβος δεν θα εισαχθεί.");
    for (const TLane& lane : lanes) {
        SCOPED_TRACE(lane.Name);
        ASSERT_NO_FATAL_FAILURE(OpenAgain());
        const auto before = Blocks();
        const int steps = Form->Project->OrizUndo->BlockCount();
        bool asked = false;
        Plan->ExecDialog = [&](QDialog& d) {
            auto* f = dynamic_cast<TDivergeForm*>(&d);
            if (!f)
                return int(QDialog::Rejected);
            (lane.Merge ? f->radTypeMerge : f->radTypeDiverge)->setChecked(true);
            asked = true;
            return int(QDialog::Accepted);
        };
        Plan->Grx()->ClearSelected();
        Road->SelectItem();
        Plan->Grx()->SetCurrentItem(Road);
        ASSERT_NO_FATAL_FAILURE(ClickCommand(lane.Entry, AxisPoint(*Road, lane.Station, lane.Side)));
        Plan->ExecDialog = nullptr;
        EXPECT_TRUE(asked);
        EXPECT_TRUE(Horiz().InterChangeList.empty());
        EXPECT_EQ(std::count_if(Messages.begin(), Messages.end(),
                                [&](const TMessageRequest& m) { return m.Text == refused; }),
                  1)
            << MessageTexts();
        EXPECT_EQ(Form->Project->OrizUndo->BlockCount(), steps) << "no step";
        EXPECT_TRUE(Blocks() == before) << "nothing changed";
    }
}

struct NewDivergeBranch : JunctionUndoTable {};

// The command on the main road with its point typed 500 m from the road:
// the dialog opened at a station of the road. It is refused with a word,
// no dialog, no step, nothing changed.
TEST_P(NewDivergeBranch, APointFarFromTheRoadIsRefusedWithAWord)
{
    ASSERT_NO_FATAL_FAILURE(Open("Sample_EN.qzw", "Main alignment"));
    const auto before = Blocks();
    const int steps = Form->Project->OrizUndo->BlockCount();
    bool asked = false;
    Plan->ExecDialog = [&](QDialog&) {
        asked = true;
        return int(QDialog::Rejected);
    };
    Plan->Grx()->ClearSelected();
    Road->SelectItem();
    Plan->Grx()->SetCurrentItem(Road);
    const char* entry = GetParam() == 1 ? "mi_NewDivergeRight" : "mi_NewDivergeLeft";
    ASSERT_NO_FATAL_FAILURE(ClickCommand(entry, AxisPoint(*Road, 1801, GetParam() == 1 ? -500 : 500)));
    Plan->ExecDialog = nullptr;
    EXPECT_FALSE(asked) << "no dialog";
    const std::string refused = TranslateText("Ο κόμβος είναι εκτός δρόμου και δεν θα εισαχθεί.");
    EXPECT_EQ(std::count_if(Messages.begin(), Messages.end(),
                            [&](const TMessageRequest& m) { return m.Text == refused; }),
              1)
        << MessageTexts();
    EXPECT_TRUE(Horiz().InterChangeList.empty());
    EXPECT_EQ(Form->Project->OrizUndo->BlockCount(), steps) << "no step";
    EXPECT_TRUE(Blocks() == before) << "nothing changed";
}

// Road > New Road with Left Diverge/Right Merge makes the branch without
// cross-section stations, so that the command's own dialog can still change
// its geometry; the interchange's pop-up entry "Insert the interchange's
// sections on the branch" gives them. The branch was left with no stations,
// no profile and no sections, and nothing said so: the command now says at
// its end that the branch has no stations yet and names the entry, and the
// entry is one step of its name after which the profile and the sections
// windows offer the branch.
struct TDivergeBranchStations {
    const char* Name;
    double Station;
    bool Merge;
    double Side;
    std::function<void(TDivergeForm&)> Values;
};

const TDivergeBranchStations DivergeBranchStations[] = {
    {"LeftDivergeAt1801WithTheDefaults", 1801, false, 3, {}},
    {"RightMergeAt1396WithTheDefaults", 1396.858, true, -3, {}},
    {"LeftDivergeAt1801WithOtherValues", 1801, false, 3,
     [](TDivergeForm& f) {
         f.edDstRadius->setText("95");
         f.edD1Length->setText("35");
         f.edDstRoadWidth->setText("4.25");
     }},
    {"RightMergeAt1396WithOtherValues", 1396.858, true, -3,
     [](TDivergeForm& f) {
         f.edDstRadius->setText("110");
         f.edD1Length->setText("30");
     }},
};

struct NewDivergeBranchStations : JunctionUndoTable {
    const TDivergeBranchStations& Case() const { return DivergeBranchStations[GetParam()]; }
    // The entry of the main window's road list of a work window for the
    // road set, when it offers one.
    QAction* WindowEntry(const char* Kind, const TRoadSet& Of) const
    {
        return Form->findChild<QAction*>(QString(Kind) + QString::number(Of.Id));
    }
};

TEST_P(NewDivergeBranchStations, TheCommandSaysTheBranchHasNoStationsAndThePopupEntryGivesThemInOneStep)
{
    ASSERT_NO_FATAL_FAILURE(Open("Sample_EN.qzw", "Main alignment"));
    Plan->ClearOrizMessages();
    Plan->ClearMsg(3);
    ASSERT_NO_FATAL_FAILURE(NewInterchange(Case().Station, Case().Merge, Case().Side, "mi_NewDivergeLeft", Case().Values));
    TInterchange& inter = *Horiz().InterChangeList.back();
    TRoad* branch = inter.DivergeRoad();
    ASSERT_NE(branch, nullptr);
    ASSERT_TRUE(branch->Calculated) << Plan->MessagesText();
    TRoadSet* set = branch->GetRoadSet();
    ASSERT_NE(set, nullptr);
    if (Case().Values) {
        EXPECT_NEAR(inter.DivergeRec.D1Length, Case().Merge ? 30 : 35, 1e-9);
    }
    // The command leaves the branch without stations, and says so where the
    // user looks: the Messages and the status bar name the pop-up entry.
    EXPECT_TRUE(branch->DiaPlaceList.empty());
    const std::string said = TranslateTextFmt(
        "Ο κλάδος «%s» δεν έχει ακόμη διατομές: τις δίνει η εντολή «%s» του αναδυόμενου μενού του κόμβου.",
        {branch->Name(), TranslateText("Εισαγωγή διατομών κόμβου στον κλάδο")});
    EXPECT_NE(Plan->MessagesText().find(said), std::string::npos) << Plan->MessagesText();
    EXPECT_EQ(Plan->CurrentMsgArray()[3].s, said) << "the status bar";
    EXPECT_EQ(WindowEntry("mi_ShowLseRoadPopup", *set), nullptr);
    EXPECT_EQ(WindowEntry("mi_ShowSecRoadPopup", *set), nullptr);
    // The branch picked in the plan and the profile's or the sections'
    // button: the window shows another road, and the plan says why.
    const std::string none = TranslateTextFmt(
        "Ο δρόμος «%s» δεν έχει ακόμη διατομές, γι' αυτό δεν έχει μηκοτομή ούτε διατομές να δείξει.",
        {branch->Name()});
    for (const char* button : {"tlbLse", "tlbSec"}) {
        // On its vertex away from the main road.
        const TRoadPI* a = branch->iPI(0);
        const TRoadPI* b = branch->iPI(-1);
        const bool last = std::hypot(b->X - inter.X, b->Y - inter.Y) > std::hypot(a->X - inter.X, a->Y - inter.Y);
        const TRealPoint on{last ? b->X : a->X, last ? b->Y : a->Y};
        Plan->Grx()->ClearSelected();
        ClickAt(on.xi, on.yi);
        ASSERT_EQ(Plan->Grx()->CurrentItem(), branch) << "the click picks the branch";
        Plan->ClearOrizMessages();
        Plan->ClearMsg(3);
        Form->Action(button)->trigger();
        Pump();
        EXPECT_NE(Plan->MessagesText().find(none), std::string::npos) << button << "\n" << Plan->MessagesText();
        EXPECT_EQ(Plan->CurrentMsgArray()[3].s, none) << button << ": the status bar";
        Form->Action("tlbOriz")->trigger();
        Pump();
    }

    // The interchange picked on its handle's ring, and the entries chosen
    // by a right click there: the main road's stations at the
    // interchange's points first, as the branch's follow them.
    TUndo& undo = *Form->Project->OrizUndo;
    ASSERT_NE(inter.HandleX, Undefined);
    const auto pick = [&] {
        Plan->Grx()->ClearSelected();
        ClickAt(inter.HandleX + 4.25, inter.HandleY);
        ASSERT_EQ(Plan->Grx()->CurrentItem(), &inter) << "the click picks the interchange";
    };
    ASSERT_NO_FATAL_FAILURE(pick());
    const size_t mainStations = Road->DiaPlaceList.size();
    ASSERT_NO_FATAL_FAILURE(ChooseInPopupAt(inter.HandleX + 4.25, inter.HandleY, 431));
    EXPECT_GT(Road->DiaPlaceList.size(), mainStations) << "the main road's interchange stations";
    ASSERT_FALSE(undo.UndoCaptions().empty());
    EXPECT_EQ(undo.UndoCaptions().front(), TranslateText("Εισαγωγή διατομών κόμβου στον κύριο"));
    EXPECT_TRUE(branch->DiaPlaceList.empty());
    const auto before = Blocks();
    const int steps = undo.BlockCount();
    ASSERT_NO_FATAL_FAILURE(pick());
    ASSERT_NO_FATAL_FAILURE(ChooseInPopupAt(inter.HandleX + 4.25, inter.HandleY, 435));
    RecordProperty("BranchStations", std::to_string(branch->DiaPlaceList.size()));
    EXPECT_GT(branch->DiaPlaceList.size(), 3u) << "the branch has its stations";
    const size_t dependent = std::count_if(branch->DiaPlaceList.begin(), branch->DiaPlaceList.end(),
                                           [](const auto& d) { return d->Dependence != 0; });
    EXPECT_GT(dependent, 0u) << "stations taken across both roads";
    EXPECT_EQ(undo.BlockCount(), steps + 1) << "one step";
    ASSERT_FALSE(undo.UndoCaptions().empty());
    EXPECT_EQ(undo.UndoCaptions().front(), TranslateText("Εισαγωγή διατομών κόμβου στον κλάδο"));
    EXPECT_TRUE(Form->Project->Modified());
    // The profile and the sections windows offer the branch, with its
    // sections one for each station.
    QAction* profile = WindowEntry("mi_ShowLseRoadPopup", *set);
    QAction* sections = WindowEntry("mi_ShowSecRoadPopup", *set);
    EXPECT_NE(profile, nullptr) << "the profile window offers the branch";
    EXPECT_NE(sections, nullptr) << "the sections window offers the branch";
    EXPECT_NE(Sections(set), nullptr);
    if (Sections(set)) {
        EXPECT_EQ(AllSections(set).size(), branch->DiaPlaceList.size());
    }
    const auto after = Blocks();
    ASSERT_NE(after, before);
    ExpectUndoRedo(before, after);
    EXPECT_TRUE(branch->DiaPlaceList.empty()) << "Undo takes the stations back";
    EXPECT_EQ(WindowEntry("mi_ShowLseRoadPopup", *set), nullptr);
    EXPECT_EQ(WindowEntry("mi_ShowSecRoadPopup", *set), nullptr);
}

INSTANTIATE_TEST_SUITE_P(EnglishSample, NewDivergeBranchStations,
                         ::testing::Range<size_t>(0, std::size(DivergeBranchStations)),
                         [](const ::testing::TestParamInfo<size_t>& i) { return DivergeBranchStations[i.param].Name; });

// After Undo of a new diverge the status bar and the Messages still said
// its branch had no cross-section stations, and the note stayed after the
// interchange's pop-up entry gave the branch its stations: the note goes
// with the step that made it untrue, in English and in Greek.
struct ABranchStationsNote : NewDivergeBranchStations {
    bool Greek() const { return GetParam() == 1; }
    bool Shown(const std::string& Note) const
    {
        return Plan->MessagesText().find(Note) != std::string::npos || Plan->CurrentMsgArray()[3].s == Note;
    }
};

TEST_P(ABranchStationsNote, GoesWithTheUndoOfTheDivergeAndWithTheStationsGiven)
{
    if (Greek())
        SetTranslationLanguages("EL", "EL");
    ASSERT_NO_FATAL_FAILURE(Open("Sample_EN.qzw", "Main alignment"));
    const auto note = [](const TRoad& Branch) {
        return TranslateTextFmt(
            "Ο κλάδος «%s» δεν έχει ακόμη διατομές: τις δίνει η εντολή «%s» του αναδυόμενου μενού του κόμβου.",
            {Branch.Name(), TranslateText("Εισαγωγή διατομών κόμβου στον κλάδο")});
    };
    const auto trigger = [&](const char* Name) {
        Form->Action(Name)->trigger();
        Pump();
    };
    ASSERT_NO_FATAL_FAILURE(NewInterchange(1801, false, 3, "mi_NewDivergeLeft"));
    const std::string first = note(*Horiz().InterChangeList.back()->DivergeRoad());
    ASSERT_TRUE(Shown(first)) << Plan->MessagesText();
    trigger("mi_Undo");
    EXPECT_FALSE(Shown(first)) << "Undo took the branch away\n"
                               << Plan->MessagesText() << "status: " << Plan->CurrentMsgArray()[3].s;
    trigger("mi_Redo");
    trigger("mi_Undo");
    EXPECT_FALSE(Shown(first)) << Plan->MessagesText();

    ASSERT_NO_FATAL_FAILURE(NewInterchange(1801, false, 3, "mi_NewDivergeLeft"));
    TInterchange& inter = *Horiz().InterChangeList.back();
    const std::string said = note(*inter.DivergeRoad());
    ASSERT_TRUE(Shown(said)) << Plan->MessagesText();
    const auto choose = [&](int Entry) {
        Plan->Grx()->ClearSelected();
        ClickAt(inter.HandleX + 4.25, inter.HandleY);
        ASSERT_EQ(Plan->Grx()->CurrentItem(), &inter) << "the click picks the interchange";
        ASSERT_NO_FATAL_FAILURE(ChooseInPopupAt(inter.HandleX + 4.25, inter.HandleY, Entry));
    };
    ASSERT_NO_FATAL_FAILURE(choose(431));
    EXPECT_TRUE(Shown(said)) << "the main road's stations leave the branch without its own\n" << Plan->MessagesText();
    ASSERT_NO_FATAL_FAILURE(choose(435));
    ASSERT_FALSE(inter.DivergeRoad()->DiaPlaceList.empty());
    EXPECT_FALSE(Shown(said)) << "the branch has its stations\n"
                              << Plan->MessagesText() << "status: " << Plan->CurrentMsgArray()[3].s;
}

INSTANTIATE_TEST_SUITE_P(EnglishAndGreek, ABranchStationsNote, ::testing::Values<size_t>(0, 1),
                         [](const ::testing::TestParamInfo<size_t>& i) { return i.param ? "Greek" : "English"; });

// Delete on the Main alignment's P7 left the road drawn dashed and said
// nothing: only Recalculate Road told why ("Curves overlap between PIs
// P7, P8: ...", "The calculation of intersection J1 failed."), and then
// left a step that changed nothing Save writes. Every plan edit that
// recalculates a road and leaves it uncalculated now says why at once, in
// the Messages and in the status bar, and Recalculate Road after it,
// which finds the road as the edit left it, is no step.
struct TUncalculatingEdit {
    const char* Name;
    std::function<void(PlanEditFresh&)> Edit;
    // The steps the edit makes (X and Y typed are two).
    int Steps = 1;
};

void PickVertex(PlanEditFresh& T, const std::string& Name, QWidget*& Control, int& Index)
{
    Index = T.Vertex(Name);
    ASSERT_GE(Index, 0) << Name;
    const double x = T.Road->iPI(Index)->X, y = T.Road->iPI(Index)->Y;
    Control = T.PlanAround(x, y);
    const QPoint p = Pixel(*T.Plan->Grx(), x, y);
    QTest::mouseMove(Control, p);
    QTest::mouseClick(Control, Qt::LeftButton, {}, p);
    Pump();
    ASSERT_EQ(T.Plan->Grx()->CurrentItem(), T.Road);
    ASSERT_EQ(T.Plan->Grx()->CurrentData.Item, Index);
}

// The point 20 m past P7 on its tangent towards P8 (vertex P8 of the
// road), 5 m beside it: P8 put there leaves no room for the curves.
TRealPoint BesideP7(PlanEditFresh& T, int P8)
{
    const TRoadPI& a = *T.Road->iPI(P8 - 1);
    const TRoadPI& b = *T.Road->iPI(P8);
    const double l = std::hypot(b.X - a.X, b.Y - a.Y);
    return {a.X + (b.X - a.X) / l * 20 - (b.Y - a.Y) / l * 5, a.Y + (b.Y - a.Y) / l * 20 + (b.X - a.X) / l * 5};
}

const TUncalculatingEdit UncalculatingEdits[] = {
    {"P7DeletedWithTheDeleteKey",
     [](PlanEditFresh& T) {
         QWidget* control = nullptr;
         int i = -1;
         ASSERT_NO_FATAL_FAILURE(PickVertex(T, PINamePrefix + "7", control, i));
         QTest::keyClick(control, Qt::Key_Delete);
         Pump();
     }},
    {"P7DeletedWithEditDelete",
     [](PlanEditFresh& T) {
         QWidget* control = nullptr;
         int i = -1;
         ASSERT_NO_FATAL_FAILURE(PickVertex(T, PINamePrefix + "7", control, i));
         T.Form->Action("mi_Del")->trigger();
         Pump();
     }},
    {"P8DraggedBesideP7",
     [](PlanEditFresh& T) {
         const int i = T.Vertex(PINamePrefix + "8");
         ASSERT_GT(i, 0);
         const TRoadPI& b = *T.Road->iPI(i);
         const TRealPoint p = BesideP7(T, i);
         ASSERT_NO_FATAL_FAILURE(T.MoveHandle(b.X, b.Y, p.xi - b.X, p.yi - b.Y, 0));
     }},
    // A vertex put in 10% along P7's tangent towards P8, 3 m beside it, with
    // the pop-up menu's extension towards the end from P7 and a click.
    {"VertexInsertedAfterP7",
     [](PlanEditFresh& T) {
         int i = -1;
         QWidget* control = T.SelectVertex(PINamePrefix + "7", i);
         ASSERT_NE(control, nullptr);
         const int count = T.Road->PICount();
         const TRoadPI& a = *T.Road->iPI(i);
         const TRoadPI& b = *T.Road->iPI(i + 1);
         const double l = std::hypot(b.X - a.X, b.Y - a.Y);
         const double x = a.X + (b.X - a.X) * 0.1 - (b.Y - a.Y) / l * 3;
         const double y = a.Y + (b.Y - a.Y) * 0.1 + (b.X - a.X) / l * 3;
         ASSERT_NO_FATAL_FAILURE(T.ChooseInPopupAt(a.X, a.Y, 440));
         ASSERT_EQ(T.Plan->MouseFunc(), 401);
         QWidget* view = T.PlanAround(x, y);
         const QPoint q = Pixel(*T.Plan->Grx(), x, y);
         QTest::mouseMove(view, q);
         QTest::mouseClick(view, Qt::LeftButton, {}, q);
         QTest::mouseClick(view, Qt::RightButton, {}, q);
         Pump();
         ASSERT_EQ(T.Plan->MouseFunc(), 0);
         ASSERT_EQ(T.Road->PICount(), count + 1);
     }},
    // P8 put 20 m past P7 on its tangent, 5 m beside it, by its coordinates
    // typed in the Road Vertex Table and OK.
    {"P8BesideP7InTheVertexTable",
     [](PlanEditFresh& T) {
         const int i = T.Vertex(PINamePrefix + "8");
         ASSERT_GT(i, 0);
         const TRealPoint p = BesideP7(T, i);
         ASSERT_TRUE(vialtro::testing::TypeVertexInTheTable(*T.Plan, *T.Road, i, p.xi, p.yi)) << "the table is shown";
     }},
    // P8's X and then its Y typed in the Properties panel, to the same
    // point: the road is left uncalculated by the Y at the latest.
    {"P8BesideP7InTheProperties",
     [](PlanEditFresh& T) {
         const int i = T.Vertex(PINamePrefix + "8");
         ASSERT_GT(i, 0);
         const TRealPoint p = BesideP7(T, i);
         ASSERT_NO_FATAL_FAILURE(T.TypeInTheProperties(PINamePrefix + "8", "X", p.xi, false));
         T.Plan->ClearOrizMessages();
         T.Plan->ClearMsg(3);
         // Picked afresh (a click on the picked vertex would pick up its
         // handle).
         T.Plan->Grx()->ClearSelected();
         ASSERT_NO_FATAL_FAILURE(T.TypeInTheProperties(PINamePrefix + "8", "Y", p.yi, false));
     },
     2},
    {"P7RadiusInTheVertexDialog",
     [](PlanEditFresh& T) {
         const int i = T.Vertex(PINamePrefix + "7");
         ASSERT_GE(i, 0);
         auto dialog = std::make_unique<TKoryfhForm>(T.Form);
         dialog->ShowVertex(*T.Road->iPI(i));
         dialog->edWay1_R->setText("20000");
         dialog->edWay1_R->setModified(true);
         emit dialog->edWay1_R->textEdited(dialog->edWay1_R->text());
         dialog->ApplyButton->click();
         Pump();
         dialog->hide();
     }},
};

// Each edit on the English sample and on the Greek one, whose vertices are
// named with the prefix of its language.
struct AnEditThatLeavesTheRoadUncalculated : PlanEditFresh,
                                             ::testing::WithParamInterface<std::tuple<size_t, const char*>> {};

TEST_P(AnEditThatLeavesTheRoadUncalculated, SaysWhyAtOnceAndRecalculateRoadAfterItIsNoStep)
{
    const TUncalculatingEdit& edit = UncalculatingEdits[std::get<0>(GetParam())];
    const bool english = std::string(std::get<1>(GetParam())) == "EN";
    ASSERT_NO_FATAL_FAILURE(english ? Open("Sample_EN.qzw", "Main alignment") : Open());
    ASSERT_TRUE(Road->Calculated);
    Plan->ClearOrizMessages();
    Plan->ClearMsg(3);
    const size_t steps = Form->Project->OrizUndo->UndoCaptions().size();
    // The sample's vertices are named with its language's prefix, which the
    // deletion's renumbering follows (as that language's interface has it).
    const std::string prefix = std::exchange(PINamePrefix, english ? "P" : "Κ");
    struct TPrefixBack {
        std::string Prefix;
        ~TPrefixBack() { PINamePrefix = Prefix; }
    } prefixBack{prefix};
    ASSERT_NO_FATAL_FAILURE(edit.Edit(*this));
    ASSERT_FALSE(Road->Calculated) << "the edit leaves the road uncalculated\n" << RoadMessages();
    ASSERT_EQ(Form->Project->OrizUndo->UndoCaptions().size(), steps + edit.Steps)
        << "the edit is a step: " << ::testing::PrintToString(Form->Project->OrizUndo->UndoCaptions());
    const std::string why = Road->UncalculatedReason();
    ASSERT_FALSE(why.empty());
    const std::string shown = Plan->MessagesText();
    EXPECT_NE(shown.find(why), std::string::npos) << "the Messages say why\n" << shown;
    EXPECT_EQ(Plan->CurrentMsgArray()[3].s, why) << "the status bar says why";
    // J1 (Κ1 in the Greek sample) lies on the road: its failure is said
    // too, whatever the route.
    const std::string junction =
        TranslateTextFmt("Ο υπολογισμός του κόμβου %s απέτυχε.", {english ? "J1" : "Κ1"});
    EXPECT_NE(shown.find(junction), std::string::npos) << shown;
    if (std::string(edit.Name).find("P7Deleted") == 0) {
        // The curves that meet where P7 was, on the 340 m tangent between
        // the vertices that the renumbering named P7 and P8 (the message
        // named them P8, P9 as they were before it).
        const int i = Vertex(PINamePrefix + "7");
        ASSERT_GT(i, 0);
        ASSERT_EQ(Road->GetKorName(i + 1), PINamePrefix + "8");
        const TRoadPI& a = *Road->iPI(i);
        const TRoadPI& b = *Road->iPI(i + 1);
        const std::string overlap =
            TranslateTextFmt("Επικάλυψη καμπυλών ανάμεσα στις κορυφές %s, %s", {PINamePrefix + "7", PINamePrefix + "8"}) +
            ": 144.15 + 206.79 = 350.94 > " + FixedText(std::hypot(b.X - a.X, b.Y - a.Y), 3);
        EXPECT_EQ(why, TranslateTextFmt("[Λάθος] %s", {overlap}));
        EXPECT_EQ(FixedText(std::hypot(b.X - a.X, b.Y - a.Y), 3), "340.000");
    }
    // Recalculate Road finds the road as the edit left it: it says the same
    // and is no step.
    const auto edited = Blocks();
    Plan->ClearOrizMessages();
    Plan->Grx()->ClearSelected();
    Plan->Grx()->SetCurrentItem(Road);
    Plan->Command("mi_RecalcRoad")->trigger();
    Pump();
    EXPECT_FALSE(Road->Calculated);
    EXPECT_EQ(Road->UncalculatedReason(), why);
    EXPECT_NE(Plan->MessagesText().find(why), std::string::npos) << Plan->MessagesText();
    EXPECT_TRUE(Blocks() == edited) << "nothing Save writes changed";
    EXPECT_EQ(Form->Project->OrizUndo->UndoCaptions().size(), steps + edit.Steps)
        << "a recalculation that changed nothing";
    // Undo takes the edit back: the road is calculated as the file holds it.
    for (int i = 0; i < edit.Steps; ++i) {
        Form->Action("mi_Undo")->trigger();
        Pump();
    }
    EXPECT_TRUE(Road->Calculated);
    EXPECT_NE(Plan->CurrentMsgArray()[3].s, why) << "the status bar still says why the calculated road is not";
    // The Messages kept the failure's lines under a road Undo gave back
    // calculated: they go with the reason in the status bar.
    EXPECT_EQ(Plan->MessagesText().find(why), std::string::npos) << Plan->MessagesText();
    EXPECT_EQ(Plan->MessagesText().find(junction), std::string::npos) << Plan->MessagesText();
    // Redo leaves it uncalculated again and says why, as the edit did (it
    // brought the dashed road back with the Messages empty and the status
    // bar silent); Recalculate Road says why once more; the Undo after it
    // takes the reason away again.
    for (int i = 0; i < edit.Steps; ++i) {
        Form->Action("mi_Redo")->trigger();
        Pump();
    }
    ASSERT_FALSE(Road->Calculated);
    EXPECT_EQ(Road->UncalculatedReason(), why);
    EXPECT_NE(Plan->MessagesText().find(why), std::string::npos) << "Redo says why\n" << Plan->MessagesText();
    EXPECT_NE(Plan->MessagesText().find(junction), std::string::npos) << Plan->MessagesText();
    EXPECT_EQ(Plan->CurrentMsgArray()[3].s, why) << "the status bar says why after Redo";
    Plan->Grx()->ClearSelected();
    Plan->Grx()->SetCurrentItem(Road);
    Plan->Command("mi_RecalcRoad")->trigger();
    Pump();
    EXPECT_EQ(Plan->CurrentMsgArray()[3].s, why);
    for (int i = 0; i < edit.Steps; ++i) {
        Form->Action("mi_Undo")->trigger();
        Pump();
    }
    EXPECT_TRUE(Road->Calculated);
    EXPECT_NE(Plan->CurrentMsgArray()[3].s, why);
    EXPECT_EQ(Plan->MessagesText().find(why), std::string::npos) << Plan->MessagesText();
}

// A road left uncalculated, and said so in the status bar, then calculated
// by Recalculate Road: the status bar no longer says it cannot be.
TEST_F(PlanEditFresh, ARoadRecalculatedAfterItsReasonWasShownTakesTheReasonAway)
{
    ASSERT_NO_FATAL_FAILURE(Open("Sample_EN.qzw", "Main alignment"));
    ASSERT_TRUE(Road->Calculated);
    Plan->ClearOrizMessages();
    Plan->ClearMsg(3);
    // P7's radius too large: uncalculated, with its reason.
    const int i = Vertex("P7");
    ASSERT_GE(i, 0);
    auto dialog = std::make_unique<TKoryfhForm>(Form);
    dialog->ShowVertex(*Road->iPI(i));
    const QString radius = dialog->edWay1_R->text();
    dialog->edWay1_R->setText("20000");
    dialog->edWay1_R->setModified(true);
    emit dialog->edWay1_R->textEdited(dialog->edWay1_R->text());
    dialog->ApplyButton->click();
    Pump();
    ASSERT_FALSE(Road->Calculated);
    const std::string why = Road->UncalculatedReason();
    ASSERT_EQ(Plan->CurrentMsgArray()[3].s, why);
    // The radius given back by hand in the same dialog, then Recalculate Road.
    dialog->edWay1_R->setText(radius);
    dialog->edWay1_R->setModified(true);
    emit dialog->edWay1_R->textEdited(dialog->edWay1_R->text());
    dialog->ApplyButton->click();
    Pump();
    dialog->hide();
    Plan->Grx()->ClearSelected();
    Plan->Grx()->SetCurrentItem(Road);
    Plan->Command("mi_RecalcRoad")->trigger();
    Pump();
    ASSERT_TRUE(Road->Calculated) << RoadMessages();
    EXPECT_NE(Plan->CurrentMsgArray()[3].s, why) << "the status bar still says why the calculated road is not";
}

// A road left uncalculated by P8 typed beside P7 in the Properties panel,
// said so in the status bar, then calculated again by the next edit: P8's
// coordinates typed back in the panel, or P8 dragged back with the mouse.
// The status bar kept saying why the road could not be calculated.
void CalculatedAgainByAnEdit(PlanEditFresh& T, bool Dragged)
{
    ASSERT_NO_FATAL_FAILURE(T.Open("Sample_EN.qzw", "Main alignment"));
    ASSERT_TRUE(T.Road->Calculated);
    const int i = T.Vertex("P8");
    ASSERT_GT(i, 0);
    const double x = T.Road->iPI(i)->X, y = T.Road->iPI(i)->Y;
    const TRealPoint p = BesideP7(T, i);
    ASSERT_NO_FATAL_FAILURE(T.TypeInTheProperties("P8", "X", p.xi, false));
    T.Plan->Grx()->ClearSelected();
    ASSERT_NO_FATAL_FAILURE(T.TypeInTheProperties("P8", "Y", p.yi, false));
    ASSERT_FALSE(T.Road->Calculated);
    const std::string why = T.Road->UncalculatedReason();
    ASSERT_FALSE(why.empty());
    ASSERT_EQ(T.Plan->CurrentMsgArray()[3].s, why) << "the status bar says why";
    T.Plan->Grx()->ClearSelected();
    if (Dragged) {
        ASSERT_NO_FATAL_FAILURE(T.MoveHandle(p.xi, p.yi, x - p.xi, y - p.yi, 0));
    } else {
        ASSERT_NO_FATAL_FAILURE(T.TypeInTheProperties("P8", "X", x, false));
        T.Plan->Grx()->ClearSelected();
        ASSERT_NO_FATAL_FAILURE(T.TypeInTheProperties("P8", "Y", y, false));
    }
    ASSERT_TRUE(T.Road->Calculated) << T.RoadMessages();
    EXPECT_NE(T.Plan->CurrentMsgArray()[3].s, why) << "the status bar still says why the calculated road is not";
}

// A new road drawn with the mouse whose curve has no room (the clothoids
// overlap) says why at the end of the drawing, in the status bar; P2's Y
// typed in the Properties panel then gives the curve room and the road is
// calculated. The status bar kept the reason the drawing had shown.
TEST_F(PlanEditFresh, ANewRoadCalculatedByItsNextEditTakesTheReasonAway)
{
    ASSERT_NO_FATAL_FAILURE(Open("Sample_EN.qzw", "Main alignment"));
    // Away from the sample's roads and terrain.
    const double x = 475000, y = 4203000;
    QWidget* control = PlanAround(x, y);
    const size_t roads = Horiz().RoadList.size();
    Plan->Command("mi_NewRoad")->trigger();
    Pump();
    for (const auto& [px, py] : {std::pair{x - 150, y}, std::pair{x, y + 10}, std::pair{x + 150, y}}) {
        const QPoint p = Pixel(*Plan->Grx(), px, py);
        QTest::mouseMove(control, p);
        QTest::mouseClick(control, Qt::LeftButton, {}, p);
        Pump();
    }
    QTest::keyClick(control, Qt::Key_Escape);
    Pump();
    ASSERT_EQ(Horiz().RoadList.size(), roads + 1);
    Road = Horiz().RoadList.back().get();
    ASSERT_FALSE(Road->Calculated) << "P2's curve has no room";
    const std::string why = Road->UncalculatedReason();
    ASSERT_FALSE(why.empty());
    ASSERT_NE(why, TranslateTextFmt("Ο δρόμος (%s) δεν μπορεί να υπολογιστεί.", {Road->Name()}))
        << "the calculation's own reason, not that of a road never calculated";
    ASSERT_EQ(Plan->CurrentMsgArray()[3].s, why) << "the status bar says why";
    Plan->Grx()->ClearSelected();
    ASSERT_EQ(Road->PICount(), 3);
    ASSERT_NO_FATAL_FAILURE(TypeInTheProperties(Road->GetKorName(1), "Y", y + 120, false));
    ASSERT_TRUE(Road->Calculated) << RoadMessages();
    EXPECT_NE(Plan->CurrentMsgArray()[3].s, why) << "the status bar still says why the calculated road is not";
}

// A new road made by each route a user has: drawn with the mouse, typed in
// the input form (X, Tab, Y, Enter), a ring of two clicks, a polygon file
// read. The road was left uncalculated at the end of the route, the status
// bar saying only that it could not be calculated, until Recalculate Road.
// Now it is calculated as Recalculate Road calculates it: a road that can
// be is calculated with its stations, one that cannot says the
// calculation's reason in the Messages and the status bar, and Recalculate
// Road afterwards changes nothing and says the same.
struct TNewRoadRoute {
    const char* Name;
    // The route makes a new road through the given points (a ring: its
    // centre and a point on it).
    std::function<void(PlanEditFresh&, const std::vector<TRealPoint>&)> Make;
    std::vector<TRealPoint> Valid, Invalid;
    // The road is an interchange's branch: its interchange says it was
    // calculated, and the branch comes without stations, which the
    // messages say where to get.
    bool Branch = false;
};

// Away from the sample's roads and terrain.
constexpr double RouteX = 475000, RouteY = 4203000;
const std::vector<TRealPoint> RoomyBend = {{RouteX - 400, RouteY}, {RouteX, RouteY + 150}, {RouteX + 400, RouteY}};
// The clothoids of A 100 on R 200 turn more than the 7.6 degrees of the bend.
const std::vector<TRealPoint> TightBend = {{RouteX - 150, RouteY}, {RouteX, RouteY + 10}, {RouteX + 150, RouteY}};

void ClickPoints(PlanEditFresh& T, const std::vector<TRealPoint>& Points, bool End)
{
    QWidget* control = T.PlanAround(RouteX, RouteY);
    for (const TRealPoint& p : Points) {
        const QPoint q = Pixel(*T.Plan->Grx(), p.xi, p.yi);
        QTest::mouseMove(control, q);
        QTest::mouseClick(control, Qt::LeftButton, {}, q);
        Pump();
    }
    if (End) {
        QTest::keyClick(control, Qt::Key_Escape);
        Pump();
    }
}

const TNewRoadRoute NewRoadRoutes[] = {
    {"Mouse",
     [](PlanEditFresh& T, const std::vector<TRealPoint>& Points) {
         T.Plan->Command("mi_NewRoad")->trigger();
         Pump();
         ClickPoints(T, Points, true);
     },
     RoomyBend, TightBend},
    {"InputForm",
     [](PlanEditFresh& T, const std::vector<TRealPoint>& Points) {
         QWidget* control = T.PlanAround(RouteX, RouteY);
         QTest::mouseMove(control, QPoint(control->width() / 3, control->height() / 3));
         T.Plan->Command("mi_NewRoad")->trigger();
         Pump();
         int forms = 0;
         for (const TRealPoint& p : Points) {
             T.Plan->ExecDialog = [&, p](QDialog& d) {
                 auto* form = dynamic_cast<TInpXYForm*>(&d);
                 if (!form)
                     return int(QDialog::Rejected);
                 ++forms;
                 return vialtro::testing::TypePointInDialog(d, form->edtX, form->edtY, p.xi, p.yi);
             };
             QTest::keyClick(control, Qt::Key_Return);
             Pump();
             T.Plan->ExecDialog = nullptr;
         }
         EXPECT_EQ(forms, int(Points.size()));
         QTest::keyClick(control, Qt::Key_Escape);
         Pump();
     },
     RoomyBend, TightBend},
    // A ring of radius 60; its curves are arcs that always close, so that
    // no ring of two clicks is left uncalculated.
    {"TwoClickRing",
     [](PlanEditFresh& T, const std::vector<TRealPoint>& Points) {
         T.Plan->Command("mi_NewCircularRoad")->trigger();
         Pump();
         ClickPoints(T, Points, false);
     },
     {{RouteX, RouteY}, {RouteX + 60, RouteY}}, {}},
    {"PolygonFile",
     [](PlanEditFresh& T, const std::vector<TRealPoint>& Points) {
         const std::filesystem::path file = T.Root / "new.xyv";
         {
             std::ofstream f(file, std::ios::binary);
             for (size_t i = 0; i < Points.size(); ++i) {
                 const bool inner = i > 0 && i + 1 < Points.size();
                 f << (inner ? 1 : 0) << ",V" << i << ',' << FixedText(Points[i].xi, 3) << ','
                   << FixedText(Points[i].yi, 3) << (inner ? ",100,200,100" : ",") << "\r\n";
             }
         }
         T.Plan->ChooseFile = [&](bool, const std::string&, const std::string&) { return file.string(); };
         T.Plan->Command("mi_LoadAsciiRoad")->trigger();
         Pump();
         T.Plan->ChooseFile = nullptr;
     },
     RoomyBend, TightBend},
    // Road > New Road with Diverge Left/Merge Right: the main road picked,
    // a click 3 m left of it at the first point's X (a station), the
    // dialog's OK with the diverge, its exit radius the first point's Y
    // (0 keeps the dialog's own).
    {"Diverge",
     [](PlanEditFresh& T, const std::vector<TRealPoint>& Points) {
         auto& t = static_cast<JunctionUndoTable&>(T);
         t.Road = dynamic_cast<TRoad*>(t.Form->Project->Horiz->RoadByRoadSetId(t.Set->Id));
         ASSERT_NE(t.Road, nullptr);
         const double radius = Points.front().yi;
         ASSERT_NO_FATAL_FAILURE(t.NewInterchange(Points.front().xi, false, 3, "mi_NewDivergeLeft",
                                                  [radius](TDivergeForm& f) {
                                                      if (radius > 0)
                                                          f.edDstRadius->setText(QString::number(radius));
                                                  }));
     },
     {{1801, 0}}, {{1200, 5}}, true},
};

// In English, as the junctions' table runs (its diverge helper).
struct ANewRoadRoute : JunctionUndoTable {};

TEST_P(ANewRoadRoute, EndsWithTheRoadCalculatedOrTheReasonWhyNot)
{
    const TNewRoadRoute& route = NewRoadRoutes[GetParam()];
    ASSERT_NO_FATAL_FAILURE(Open("Sample_EN.qzw", "Main alignment"));
    for (const bool valid : {true, false}) {
        if (!valid && route.Invalid.empty())
            continue;
        SCOPED_TRACE(valid ? "valid" : "invalid");
        Plan->ClearOrizMessages();
        Plan->ClearMsg(3);
        const size_t roads = Horiz().RoadList.size();
        const size_t steps = Form->Project->OrizUndo->UndoCaptions().size();
        ASSERT_NO_FATAL_FAILURE(route.Make(*this, valid ? route.Valid : route.Invalid));
        ASSERT_EQ(Plan->MouseFunc(), 0) << "the route ended";
        ASSERT_EQ(Horiz().RoadList.size(), roads + 1) << MessageTexts();
        Road = Horiz().RoadList.back().get();
        EXPECT_EQ(Form->Project->OrizUndo->UndoCaptions().size(), steps + 1) << "the new road is one step";
        const std::string shown = Plan->MessagesText(), status = Plan->CurrentMsgArray()[3].s;
        const std::string fallback = TranslateTextFmt("Ο δρόμος (%s) δεν μπορεί να υπολογιστεί.", {Road->Name()});
        EXPECT_EQ(Road->Calculated, valid) << RoadMessages();
        if (valid && route.Branch) {
            const TInterchange& inter = *Horiz().InterChangeList.back();
            EXPECT_EQ(inter.DivergeRoad(), Road);
            EXPECT_NE(shown.find(TranslateTextFmt("Υπολογίστηκε ο κόμβος %s.", {inter.Name})), std::string::npos)
                << shown;
            EXPECT_NE(shown.find(TranslateTextFmt("Ο κλάδος «%s» δεν έχει ακόμη διατομές: τις δίνει η εντολή «%s» "
                                                  "του αναδυόμενου μενού του κόμβου.",
                                                  {Road->Name(), TranslateText("Εισαγωγή διατομών κόμβου στον κλάδο")})),
                      std::string::npos)
                << shown;
            EXPECT_EQ(status.find(fallback), std::string::npos) << status;
        } else if (valid) {
            EXPECT_FALSE(Road->DiaPlaceList.empty()) << "the calculation placed the stations";
            EXPECT_NE(shown.find(TranslateTextFmt("Ο δρόμος (%s) υπολογίστηκε.", {Road->Name()})), std::string::npos)
                << shown;
            EXPECT_EQ(status.find(fallback), std::string::npos) << status;
        } else {
            const std::string why = Road->UncalculatedReason();
            EXPECT_NE(why, fallback) << "the calculation's reason";
            EXPECT_EQ(status, why) << "the status bar says why";
            EXPECT_NE(shown.find(why), std::string::npos) << "the Messages say why\n" << shown;
        }
        // Recalculate Road finds the road as the route left it.
        const auto made = Blocks();
        const std::string why = Road->UncalculatedReason();
        Plan->ClearOrizMessages();
        Plan->Grx()->ClearSelected();
        Plan->Grx()->SetCurrentItem(Road);
        Plan->Command("mi_RecalcRoad")->trigger();
        Pump();
        EXPECT_EQ(Road->Calculated, valid);
        EXPECT_EQ(Road->UncalculatedReason(), why);
        // The profile and the sections keep the number of the calculation
        // they were updated from, which every calculation counts one more.
        // (A branch's recalculation writes its plan otherwise: not a row
        // yet.)
        if (!route.Branch)
            ExpectBlocks(Blocks(), made, "Recalculate Road", {"Lse", "Sec"});
        Plan->Grx()->ClearSelected();
    }
}

INSTANTIATE_TEST_SUITE_P(EnglishSample, ANewRoadRoute, ::testing::Range<size_t>(0, std::size(NewRoadRoutes)),
                         [](const ::testing::TestParamInfo<size_t>& i) { return NewRoadRoutes[i.param].Name; });

// Two vertices typed on the same point make a road of no length, which the
// calculation called calculated: it is refused with its reason and nothing
// is added.
TEST_F(PlanEditFresh, ARoadOfTwoEqualVerticesIsRefusedWithItsReason)
{
    ASSERT_NO_FATAL_FAILURE(Open("Sample_EN.qzw", "Main alignment"));
    const size_t roads = Horiz().RoadList.size(), sets = Form->Project->Manager->RoadSets.size();
    const size_t steps = Form->Project->OrizUndo->UndoCaptions().size();
    ASSERT_NO_FATAL_FAILURE(NewRoadRoutes[1].Make(*this, {{RouteX, RouteY}, {RouteX, RouteY}}));
    EXPECT_EQ(Plan->MouseFunc(), 0);
    EXPECT_EQ(Horiz().RoadList.size(), roads);
    EXPECT_EQ(Form->Project->Manager->RoadSets.size(), sets);
    EXPECT_EQ(Form->Project->OrizUndo->UndoCaptions().size(), steps);
    EXPECT_NE(MessageTexts().find(TranslateText("Ο δρόμος δεν έχει μήκος: όλες οι κορυφές του είναι στο ίδιο σημείο.")),
              std::string::npos)
        << MessageTexts();
}

// A straight road of 300 m with a T at 200 m, then a new intersection for a
// stem 90 m from the T (38 degrees to the north at 290 m, 142 degrees to the
// south at 110 m): its corners overlap the T's widenings and it fails. The
// command said nothing; only a later Recalculate Road said what failed and
// why. Now the command's end says what Recalculate Road says of the
// junction, in the Messages, and its failure in the status bar.
struct TStemRow {
    const char* Name;
    double Station, Angle;
};
const TStemRow StemRows[] = {{"NorthAt290", 290, 38}, {"SouthAt110", 110, -142}};

struct ANewIntersectionBesideAT : PlanEditFresh, ::testing::WithParamInterface<size_t> {
    TRoad* Straight(TRealPoint A, TRealPoint B)
    {
        TRoad* road = Horiz().NewRoad(true);
        for (const TRealPoint& p : {A, B}) {
            TRoadPI* pi = road->NewPI();
            pi->X = p.xi;
            pi->Y = p.yi;
            pi->KorType = KorClassic;
            pi->DefaultElements();
        }
        Plan->Grx()->ClearSelected();
        Plan->Grx()->SetCurrentItem(road);
        Plan->Command("mi_RecalcRoad")->trigger();
        Pump();
        return road;
    }
    // New At-grade Intersection and a click at the point.
    void NewIntersectionAt(TRealPoint At)
    {
        Plan->Grx()->ClearSelected();
        Plan->Command("mi_NewIntersection")->trigger();
        Pump();
        QWidget* control = PlanAround(At.xi, At.yi);
        const QPoint p = Pixel(*Plan->Grx(), At.xi, At.yi);
        QTest::mouseMove(control, p);
        QTest::mouseClick(control, Qt::LeftButton, {}, p);
        Pump();
        ASSERT_EQ(Plan->MouseFunc(), 0) << MessageTexts();
    }
};

TEST_P(ANewIntersectionBesideAT, SaysAtItsEndWhatRecalculateRoadSaysOfIt)
{
    const TStemRow& row = StemRows[GetParam()];
    ASSERT_NO_FATAL_FAILURE(Open("Sample_EN.qzw", "Main alignment"));
    const double x = RouteX, y = RouteY;
    TRoad* main = Straight({x, y}, {x + 300, y});
    // The stems cross the main road's axis by 2 m, so that the axes meet.
    TRoad* t = Straight({x + 200, y - 2}, {x + 200, y + 150});
    const double a = row.Angle * std::numbers::pi / 180;
    TRoad* stem = Straight({x + row.Station - 2 * std::cos(a), y - 2 * std::sin(a)},
                           {x + row.Station + 150 * std::cos(a), y + 150 * std::sin(a)});
    ASSERT_TRUE(main->Calculated && t->Calculated && stem->Calculated);
    ASSERT_NO_FATAL_FAILURE(NewIntersectionAt({x + 200, y}));
    const size_t junctions = Horiz().InterSectionList.size();
    Plan->ClearOrizMessages();
    Plan->ClearMsg(3);
    ASSERT_NO_FATAL_FAILURE(NewIntersectionAt({x + row.Station, y}));
    ASSERT_EQ(Horiz().InterSectionList.size(), junctions + 1) << MessageTexts();
    const TIntersection& made = *Horiz().InterSectionList.back();
    const std::string shown = Plan->MessagesText(), status = Plan->CurrentMsgArray()[3].s;
    // Recalculate Road on the main road: what it says of the new junction.
    Plan->Grx()->ClearSelected();
    Plan->Grx()->SetCurrentItem(main);
    Plan->Command("mi_RecalcRoad")->trigger();
    Pump();
    const std::string failed = TranslateTextFmt("Ο υπολογισμός του κόμβου %s απέτυχε.", {made.Name});
    std::string first;
    for (const TJunctionMessage& m : made.MessageList) {
        EXPECT_NE(shown.find(m.Text), std::string::npos) << "the command's end says " << m.Text << "\n" << shown;
        if (m.Kind == 2 && first.empty())
            first = m.Text;
    }
    ASSERT_NE(Plan->MessagesText().find(failed), std::string::npos)
        << "the junction fails beside the T\n" << Plan->MessagesText();
    EXPECT_NE(shown.find(failed), std::string::npos) << shown;
    EXPECT_EQ(status, first) << "the status bar says what failed";
    // The failed junction deleted with Edit > Delete: the status bar kept
    // reporting its failure; it goes with the step that deleted it.
    ASSERT_FALSE(Plan->CurrentMsgArray()[3].s.empty()) << "the failure is in the status bar";
    const std::string failure = Plan->CurrentMsgArray()[3].s;
    TIntersection* junction = Horiz().InterSectionList.back().get();
    Plan->Grx()->ClearSelected();
    junction->SelectItem();
    Plan->Grx()->SetCurrentItem(junction);
    Answers = {mrYes, mrYes, mrYes};
    Form->Action("mi_Del")->trigger();
    Pump();
    Answers.clear();
    ASSERT_EQ(Horiz().InterSectionList.size(), junctions) << "the junction is deleted\n" << MessageTexts();
    EXPECT_NE(Plan->CurrentMsgArray()[3].s, failure) << "the status bar still reports the deleted junction";
}

INSTANTIATE_TEST_SUITE_P(EnglishSample, ANewIntersectionBesideAT, ::testing::Range<size_t>(0, std::size(StemRows)),
                         [](const ::testing::TestParamInfo<size_t>& i) { return StemRows[i.param].Name; });

// A clothoid parameter of 2000 at P4 in the Road Vertex Table, where the
// radius allows less than twice itself: the cell went blank in silence and
// Apply said only that the row was not filled in. It is refused at once,
// saying why, and the cell keeps what was there.
TEST_F(PlanEditFresh, AVertexTableValueThatLeavesNoClothoidIsRefusedWithWhyAndTheCellKept)
{
    ASSERT_NO_FATAL_FAILURE(Open("Sample_EN.qzw", "Main alignment"));
    const int i = Vertex("P4");
    ASSERT_GT(i, 0);
    QString before, after, radius;
    ASSERT_TRUE(vialtro::testing::InTheVertexTable(
        *Plan, *Road,
        {[&](TfrmKoryfesList& list) {
             ASSERT_EQ(list.KlothEditType, 0) << "the parameter A is the value edited";
             radius = list.Grid->item(i, 8)->text();
             before = list.Grid->item(i, 5)->text();
             list.Grid->item(i, 5)->setText("2000");
         },
         [&](TfrmKoryfesList& list) {
             after = list.Grid->item(i, 5)->text();
             list.findChild<QPushButton*>("CancelButton")->click();
         }}));
    EXPECT_FALSE(before.isEmpty());
    EXPECT_EQ(after, before) << "the cell keeps what was there";
    const std::string why =
        TranslateTextFmt("Η παράμετρος της κλωθοειδούς (%s) πρέπει να είναι μικρότερη από το διπλάσιο της ακτίνας (%s).",
                         {"2000.000", FixedText(radius.toDouble(), 3)});
    EXPECT_NE(MessageTexts().find(why), std::string::npos) << MessageTexts();
}

// An edit in the Road Vertex Table was named "Undo vertex editing" in the
// undo list, an entry that read "Undo Undo ...": the step takes the name of
// the command that opened the table, as other steps do.
TEST_F(PlanEditFresh, AVertexTableEditIsAStepNamedAfterTheTable)
{
    ASSERT_NO_FATAL_FAILURE(Open("Sample_EN.qzw", "Main alignment"));
    const int i = Vertex("P4");
    ASSERT_GT(i, 0);
    TUndo& undo = *Form->Project->OrizUndo;
    const size_t steps = undo.UndoCaptions().size();
    ASSERT_TRUE(vialtro::testing::InTheVertexTable(
        *Plan, *Road,
        {[&](TfrmKoryfesList& list) {
             const double r = list.Grid->item(i, 8)->text().toDouble();
             list.Grid->item(i, 8)->setText(QString::number(r + 10, 'f', 3));
         },
         [](TfrmKoryfesList& list) { list.findChild<QPushButton*>("OKButton")->click(); }}));
    ASSERT_EQ(undo.UndoCaptions().size(), steps + 1) << MessageTexts();
    const std::string entry = Plan->Command("mi_RoadKorifes")->text().remove('&').toStdString();
    EXPECT_EQ(undo.UndoCaptions().front(), entry);
}

// A radius at P4 that the road cannot take, applied in the Road Vertex
// Table, then Cancel, which gives the refused calculation back: the status
// bar kept the refusal's reason for the road calculated again.
TEST_F(PlanEditFresh, CancelAfterARefusedVertexTableCalculationTakesTheReasonAway)
{
    ASSERT_NO_FATAL_FAILURE(Open("Sample_EN.qzw", "Main alignment"));
    const int i = Vertex("P4");
    ASSERT_GT(i, 0);
    std::string refused;
    ASSERT_TRUE(vialtro::testing::InTheVertexTable(
        *Plan, *Road,
        {[&](TfrmKoryfesList& list) { list.Grid->item(i, 8)->setText("20000"); },
         [&](TfrmKoryfesList& list) { list.findChild<QPushButton*>("ApplyButton")->click(); },
         [&](TfrmKoryfesList& list) {
             refused = Plan->CurrentMsgArray()[3].s;
             list.findChild<QPushButton*>("CancelButton")->click();
         }}));
    ASSERT_FALSE(refused.empty()) << "the refusal said why in the status bar\n" << MessageTexts();
    EXPECT_TRUE(Road->Calculated) << "Cancel gave the calculation back";
    EXPECT_NE(Plan->CurrentMsgArray()[3].s, refused);
}

// The Station column of the Road Vertex Table showed the middle of a curve
// on a calculated road and the start of the curve once a refused edit left
// the road uncalculated, beside the refused curve's group length shorter
// than its two clothoids: on a calculated road the column is the station of
// the vertex's own point projected on its curve (where the axis passes
// nearest to it), and a road that did not calculate shows no station and
// none of the values its calculation gives, in English and in Greek.
struct AVertexTableStation : JunctionUndoTable {
    bool Greek() const { return GetParam() == 1; }
};

TEST_P(AVertexTableStation, IsTheVertexsOwnOnACalculatedRoadAndNoneOnARoadThatDidNotCalculate)
{
    if (Greek())
        SetTranslationLanguages("EL", "EL");
    ASSERT_NO_FATAL_FAILURE(Open("Sample_EN.qzw", "Main alignment"));
    const int i = Vertex("P4");
    ASSERT_GT(i, 0);
    ASSERT_TRUE(Road->Calculated);
    const double start = Road->StartKilometer();
    const auto distance = [&](double Station, const TRoadPI& V) {
        TRealPoint p;
        Road->ItemsofAxis(Station, p);
        return std::hypot(p.xi - V.X, p.yi - V.Y);
    };
    int checked = 0;
    std::vector<std::string> uncalculated;
    ASSERT_TRUE(vialtro::testing::InTheVertexTable(
        *Plan, *Road,
        {[&](TfrmKoryfesList& list) {
             for (int r = 1; r + 1 < Road->PICount(); ++r) {
                 const TRoadPI& v = *Road->iPI(r);
                 if (v.KorType != KorClassic)
                     continue;
                 SCOPED_TRACE(v.TopLabel);
                 const double s = list.Grid->item(r, 0)->text().toDouble() - start;
                 EXPECT_GT(s, v.CurveStart() + 1) << "not the curve's start";
                 EXPECT_LT(s, v.CurveEnd() - 1);
                 // The axis passes nearest to the vertex there, to a cm.
                 const double d = distance(s, v);
                 EXPECT_LE(d, distance(s - 0.01, v) + 1e-9);
                 EXPECT_LE(d, distance(s + 0.01, v) + 1e-9);
                 ++checked;
             }
             list.Grid->item(i, 8)->setText("20000");
         },
         [&](TfrmKoryfesList& list) { list.findChild<QPushButton*>("ApplyButton")->click(); },
         [&](TfrmKoryfesList& list) {
             EXPECT_FALSE(Road->Calculated) << "the radius is refused";
             for (int r = 0; r < list.Grid->rowCount(); ++r)
                 for (int c : {0, 12, 13, 14, 15})
                     if (!list.Grid->item(r, c)->text().isEmpty())
                         uncalculated.push_back(list.Grid->verticalHeaderItem(r)->text().toStdString() + " column " +
                                                std::to_string(c + 1) + ": " +
                                                list.Grid->item(r, c)->text().toStdString());
             EXPECT_EQ(list.Grid->item(i, 8)->text().toDouble(), 20000) << "the typed radius stays";
             list.findChild<QPushButton*>("CancelButton")->click();
         }}));
    EXPECT_GT(checked, 3);
    EXPECT_TRUE(uncalculated.empty()) << ::testing::PrintToString(uncalculated);
    EXPECT_TRUE(Road->Calculated) << "Cancel gave the calculation back";
}

INSTANTIATE_TEST_SUITE_P(EnglishAndGreek, AVertexTableStation, ::testing::Values<size_t>(0, 1),
                         [](const ::testing::TestParamInfo<size_t>& i) { return i.param ? "Greek" : "English"; });

TEST_F(PlanEditFresh, AVertexTypedBackInThePropertiesTakesTheReasonAway) { CalculatedAgainByAnEdit(*this, false); }

TEST_F(PlanEditFresh, AVertexDraggedBackTakesTheReasonAway) { CalculatedAgainByAnEdit(*this, true); }

INSTANTIATE_TEST_SUITE_P(EachLanguage, AnEditThatLeavesTheRoadUncalculated,
                         ::testing::Combine(::testing::Range<size_t>(0, std::size(UncalculatingEdits)),
                                            ::testing::Values("EN", "EL")),
                         [](const ::testing::TestParamInfo<std::tuple<size_t, const char*>>& i) {
                             return std::string(UncalculatingEdits[std::get<0>(i.param)].Name) + "_" +
                                    std::get<1>(i.param);
                         });

// Recalculate Road on a ramp of the sample's main road, again and again on
// an unchanged project, gives the ramp of the first recalculation: a
// merge's egg curve, whose start lies 0.1 mm past its station, moved the
// ramp 0.1-0.2 mm each time. Both commands, diverge and merge, in the main
// road's curve nearest 0+1801.
struct TRampRow {
    const char* Name;
    bool Merge;
    double Side;
    const char* Entry;
};
const TRampRow RampRows[] = {
    {"LeftDiverge", false, 3, "mi_NewDivergeLeft"},
    {"RightMerge", true, -3, "mi_NewDivergeLeft"},
    {"RightDiverge", false, -3, "mi_NewDivergeRight"},
    {"LeftMerge", true, 3, "mi_NewDivergeRight"},
};
struct RampRecalculated : JunctionUndoTable {};

TEST_P(RampRecalculated, AgainAndAgainGivesTheRampOfTheFirstTime)
{
    const TRampRow& row = RampRows[GetParam()];
    ASSERT_NO_FATAL_FAILURE(Open("Sample_EN.qzw", "Main alignment"));
    // The middle of the main road's curve nearest 0+1801.
    double station = 1801, best = 1e30;
    for (int i = 1; i < Road->PICount() - 1; ++i)
        if (const double s = Road->iPI(i)->KKiloPos; std::abs(s - 1801) < best) {
            best = std::abs(s - 1801);
            station = s;
        }
    ASSERT_NO_FATAL_FAILURE(NewInterchange(station, row.Merge, row.Side, row.Entry));
    TInterchange& inter = *Horiz().InterChangeList.back();
    TRoad* ramp = inter.DivergeRoad();
    ASSERT_NE(ramp, nullptr);
    const auto shape = [&] {
        std::vector<TRealPoint> points;
        for (int i = 0; i < ramp->PICount(); ++i)
            points.push_back({ramp->iPI(i)->X, ramp->iPI(i)->Y});
        for (double s = 0; s < ramp->EndXth(); s += 5) {
            TRealPoint p;
            ramp->ItemsofAxis(s, p);
            points.push_back(p);
        }
        return points;
    };
    ASSERT_NO_FATAL_FAILURE(Recalculate(*ramp));
    const std::vector<TRealPoint> first = shape();
    const double xth = inter.DivergeRec.Xth;
    for (int n = 2; n <= 6; ++n) {
        SCOPED_TRACE("recalculation " + std::to_string(n));
        ASSERT_NO_FATAL_FAILURE(Recalculate(*ramp));
        EXPECT_EQ(inter.DivergeRec.Xth, xth);
        const std::vector<TRealPoint> now = shape();
        ASSERT_EQ(now.size(), first.size());
        double moved = 0;
        for (size_t i = 0; i < now.size(); ++i)
            moved = std::max(moved, std::hypot(now[i].xi - first[i].xi, now[i].yi - first[i].yi));
        EXPECT_LT(moved, 1e-9) << "the ramp moved " << moved << " m";
    }
}

INSTANTIATE_TEST_SUITE_P(EnglishSample, RampRecalculated, ::testing::Range<size_t>(0, std::size(RampRows)),
                         [](const ::testing::TestParamInfo<size_t>& i) { return RampRows[i.param].Name; });

INSTANTIATE_TEST_SUITE_P(EnglishSample, NewDivergeBranch, ::testing::Range<size_t>(0, 2),
                         [](const ::testing::TestParamInfo<size_t>& i) { return i.param ? "Merge" : "Diverge"; });

INSTANTIATE_TEST_SUITE_P(EnglishSample, JunctionBesideJ1, ::testing::Range<size_t>(0, std::size(JunctionsBeside)),
                         [](const ::testing::TestParamInfo<size_t>& info) { return JunctionsBeside[info.param].Name; });

// File > Import > Widenings on the main road of the English sample, one
// 1.5 m widening of its right pavement (line 51) at 0+300-0+360, short of
// J1 (0+406.2-0+632.2). The widths were made again from the road's own
// widenings alone and J1 was never asked to write its corners into them:
// the four width diagrams lost J1's corner widths at 0+499.8-0+538.7 (up
// to 10.25 m), the left ones too where nothing was imported (15/15/13/13
// points, then 6/8/6/6), kept after Save and Open; Undo gave the diagrams
// back but not the road, and after Redo the two disagreed. New Pavement
// Widening by hand kept them. Now the left diagrams are the sample's, the
// right ones those Road > Recalculate Road gives afresh, the import is one
// step whose Undo and Redo give back every block exactly, and the file
// saved and opened again is the same.
struct WideningsFileBesideJ1 : JunctionUndoTable {
    // The file of one widening of line 51 from station From to To.
    std::filesystem::path File(double From, double To)
    {
        const std::filesystem::path file = Root / "one.wid";
        const double km = Road->StartKilometer();
        std::ofstream(file, std::ios::binary) << "0.000 0.000 0.000 0.000 0.000 0\r\n"
                                              << FixedDecimalsText(km + From, 3) << " " << FixedDecimalsText(km + To, 3)
                                              << " 0.000 0.000 1.500 2\r\n";
        return file;
    }
};

TEST_F(WideningsFileBesideJ1, KeepsTheJunctionsWidthsAndIsOneStepUndoneAndRedoneExactly)
{
    ASSERT_NO_FATAL_FAILURE(OpenEnglishSample());
    const auto sample = WidthsOf(*Road);
    size_t j1 = 0;
    for (const auto& [x, w] : sample.at(2))
        j1 += x > 499 && x < 539 && w > Road->Options.PlatosRight + 0.5;
    ASSERT_GT(j1, 0u) << "J1's corner widths in the sample's right pavement diagram";
    TUndo& undo = *Form->Project->OrizUndo;
    const auto before = Blocks();
    const int steps = undo.BlockCount();
    const size_t widenings = Road->DiaplatList.size();
    Plan->Grx()->ClearSelected();
    Plan->Grx()->SetCurrentItem(Road);
    const std::string file = File(300, 360).string();
    Plan->ChooseFile = [file](bool, const std::string&, const std::string&) { return file; };
    Plan->Command("mi_LoadAsciiDiaplat")->trigger();
    Plan->ChooseFile = nullptr;
    Pump();
    ASSERT_EQ(Road->DiaplatList.size(), widenings + 1) << MessageTexts();
    EXPECT_EQ(undo.BlockCount(), steps + 1) << "one undo step";
    const auto imported = WidthsOf(*Road);
    for (const int32_t code : {-2, -3})
        EXPECT_EQ(imported.at(code), sample.at(code)) << "diagram " << code << ", where nothing was imported";
    {
        const auto& d = imported.at(2);
        const auto at = [&](double x) {
            const auto p = std::find_if(d.begin(), d.end(), [&](const auto& q) { return std::fabs(q.first - x) < 1e-6; });
            return p == d.end() ? Undefined : p->second;
        };
        EXPECT_NEAR(at(360) - at(300), 1.5, 1e-9) << "the imported widening of the right pavement";
    }
    const auto after = Blocks();
    ASSERT_NE(after, before);
    ExpectUndoRedo(before, after);
    Form->Action("mi_Redo")->trigger();
    Pump();
    // Road > Recalculate Road: the widths as a calculation gives them
    // afresh (its new stations of the widenings a few ULPs apart).
    ASSERT_NO_FATAL_FAILURE(Recalculate(*Road));
    const auto fresh = WidthsOf(*Road);
    ASSERT_EQ(fresh.size(), imported.size());
    for (const auto& [code, points] : fresh) {
        const auto& got = imported.at(code);
        ASSERT_EQ(got.size(), points.size()) << "diagram " << code;
        for (size_t k = 0; k < points.size(); ++k) {
            EXPECT_NEAR(got[k].first, points[k].first, 1e-6) << "diagram " << code << " point " << k;
            EXPECT_NEAR(got[k].second, points[k].second, 1e-6) << "diagram " << code << " point " << k;
        }
    }
    for (const std::string& fault : vialtro::testing::SaveOpenSaveAsFaults(Form, Root / "Saved as.qzw"))
        ADD_FAILURE() << fault;
}

}  // namespace

// What holds on to a road set past the route that takes it out of the
// project, for each route that makes a road. A road set goes with its plan road when Undo takes back the
// road's creation, and with the Project Management's deletions; its
// diagrams go with it. The profile kept a pointer to those diagrams and
// the work window's Profile button offered the removed road: once a new
// step had thrown the undone creation away, its entry drew the profile
// over freed diagrams (a crash at once, the unsaved project lost). Each row
// is a route by which a road set leaves; each is run under the sanitizers
// with the holders shown, and a new step then frees what the route took.
#include "english_plan_window.h"

#include "app/ergo_admin_form.h"
#include "app/tests/command_checks.h"
#include "app/tests/ergo_admin_choice.h"
#include "app/tests/plan_popup_entry.h"
#include "app/tests/saved_blocks.h"
#include "document/manager.h"
#include "document/road_set.h"
#include "document/undo.h"
#include "engine/qt/polyra_control.h"
#include "plan/ui/direct_inter_form.h"
#include "plan/ui/diverge_form.h"
#include "plan/ui/select_road_form.h"
#include "plan/ui/small_plan_dialogs.h"
#include "sections/ui/diag_edit_form.h"
#include "diagrams/model/diagrammata.h"
#include "road/plan_junctions.h"
#include "road/road.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QInputDialog>
#include <QRadioButton>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace vialtro::testing {
namespace {

// The imports' files, written by hand, on the sample's open ground north
// of its main road. The polygon file: a start, a vertex B with a
// clothoid-circle-clothoid curve (A 40, R 150, A 40) and an end, the legs
// 200 m long and B turning 35 degrees left. The S01 file the same road from
// station 2+000 (its first line), its curve of kind 1 (R 150, the clothoids
// given by A 40). The LandXML alignment "Imported" from station 1+000: a
// 100 m line east, a circle of radius 300 turning 35 degrees left about
// the centre 300 m north of the line's end, and a 150 m line on; its
// points are northing before easting, as the format has them.
const std::string PolygonFileText =
    "0,A,478250,4205450,\r\n1,B,478450,4205450,40,150,40\r\n0,C,478613.830,4205564.715,\r\n";
const std::string S01FileText = "2000\r\n478250 4205450 A\r\n478450 4205450 150 40 1 40 1 B\r\n"
                                "478613.830 4205564.715 C\r\n";
// The DXF drawing: the LandXML road's axis as one polyline (layer AXIS),
// its arc a bulge of tan(35 / 4 degrees) = 0.153915.
const std::string DxfAxisText = "0\nSECTION\n2\nENTITIES\n0\nLWPOLYLINE\n8\nAXIS\n90\n4\n70\n0\n"
                                "10\n478250\n20\n4205450\n10\n478350\n20\n4205450\n42\n0.153915\n"
                                "10\n478522.073\n20\n4205504.254\n10\n478644.946\n20\n4205590.290\n"
                                "0\nENDSEC\n0\nEOF\n";
const std::string LandXmlFileText = R"(<?xml version="1.0"?>
<LandXML><Alignments><Alignment name="Imported" staStart="1000"><CoordGeom>
<Line><Start>4205450 478250</Start><End>4205450 478350</End></Line>
<Curve rot="ccw" radius="300"><Start>4205450 478350</Start><Center>4205750 478350</Center><End>4205504.254 478522.073</End></Curve>
<Line><Start>4205504.254 478522.073</Start><End>4205590.290 478644.946</End></Line>
</CoordGeom></Alignment></Alignments></LandXML>
)";

struct RoadSetEndHolders : EnglishPlanWindow {
    THoriz& Horiz() const { return dynamic_cast<THoriz&>(*Form->Project->Horiz); }
    TManager& Manager() const { return *Form->Project->Manager; }

    // The sample of the interface's language.
    void Open(const std::string& Language = "EN")
    {
        ASSERT_NO_FATAL_FAILURE(OpenSample(Language == "EN" ? "Sample_EN.qzw" : "Sample.qzw"));
        Form->resize(1366, 728);
        PumpEvents();
    }
    QPoint Pixel(double X, double Y) const
    {
        double px, py;
        Plan->Grx()->WorldToPixel(X, Y, px, py);
        return QPoint(int(std::lround(px)), int(std::lround(py)));
    }
    // The plan shown 800 m wide around the sample's open ground north of its
    // main road; the pixel of its middle.
    QPoint ShowOpenGround()
    {
        const double X = 478401.911, Y = 4205470.382;
        Plan->Grx()->SetExtents(X - 400, X + 400, Y - 400, Y + 400);
        Plan->PolyraControl->repaint();
        PumpEvents();
        return Pixel(X, Y);
    }
    // The road set of the plan's last road when a command made it (the plan
    // had Roads before) and calculated it.
    TRoadSet* NewRoadsSet(size_t Roads) const
    {
        if (Horiz().RoadList.size() != Roads + 1 || !Horiz().RoadList.back()->Calculated)
            return nullptr;
        return Manager().RoadSetById(Horiz().RoadList.back()->RoadSetID);
    }
    // Alignment > New Circular Road, a click at the centre and one 60 px to
    // its right, on the sample's open ground north of its main road: the
    // road made and calculated, its road set returned.
    TRoadSet* NewCircularRoad()
    {
        ShowOpenGround();
        TRoad* road = RingByClicks({478401.911, 4205470.382}, 60);
        return road && road->Calculated ? Manager().RoadSetById(road->RoadSetID) : nullptr;
    }
    // Alignment > New Circular Road, a click at the centre and one Pixels
    // to its right in the plan as it is shown: the ring made, or null.
    TRoad* RingByClicks(const TRealPoint& Centre, int Pixels)
    {
        const size_t roads = Horiz().RoadList.size();
        Plan->Command("mi_NewCircularRoad")->trigger();
        PumpEvents();
        if (Horiz().RoadList.size() != roads + 1)
            return nullptr;
        TRoad& road = *Horiz().RoadList.back();
        QWidget* view = Plan->PolyraControl;
        const QPoint at = Pixel(Centre.xi, Centre.yi), on = at + QPoint(Pixels, 0);
        QTest::mouseMove(view, at);
        QTest::mouseClick(view, Qt::LeftButton, {}, at);
        QTest::mouseMove(view, (at + on) / 2);
        QTest::mouseMove(view, on);
        QTest::mouseClick(view, Qt::LeftButton, {}, on);
        PumpEvents();
        return &road;
    }
    // Alignment > New Road, three clicks on the same open ground and
    // Escape: the road made and calculated while it was drawn, its road set
    // returned.
    TRoadSet* NewRoadByClicks()
    {
        const QPoint at = ShowOpenGround();
        TRoad* road = DrawRoad({at, at + QPoint(80, 0), at + QPoint(160, 60)});
        if (!road)
            return nullptr;
        // The road current, as the ring is after its second click.
        road->SelectItem();
        Plan->Grx()->SetCurrentItem(road);
        return Manager().RoadSetById(road->RoadSetID);
    }
    // Alignment > New Road, a click at each pixel of the plan, each reached
    // with the pointer, and Escape: the road made, once calculated while it
    // was drawn.
    TRoad* DrawRoad(const std::vector<QPoint>& At)
    {
        const size_t roads = Horiz().RoadList.size();
        std::vector<TRoad*> made;
        ClickThrough("mi_NewRoad", At, [&] {
            if (Horiz().RoadList.size() == roads + 1)
                made.push_back(Horiz().RoadList.back().get());
        });
        return made.size() == 1 && made[0]->Calculated ? made[0] : nullptr;
    }
    // The plan's command, Begun once it has started, a click at each pixel
    // of the plan, each reached with the pointer, and Escape.
    void ClickThrough(const char* Command, const std::vector<QPoint>& At, const std::function<void()>& Begun = {})
    {
        Plan->Command(Command)->trigger();
        PumpEvents();
        if (Begun)
            Begun();
        QWidget* view = Plan->PolyraControl;
        for (const QPoint& p : At) {
            QTest::mouseMove(view, p - QPoint(6, 4));
            QTest::mouseMove(view, p);
            QTest::mouseClick(view, Qt::LeftButton, {}, p);
            PumpEvents();
        }
        QTest::keyClick(view, Qt::Key_Escape);
        PumpEvents();
    }
    // The sample's longest calculated road with both edge lines: the main
    // road of the interchanges.
    TRoad* InterchangeMainRoad() const
    {
        TRoad* main = nullptr;
        for (const auto& road : Horiz().RoadList)
            if (road->Calculated && road->ParLineByID(51) && road->ParLineByID(101) &&
                (!main || road->EndXth() > main->EndXth()))
                main = road.get();
        return main;
    }
    // Where the interchanges are made: 6 m left of the main road's station
    // 1800.
    TRealPoint InterchangePoint() const
    {
        const TRoad* main = InterchangeMainRoad();
        TRealPoint a, b;
        main->ItemsofAxis(1800, a);
        main->ItemsofAxis(1801, b);
        const double l = std::hypot(b.xi - a.xi, b.yi - a.yi);
        return {a.xi - (b.yi - a.yi) / l * 6, a.yi + (b.xi - a.xi) / l * 6};
    }
    // The plan shown around the interchanges' place, drawing and terrain
    // locked (once) so that a click there picks the interchange.
    QWidget* ShowInterchangePlace()
    {
        const TRealPoint at = InterchangePoint();
        return ShowPlanAround(*Plan, at.xi, at.yi, Locked);
    }
    bool Locked = false;
    // Alignment > New Road with Diverge Left/Merge Right on the main road,
    // picked first, a click at the interchanges' place and the dialog's OK
    // with the diverge or the merge chosen: the interchange made with its
    // branch road, which has no stations yet (its profile and sections come
    // from the interchange's stations). Then the interchange's pop-up entry
    // Insert Junction Sections into the Branch gives the branch its
    // stations, profile and sections: two steps, the branch's road set
    // returned.
    TRoadSet* NewInterchangeRoad(bool Merge)
    {
        TRoad* main = InterchangeMainRoad();
        if (!main)
            return nullptr;
        const size_t interchanges = Horiz().InterChangeList.size();
        bool asked = false;
        Plan->ExecDialog = [&](QDialog& d) {
            auto* f = dynamic_cast<TDivergeForm*>(&d);
            if (!f)
                return int(QDialog::Rejected);
            (Merge ? f->radTypeMerge : f->radTypeDiverge)->setChecked(true);
            asked = true;
            return int(QDialog::Accepted);
        };
        Plan->Grx()->ClearSelected();
        main->SelectItem();
        Plan->Grx()->SetCurrentItem(main);
        Plan->Command("mi_NewDivergeLeft")->trigger();
        PumpEvents();
        QWidget* view = ShowInterchangePlace();
        const TRealPoint at = InterchangePoint();
        const QPoint p = Pixel(at.xi, at.yi);
        QTest::mouseMove(view, p - QPoint(6, 4));
        QTest::mouseMove(view, p);
        QTest::mouseClick(view, Qt::LeftButton, {}, p);
        PumpEvents();
        Plan->ExecDialog = nullptr;
        if (!asked || Horiz().InterChangeList.size() != interchanges + 1)
            return nullptr;
        TInterchange* inter = Horiz().InterChangeList.back().get();
        const TRoad* branch = inter->DivergeRoad();
        if (!branch || !branch->Calculated || inter->HandleX == Undefined)
            return nullptr;
        if (!BranchStationsFromTheInterchange(*inter, view))
            return nullptr;
        CreationSteps = 2;
        JunctionRoad = true;
        return Manager().RoadSetById(branch->RoadSetID);
    }
    // A plan File > Import entry given a file written here (the file
    // dialog answered with it, any dialog after it with OK): the road it
    // made, calculated, and its road set.
    TRoadSet* ImportedRoad(const char* Entry, const char* File, const std::string& Text)
    {
        const size_t roads = Horiz().RoadList.size();
        Import(Entry, File, Text);
        return NewRoadsSet(roads);
    }
    void Import(const char* Entry, const char* File, const std::string& Text)
    {
        const std::filesystem::path file = Root / File;
        std::ofstream(file, std::ios::binary) << Text;
        Plan->ChooseFile = [&](bool, const std::string&, const std::string&) { return file.string(); };
        Plan->ExecDialog = [](QDialog&) { return int(QDialog::Accepted); };
        Plan->Command(Entry)->trigger();
        PumpEvents();
        Plan->ChooseFile = nullptr;
        Plan->ExecDialog = nullptr;
    }
    // The drawing line at the pixel picked with a click and the pop-up
    // entry Id chosen for it, after the step that made the line: the road
    // made, calculated, and its set.
    TRoadSet* ConvertedLine(const QPoint& At, int Id)
    {
        QWidget* view = Plan->PolyraControl;
        Plan->Grx()->ClearSelected();
        QTest::mouseMove(view, At);
        QTest::mouseClick(view, Qt::LeftButton, {}, At);
        PumpEvents();
        const size_t roads = Horiz().RoadList.size();
        if (!ChoosePlanPopupEntry(*Plan, At, Id))
            return nullptr;
        PumpEvents();
        CreationSteps = 2;
        return NewRoadsSet(roads);
    }
    // File > Import > DXF of a polyline with an arc (the dialog's OK), and
    // the polyline's entry Tools > Create Polygon from Axis.
    TRoadSet* RoadFromDrawingArcs()
    {
        ShowOpenGround();
        Import("mi_ImportDXF", "axis.dxf", DxfAxisText);
        return ConvertedLine(Pixel(478300, 4205450), 806);
    }
    // Drawing > New Line with three clicks on the open ground and Escape,
    // the line picked with a click on its first side, and its pop-up entry
    // Convert > to Road Polygon: two steps, the new road's set returned.
    TRoadSet* RoadFromDrawingLine()
    {
        const QPoint at = ShowOpenGround();
        ClickThrough("mi_NewLine", {at, at + QPoint(80, 0), at + QPoint(160, 60)});
        return ConvertedLine(at + QPoint(40, 0), 801);
    }
    // ---- Roads that a command makes from roads the project holds: the
    // parallel copy, a roundabout access's helper road, the road broken at
    // a station, a two-level junction's ramp, a road imported from another
    // project.
    // The sample's calculated road, other than the interchanges' main road
    // and a ring, that has the most stations (Road 2).
    TRoad* SideRoad() const
    {
        const TRoad* main = InterchangeMainRoad();
        TRoad* side = nullptr;
        TRealPoint centre;
        for (const auto& road : Horiz().RoadList)
            if (road.get() != main && road->Calculated && road->PICount() >= 3 && !road->IsCircularRoad(centre) &&
                (!side || road->DiaPlaceList.size() > side->DiaPlaceList.size()))
                side = road.get();
        return side;
    }
    // Why the last creation did not come about, told with the failure.
    std::string Why;
    TRoadSet* Fail(const char* What)
    {
        Why = std::string("\nnot so: ") + What + Told();
        return nullptr;
    }
    // The plan shown around the world point, and a click there.
    void ClickAt(const TRealPoint& At, Qt::MouseButton Button = Qt::LeftButton)
    {
        QWidget* view = ShowPlanAround(*Plan, At.xi, At.yi, Locked);
        const QPoint p = Pixel(At.xi, At.yi);
        QTest::mouseMove(view, p - QPoint(6, 4));
        QTest::mouseMove(view, p);
        QTest::mouseClick(view, Button, {}, p);
        PumpEvents();
    }
    // The road picked with a click on its axis at the station.
    bool PickRoad(TRoad& Road, double Station)
    {
        TRealPoint at;
        Road.ItemsofAxis(Station, at);
        Plan->Grx()->ClearSelected();
        ClickAt(at);
        return Plan->Grx()->CurrentItem() == &Road;
    }
    // The road made last made current, and its profile made with Project >
    // Update Profile when its command left it without one (a road that
    // came with its stations: a second step): its road set.
    TRoadSet* WithItsProfile(TRoad& Road)
    {
        Plan->Grx()->ClearSelected();
        Road.SelectItem();
        Plan->Grx()->SetCurrentItem(&Road);
        if (!Form->Project->LseByRoadSetId(Road.RoadSetID)) {
            // Its question answered Yes.
            Answers = {mrYes};
            Plan->Command("mi_OriztoLse")->trigger();
            PumpEvents();
            Answers.clear();
            ++CreationSteps;
            if (!Form->Project->LseByRoadSetId(Road.RoadSetID))
                return Fail("Update Profile made its profile");
        }
        return Road.Calculated ? Manager().RoadSetById(Road.RoadSetID) : Fail("the road calculated");
    }
    // Road > Tools > New Road by Copying the Polygon of the side road, picked at
    // 7/10 of its length, at 25 m typed in the question: the copy's road set.
    TRoadSet* NewParallelCopy()
    {
        TRoad* road = SideRoad();
        if (!road)
            return Fail("the side road found");
        if (!PickRoad(*road, road->EndXth() * 0.7))
            return Fail("the side road picked at 7/10 of its length");
        const size_t roads = Horiz().RoadList.size();
        bool asked = false;
        Plan->ExecDialog = [&](QDialog& d) {
            auto* input = dynamic_cast<QInputDialog*>(&d);
            if (!input)
                return int(QDialog::Rejected);
            input->setTextValue("25");
            asked = true;
            return int(QDialog::Accepted);
        };
        Plan->Command("mi_CopyRoadPoly")->trigger();
        PumpEvents();
        Plan->ExecDialog = nullptr;
        if (!asked || Horiz().RoadList.size() != roads + 1)
            return Fail("the distance asked and the copy made");
        CreationSteps = 1;
        return WithItsProfile(*Horiz().RoadList.back());
    }
    // The side road's station nearest its middle picked with a click on its line,
    // the pop-up menu's Split Road at the Section and Yes: the second
    // part's road set.
    TRoadSet* NewRoadBrokenAtAStation()
    {
        TRoad* road = SideRoad();
        if (!road || road->DiaPlaceList.size() < 5)
            return Fail("the side road with its stations");
        const TDiaPlace& station = *road->DiaPlaceList[road->DiaPlaceList.size() / 2];
        // The station's line is picked where no edge line lies near it.
        TRealPoint at;
        for (double side : {1.0, 2.0, 6.0, 12.0, -1.0, -2.0}) {
            int k = 0;
            road->PointPerpToAxis(station.KiloPos, side, at, k);
            Plan->Grx()->ClearSelected();
            ClickAt(at);
            if (Plan->Grx()->CurrentItem() == road && Plan->Grx()->CurrentData.SelMode == 1)
                break;
        }
        if (Plan->Grx()->CurrentItem() != road || Plan->Grx()->CurrentData.SelMode != 1)
            return Fail("the side road's station picked");
        const size_t roads = Horiz().RoadList.size();
        Answers = {mrYes};
        const bool offered = ChoosePlanPopupEntry(*Plan, Pixel(at.xi, at.yi), 457);
        Answers.clear();
        PumpEvents();
        if (!offered || Horiz().RoadList.size() != roads + 1)
            return Fail("the split offered and made");
        CreationSteps = 1;
        return WithItsProfile(*Horiz().RoadList.back());
    }
    // Alignment > New Circular Road centred on the side road at its station 800
    // (its second click 40 px off), then Junctions > New Roundabout Access
    // with a click where the side road crosses the ring first: two steps, the
    // access's entry helper road's set.
    TRoadSet* NewAccessHelperRoad()
    {
        TRoad* road = SideRoad();
        if (!road)
            return Fail("the side road found");
        // A ring made again once the first's access stayed goes farther on.
        bool again = false;
        for (const auto& x : Horiz().InterSectionList)
            again = again || x->ConnectedRoad;
        TRealPoint centre;
        road->ItemsofAxis(again ? 500 : 800, centre);
        ShowPlanAround(*Plan, centre.xi, centre.yi, Locked);
        Plan->Grx()->ClearSelected();
        TRoad* made = RingByClicks(centre, 40);
        if (!made)
            return Fail("the ring begun");
        TRoad& ring = *made;
        if (!ring.Calculated)
            return Fail("the ring made and calculated");
        std::vector<TRealPoint> crossings;
        Horiz().FindRoadCross(road->ParLineByID(0), ring.ParLineByID(0), crossings, 0);
        if (crossings.empty())
            return Fail("the side road crossing the ring");
        const size_t junctions = Horiz().InterSectionList.size();
        Plan->Grx()->ClearSelected();
        Plan->ExecDialog = [](QDialog&) { return int(QDialog::Accepted); };
        Plan->Command("mi_NewConnectedRoad")->trigger();
        PumpEvents();
        ClickAt(crossings.front());
        Plan->ExecDialog = nullptr;
        if (Horiz().InterSectionList.size() != junctions + 1)
            return Fail("the access made");
        const TIntersection& access = *Horiz().InterSectionList.back();
        TRoad* helper = Horiz().RoadByRoadSetID(access.InRoadId >= 0 ? access.InRoadId : access.OutRoadId);
        if (!helper)
            return Fail("the access's helper road made");
        CreationSteps = 2;
        JunctionRoad = true;
        return helper->Calculated ? Manager().RoadSetById(helper->RoadSetID) : nullptr;
    }
    // The plan's Import > Import Road from Project..., the file chosen a
    // copy of the sample in the other language and, in the road dialog, the
    // second road it lists; then the road's profile made: two steps, the
    // imported road's set.
    TRoadSet* NewImportedRoad()
    {
        const std::filesystem::path other = Root / "Other.qzw";
        const std::string source = CurrentLanguage == "EN" ? "Sample.qzw" : "Sample_EN.qzw";
        std::filesystem::copy_file(
            std::filesystem::path(VIALTRO_TEST_DATA).parent_path().parent_path().parent_path() / "samples" / source,
            other, std::filesystem::copy_options::overwrite_existing);
        Plan->ChooseFile = [other](bool, const std::string&, const std::string&) { return other.string(); };
        const size_t roads = Horiz().RoadList.size();
        TAnswerRoadChoice answer;
        qApp->installEventFilter(&answer);
        Plan->Command("mi_ImportRoad")->trigger();
        PumpEvents();
        qApp->removeEventFilter(&answer);
        Plan->ChooseFile = nullptr;
        if (!answer.Answered || Horiz().RoadList.size() != roads + 1)
            return Fail("the road asked for and imported");
        CreationSteps = 1;
        return WithItsProfile(*Horiz().RoadList.back());
    }
    // The road dialog, once shown: its second road chosen, OK.
    struct TAnswerRoadChoice : QObject {
        bool Answered = false;
        bool eventFilter(QObject* Watched, QEvent* E) override
        {
            if (E->type() == QEvent::Show)
                if (auto* form = qobject_cast<TSelectRoadForm*>(Watched); form && !Answered) {
                    Answered = true;
                    form->ComboBox1->setCurrentIndex(std::min(1, form->ComboBox1->count() - 1));
                    QMetaObject::invokeMethod(form, &QDialog::accept, Qt::QueuedConnection);
                }
            return false;
        }
    };
    // A road drawn across the interchanges' main road at its station 1800,
    // both picked (the second with Ctrl), Junctions > Insert direct ramps
    // (Insert loops) and the quarters' dialog answered with the first
    // quarter it offers and a radius of 90 m typed, then the ramp's profile
    // made: three steps, the ramp's road set.
    TRoadSet* NewTwoLevelRamp(bool Loop)
    {
        TRoad* main = InterchangeMainRoad();
        if (!main)
            return Fail("the interchanges' main road found");
        TRealPoint a, b;
        main->ItemsofAxis(1800, a);
        main->ItemsofAxis(1801, b);
        const double l = std::hypot(b.xi - a.xi, b.yi - a.yi), nx = -(b.yi - a.yi) / l, ny = (b.xi - a.xi) / l;
        Plan->Grx()->SetExtents(a.xi - 400, a.xi + 400, a.yi - 400, a.yi + 400);
        Plan->PolyraControl->repaint();
        PumpEvents();
        Plan->Grx()->ClearSelected();
        TRoad* across =
            DrawRoad({Pixel(a.xi + nx * 300, a.yi + ny * 300), Pixel(a.xi - nx * 300, a.yi - ny * 300)});
        if (!across)
            return Fail("the road across the main road drawn and calculated");
        TRealPoint on;
        main->ItemsofAxis(1500, on);
        Plan->Grx()->ClearSelected();
        ClickAt(on);
        across->ItemsofAxis(100, on);
        QWidget* view = ShowPlanAround(*Plan, on.xi, on.yi, Locked);
        const QPoint p = Pixel(on.xi, on.yi);
        QTest::mouseMove(view, p);
        QTest::mouseClick(view, Qt::LeftButton, Qt::ControlModifier, p);
        PumpEvents();
        if (Plan->Grx()->SelectedCount() != 2)
            return Fail("both roads picked");
        const size_t roads = Horiz().RoadList.size();
        TAnswerRampQuarters answer;
        qApp->installEventFilter(&answer);
        Plan->Command(Loop ? "mi_CreateLoop" : "mi_InterCreateDirectRamp")->trigger();
        PumpEvents();
        qApp->removeEventFilter(&answer);
        if (!answer.Answered || Horiz().RoadList.size() <= roads)
            return Fail("the quarters asked and a ramp made");
        CreationSteps = 2;
        JunctionRoad = true;
        return WithItsProfile(*Horiz().RoadList[roads]);
    }
    // The quarters' dialog of the ramps, once shown: the first quarter
    // offered ticked alone, its radius typed, OK.
    struct TAnswerRampQuarters : QObject {
        bool Answered = false;
        bool eventFilter(QObject* Watched, QEvent* E) override
        {
            if (E->type() == QEvent::Show)
                if (auto* form = qobject_cast<TIntersectionRampForm*>(Watched); form && !Answered) {
                    Answered = true;
                    bool ticked = false;
                    for (size_t q = 0; q < 4; ++q) {
                        const bool tick = !ticked && form->cbQuarter[q]->isEnabled();
                        form->cbQuarter[q]->setChecked(tick);
                        if (tick)
                            form->edR[q]->setText("90");
                        ticked = ticked || tick;
                    }
                    QMetaObject::invokeMethod(form->btnOk, &QPushButton::click, Qt::QueuedConnection);
                }
            return false;
        }
    };
    // The interchange picked at its handle, and its pop-up entry Insert
    // Junction Sections into the Branch: the branch's stations, profile and
    // sections, one step.
    bool BranchStationsFromTheInterchange(TInterchange& Inter, QWidget* View)
    {
        const QPoint handle = Pixel(Inter.HandleX + 4.25, Inter.HandleY);
        Plan->Grx()->ClearSelected();
        QTest::mouseMove(View, handle);
        QTest::mouseClick(View, Qt::LeftButton, {}, handle);
        PumpEvents();
        if (Plan->Grx()->CurrentItem() != &Inter || !ChoosePlanPopupEntry(*Plan, handle, 435))
            return false;
        PumpEvents();
        return true;
    }
    // The steps the last creation took, and whether it made a junction's
    // road.
    int CreationSteps = 1;
    bool JunctionRoad = false;
    // The plan's road selection dialog, when a command asks for a road,
    // answered with the road of that name, as the user picks it in its list.
    void ChooseRoadWhenAsked(const std::string& Name)
    {
        Plan->ExecDialog = [this, Name](QDialog& d) {
            auto* f = dynamic_cast<TSelectRoadForm*>(&d);
            if (!f)
                return int(QDialog::Rejected);
            const int entry = f->ComboBox1->findText(QString::fromStdString(Name));
            if (entry < 0)
                return int(QDialog::Rejected);
            f->ComboBox1->setCurrentIndex(entry);
            ++RoadChoices;
            return int(QDialog::Accepted);
        };
    }
    int RoadChoices = 0;
    // What the program told the user, a line each.
    std::string Told() const
    {
        std::string told;
        for (const TMessageRequest& m : Messages)
            told += "\n" + m.Text;
        return told;
    }
    // Tools > Shift Project Elements, OK with the offsets given.
    void Shift(const char* X, const char* Y, const char* Z)
    {
        Plan->ExecDialog = [&](QDialog& d) {
            auto& f = dynamic_cast<TTranslateProjectForm&>(d);
            f.edXOfs->setText(X);
            f.edYOfs->setText(Y);
            f.edZOfs->setText(Z);
            return int(QDialog::Accepted);
        };
        Plan->Command("mi_Offset")->trigger();
        Plan->ExecDialog = nullptr;
        PumpEvents();
    }
    void Undo()
    {
        Form->Action("mi_Undo")->trigger();
        PumpEvents();
    }
    // Project > Management, the road set chosen and In done in the dialog,
    // the dialog then closed with its OK.
    void InTheManager(int32_t Id, const std::function<void(TErgoAdminForm&)>& In)
    {
        ASSERT_TRUE(InTheRoadsManager(*Form, Id, In)) << "the manager did not open";
    }
    // The entries of the Profile button's arrow, by caption.
    std::vector<QAction*> ProfileEntries() const
    {
        std::vector<QAction*> entries;
        for (QAction* a : Form->LsePopup()->actions())
            if (!a->isSeparator())
                entries.push_back(a);
        return entries;
    }
};

// How the road set leaves the project.
enum class TRoute { UndoOfCreation, UndoOfCreationAfterShift, ManagementDelete, ManagementDeleteAll };

const char* RouteName(TRoute R)
{
    switch (R) {
    case TRoute::UndoOfCreation: return "UndoOfItsCreation";
    case TRoute::UndoOfCreationAfterShift: return "UndoOfItsCreationAfterAShift";
    case TRoute::ManagementDelete: return "ManagementDelete";
    case TRoute::ManagementDeleteAll: return "ManagementDeleteAll";
    }
    return "";
}

// What holds on to the road set while the route runs: its profile, shown
// in the profile window, with the Profile button's list (the plan shown
// again, or the profile window still the one shown); the road diagrams
// editor opened on it.
enum class THolder { Profile, ProfileWindowShown, DiagramEditor };

const char* HolderName(THolder H)
{
    switch (H) {
    case THolder::Profile: return "Profile";
    case THolder::ProfileWindowShown: return "ProfileWindowShown";
    case THolder::DiagramEditor: return "DiagramEditor";
    }
    return "";
}

// How the road came: each route of the plan that makes a road with a road
// set of its own.
enum class TCreation {
    CircularRoad,
    RoadByClicks,
    DivergeBranch,
    MergeBranch,
    PolygonFile,
    S01File,
    LandXmlFile,
    DrawingLine,
    DrawingLineWithArcs,
    // Made by a command from roads the project holds.
    ParallelCopy,
    AccessHelperRoad,
    RoadBrokenAtAStation,
    TwoLevelRamp,
    TwoLevelLoop,
    ImportedRoad,
};

const TCreation Creations[] = {TCreation::CircularRoad, TCreation::RoadByClicks, TCreation::DivergeBranch,
                               TCreation::MergeBranch,  TCreation::PolygonFile,  TCreation::S01File,
                               TCreation::LandXmlFile,  TCreation::DrawingLine,  TCreation::DrawingLineWithArcs,
                               // Made by a command from roads the project holds.
                               TCreation::ParallelCopy, TCreation::AccessHelperRoad,
                               TCreation::RoadBrokenAtAStation, TCreation::TwoLevelRamp,
                               TCreation::TwoLevelLoop, TCreation::ImportedRoad};

const char* CreationName(TCreation C)
{
    switch (C) {
    case TCreation::CircularRoad: return "CircularRoad";
    case TCreation::RoadByClicks: return "RoadByClicks";
    case TCreation::DivergeBranch: return "DivergeBranch";
    case TCreation::MergeBranch: return "MergeBranch";
    case TCreation::PolygonFile: return "PolygonFile";
    case TCreation::S01File: return "S01File";
    case TCreation::LandXmlFile: return "LandXmlFile";
    case TCreation::DrawingLine: return "DrawingLine";
    case TCreation::DrawingLineWithArcs: return "DrawingLineWithArcs";
    // Made by a command from roads the project holds.
    case TCreation::ParallelCopy: return "ParallelCopy";
    case TCreation::AccessHelperRoad: return "AccessHelperRoad";
    case TCreation::RoadBrokenAtAStation: return "RoadBrokenAtAStation";
    case TCreation::TwoLevelRamp: return "TwoLevelRamp";
    case TCreation::TwoLevelLoop: return "TwoLevelLoop";
    case TCreation::ImportedRoad: return "ImportedRoad";
    }
    return "";
}

struct TCase {
    TCreation Creation;
    TRoute Route;
    THolder Holder;
    const char* Language;
};

std::vector<TCase> Cases()
{
    std::vector<TCase> cases;
    for (const char* language : {"EN", "EL"})
        for (TCreation c : Creations)
            for (TRoute r : {TRoute::UndoOfCreation, TRoute::UndoOfCreationAfterShift, TRoute::ManagementDelete,
                             TRoute::ManagementDeleteAll})
                for (THolder h : {THolder::Profile, THolder::ProfileWindowShown, THolder::DiagramEditor})
                    // Edit > Undo in the profile window steps the profile's own
                    // history; the plan's is reached from the plan.
                    if (h != THolder::ProfileWindowShown || r == TRoute::ManagementDelete ||
                        r == TRoute::ManagementDeleteAll)
                        cases.push_back({c, r, h, language});
    return cases;
}

struct RoadSetEndHoldersTable : RoadSetEndHolders, ::testing::WithParamInterface<TCase> {
    // The interface in the row's language (the fixture gives it back).
    RoadSetEndHoldersTable() { SetTranslationLanguages("EL", GetParam().Language); }
    // The route run on the road set of that id.
    void Run(TRoute Route, int32_t Id)
    {
        switch (Route) {
        case TRoute::UndoOfCreation:
            for (int i = 0; i < CreationSteps; ++i)
                Undo();
            break;
        case TRoute::UndoOfCreationAfterShift:
            Shift("0", "0", "0");
            Undo();
            for (int i = 0; i < CreationSteps; ++i)
                Undo();
            break;
        case TRoute::ManagementDelete:
        case TRoute::ManagementDeleteAll:
            // A road of a junction: the user agrees that the junction goes
            // with it.
            if (JunctionRoad)
                Answers = {mrOk, mrYes};
            ASSERT_NO_FATAL_FAILURE(InTheManager(Id, [&](TErgoAdminForm& dialog) {
                emit dialog.DelPopup->aboutToShow();
                if (Route == TRoute::ManagementDelete)
                    dialog.btnDelete->click();
                else
                    dialog.miDelAll->trigger();
            }));
            Answers.clear();
            break;
        }
        PumpEvents();
    }
    // The profiles the project holds, each of a road set of the project,
    // and the Profile button's list naming exactly the road sets with one.
    void ExpectProfilesOfRoadSetsAndTheirList(const char* When)
    {
        std::set<std::string> withProfile;
        for (const auto& lse : Form->Project->LseList) {
            const TRoadSet* set = Manager().RoadSetById(lse->RoadSetId());
            EXPECT_NE(set, nullptr) << When << ": a profile of road set " << lse->RoadSetId()
                                    << ", which the project no longer has";
            if (set)
                withProfile.insert(set->Name);
        }
        std::set<std::string> listed;
        for (QAction* a : ProfileEntries())
            listed.insert(a->text().toStdString());
        EXPECT_EQ(listed, withProfile) << When;
    }
};

TEST_P(RoadSetEndHoldersTable, NothingKeepsTheRoadSetsProfileOrDiagramsOnceItHasGone)
{
    const TCase c = GetParam();
    ASSERT_NO_FATAL_FAILURE(Open(c.Language));
    const bool undo = c.Route == TRoute::UndoOfCreation;
    const bool interchange = c.Creation == TCreation::DivergeBranch || c.Creation == TCreation::MergeBranch;
    if (interchange)
        ShowInterchangePlace();
    const auto before = SavedData(*Form->Project, Root / "before.qzw");
    const auto Make = [&] {
        switch (c.Creation) {
        case TCreation::CircularRoad: return NewCircularRoad();
        case TCreation::RoadByClicks: return NewRoadByClicks();
        case TCreation::DivergeBranch: return NewInterchangeRoad(false);
        case TCreation::MergeBranch: return NewInterchangeRoad(true);
        case TCreation::PolygonFile: return ImportedRoad("mi_LoadAsciiRoad", "road.xyv", PolygonFileText);
        case TCreation::S01File: return ImportedRoad("mi_LoadRoadS01", "road.s01", S01FileText);
        case TCreation::LandXmlFile: return ImportedRoad("mi_ImportLandXML", "road.xml", LandXmlFileText);
        case TCreation::DrawingLine: return RoadFromDrawingLine();
        case TCreation::DrawingLineWithArcs: return RoadFromDrawingArcs();
        // Made by a command from roads the project holds.
        case TCreation::ParallelCopy: return NewParallelCopy();
        case TCreation::AccessHelperRoad: return NewAccessHelperRoad();
        case TCreation::RoadBrokenAtAStation: return NewRoadBrokenAtAStation();
        case TCreation::TwoLevelRamp: return NewTwoLevelRamp(false);
        case TCreation::TwoLevelLoop: return NewTwoLevelRamp(true);
        case TCreation::ImportedRoad: return NewImportedRoad();
        }
        return static_cast<TRoadSet*>(nullptr);
    };
    TRoadSet* made = Make();
    ASSERT_NE(made, nullptr) << "the road made and calculated" << Why;
    const int32_t id = made->Id;
    const std::string name = made->Name;
    const auto madeBlocks = SavedData(*Form->Project, Root / "made.qzw");
    ASSERT_NE(Form->Project->LseByRoadSetId(id), nullptr) << "the calculation made its profile";
    if (c.Holder != THolder::DiagramEditor) {
        // Its profile shown from the Profile button's list, then the plan.
        bool shown = false;
        for (QAction* a : ProfileEntries())
            if (a->text().toStdString() == name) {
                a->trigger();
                shown = true;
            }
        ASSERT_TRUE(shown) << "the Profile button lists " << name;
        PumpEvents();
        if (c.Holder == THolder::Profile) {
            Form->Action("tlbOriz")->trigger();
            PumpEvents();
        }
    } else {
        // Without a current road (a junction made the road) the plan asks
        // which road's diagrams: the new one is chosen.
        ChooseRoadWhenAsked(name);
        Form->Action("mi_ShowDiagrams")->trigger();
        PumpEvents();
        Plan->ExecDialog = nullptr;
        ASSERT_TRUE(Form->DiagEditForm && Form->DiagEditForm->isVisible());
        ASSERT_EQ(static_cast<TRoadSetDiagrams*>(Form->DiagEditForm->Diagrammata), made->Diagrammata.get());
    }
    Messages.clear();
    ASSERT_NO_FATAL_FAILURE(Run(c.Route, id));
    ASSERT_NE(Form->CurrentWorkspace(), nullptr) << "a work window shown";
    Form->CurrentWorkspace()->PolyraControl->repaint();
    PumpEvents();
    // The set goes whole, its profile, sections and diagrams with it: the
    // manager, the Profile button and the next road's name no longer know
    // it (a set left without its plan road was listed, offered and saved).
    ASSERT_EQ(Manager().RoadSetById(id), nullptr) << "the route took the road set" << Told();
    if (undo) {
        EXPECT_EQ(ChangedBlocks(before, SavedData(*Form->Project, Root / "undone.qzw")), "")
            << "Undo gives back what Save wrote before the road was made";
    }
    ExpectProfilesOfRoadSetsAndTheirList("after the route");
    if (c.Holder == THolder::DiagramEditor) {
        // The editor let go of the set, and said so once.
        EXPECT_FALSE(Form->DiagEditForm->isVisible());
        EXPECT_EQ(Form->DiagEditForm->Diagrammata, nullptr);
        const std::string told = TranslateTextFmt(
            "Ο δρόμος %s δεν υπάρχει πια στο έργο: τα διαγράμματά του έκλεισαν.", {"\"" + name + "\""});
        int times = 0;
        for (const TMessageRequest& m : Messages)
            times += m.Text.find(told) != std::string::npos;
        EXPECT_EQ(times, 1) << "the user told that the editor closed";
    }
    if (c.Route == TRoute::UndoOfCreation || c.Route == TRoute::UndoOfCreationAfterShift) {
        // Redo gives the road back with the profile its calculation made,
        // and Undo takes both again.
        for (int i = 0; i < CreationSteps; ++i)
            Form->Action("mi_Redo")->trigger();
        PumpEvents();
        const TRoadSet* back = Manager().RoadSetById(id);
        ASSERT_TRUE(back && back->RoadExists()) << "Redo gives the road back";
        auto* lse = dynamic_cast<TLse*>(Form->Project->LseByRoadSetId(id));
        ASSERT_NE(lse, nullptr) << "Redo gives the road's profile back";
        EXPECT_EQ(static_cast<const void*>(lse->Diagrammata),
                  static_cast<const void*>(dynamic_cast<const ILseDiagrams*>(back->Diagrammata.get())));
        ExpectProfilesOfRoadSetsAndTheirList("after Redo");
        if (undo) {
            EXPECT_EQ(ChangedBlocks(madeBlocks, SavedData(*Form->Project, Root / "redone.qzw")), "")
                << "Redo gives back what Save wrote after the road was made";
        }
        for (int i = 0; i < CreationSteps; ++i)
            Undo();
        ExpectProfilesOfRoadSetsAndTheirList("after Undo again");
    }
    // A new step throws away what Undo could still give back (the undone
    // creation with its road set), and a ring like the first takes the
    // freed set's id and name.
    const size_t steps = Form->Project->GetUndo()->UndoCaptions().size();
    Form->Action("tlbOriz")->trigger();
    PumpEvents();
    TRoadSet* again = Make();
    ASSERT_NE(again, nullptr) << Why;
    ASSERT_GT(Form->Project->GetUndo()->UndoCaptions().size(), steps);
    if (undo) {
        EXPECT_EQ(again->Id, id) << "the undone road's id is free again";
        EXPECT_EQ(again->Name, name) << "the undone road's name is free again";
    }
    ExpectProfilesOfRoadSetsAndTheirList("after a new road");
    // Each profile the list offers drawn in the profile window.
    std::vector<QString> entries;
    for (QAction* a : ProfileEntries())
        entries.push_back(a->text());
    for (const QString& entry : entries) {
        for (QAction* a : ProfileEntries())
            if (a->text() == entry)
                a->trigger();
        PumpEvents();
        ASSERT_NE(Form->CurrentWorkspace(), nullptr);
        Form->CurrentWorkspace()->PolyraControl->repaint();
        PumpEvents();
        const auto* view = dynamic_cast<const TProjectView*>(Form->CurrentWorkspace()->Grx());
        ASSERT_NE(view, nullptr);
        const TRoadSet* set = Manager().RoadSetById(view->RoadSetId());
        ASSERT_NE(set, nullptr) << entry.toStdString();
        EXPECT_EQ(set->Name, entry.toStdString());
        auto* lse = dynamic_cast<TLse*>(Form->Project->LseByRoadSetId(set->Id));
        ASSERT_NE(lse, nullptr);
        EXPECT_EQ(static_cast<const void*>(lse->Diagrammata),
                  static_cast<const void*>(dynamic_cast<ILseDiagrams*>(set->Diagrammata.get())))
            << entry.toStdString() << "'s profile draws its own road set's diagrams";
    }
}

INSTANTIATE_TEST_SUITE_P(EachLanguage, RoadSetEndHoldersTable, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<TCase>& i) {
                             return std::string(CreationName(i.param.Creation)) + "_" + RouteName(i.param.Route) +
                                    "_" + HolderName(i.param.Holder) + "_" + i.param.Language;
                         });

// A road file refused after the import had begun its road: a LandXML
// alignment whose first elements made a road (a circle of radius 0 at its
// end) went with a step "Delete Road" of its own, asked about as a
// deletion, and Undo of that step brought the refused road back; that and
// a polygon or S01 file of one vertex left the road sets' id counter moved
// on, so that Save wrote otherwise with no step. The import leaves no road,
// no road set and no step and asks nothing; Save writes what it wrote.
TEST_F(RoadSetEndHolders, ARoadFileRefusedAfterItsRoadWasBegunLeavesNoRoadNoStepAndAsksNothing)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    std::string refused = LandXmlFileText;
    const std::string end = "</CoordGeom>";
    refused.insert(refused.find(end), "<Curve rot=\"cw\" radius=\"0\"><Start>4205590.290 478644.946</Start>"
                                      "<Center>4205590.290 478644.946</Center><End>4205590.290 478644.946</End>"
                                      "</Curve>\n");
    struct TRow {
        const char* Entry;
        const char* File;
        std::string Text;
    };
    const TRow rows[] = {
        {"mi_ImportLandXML", "refused.xml", refused},
        {"mi_LoadAsciiRoad", "one.xyv", "0,A,478250,4205450,\r\n"},
        {"mi_LoadRoadS01", "one.s01", "2000\r\n478250 4205450 A\r\n"},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Entry);
        const auto before = SavedData(*Form->Project, Root / "before.qzw");
        const size_t roads = Horiz().RoadList.size(), sets = Manager().RoadSets.size();
        const std::vector<std::string> steps = Form->Project->GetUndo()->UndoCaptions();
        Messages.clear();
        EXPECT_EQ(ImportedRoad(row.Entry, row.File, row.Text), nullptr);
        EXPECT_EQ(Horiz().RoadList.size(), roads) << "no road left of the refused file";
        EXPECT_EQ(Manager().RoadSets.size(), sets) << "no road set left of it";
        EXPECT_EQ(Form->Project->GetUndo()->UndoCaptions(), steps) << "no step of a road never made";
        for (const TMessageRequest& m : Messages)
            EXPECT_NE(m.Kind, TMsgKind::Confirmation) << "asked: " << m.Text;
        EXPECT_EQ(ChangedBlocks(before, SavedData(*Form->Project, Root / "after.qzw")), "");
        Undo();
        EXPECT_EQ(Horiz().RoadList.size(), roads) << "Undo brings no refused road back";
    }
}

// File > New Profile Project and New Cross Sections Project from the
// sample's window: the new project's own road set is part of the project as
// it is made, in a main window of its own, no step of its history (there is
// no project before it to go back to); Management lists that one set, the
// Profile or Sections button's arrow offers it, the sample is left as it
// was, and Close asks, since nothing of the new project is in a file yet.
TEST_F(RoadSetEndHolders, ANewProfileOrSectionsProjectsOwnRoadSetIsNoStepAndCloseAsks)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    TMainForm* sample = Form;
    const auto before = SavedData(*sample->Project, Root / "sample.qzw");
    for (const char* command : {"mi_NewFileMhk", "mi_NewFileDiat"}) {
        SCOPED_TRACE(command);
        const size_t windows = MainFormList.size();
        sample->Action(command)->trigger();
        PumpEvents();
        ASSERT_EQ(MainFormList.size(), windows + 1);
        TMainForm* made = MainFormList.back();
        ASSERT_NE(made->Project, nullptr);
        const TManager& manager = *made->Project->Manager;
        ASSERT_EQ(manager.RoadSets.size(), 1u);
        EXPECT_EQ(manager.RoadSets[0]->Name, "Road 1");
        EXPECT_TRUE(made->Project->GetUndo()->UndoCaptions().empty()) << "no step";
        EXPECT_FALSE(made->Action("mi_Undo")->isEnabled());
        QMenu* arrow = std::string(command) == "mi_NewFileMhk" ? made->LsePopup() : made->SecPopup();
        std::vector<std::string> offered;
        for (QAction* a : arrow->actions())
            if (!a->isSeparator())
                offered.push_back(a->text().toStdString());
        EXPECT_EQ(offered, std::vector<std::string>{"Road 1"});
        EXPECT_TRUE(made->Project->Modified()) << "Close asks";
        Messages.clear();
        Answers = {mrCancel};
        made->Action("mi_CloseFile")->trigger();
        PumpEvents();
        EXPECT_FALSE(Messages.empty()) << "Close asked";
        EXPECT_NE(made->Project, nullptr) << "Cancel kept it";
        Answers.clear();
    }
    EXPECT_EQ(ChangedBlocks(before, SavedData(*sample->Project, Root / "sample after.qzw")), "");
}

// Item by item, a design taken back with Undo leaves the project as it
// was: after a road and a junction on it were made and both undone, Save
// wrote the road's profile, diagrams and sections, and Management and the
// Profile button still named it; a whole new design undone step by step to
// an empty plan still offered its first road's profile. Each variant is run
// in English and in Greek.
enum class TDesign { JunctionOnTheNewRoadUndoneThenSaved, WholeDesignUndoneToAnEmptyPlan };

const char* DesignName(TDesign D)
{
    return D == TDesign::JunctionOnTheNewRoadUndoneThenSaved ? "JunctionOnTheNewRoadUndoneThenSaved"
                                                             : "WholeDesignUndoneToAnEmptyPlan";
}

struct DesignUndone : RoadSetEndHolders, ::testing::WithParamInterface<std::pair<TDesign, const char*>> {
    DesignUndone() { SetTranslationLanguages("EL", GetParam().second); }
    // Alignment > New Road through the world points, the plan shown
    // around them.
    TRoad* RoadThrough(const std::vector<TRealPoint>& Points)
    {
        double x0 = Points[0].xi, x1 = x0, y0 = Points[0].yi, y1 = y0;
        for (const TRealPoint& p : Points) {
            x0 = std::min(x0, p.xi), x1 = std::max(x1, p.xi);
            y0 = std::min(y0, p.yi), y1 = std::max(y1, p.yi);
        }
        const double half = std::max(x1 - x0, y1 - y0) / 2 + 100;
        Plan->Grx()->SetExtents((x0 + x1) / 2 - half, (x0 + x1) / 2 + half, (y0 + y1) / 2 - half,
                                (y0 + y1) / 2 + half);
        Plan->PolyraControl->repaint();
        PumpEvents();
        Plan->Grx()->ClearSelected();
        std::vector<QPoint> at;
        for (const TRealPoint& p : Points)
            at.push_back(Pixel(p.xi, p.yi));
        return DrawRoad(at);
    }
    // Junctions > New At-grade Intersection, a click at the first crossing
    // of the two roads' axes: the junction made.
    bool IntersectionOf(TRoad& A, TRoad& B)
    {
        std::vector<TRealPoint> at;
        Horiz().FindRoadCross(A.ParLineByID(0), B.ParLineByID(0), at, 0);
        if (at.empty())
            return false;
        const size_t junctions = Horiz().InterSectionList.size();
        Plan->Grx()->ClearSelected();
        Plan->ExecDialog = [](QDialog&) { return int(QDialog::Accepted); };
        Plan->Command("mi_NewIntersection")->trigger();
        PumpEvents();
        const QPoint p = Pixel(at.front().xi, at.front().yi);
        QTest::mouseMove(Plan->PolyraControl, p - QPoint(6, 4));
        QTest::mouseMove(Plan->PolyraControl, p);
        QTest::mouseClick(Plan->PolyraControl, Qt::LeftButton, {}, p);
        PumpEvents();
        Plan->ExecDialog = nullptr;
        return Horiz().InterSectionList.size() == junctions + 1;
    }
    // Edit > Undo until it is greyed; the steps undone.
    int UndoAll()
    {
        int steps = 0;
        for (QAction* undo = Form->Action("mi_Undo"); undo->isEnabled() && steps < 50; ++steps) {
            undo->trigger();
            PumpEvents();
        }
        return steps;
    }
    // The road sets Project > Management lists, by name.
    std::set<std::string> ManagementNames() const
    {
        std::set<std::string> names;
        for (const auto& set : Manager().RoadSets)
            names.insert(set->Name);
        return names;
    }
    std::set<std::string> ProfileNames() const
    {
        std::set<std::string> names;
        for (QAction* a : ProfileEntries())
            names.insert(a->text().toStdString());
        return names;
    }
};

TEST_P(DesignUndone, LeavesNoRoadSetProfileOrBlockOfTheUndoneRoads)
{
    const auto [design, language] = GetParam();
    ASSERT_NO_FATAL_FAILURE(Open(language));
    std::vector<TRealPoint> first, second;
    if (design == TDesign::WholeDesignUndoneToAnEmptyPlan) {
        // File > New Project: its own main window, an empty plan.
        const size_t windows = MainFormList.size();
        Form->Action("mi_NewFileOriz")->trigger();
        PumpEvents();
        ASSERT_EQ(MainFormList.size(), windows + 1);
        Form = MainFormList.back();
        Form->resize(1366, 728);
        Form->Action("mi_ShowOriz")->trigger();
        PumpEvents();
        Plan = dynamic_cast<TOrizForm*>(Form->CurrentWorkspace());
        ASSERT_NE(Plan, nullptr);
        ASSERT_TRUE(Horiz().RoadList.empty());
        first = {{1000, 1000}, {1150, 1000}, {1300, 1080}};
        second = {{1075, 900}, {1080, 1100}, {1150, 1250}};
    } else {
        // A road across the main road at its station 1800.
        const TRoad* main = InterchangeMainRoad();
        ASSERT_NE(main, nullptr);
        TRealPoint a, b;
        main->ItemsofAxis(1800, a);
        main->ItemsofAxis(1801, b);
        const double l = std::hypot(b.xi - a.xi, b.yi - a.yi), nx = -(b.yi - a.yi) / l, ny = (b.xi - a.xi) / l;
        first = {{a.xi + nx * 120, a.yi + ny * 120},
                 {a.xi - nx * 120, a.yi - ny * 120},
                 {a.xi - nx * 240 + ny * 120, a.yi - ny * 240 - nx * 120}};
    }
    const std::set<std::string> names = ManagementNames(), profiles = ProfileNames();
    const auto before = SavedData(*Form->Project, Root / "before.qzw");
    const size_t stepsBefore = Form->Project->GetUndo()->UndoCaptions().size();

    TRoad* road = RoadThrough(first);
    ASSERT_NE(road, nullptr) << "the new road made and calculated" << Told();
    ASSERT_NE(Form->Project->LseByRoadSetId(road->RoadSetID), nullptr) << "its calculation made its profile";
    TRoad* other = InterchangeMainRoad() == road ? nullptr : InterchangeMainRoad();
    if (design == TDesign::WholeDesignUndoneToAnEmptyPlan) {
        other = RoadThrough(second);
        ASSERT_NE(other, nullptr) << "the second road made and calculated" << Told();
    }
    ASSERT_NE(other, nullptr);
    ASSERT_TRUE(IntersectionOf(*other, *road)) << "the intersection made on the new road" << Told();
    const auto designed = SavedData(*Form->Project, Root / "designed.qzw");
    ASSERT_NE(ChangedBlocks(before, designed), "");

    if (design == TDesign::JunctionOnTheNewRoadUndoneThenSaved) {
        // The junction, then the road.
        Undo();
        Undo();
        EXPECT_EQ(Form->Project->GetUndo()->UndoCaptions().size(), stepsBefore);
        // File > Save, and the file read as it was written.
        Form->Action("mi_SaveFile")->trigger();
        PumpEvents();
        const auto file = FileBlocks(Root / (std::string(language) == "EN" ? "Sample_EN.qzw" : "Sample.qzw"));
        EXPECT_EQ(ChangedBlocks(before, file), "") << "Save writes what it wrote before the road";
    } else {
        EXPECT_GE(UndoAll(), 3);
        EXPECT_TRUE(Horiz().RoadList.empty()) << "the plan empty again";
    }
    EXPECT_EQ(ManagementNames(), names) << "Management lists the road sets it listed before";
    EXPECT_EQ(ProfileNames(), profiles) << "the Profile button offers the profiles it offered before";
    EXPECT_EQ(ChangedBlocks(before, SavedData(*Form->Project, Root / "undone.qzw")), "")
        << "Save writes after Undo what it wrote before the design";
    // Redo gives the design back as it was.
    for (QAction* redo = Form->Action("mi_Redo"); redo->isEnabled();) {
        redo->trigger();
        PumpEvents();
    }
    EXPECT_EQ(ChangedBlocks(designed, SavedData(*Form->Project, Root / "redone.qzw")), "")
        << "Redo gives back what Save wrote after the design";
}

INSTANTIATE_TEST_SUITE_P(EachLanguage, DesignUndone,
                         ::testing::Values(std::pair{TDesign::JunctionOnTheNewRoadUndoneThenSaved, "EN"},
                                           std::pair{TDesign::JunctionOnTheNewRoadUndoneThenSaved, "EL"},
                                           std::pair{TDesign::WholeDesignUndoneToAnEmptyPlan, "EN"},
                                           std::pair{TDesign::WholeDesignUndoneToAnEmptyPlan, "EL"}),
                         [](const ::testing::TestParamInfo<std::pair<TDesign, const char*>>& i) {
                             return std::string(DesignName(i.param.first)) + "_" + i.param.second;
                         });

// Every place of the program that adds a road set to a project, by file
// and number of places, with the route a user reaches it by and the row of
// the table above that makes its road (none: the route has no row yet).
struct TRoadSetPlace {
    const char* File;
    int Places;
    const char* Route;
    const char* Row;
};

const TRoadSetPlace RoadSetPlaces[] = {
    // Part of a project as it is made or opened, no step of its history:
    // RoadSetEndHolders.ANewProfileOrSectionsProjectsOwnRoadSetIsNoStepAndCloseAsks
    // and DamagedFileOpen.APlanRoadWithoutItsRoadSetOpensWithTheSetMadeNamedAndTheProjectMarked.
    {"app/main_form.cpp", 1, "File > New Profile Project and New Cross Sections Project: the new project's own road set",
     ""},
    {"document/manager.cpp", 1,
     "the repair at open of a plan road whose set the file's list of roads lacks: named, the project marked", ""},
    {"road/horiz.cpp", 1, "the plan's new road with a set of its own, which every route below calls", ""},
    {"plan/ui/oriz_form_road.cpp", 2, "Alignment > New Road (clicks, the input form) and New Circular Road",
     "RoadByClicks CircularRoad"},
    {"plan/ui/junction_commands.cpp", 1, "the drawing lines' pop-up entry Convert > to Road Polygon", "DrawingLine"},
    {"plan/ui/oriz_form_road_files.cpp", 2, "File > Import > Road Polygon (XYV) and Road Polygon from S01",
     "PolygonFile S01File"},
    {"road/alignment_elements.cpp", 1,
     "a road built from alignment elements: File > Import > LandXML and a drawing line with arcs' pop-up entry "
     "Tools > Create Polygon from Axis",
     "LandXmlFile DrawingLineWithArcs"},
    // THoriz::TestOriz: called by no command, entry or script of the
    // program, only by the road's own unit test (road_ascii_poly_test); no
    // user reaches it.
    {"road/horiz_test_road.cpp", 1, "the developer's test road: no user reaches it", ""},
    {"road/inter_merge.cpp", 1, "a merge's helper road", ""},
    {"road/interchange_engine_diverge.cpp", 1,
     "the branch road of New Road with Diverge Left/Merge Right (and Right/Left), as a diverge or a merge",
     "DivergeBranch MergeBranch"},
    {"road/intersection_helper_roads.cpp", 1,
     "a roundabout access's helper roads (Junctions > New Roundabout Access on a ring)", "AccessHelperRoad"},
    {"road/junction_ramps.cpp", 2,
     "a two-level junction's ramps (Junctions > Insert direct ramps, Insert loops) and the branch ramp of a road's "
     "end turned into a diverge and a merge (no menu entry reaches that conversion)",
     "TwoLevelRamp TwoLevelLoop"},
    {"road/road_break.cpp", 1, "the road broken at a station: its second part (Split road at the section)",
     "RoadBrokenAtAStation"},
    {"road/road_copy.cpp", 2,
     "a road imported from another project (Import Road from Project) and New Road by Copying the Polygon",
     "ImportedRoad ParallelCopy"},
    // The open's case as the repair's above; the paste's is the paste's.
    {"road/road_record.cpp", 1,
     "a road read without a road set: a file's record that names none (named at open, the project marked) and a "
     "pasted road",
     ""},
    // A set with no plan road, profile or sections, which nothing but
    // Management shows: the run's step, Undo and Redo byte for byte in the
    // row "a new road set, named" of ScriptIDEInMainWindow.
    // EachRunThatChangesTheProjectIsOneStepOfItsNameThatUndoAndRedoGiveBackExactly.
    {"script/bindings/module_vialtro_root.cpp", 1, "a script's new road set (Project.newRoad)", ""},
};

// The places that add a road set, read from the program's sources (not its
// tests, benchmarks, fuzz targets or sample makers): each listed above with
// its route, so that a new route is seen and gets its row.
TEST(RoadCreatingRoutes, EveryPlaceThatAddsARoadSetIsListedWithItsRoute)
{
    namespace fs = std::filesystem;
    const fs::path root = fs::path(VIALTRO_TEST_DATA).parent_path().parent_path().parent_path();
    ASSERT_TRUE(fs::exists(root / "road" / "horiz.cpp")) << root;
    const std::regex adds(R"(NewRoad\(true\)|(^|[^:\w])AddRoadSet\()");
    std::map<std::string, int> found;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        const std::string name = it->path().filename().string();
        if (it->is_directory()) {
            if (name == "tests" || name == "bench" || name == "fuzz" || name == "samples" || name.rfind("build", 0) == 0 ||
                name[0] == '.')
                it.disable_recursion_pending();
            continue;
        }
        if (it->path().extension() != ".cpp" || name.ends_with("_test.cpp"))
            continue;
        std::ifstream in(it->path());
        for (std::string line; std::getline(in, line);)
            if (std::regex_search(line, adds))
                ++found[fs::relative(it->path(), root).generic_string()];
    }
    std::map<std::string, int> listed;
    std::set<std::string> rows;
    for (TCreation c : Creations)
        rows.insert(CreationName(c));
    for (const TRoadSetPlace& p : RoadSetPlaces) {
        listed[p.File] = p.Places;
        std::istringstream names(p.Row);
        for (std::string row; names >> row;)
            EXPECT_TRUE(rows.count(row)) << p.File << ": no row " << row;
    }
    EXPECT_EQ(found, listed) << "a place that adds a road set, not listed with its route";
}

}  // namespace
}  // namespace vialtro::testing

#pragma once
// The plan window over the sample project with two roads crossing at a
// right angle and the intersection placed on them, the program-wide
// intersection defaults, the settings folder, the angle unit, the dialog
// registrations and the message boxes kept and put back around each test.
#include "plan/ui/tests/oriz_sample_fixture.h"

#include "core/folders.h"
#include "core/message_box.h"
#include "core/program_settings.h"
#include "core/tests/test_folders.h"
#include "document/undo.h"
#include "junctions/intersection_options.h"
#include "road/intersection_dialogs.h"
#include "road/plan_junctions.h"
#include "road/road.h"
#include "road/road_pi.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace vialtro::testing {

class TSpecsDialogTest : public TOrizSampleTest {
protected:
    void SetUp() override
    {
        TOrizSampleTest::SetUp();
        SavedFolder = SettingsFolder;
        SettingsFolder = Settings.Path;
        SavedDegrees = AnglesInDegrees;
        AnglesInDegrees = true;
        SavedDialogs = IntersectionDialogs();
        SavedHandler = SetMessageBoxHandler([this](const TMessageRequest& r) {
            Messages.push_back(r);
            return Answer;
        });
        Kept[0] = IntersectionDefaults();
        Kept[1] = AccessEntryDefaults();
        Kept[2] = AccessExitDefaults();
        KeptIslands[0] = MajorIslandDefaults();
        KeptIslands[1] = MinorIslandDefaults();
        IntersectionDefaults().SetDefaults();
        AccessEntryDefaults().SetAccessDefaults(true);
        AccessExitDefaults().SetAccessDefaults(false);
        MajorIslandDefaults().SetMajorDefaults();
        MinorIslandDefaults().SetMinorDefaults();
    }
    void TearDown() override
    {
        IntersectionDefaults() = Kept[0];
        AccessEntryDefaults() = Kept[1];
        AccessExitDefaults() = Kept[2];
        MajorIslandDefaults() = KeptIslands[0];
        MinorIslandDefaults() = KeptIslands[1];
        SetMessageBoxHandler(SavedHandler);
        IntersectionDialogs() = SavedDialogs;
        AnglesInDegrees = SavedDegrees;
        SettingsFolder = SavedFolder;
        TOrizSampleTest::TearDown();
    }

    // A calculated road through the points, in the sample's plan.
    TRoad* Road(std::initializer_list<std::pair<double, double>> Points)
    {
        TRoad* road = Horiz().NewRoad(true);
        for (auto [x, y] : Points) {
            TRoadPI* pi = road->NewPI();
            pi->X = x;
            pi->Y = y;
        }
        road->Calculate();
        return road;
    }
    // The right-angled crossing of a main road along x and a secondary road
    // across it at station 300, placed and calculated as the command does.
    TIntersection* Crossing()
    {
        Main = Road({{0, 0}, {600, 0}});
        Sec = Road({{300, -200}, {300, 200}});
        const size_t before = Horiz().InterSectionList.size();
        if (!Horiz().CreateIntersection({Main, Sec}, false, nullptr) ||
            Horiz().InterSectionList.size() != before + 1)
            return nullptr;
        return Horiz().InterSectionList.back().get();
    }
    // An access whose secondary road starts at the main road (not
    // calculated): its roads and quarters as the access's own.
    TIntersection* Access(bool OneWay = false)
    {
        Main = Road({{0, 0}, {600, 0}});
        Sec = Road({{300, 0}, {300, 200}});
        Sec->Options.UniDirectional = OneWay;
        TIntersection* x = Horiz().NewInterSection(true);
        x->ConnectedRoad = true;
        x->MainRoadId = Main->RoadSetID;
        x->SecondaryRoadId = Sec->RoadSetID;
        x->InterX = 300;
        x->InterY = 0;
        x->MainXth = 300;
        x->InterAngle = 90;
        x->DefaultOptions();
        return x;
    }
    TUndo* Undo() { return Form->GetUndo(); }

    TRoad* Main = nullptr;
    TRoad* Sec = nullptr;
    TempFolder Settings;
    std::filesystem::path SavedFolder;
    bool SavedDegrees = true;
    TIntersectionDialogs SavedDialogs;
    TMessageBoxHandler SavedHandler;
    std::vector<TMessageRequest> Messages;
    int Answer = mrOk;
    TIntersectionDefaults Kept[3];
    TIslandOptions KeptIslands[2];
};

}  // namespace vialtro::testing

// The culvert's inspector rows: which rows show for which culvert, the rows
// that open the section view without storing what was typed, and the typed
// values that go through the checked setters.
#include "analysis/culverts/orz_texniko_item.h"

#include "embanked_road.h"

#include "core/message_box.h"
#include "core/translate.h"
#include "properties/dialog_editors.h"
#include "properties/object_inspector.h"
#include "properties/preview_editors.h"
#include "properties/property_group.h"
#include "properties/value_kinds.h"
#include "road/road_services.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vialtro {
namespace {

using culvert_test::TEmbankedRoad;

TObjectProperty* Item(TPropertyGroup& g, const std::string& name)
{
    const int i = g.FindProperty(name);
    return i < 0 ? nullptr : g.Properties[static_cast<size_t>(i)];
}

struct TInspected {
    TObjectInspector oi;
    TPropertyGroup* Misc = nullptr;
    TPropertyGroup* Picture = nullptr;
    explicit TInspected(TOrzTexnikoItem& t)
    {
        oi.DisplayMode = dmShowAll;
        oi.NewMerge();
        oi.NewBlock("Culvert");
        oi.PushOwnerObject(&t);
        t.RegisterProperties(oi);
        oi.PopOwnerObject();
        oi.EndBlock();
        oi.EndMerge();
        // The page's caption, translated or, without the program's table,
        // as registered.
        auto* page = dynamic_cast<TPropertyGroup*>(Item(*oi.CurrentMix, TranslateText("Γενικά#Standard#")));
        if (page) {
            Misc = dynamic_cast<TPropertyGroup*>(Item(*page, "Διάφορα"));
            Picture = dynamic_cast<TPropertyGroup*>(Item(*page, "Εικόνα"));
        }
    }
    std::vector<std::string> Captions() const
    {
        std::vector<std::string> names;
        if (Misc)
            for (TObjectProperty* p : Misc->Properties)
                names.push_back(p->Name);
        return names;
    }
    TGeneralProperty* Row(const std::string& name) const
    {
        return Misc ? dynamic_cast<TGeneralProperty*>(Item(*Misc, name)) : nullptr;
    }
};

struct TMessages {
    std::vector<std::string> Shown;
    TMessageBoxHandler Saved;
    TMessages()
    {
        Saved = SetMessageBoxHandler([this](const TMessageRequest& r) {
            Shown.push_back(r.Text);
            return 1;
        });
    }
    ~TMessages() { SetMessageBoxHandler(Saved); }
};

// A complete culvert at station 200 of the embanked road, whose section
// view only counts its openings.
struct TInspectedCulvert : TEmbankedRoad {
    TMessages messages;
    TOrzTexnikoItem* t = nullptr;
    int Opened = 0;
    TInspectedCulvert() : TEmbankedRoad(60)
    {
        TOrzTexnikoItem::Register();
        GiveProjectTerrain();
        t = dynamic_cast<TOrzTexnikoItem*>(road.NewTexniko());
        t->Calculator().SetKmPos(200);
        TOrzTexnikoItem::SectionView = [this](TOrzTexnikoItem&) { ++Opened; };
    }
    ~TInspectedCulvert()
    {
        TOrzTexnikoItem::SectionView = nullptr;
        RoadServices().NewTexniko = nullptr;
    }
};

// The plan's culvert had no names of its own: the inspector showed
// "Object (1)" and its pop-up menu "Delete object "Object"".
TEST(TexnikoInspector, TheCulvertIsNamedARoadStructureInTheInterfacesLanguage)
{
    TInspectedCulvert c;
    const TFloatData none{};
    EXPECT_EQ(c.t->ObjectIdentifier(), "Road structure");
    EXPECT_EQ(c.t->ObjectName(true, none), "Τεχνικά");
    EXPECT_EQ(c.t->ObjectName(false, none), "Τεχνικό (" + c.t->Name() + ")");

    TGroupEntry one, many;
    one.Texts = {"Τεχνικό (%s)", "Structure (%s)", "Ouvrage (%s)", "Objekt (%s)"};
    many.Texts = {"Τεχνικά", "Structures", "Ouvrages", "Objekti"};
    SetTranslations({one, many}, {true, true, true, true});
    SetTranslationLanguages("EL", "EN");
    EXPECT_EQ(c.t->ObjectName(true, none), "Structures");
    EXPECT_EQ(c.t->ObjectName(false, none), "Structure (" + c.t->Name() + ")");
    FreeTranslations();
}

TEST(TexnikoInspector, RowsFollowTheTypeTheCalculationLevelAndTheHeads)
{
    TInspectedCulvert c;
    ASSERT_EQ(c.t->CalcLevel(), 3);
    ASSERT_EQ(c.t->Data().fState.fLeftSideType, 0);
    ASSERT_EQ(c.t->Data().fState.fRightSideType, 0);
    const std::vector<std::string> box = {
        "Όνομα", "Χ.Θ.", "Γωνία", "Τύπος", "Πλάτος (καθαρό)", "Ύψος (καθαρό)", "Σταθερό μέγεθος", "Κλίση (%)",
        "Υψόμετρο αριστερού άκρου", "Υψόμετρο άξονα", "Υψόμετρο δεξιού άκρου", "Γωνία αριστερής όψης",
        "Γωνία πτερυγότοιχου 3", "Γωνία πτερυγότοιχου 4", "Γωνία δεξιάς όψης", "Γωνία πτερυγότοιχου 1",
        "Γωνία πτερυγότοιχου 2", "Τελικό μήκος", "Ύψος κορωνίδας", "Πάχος πλάκας", "Περιθώριο κορωνίδας",
        "Φυτικά δε.", "Εξωτ. ύψος πτερυγ."};
    {
        TInspected i(*c.t);
        EXPECT_EQ(i.Captions(), box);
        ASSERT_NE(i.Picture, nullptr);
        ASSERT_EQ(i.Picture->Properties.size(), 1u);
        EXPECT_NE(dynamic_cast<TStructureImageProperty*>(i.Picture->Properties[0]), nullptr);
        auto* kind = dynamic_cast<TListProperty*>(i.Row("Τύπος"));
        ASSERT_NE(kind, nullptr);
        EXPECT_EQ(kind->GetValue(-1), "Κιβωτοειδής οχετός");
        EXPECT_EQ(i.Row("Χ.Θ.")->GetValue(-1), "200.000");
    }
    // A pipe shows its diameter instead of width and height.
    c.t->Calc()->SetType(1);
    {
        TInspected i(*c.t);
        const std::vector<std::string> names = i.Captions();
        EXPECT_EQ(names[4], "Διάμετρος");
        EXPECT_EQ(i.Row("Πλάτος (καθαρό)"), nullptr);
        EXPECT_EQ(i.Row("Ύψος (καθαρό)"), nullptr);
    }
    // A culvert that is not complete shows no levels.
    c.t->Calc()->SetType(0);
    c.t->Calc()->SetHeight(40);
    ASSERT_LT(c.t->CalcLevel(), 3);
    TInspected i(*c.t);
    for (const char* hidden : {"Σταθερό μέγεθος", "Κλίση (%)", "Υψόμετρο άξονα"})
        EXPECT_EQ(i.Row(hidden), nullptr) << hidden;
}

TEST(TexnikoInspector, RowsOfTheStructureAndTheLevelsOpenTheSectionViewAndStoreNothing)
{
    TInspectedCulvert c;
    const TOrzTexnikoData before = c.t->Data();
    TInspected i(*c.t);
    // The fixed quantity (the left level) is typed into and opens the view;
    // the other levels and the structure are dialog rows; the slope, not
    // fixed, is only shown.
    const struct {
        const char* Row;
        bool Dialog;
    } rows[] = {{"Υψόμετρο αριστερού άκρου", false}, {"Υψόμετρο άξονα", true}, {"Υψόμετρο δεξιού άκρου", true},
                {"Ύψος (καθαρό)", true},            {"Ύψος κορωνίδας", true}, {"Πάχος πλάκας", true},
                {"Περιθώριο κορωνίδας", true},      {"Φυτικά δε.", true},     {"Εξωτ. ύψος πτερυγ.", true}};
    int opened = 0;
    for (const auto& r : rows) {
        TGeneralProperty* p = i.Row(r.Row);
        ASSERT_NE(p, nullptr) << r.Row;
        EXPECT_EQ(dynamic_cast<TRealDialogProperty*>(p) != nullptr, r.Dialog) << r.Row;
        p->SetValue(-1, "12.5");
        EXPECT_EQ(c.Opened, ++opened) << r.Row;
    }
    EXPECT_TRUE(i.Row("Κλίση (%)")->ReadOnly);
    const TOrzTexnikoData& after = c.t->Data();
    EXPECT_EQ(after.fState.fBottomL.Z, before.fState.fBottomL.Z);
    EXPECT_EQ(after.fState.fAxisAltitude, before.fState.fAxisAltitude);
    EXPECT_EQ(after.fHeight, before.fHeight);
    EXPECT_EQ(after.fFytika, before.fFytika);
    // With the slope fixed, its row is the one typed into.
    c.t->Calc()->SetFixedPoint(3);
    TInspected fixed(*c.t);
    EXPECT_FALSE(fixed.Row("Κλίση (%)")->ReadOnly);
    fixed.Row("Κλίση (%)")->SetValue(-1, "3");
    EXPECT_EQ(c.Opened, opened + 1);
    EXPECT_EQ(c.t->Data().fState.fSlope, before.fState.fSlope);
    EXPECT_NE(dynamic_cast<TRealDialogProperty*>(fixed.Row("Υψόμετρο αριστερού άκρου")), nullptr);
}

TEST(TexnikoInspector, TypedValuesGoThroughTheCheckedSetters)
{
    TInspectedCulvert c;
    TInspected i(*c.t);
    // Refused by the setter: its message, nothing stored.
    i.Row("Πλάτος (καθαρό)")->SetValue(-1, "0");
    ASSERT_EQ(c.messages.Shown.size(), 1u);
    EXPECT_EQ(c.messages.Shown[0], "Πρέπει να εισάγετε θετικό αριθμό.");
    EXPECT_EQ(c.t->Data().fWidth, 2);
    // Not a number: nothing reaches the setter.
    EXPECT_FALSE(i.Row("Γωνία")->SetValue(-1, "abc"));
    EXPECT_EQ(c.t->Data().fPhi, 0);
    EXPECT_EQ(c.messages.Shown.size(), 1u);
    // Accepted and recomputed.
    EXPECT_TRUE(i.Row("Πλάτος (καθαρό)")->SetValue(-1, "3"));
    EXPECT_EQ(c.t->Data().fWidth, 3);
    EXPECT_EQ(c.t->CalcLevel(), 3);
    EXPECT_TRUE(i.Row("Χ.Θ.")->SetValue(-1, "150"));
    EXPECT_EQ(c.t->KmPos(), 150);
    EXPECT_TRUE(i.Row("Όνομα")->SetValue(-1, "Ο1"));
    EXPECT_EQ(c.t->Name(), "Ο1");
    EXPECT_EQ(c.Opened, 0);
}

}  // namespace
}  // namespace vialtro

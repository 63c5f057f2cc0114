/*
 * Checks how a selection becomes merged property blocks, together with the stored inspector
 * options and the fade timing. Reading has two steps: DoCollectItemGroups sorts the selected
 * objects into kinds, then ReadProperties applies the kinds' Selected marks and the conditions and
 * fills ObjectInspector, leaving a result per object in ItemResults. The fakes stand for an
 * ordinary kind, a kind inspected in bulk and a sub-item, and the fake view supplies the
 * selection. The options test works on global settings and puts the saved values back at its end.
 */
#include "properties/inspector_reader.h"

#include "core/program_settings.h"
#include "core/translate.h"
#include "graphics/grx_item.h"
#include "properties/inspectable.h"
#include "properties/inspector_fader.h"
#include "properties/inspector_options.h"
#include "properties/inspector_view.h"
#include "properties/tests/fake_inspector_view.h"
#include "properties/property_editor.h"
#include "properties/property_error.h"
#include "properties/value_kinds.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vialtro {
namespace {

// Read in place of its road when it is the current sub-item. It registers a group without opening
// a page, and its X is read-only.
class TFakeVertex : public TBoundedGrxItem, public IInspectable {
public:
    std::string ObjectIdentifier() const override { return "PI"; }
    std::string ObjectName(bool plural, const TFloatData&) const override { return plural ? "Κορυφές" : "Κορυφή"; }
    void RegisterProperties(TObjectInspector& oi) override
    {
        oi.Open("Κορυφή");
        oi.AddReal("X", &X, TSetProcType{});
        oi.Close();
    }
    double X = 0;
};

class TFakeRoad : public TBoundedGrxItem, public IInspectable {
public:
    std::string ObjectIdentifier() const override { return "Road"; }
    std::string ObjectName(bool plural, const TFloatData&) const override { return plural ? "Άξονες" : "Άξονας"; }
    void RegisterProperties(TObjectInspector& oi) override
    {
        oi.OpenPage("Γενικά");
        oi.Open("Άξονας");
        oi.AddReal("Μήκος", MakeGetter<&TFakeRoad::GetLength>(this), MakeSetter<&TFakeRoad::SetLength>(this));
        oi.Close();
        oi.ClosePage();
    }
    // Gives a vertex only for mode 0 and an index in range; the view's initial index of -1 gives
    // null, and the road itself is read. The pointer goes into the vector, so Vertices must not be
    // resized while a vertex is being inspected.
    TGrxItem* InspectedSubItem(int selMode, int item) override
    {
        if (selMode == 0 && item >= 0 && item < static_cast<int>(Vertices.size()))
            return &Vertices[static_cast<size_t>(item)];
        return nullptr;
    }
    double GetLength() const { return Length; }
    void SetLength(double v) { Length = v; }
    double Length = 100;
    std::vector<TFakeVertex> Vertices = std::vector<TFakeVertex>(4);
};

class TFakePoint : public TBoundedGrxItem, public IInspectable {
public:
    std::string ObjectIdentifier() const override { return "Point"; }
    std::string ObjectName(bool plural, const TFloatData&) const override { return plural ? "Σημεία" : "Σημείο"; }
    // Lets many points share one block instead of having a block each, once their number reaches
    // the threshold.
    bool InspectInBulk() const override { return true; }
    void RegisterProperties(TObjectInspector& oi) override
    {
        oi.OpenPage("Γενικά");
        oi.Open("Σημείο");
        oi.AddReal("Z", MakeGetter<&TFakePoint::GetZ>(this), MakeSetter<&TFakePoint::SetZ>(this));
        oi.Close();
        oi.ClosePage();
    }
    double GetZ() const { return Z; }
    void SetZ(double v) { Z = v; }
    double Z = 1;
};

using TFakeView = test::TFakeInspectorView;

// The view is declared before the reader that points to it, so it is destroyed after it.
struct Reader {
    TFakeView view;
    TInspectorReader reader;
    Reader() { reader.Grx = &view; }
    // Collects and reads in the order a refill needs. Tests that change something between the two
    // steps call them separately.
    void Read()
    {
        reader.DoCollectItemGroups();
        reader.ReadProperties(false, false);
    }
};

TEST(InspectorReader, BulkKindsAreOneProxiedBlockFromTheThresholdOn)
{
    // The two sizes lie on either side of the threshold of 1000: 999 points make 999 blocks, 1000
    // make one.
    for (int n : {999, 1000}) {
        std::vector<TFakePoint> points(static_cast<size_t>(n));
        Reader r;
        for (auto& p : points)
            r.view.Selection.push_back(&p);
        r.Read();
        EXPECT_EQ(r.reader.ObjectInspector.BlockCount, n == 1000 ? 1 : 999);
        TPropertyEditor* z = r.reader.ObjectInspector.PropertyEditorByType(PropertyClassOf<TRealProperty>());
        ASSERT_TRUE(z);
        EXPECT_EQ(z->GetValue(), "1.000");
        EXPECT_EQ(z->GetProperty()->MassProperty(), n == 1000);
        // The decimal comma is accepted, so the text is read as 2.5. The edit must reach every
        // point whether it goes through separate blocks or through the proxied one.
        EXPECT_TRUE(z->SetValue("2,5", nullptr));
        EXPECT_TRUE(std::all_of(points.begin(), points.end(), [](const TFakePoint& p) { return p.Z == 2.5; }));
        r.reader.ObjectInspector.NewMerge();  // the proxies and their list go before the points
    }
}

TEST(InspectorReader, ARefillReadsRunsOfKindsAsCollectedAndALaterReadAsksTheViewAgain)
{
    std::vector<TFakePoint> points(1200);
    TFakeRoad road;
    Reader r;
    // Neither run of 600 points reaches 1000 alone, but the kind counts as a whole, 1200, and so
    // is read in bulk. The road between them sits at index 600.
    for (size_t i = 0; i < 600; ++i)
        r.view.Selection.push_back(&points[i]);
    r.view.Selection.push_back(&road);
    for (size_t i = 600; i < 1200; ++i)
        r.view.Selection.push_back(&points[i]);
    r.Read();
    // The road's block, then both runs of points as one bulk block.
    EXPECT_EQ(r.reader.ObjectInspector.BlockCount, 2);
    EXPECT_EQ(std::count(r.reader.ItemResults.begin(), r.reader.ItemResults.end(), true), 1201);
    TPropertyEditor* z = r.reader.ObjectInspector.PropertyEditorByType(PropertyClassOf<TRealProperty>());
    ASSERT_TRUE(z);

    // A kind left out after the collection (as the visibility menu does).
    r.reader.DoCollectItemGroups();
    // The mark is set on the collected group, so only ReadProperties is called afterwards;
    // r.Read() would collect the groups again first.
    r.reader.GetItemGroup(typeid(TFakeRoad))->Selected = false;
    r.reader.ReadProperties(false, false);
    EXPECT_EQ(r.reader.ObjectInspector.BlockCount, 1);
    // Results are indexed by position in the selection, so the road keeps its place with false
    // instead of being dropped from the list.
    EXPECT_FALSE(r.reader.ItemResults[600]);

    // The selection changed without a new collection: the read asks the
    // view, so objects gone from it are not read.
    r.view.Selection.resize(300);
    r.reader.ReadProperties(false, false);
    EXPECT_EQ(r.reader.ObjectInspector.BlockCount, 300);
    EXPECT_EQ(r.reader.ItemResults.size(), 300u);
    r.reader.ObjectInspector.NewMerge();
}

TEST(InspectorReader, TheSelectorNamesKindsByCountAndTheMixedEntryCountsAll)
{
    TFakeRoad a, b;
    TFakePoint p;
    Reader r;
    r.view.Selection = {&a, &b, &p};
    r.Read();
    auto entries = r.reader.ObjectSelectorEntries();
    ASSERT_EQ(entries.size(), 4u);
    // The entry for mixed objects comes first and counts all three; the kinds follow, with the
    // plural for two roads and the singular for one point, and the entry for no selection is last.
    EXPECT_EQ(entries[0].Text, TranslateText("Διάφορα αντικείμενα") + " (3)");
    EXPECT_EQ(entries[1].Text, "Άξονες (2)");
    EXPECT_EQ(entries[2].Text, "Σημείο (1)");
    EXPECT_EQ(entries[3].Text, TranslateText("Καμιά επιλογή"));
    EXPECT_EQ(entries[1].Group->ItemCount, 2);
    // Choosing the road entry deselects the point.
    r.reader.KeepItemClasses({entries[1].Group->ItemClass});
    EXPECT_EQ(r.view.Selection, (std::vector<TGrxItem*>{&a, &b}));
    r.view.Selection.clear();
    r.Read();
    entries = r.reader.ObjectSelectorEntries();
    // With nothing selected there is neither a mixed entry nor one for a kind.
    ASSERT_EQ(entries.size(), 1u);
}

TEST(InspectorReader, NothingSelectedReadsTheDefaultProperties)
{
    Reader r;
    bool filled = false;
    // The callback adds nothing, so the single page and its three properties checked below are the
    // reader's own.
    r.reader.OnFillDefaultProperties = [&](TObjectInspector&) { filled = true; };
    r.Read();
    EXPECT_TRUE(filled);
    auto& oi = r.reader.ObjectInspector;
    EXPECT_EQ(oi.BlockSet.GetItem(0).Name, "DefaultProperties");
    ASSERT_EQ(oi.PropertyPages.size(), 1u);
    EXPECT_EQ(oi.PropertyPages[0]->Name, TranslateText("Πρόσθετα#Additional#"));
    auto* group = dynamic_cast<TPropertyGroup*>(oi.PropertyPages[0]->Properties.at(0));
    ASSERT_TRUE(group);
    EXPECT_EQ(group->Name, TranslateText("Έργο"));
    ASSERT_EQ(group->Properties.size(), 3u);
    EXPECT_EQ(group->Properties[0]->Name, TranslateText("Όνομα"));
    EXPECT_EQ(group->Properties[1]->Name, TranslateText("Άνοιγμα"));
    EXPECT_EQ(group->Properties[2]->Name, TranslateText("Αποθήκευση#Saved on#"));
    EXPECT_TRUE(static_cast<TGeneralProperty*>(group->Properties[0])->ReadOnly);
    EXPECT_EQ(static_cast<TGeneralProperty*>(group->Properties[0])->GetValue(-1), "");
}

TEST(InspectorReader, ARoadSelectedAloneShowsItsCurrentVertex)
{
    TFakeRoad road;
    road.Vertices[2].X = 7;
    Reader r;
    r.view.Selection = {&road};
    // The view's mode is 0, so the road returns its vertex 2, whose X was set to 7. The item group
    // and the block then describe the vertex, not the road.
    r.view.Item = 2;
    r.view.Count = 4;
    r.Read();
    ASSERT_EQ(r.reader.ItemGroups.size(), 1u);
    EXPECT_EQ(r.reader.ItemGroups[0]->ItemSingular, "Κορυφή");
    EXPECT_EQ(r.reader.ObjectInspector.BlockSet.GetItem(0).Name, "PI");
    EXPECT_EQ(r.reader.ObjectInspector.PropertyEditors.at(0)->GetValue(), "7.000");

    // With a count of 4 the last index is 3: the first step goes from 2 to 3, and the next is
    // refused until wrapping is on. Then 3 steps to 0, and back from 0 to 3.
    EXPECT_TRUE(r.reader.NextSubItem());
    EXPECT_EQ(r.view.Item, 3);
    EXPECT_FALSE(r.reader.NextSubItem());  // no wrap
    r.view.Wrap = true;
    EXPECT_TRUE(r.reader.NextSubItem());
    EXPECT_EQ(r.view.Item, 0);
    EXPECT_TRUE(r.reader.PrevSubItem());
    EXPECT_EQ(r.view.Item, 3);
    // Three of the four steps moved the sub-item. The refused one must not report a change.
    EXPECT_EQ(r.view.Changes, 3);
}

// Does not parse the source: the text "fails" throws, and any other text asks whether the road is
// longer than 50. Runs goes up in Begin and down in End, so anything but 0 after a read means the
// calls were not paired.
class TFakeEvaluator : public IConditionEvaluator {
public:
    void Begin() override { ++Runs; }
    void End() override { --Runs; }
    bool Evaluate(const TScriptCondition& c, TGrxItem& item) override
    {
        auto& road = dynamic_cast<TFakeRoad&>(item);
        // A plain runtime_error checks that the reader counts any such exception as an error, not
        // only those of the script engine.
        if (c.Source == "fails")
            throw std::runtime_error("not a script run-time error");
        return road.Length > 50;
    }
    int Runs = 0;
};

TEST(InspectorReader, ConditionsExcludeOnFalseAndCountEveryFailureAsAnError)
{
    TFakeRoad longRoad, shortRoad;
    shortRoad.Length = 10;
    Reader r;
    TFakeEvaluator evaluator;
    r.reader.Evaluator = &evaluator;
    // Status is set to valid by hand, since no script is compiled here.
    auto add = [&](std::string expression, bool enabled) {
        auto c = std::make_unique<TScriptCondition>();
        c->Status = csValid;
        c->Source = std::move(expression);
        c->Enabled = enabled;
        r.reader.Conditions.push_back(std::move(c));
    };
    add("long", true);
    add("fails", true);
    add("off", false);
    r.view.Selection = {&longRoad, &shortRoad};
    r.Read();
    // End has to be called even though one condition threw during the read.
    EXPECT_EQ(evaluator.Runs, 0);
    // The lengths are 100 and 10, so only the second road fails the first condition. The failing
    // condition excludes neither of them, as an error is not a false.
    EXPECT_EQ(r.reader.ItemResults, (std::vector<bool>{true, false}));
    EXPECT_EQ(r.reader.ObjectInspector.BlockCount, 1);
    EXPECT_EQ(r.reader.Conditions[0]->CountTrue, 1);
    EXPECT_EQ(r.reader.Conditions[0]->CountFalse, 1);
    // Both roads count here, so the second condition is evaluated even for the road that the first
    // had already excluded.
    EXPECT_EQ(r.reader.Conditions[1]->CountError, 2);
    EXPECT_EQ(r.reader.Conditions[2]->CountTrue + r.reader.Conditions[2]->CountFalse, 0);
    // Takes the excluded road out of the view's selection and drops the enabled conditions, which
    // have now done their work.
    r.reader.DoKeepSelected();
    EXPECT_EQ(r.view.Selection, (std::vector<TGrxItem*>{&longRoad}));
    ASSERT_EQ(r.reader.Conditions.size(), 1u);  // the disabled one stays
    EXPECT_EQ(r.reader.Conditions[0]->Source, "off");
}

TEST(InspectorOptions, StoredValuesOutOfRangeTakeTheNearestOrTheDefault)
{
    // The settings are globals shared with other tests, so copies are taken before anything is
    // changed.
    const auto saved = std::make_tuple(InspectorNameColumnWidth, InspectorStyle, InspectorSpacing,
                                       InspectorAutoHideDelay, InspectorMassInspectThreshold);
    TInspectorOptions defaults = TInspectorOptions::FromSettings();
    EXPECT_EQ(defaults.NameColumnWidth, 128);
    EXPECT_EQ(defaults.PageMode, pmMultiPage);
    EXPECT_TRUE(defaults.AlignDecimalNumbers);
    EXPECT_EQ(defaults.IndicateApproximation, 1);
    EXPECT_EQ(defaults.AutoHideDelay, 2000);
    EXPECT_EQ(defaults.AutoHideFadeIn, 500u);
    EXPECT_EQ(defaults.AutoHideFadeOut, 1000u);
    EXPECT_EQ(defaults.MassInspectThreshold, 1000);

    // Style, spacing and width go to the nearest allowed value: 7 becomes 2, -1 becomes 0 and a
    // width of 0 the minimum. The delay and the threshold have no such nearest value and return to
    // their defaults, 2000 and 1000.
    InspectorStyle = 7;
    InspectorSpacing = -1;
    InspectorNameColumnWidth = 0;
    InspectorAutoHideDelay = 0;
    InspectorMassInspectThreshold = -5;
    TInspectorOptions o = TInspectorOptions::FromSettings();
    EXPECT_EQ(o.Style, 2);
    EXPECT_EQ(o.SizeConfiguration, 0);
    EXPECT_EQ(o.NameColumnWidth, TInspectorOptions::MinNameColumnWidth);
    EXPECT_EQ(o.AutoHideDelay, 2000);
    EXPECT_EQ(o.MassInspectThreshold, 1000);
    InspectorNameColumnWidth = 1000000;
    EXPECT_EQ(TInspectorOptions::FromSettings().NameColumnWidth, TInspectorOptions::MaxNameColumnWidth);

    // The one written last decides; the threshold is never written.
    TInspectorOptions first = defaults, last = defaults;
    first.Style = 1;
    last.Style = 2;
    last.MassInspectThreshold = 5;
    // Both write the same globals, so the order of these two calls decides that the style ends as
    // 2. The threshold of 5 in the last one is not stored, and the setting is still the -5 put
    // there above.
    first.ToSettings();
    last.ToSettings();
    EXPECT_EQ(InspectorStyle, 2);
    EXPECT_EQ(InspectorMassInspectThreshold, -5);
    std::tie(InspectorNameColumnWidth, InspectorStyle, InspectorSpacing, InspectorAutoHideDelay,
             InspectorMassInspectThreshold) = saved;
    InspectorStyle = 0;
}

TEST(InspectorFader, AnEmptiedSelectionWaitsThenFadesOutAndHides)
{
    TInspectorFader f;
    f.FadeOut(1000, true);
    // The wait of 2000 ms runs first, so at 1999 nothing has faded. The fade then takes 1000 ms:
    // at 2500 it is half done, at 3000 it is finished and hiding is asked for.
    f.Tick(1000 + 1999, true);
    EXPECT_EQ(f.Alpha(), 255);
    f.Tick(1000 + 2500, true);
    EXPECT_EQ(f.Alpha(), 127);  // 255 + round(-127.5), halves to even
    EXPECT_FALSE(f.HideWanted());
    f.Tick(1000 + 3000, true);
    EXPECT_EQ(f.Alpha(), 0);
    EXPECT_TRUE(f.HideWanted());
    EXPECT_FALSE(f.Running());

    // Hidden, a selection comes: shown from 0, opaque after 500 ms.
    f.FadeIn(5000, false);
    EXPECT_EQ(f.Alpha(), 0);
    f.Tick(5010, false);
    EXPECT_TRUE(f.ShowWanted());
    f.Tick(5500, true);
    EXPECT_EQ(f.Alpha(), 255);
    EXPECT_FALSE(f.Running());

    // A selection during the wait keeps it opaque; the clock may wrap.
    f.FadeOut(0xFFFFFF00u, true);
    f.FadeIn(0xFFFFFF80u, true);
    // The clock has wrapped: unsigned subtraction gives 0x100 - 0xFFFFFF80 = 0x180, or 384 ms
    // since FadeIn. That is less than the 500 ms of a fade-in, so a fade restarted from 0 would
    // still be partly transparent here; 255 shows that it stayed opaque.
    f.Tick(0x00000100u, true);
    EXPECT_EQ(f.Alpha(), 255);
}

}  // namespace
}  // namespace vialtro

// The splitter as a view shows it and as the pointer places it: its marker
// drawn by the engine's software rasteriser (a golden image), its
// properties and the steps of placing it.
#include "sections/sec_item.h"

#include "drawing_test_support.h"

#include "core/property_types.h"
#include "core/translate.h"
#include "document/project.h"
#include "engine/context.h"
#include "engine/immediate_2d.h"
#include "engine/off_screen.h"
#include "engine/surface.h"
#include "engine/viewport.h"
#include "graphics/grx2d.h"
#include "properties/code_editors.h"
#include "properties/general_property.h"
#include "properties/object_inspector.h"
#include "properties/property_editor.h"
#include "properties/property_group.h"
#include "sections/sec_set.h"

#include <gtest/gtest.h>

#include <memory>

using namespace vialtro;

namespace {

// A 2D view over one section's splitters, the project's current view.
class TSplitterTestView : public TGrx2d {
public:
    explicit TSplitterTestView(TCloneable* owner) : TGrx2d(owner) {}
    int32_t ViewType() const override { return ViewTypeSections; }
    bool Load(TKesFile&, const std::string&) override { return false; }
    void Save(TKesFile&, const std::string&) override {}
    polyra::vcTContext* GetContext() override { return Target ? Target : TGrx2d::GetContext(); }
    void Draw() override {}
    void DrawDemonstration() override {}
    void FillGrxList(int) override {}
    void ReCalcLimits() override {}
    void SelectItemsInBox(double, double, double, double) override {}
    std::vector<TGrxItem*> FindItemListNear(double, double, double) override { return {}; }
    TGrxItem* FindItemNear(double, double, double, TFloatData&) override { return nullptr; }
    double SnapOnItem(double, double, double&, double&) override { return -98765; }
    polyra::vcTContext* Target = nullptr;
};

struct TSplittersInView {
    TProject Project;
    TSplitterTestView* View = nullptr;
    std::unique_ptr<TSec> Set;
    TDiatomh* Section = nullptr;
    TSplittersInView()
    {
        auto view = std::make_unique<TSplitterTestView>(&Project);
        View = view.get();
        Project.ListOfGrx.push_back(std::move(view));
        Project.GrxInProject = View;
        Set = std::make_unique<TSec>(&Project);
        Set->NewDiatByKmAA("Α", 10, DiaMode::dmIndexed, Section);
    }
    ~TSplittersInView() { Project.GrxInProject = nullptr; }
    TSplitterItem& Add(int32_t kind, double x, bool locked = false)
    {
        auto* s = new TSplitterItem(Section);
        s->Kind = kind;
        s->Setx(x);
        s->Locked = locked;
        (kind == skBelowDesign ? Section->BelowTexSplitter
                               : kind == skAboveDesign ? Section->AboveTexSplitter : Section->FysSplitter)
            .InsertLast(s);
        return *s;
    }
};

}  // namespace

// The four colours of the kinds and the selected one, each a dotted line
// over the view's height less 21 pixels at both ends and two arrows at 30
// pixels from the top, on a dark ground.
TEST(SplitterImage, DottedLinesAndArrowsInTheColoursOfTheirKinds)
{
    TSplittersInView v;
    TSplitterItem& below = v.Add(skBelowDesign, -20);
    TSplitterItem& above = v.Add(skAboveDesign, -8);
    TSplitterItem& ground = v.Add(skGround, 4);
    TSplitterItem& locked = v.Add(skGround, 16, true);
    TSplitterItem& chosen = v.Add(skGround, 26);
    auto off = std::make_unique<polyra::vcTOffScreen>(320, 160);
    polyra::vcSetContext(off.get());
    v.View->Target = off.get();
    v.View->SetExtents(-32, 32, -16, 16);
    polyra::vcSetWindow(-32, 32, -16, 16);
    polyra::vcSetClearColor(0xFF202020);
    polyra::vcClear();
    for (TSplitterItem* s : {&below, &above, &ground, &locked})
        s->Draw();
    chosen.DrawSelected();
    EXPECT_TRUE(polyra::testing::MatchesGolden(*off->Surface, "splitters"));
    EXPECT_EQ(ground.GetminY(), v.View->ViewY);
    EXPECT_EQ(ground.GetmaxY(), v.View->ViewY);
    polyra::vcSetContext(nullptr);
}

// Placing a splitter: the start asks for the offset, the final click sets
// it; a placing ended before any click places nothing.
TEST(SplitterPlacing, TheFinalClickSetsTheOffsetAndAnEarlyEndPlacesNothing)
{
    TSplittersInView v;
    TSplitterItem& s = v.Add(skGround, 0);
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        s.Setx(0);
        v.View->SetCurrentItem(&s);
        EXPECT_EQ(s.PreCreate(mode), mode != 0 ? -4 : 1);
        EXPECT_EQ(v.View->CurrentData.PrePhase, -2);
        EXPECT_EQ(s.PrePrompt(), TranslateText("Δώστε Χ κατάκλισης"));
        EXPECT_EQ(s.PreInsert(3.5, 1, false), 0);
        EXPECT_EQ(v.View->CurrentData.PrePhase, 0);
        EXPECT_EQ(s.PreInsert(7.25, 2, true), 0);
        EXPECT_EQ(v.View->CurrentData.PrePhase, 1);
        EXPECT_EQ(s.PreDone(), mode != 0 ? -4 : -3);
        EXPECT_EQ(s.x(), 7.25);
    }
    for (int mode : {0, 1}) {
        v.View->SetCurrentItem(&s);
        ASSERT_EQ(s.PreCreate(mode), mode != 0 ? -4 : 1);
        EXPECT_EQ(s.PreDone(), mode != 0 ? -1 : -2);
        EXPECT_EQ(s.x(), 7.25);
    }
    double sx = 0, sy = 0;
    int code = 0;
    EXPECT_EQ(s.SnapOnItem(1, 2, sx, sy, code), -98765);
    EXPECT_EQ(sy, 2);
}

// The inspector shows the offset and the roads beside, and a written offset
// goes through the setter (a locked splitter keeps its own).
TEST(SplitterProperties, OffsetAndRoadsOnTheStandardPage)
{
    BuildPropertyTypes();
    TSplittersInView v;
    TSplitterItem& s = v.Add(skGround, 2);
    TObjectInspector oi;
    oi.DisplayMode = dmShowAll;
    oi.NewMerge();
    oi.NewBlock("Splitter");
    oi.PushOwnerObject(&s);
    s.RegisterProperties(oi);
    oi.PopOwnerObject();
    oi.EndBlock();
    oi.EndMerge();
    const auto item = [](TPropertyGroup& g, const std::string& name) -> TObjectProperty* {
        const int i = g.FindProperty(name);
        return i < 0 ? nullptr : g.Properties[static_cast<size_t>(i)];
    };
    auto* page = dynamic_cast<TPropertyGroup*>(item(*oi.CurrentMix, TranslateText("Γενικά#Standard#")));
    ASSERT_NE(page, nullptr);
    auto* group = dynamic_cast<TPropertyGroup*>(item(*page, TranslateText("Βασικά")));
    ASSERT_NE(group, nullptr);
    auto* dx = dynamic_cast<TGeneralProperty*>(item(*group, TranslateText("Δx από άξονα")));
    int roads = 0;
    for (const char* name : {"Δρόμος Αριστ.", "Δρόμος Δεξιά"})
        roads += dynamic_cast<TD_RoadProperty*>(item(*group, TranslateText(name))) != nullptr;
    ASSERT_NE(dx, nullptr);
    EXPECT_EQ(roads, 2);
    EXPECT_TRUE(dx->SetValue(-1, "5.5"));
    EXPECT_EQ(s.x(), 5.5);
    s.Locked = true;
    dx->SetValue(-1, "9");
    EXPECT_EQ(s.x(), 5.5);
}

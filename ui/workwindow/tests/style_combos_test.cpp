// The style combos: enabled exactly when the selection registered their
// editor, showing its list index, and a change setting every selected
// object in one undo block. The editors of the inspector are stand-ins: an
// integer property whose values are the list "1" to "4".
#include "editing_test_support.h"

#include "properties/object_inspector.h"
#include "properties/property_procs.h"
#include "properties/value_kinds.h"
#include "ui/controls/drawing_tables.h"

#include <QComboBox>

using namespace vialtro;
using namespace vialtro::testing;

namespace {

class TStandInColorProperty : public TIntegerProperty {
public:
    TEditorAttributes GetAttributes() const override { return paEditList; }
    std::string GetListValue(int i) override { return i >= 0 && i < 4 ? std::to_string(i + 1) : std::string(); }
};

class TStyledObject : public TCloneable {
public:
    bool Undoable() const override { return true; }
    int32_t GetColor() const { return Color; }
    void SetColor(int32_t v) { Color = v; }
    int32_t Color = 2;

protected:
    std::unique_ptr<TCloneable> NewClone(TCloneable*) const override { return std::make_unique<TStyledObject>(); }
    void AssignTo(TCloneable& c) const override { static_cast<TStyledObject&>(c).Color = Color; }
};

class TComboForm : public TDrawingTestForm {
public:
    TObjectInspector* StyleInspector() override { return &Inspector; }
    TObjectInspector Inspector;
};

}  // namespace

TEST(StyleCombos, ACombosChangeSetsTheWholeSelectionInOneBlock)
{
    InitDrawingColors();
    TComboForm form;
    StyleComboClasses().Color = PropertyClassOf<TStandInColorProperty>();
    TStyledObject a, b;
    TObjectInspector& oi = form.Inspector;
    oi.NewMerge();
    for (TStyledObject* o : {&a, &b}) {
        oi.NewBlock("Styled");
        oi.PushOwnerObject(o);
        oi.OpenPage("Ιδιότητες");
        oi.Open("Γραμμή");
        oi.Add("Χρώμα", PropertyClassOf<TStandInColorProperty>(), MakeGetter<&TStyledObject::GetColor>(o),
               MakeSetter<&TStyledObject::SetColor>(o));
        oi.Close();
        oi.ClosePage();
        oi.PopOwnerObject();
        oi.EndBlock();
    }
    oi.EndMerge();
    form.UpdateControls();
    form.SelectionChanged();
    EXPECT_TRUE(form.sxColorCombo->isEnabled());
    EXPECT_EQ(form.sxColorCombo->currentIndex(), 1);  // "2"
    EXPECT_FALSE(form.sxLnTypeCombo->isEnabled());
    EXPECT_EQ(form.sxLnTypeCombo->currentIndex(), -1);

    form.sxColorCombo->setCurrentIndex(3);
    form.StyleComboChange(0);
    EXPECT_EQ(a.Color, 4);
    EXPECT_EQ(b.Color, 4);
    EXPECT_EQ(form.GetUndo()->BlockCount(), 1);
    EXPECT_EQ(form.sxColorCombo->currentIndex(), 3);
    form.GetUndo()->UndoAction();
    EXPECT_EQ(a.Color, 2);
    EXPECT_EQ(b.Color, 2);
    StyleComboClasses() = {};
    ClearDrawingColors();
}

#include "ui/inspector/inspector2_form.h"
#include "core/tests/test_folders.h"
#include "ui/propgrid/inspector_drawing.h"
#include "ui/propgrid/inspector_list_form.h"
#include "ui/propgrid/property_grid2.h"

#include "core/program_settings.h"
#include "core/translate.h"
#include "document/project.h"
#include "document/undo.h"
#include "graphics/grx_item.h"
#include "properties/inspectable.h"
#include "properties/inspector_fader.h"
#include "properties/inspector_presenter.h"
#include "properties/inspector_view.h"
#include "properties/tests/fake_inspector_view.h"
#include "properties/property_editor.h"
#include "properties/value_kinds.h"
#include "properties/visual_states.h"
#include "ui/inspector/inspector_grid_view.h"
#include "ui/inspector/property_filter_form.h"
#include "ui/inspector/sidebar_control.h"
#include "ui/propgrid/tab_set.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace vialtro {
namespace {

class TFakeSign : public TBoundedGrxItem, public IInspectable {
public:
    explicit TFakeSign(bool withHeight = true) : WithHeight(withHeight) {}
    bool Undoable() const override { return true; }
    std::string ObjectIdentifier() const override { return "Sign"; }
    std::string ObjectName(bool plural, const TFloatData&) const override { return plural ? "Πινακίδες" : "Πινακίδα"; }
    void RegisterProperties(TObjectInspector& oi) override
    {
        oi.OpenPage("Γενικά");
        oi.Open("Θέση");
        oi.AddReal("X", &X, MakeSetter<&TFakeSign::SetX>(this));
        oi.AddReal("Y", &Y, MakeSetter<&TFakeSign::SetY>(this));
        if (WithHeight)
            oi.AddReal("Ύψος", &H, MakeSetter<&TFakeSign::SetH>(this));
        oi.Close();
        oi.Open("Εμφάνιση");
        oi.AddBoolean("Ορατή", &Visible, MakeSetter<&TFakeSign::SetVisible>(this));
        oi.AddString("Κωδικός", &Code, TSetProcType{});
        oi.Close();
        oi.ClosePage();
    }
    void SetX(double v) { X = v; }
    void SetY(double v) { Y = v; }
    void SetH(double v) { H = v; }
    void SetVisible(bool v) { Visible = v; }
    double X = 1, Y = 2, H = 3;
    bool Visible = true;
    std::string Code = "Ρ-2";
    bool WithHeight;

protected:
    std::unique_ptr<TCloneable> NewClone(TCloneable*) const override { return std::make_unique<TFakeSign>(); }
    void AssignTo(TCloneable& c) const override
    {
        auto& s = static_cast<TFakeSign&>(c);
        s.X = X;
        s.Y = Y;
        s.H = H;
        s.Visible = Visible;
    }
};

using TView = test::TFakeInspectorView;

std::string ReadFile(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

::testing::AssertionResult MatchesGolden(QWidget& w, const std::string& name)
{
    const QImage image = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const auto drawn = vialtro::testing::OutputFolder() / (name + ".png");
    image.save(QString::fromStdString(drawn.string()), "PNG");
    const auto golden = std::filesystem::path(VIALTRO_TEST_DATA) / (name + ".png");
    if (const char* update = std::getenv("VIALTRO_UPDATE_GOLDEN"); update && std::string(update) == "1")
        std::filesystem::copy_file(drawn, golden, std::filesystem::copy_options::overwrite_existing);
    if (ReadFile(drawn) != ReadFile(golden))
        return ::testing::AssertionFailure() << name << " differs from its golden image; the drawn one is " << drawn;
    return ::testing::AssertionSuccess();
}

struct Window {
    TView view;
    TUndo undo{nullptr};
    TProject project;
    std::unique_ptr<TInspector2Form> form;
    uint32_t now = 1000;

    explicit Window(bool defaults = true)
    {
        if (defaults) {
            // Every inspector writes its options back when it goes.
            InspectorStyle = InspectorSpacing = 0;
            InspectorPages = 1;
            InspectorAutoHide = false;
            InspectorAutoSize = true;
        }
        QApplication::setFont(QFont("DejaVu Sans", 8));
        form = std::make_unique<TInspector2Form>();
        form->Clock = [this] { return now; };
        form->resize(300, 300);
        form->SetBinding(&view, nullptr, &undo);
    }
};

TEST(Inspector2Form, ShowsTheBlankPanelUntilSomethingIsInspected)
{
    Window w;
    w.form->show();
    EXPECT_TRUE(w.form->BlankPanel().isVisible());
    EXPECT_FALSE(w.form->Grid().isVisible());
    EXPECT_EQ(w.form->windowTitle().toStdString(), TranslateText("Ιδιότητες"));
    TFakeSign a, b;
    w.view.Selection = {&a, &b};
    w.form->Refill();
    EXPECT_FALSE(w.form->BlankPanel().isVisible());
    EXPECT_TRUE(w.form->Grid().isVisible());
    EXPECT_EQ(w.form->ObjectSelector().count(), 2);
    EXPECT_EQ(w.form->ObjectSelector().itemText(0).toStdString(), "Πινακίδες (2)");
    EXPECT_EQ(w.form->Tabs().Count(), 1);
    EXPECT_TRUE(w.form->Sidebar().isVisible());  // two blocks read
}

TEST(Inspector2Form, ATypedValueIsWrittenToEverySelectedObjectAsOneUndoStep)
{
    Window w;
    w.form->show();
    TFakeSign a, b;
    w.view.Selection = {&a, &b};
    w.form->Refill();
    auto* line = qobject_cast<QLineEdit*>(w.form->Grid().Editor());
    ASSERT_TRUE(line);
    EXPECT_EQ(line->text().toStdString(), "1.000");
    line->setText("4,25");
    QTest::keyClick(line, Qt::Key_Return);
    EXPECT_EQ(a.X, 4.25);
    EXPECT_EQ(b.X, 4.25);
    EXPECT_EQ(w.undo.BlockCount(), 1);
    // Down moves to the next editable row, Ctrl+Down to the end of the group.
    QTest::keyClick(w.form->Grid().Editor(), Qt::Key_Down);
    EXPECT_EQ(w.form->Presenter().GetCurrentProperty()->Name, "Y");
    QTest::keyClick(w.form->Grid().Editor(), Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(w.form->Presenter().GetCurrentProperty()->Name, "Ύψος");
    QTest::keyClick(w.form->Grid().Editor(), Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(w.form->Presenter().GetCurrentProperty()->Name, "Ορατή");
    // A list value: Alt+Right steps to the next value and commits it.
    auto* list = qobject_cast<propgrid::TInplaceEdit*>(w.form->Grid().Editor());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->EditStyle(), propgrid::esPickList);
    QTest::keyClick(list, Qt::Key_Right, Qt::AltModifier);
    EXPECT_FALSE(a.Visible);
    EXPECT_FALSE(b.Visible);
    EXPECT_EQ(w.undo.BlockCount(), 2);
    int steps = 0;
    w.form->OnNextItem = [&] { ++steps; };
    QTest::keyClick(w.form->Grid().Editor(), Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(steps, 1);
}

TEST(Inspector2Form, TheSidebarStripCountsMarksAndPointsAtTheCurrentRow)
{
    Window w;
    w.form->show();
    TFakeSign a, b, c(false);
    w.view.Selection = {&a, &b, &c};
    w.form->Presenter().Reader.ObjectInspector.DisplayMode = dmShowAll;
    w.form->Presenter().Options.Style = 2;
    w.form->Refill();
    auto& p = w.form->Presenter();
    const int height = p.FindPropertyRow("Sign.Γενικά.Θέση.Ύψος");
    ASSERT_GT(height, 0);
    EXPECT_EQ(p.SidebarCount(height), 2);
    p.ToggleRowSelected(p.FindPropertyRow("Sign.Γενικά.Θέση.X"));
    EXPECT_EQ(w.form->Sidebar().HintAt(w.form->Grid().RowRect(height).center().y()).toStdString(), "Sign (2)");
    EXPECT_TRUE(MatchesGolden(w.form->Sidebar(), "inspector_sidebar"));
    // The whole window, for looking at (its goldens come with the shared grid).
    w.form->grab().save(QString::fromStdString(
        (vialtro::testing::OutputFolder() / "inspector_window_look.png").string()));
}

// Two signs shown: X differs, Y and the height are equal, the height
// rounded for display; the row of the identifier current.
void ShowTwoSigns(Window& w, TFakeSign& a, TFakeSign& b, const std::string& current)
{
    w.form->resize(300, 260);
    w.form->show();
    a.X = 1;
    b.X = 2;
    a.Y = b.Y = 1250.5;
    a.H = b.H = 3.12549;
    w.view.Selection = {&a, &b};
    w.form->Refill();
    auto& p = w.form->Presenter();
    p.SetCurrentRow(p.FindPropertyRow(current));
    w.form->Grid().Sync();
}

// The window over two signs in each style: reals aligned on the decimal
// point (one rounded for display), a truth-value list, a read-only text, a
// value that differs between the objects, two groups.
TEST(Inspector2Form, TheWindowInEachStyleMatchesItsGolden)
{
    for (int style = 0; style < 3; ++style) {
        Window w;
        w.form->Presenter().Options.Style = style;
        TFakeSign a, b;
        ShowTwoSigns(w, a, b, "Sign.Γενικά.Θέση.Y");
        EXPECT_TRUE(MatchesGolden(*w.form, "inspector_window_style" + std::to_string(style))) << style;
    }
}

// The names the grid shows cut once painted, and painted again in the
// column and rows they asked for.
std::vector<std::string> CutNamesAsPainted(TInspectorGridView& Grid)
{
    Grid.grab();
    QApplication::processEvents();
    Grid.grab();
    std::vector<std::string> cut;
    for (const TPaintedText& t : Grid.PaintedTexts())
        if (t.Cut)
            cut.push_back(t.Text.toStdString());
    return cut;
}

// The name column's edge dragged by the mouse to x.
void DragNameColumn(Window& w, int x)
{
    auto& grid = w.form->Grid();
    const int y = grid.RowRect(w.form->Presenter().FindPropertyRow("Sign.Γενικά.Θέση.X")).center().y();
    const int from = grid.ColWidth(0);
    QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, QPoint(from, y));
    QMouseEvent move(QEvent::MouseMove, QPointF(x, y), grid.viewport()->mapToGlobal(QPointF(x, y)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid.viewport(), &move);
    QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, QPoint(x, y));
}

// "Maximum supe…": a name longer than its column was cut though the panel
// had room beside the values. The column widens to show it whole while the
// values keep their room; in a panel too narrow for both it stays cut.
TEST(Inspector2Form, ANameLongerThanItsColumnWidensTheColumnWhereThePanelHasRoom)
{
    Window w;
    TFakeSign a, b;
    ShowTwoSigns(w, a, b, "Sign.Γενικά.Θέση.Y");
    auto& grid = w.form->Grid();
    const int stored = InspectorNameColumnWidth;
    grid.NameWidth = 56;
    grid.Sync();
    ASSERT_FALSE(grid.PaintedTexts().empty());
    EXPECT_EQ(CutNamesAsPainted(grid), std::vector<std::string>{});
    EXPECT_GT(grid.ColWidth(0), 56);
    EXPECT_GE(grid.viewport()->width() - grid.ColWidth(0), grid.viewport()->width() / 3);
    // A column the user narrows by its edge stays as he left it.
    DragNameColumn(w, 56);
    EXPECT_EQ(grid.ColWidth(0), 56);
    EXPECT_NE(CutNamesAsPainted(grid), std::vector<std::string>{});
    grid.NameWidth = stored;
    InspectorNameColumnWidth = stored;
}

// A sign with a name longer than a panel's name column can hold.
class TLongNameSign : public TFakeSign {
public:
    void RegisterProperties(TObjectInspector& oi) override
    {
        oi.OpenPage("Γενικά");
        oi.Open("Θέση");
        oi.AddReal("X", &X, MakeSetter<&TFakeSign::SetX>(this));
        oi.AddReal("Μέγιστη επίκλιση της καμπύλης του δρόμου", &Y, MakeSetter<&TFakeSign::SetY>(this));
        oi.Close();
        oi.ClosePage();
    }
};

// "Maximum supe…" in a panel too narrow to widen its names' column enough:
// the name takes two lines of a taller row instead of ending cut, the other
// rows keep their height, and a panel wide enough shows it on one line in
// a row of its own height again.
TEST(Inspector2Form, ANameTheColumnCannotHoldTakesTwoLinesOfATallerRow)
{
    Window w;
    w.form->resize(300, 260);
    w.form->show();
    TLongNameSign a;
    w.view.Selection = {&a};
    w.form->Refill();
    auto& p = w.form->Presenter();
    auto& grid = w.form->Grid();
    const int row = p.FindPropertyRow("Sign.Γενικά.Θέση.Μέγιστη επίκλιση της καμπύλης του δρόμου");
    const int other = p.FindPropertyRow("Sign.Γενικά.Θέση.X");
    ASSERT_GT(row, 0);
    const int height = grid.RowHeight(other);
    EXPECT_EQ(CutNamesAsPainted(grid), std::vector<std::string>{});
    EXPECT_EQ(grid.RowHeight(row), TwoLineNameHeight(grid.font()));
    EXPECT_EQ(grid.RowHeight(other), height);
    w.form->resize(700, 260);
    EXPECT_EQ(CutNamesAsPainted(grid), std::vector<std::string>{});
    EXPECT_EQ(grid.RowHeight(row), height);
}

// "Distance from the…": a name longer than its column was cut at the
// column's edge with nothing to read the rest by. It ends in an ellipsis
// and the row's hint gives it whole; a name that fits has no such hint.
TEST(Inspector2Form, ANameCutToItsColumnEndsInAnEllipsisAndShowsWholeInTheHint)
{
    Window w;
    TFakeSign a, b;
    ShowTwoSigns(w, a, b, "Sign.Γενικά.Θέση.Y");
    auto& p = w.form->Presenter();
    auto& grid = w.form->Grid();
    const auto hover = [&](const char* path) {
        const int row = p.FindPropertyRow(path);
        EXPECT_GT(row, 0) << path;
        grid.grab();
        const QPoint over = grid.RowRect(row).center();
        QMouseEvent e(QEvent::MouseMove, QPointF(over), grid.viewport()->mapToGlobal(QPointF(over)), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(grid.viewport(), &e);
        return std::make_pair(grid.GetRowData(row).NameCut, grid.CurrentHint().toStdString());
    };
    EXPECT_EQ(hover("Sign.Γενικά.Εμφάνιση.Κωδικός"), std::make_pair(false, std::string()));
    const int stored = InspectorNameColumnWidth;
    DragNameColumn(w, 56);
    EXPECT_EQ(hover("Sign.Γενικά.Εμφάνιση.Κωδικός"), std::make_pair(true, std::string("Κωδικός")));
    EXPECT_EQ(hover("Sign.Γενικά.Θέση.X"), std::make_pair(false, std::string()));
    grid.NameWidth = stored;
    grid.Sync();
    InspectorNameColumnWidth = stored;
}

// The value grid over two signs: two groups with their fold buttons, a value
// that differs, reals aligned on the decimal point, the truth-value list
// dropped down from the current row.
TEST(Inspector2Form, TheValueGridWithAnOpenPickListMatchesItsGolden)
{
    Window w;
    TFakeSign a, b;
    ShowTwoSigns(w, a, b, "Sign.Γενικά.Εμφάνιση.Ορατή");
    auto* editor = qobject_cast<propgrid::TInplaceEdit*>(w.form->Grid().Editor());
    ASSERT_TRUE(editor);
    ASSERT_EQ(editor->EditStyle(), propgrid::esPickList);
    editor->DropDown();
    ASSERT_TRUE(editor->ListVisible());
    // The window with the list where it drops, in one picture.
    QImage picture = w.form->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QPoint at = w.form->mapFromGlobal(editor->PickList()->mapToGlobal(QPoint(0, 0)));
    const QImage list = editor->PickList()->grab().toImage();
    QImage whole(picture.width(), std::max(picture.height(), at.y() + list.height()), QImage::Format_RGB32);
    whole.fill(Qt::white);
    {
        QPainter painter(&whole);
        painter.drawImage(0, 0, picture);
        painter.drawImage(at, list);
    }
    editor->CloseUp(false);
    QLabel label;
    label.setPixmap(QPixmap::fromImage(whole));
    label.resize(whole.size());
    EXPECT_TRUE(MatchesGolden(label, "inspector_value_grid"));
}

TEST(Inspector2Form, AGroupsFoldButtonFoldsItAndTheHintNamesTheBlocks)
{
    Window w;
    w.form->show();
    TFakeSign a, b, c(false);
    w.view.Selection = {&a, &b, &c};
    w.form->Presenter().Reader.ObjectInspector.DisplayMode = dmShowAll;
    c.H = 3.12549;
    a.H = b.H = 3.12549;
    w.form->Refill();
    auto& p = w.form->Presenter();
    auto& grid = w.form->Grid();
    // A property of two blocks of three: the blocks, then the full value of
    // the rounded real.
    const int height = p.FindPropertyRow("Sign.Γενικά.Θέση.Ύψος");
    ASSERT_GT(height, 0);
    EXPECT_EQ(p.RowHint(height), "Sign (2)\n\n3.12549");
    EXPECT_EQ(p.RowHint(p.FindPropertyRow("Sign.Γενικά.Θέση.X")), "");
    // The grid shows it while the pointer is over the row.
    const QPoint over = grid.RowRect(height).center();
    QMouseEvent hover(QEvent::MouseMove, QPointF(over), grid.viewport()->mapToGlobal(QPointF(over)), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(grid.viewport(), &hover);
    EXPECT_EQ(grid.CurrentHint().toStdString(), "Sign (2)\n\n3.12549");
    // The heading's fold button, once drawn, folds the group.
    grid.grab();
    int heading = -1;
    for (int r = 0; r < grid.GetRowCount(); ++r)
        if (grid.GetRowData(r).Tag == rdPropertyGroup && grid.GetRowData(r).ObjectProperty->Name == "Θέση")
            heading = r;
    ASSERT_GT(heading, 0);
    const TRowDataButton& fold = grid.GetRowData(heading).Buttons.front();
    ASSERT_TRUE(fold.Valid);
    const QPoint at(fold.BoundsLeft + 4, fold.BoundsTop + 4);
    // A press released elsewhere clicks nothing.
    QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_GT(p.FindPropertyRow("Sign.Γενικά.Θέση.X"), 0);
    QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(p.FindPropertyRow("Sign.Γενικά.Θέση.X"), -1);
    EXPECT_TRUE(IsPropertyMinimized("Sign.Γενικά.Θέση"));
    VisualStates().clear();
}

TEST(Inspector2Form, AnEmptiedSelectionFadesAFloatingAutoHidingInspectorOut)
{
    Window w;
    TFakeSign a;
    w.form->Presenter().Options.AutoHide = true;
    w.form->SetBinding(&w.view, &w.project, &w.undo);
    w.view.Selection = {&a};
    w.form->SelectionChanged();  // hidden: shown from 0 and opaque after 500 ms
    EXPECT_EQ(w.form->Fader().Alpha(), 0);
    w.now += 10;
    w.form->Fader().Tick(w.now, w.form->isVisible());
    EXPECT_TRUE(w.form->Fader().ShowWanted());
    w.form->show();
    w.now += 490;
    w.form->Fader().Tick(w.now, true);
    EXPECT_EQ(w.form->Fader().Alpha(), 255);

    w.view.Selection.clear();
    w.form->SelectionChanged();
    for (uint32_t t = 0; t < 1990; t += 10) {
        w.now += 10;
        w.form->Fader().Tick(w.now, true);
        ASSERT_EQ(w.form->Fader().Alpha(), 255) << t;
    }
    w.now += 1010;
    w.form->Fader().Tick(w.now, true);
    EXPECT_EQ(w.form->Fader().Alpha(), 0);
    EXPECT_TRUE(w.form->Fader().HideWanted());
    // The Properties command: opaque, shown, no fade.
    w.form->ShowExplicitly();
    EXPECT_TRUE(w.form->ExplicitlyShown);
    EXPECT_EQ(w.form->windowOpacity(), 1.0);
    EXPECT_TRUE(w.form->isVisible());
}

TEST(Inspector2Form, TheInspectorDestroyedLastDecidesTheStoredOptions)
{
    const int style = InspectorStyle, spacing = InspectorSpacing;
    InspectorSpacing = 2;
    {
        Window first(false), last(false);
        EXPECT_EQ(first.form->Presenter().Options.SizeConfiguration, 2);
        // The size entry "3" is ticked for the stored 2.
        QMenu* sizes = first.form->ContextMenu().actions().at(1)->menu();
        ASSERT_TRUE(sizes);
        EXPECT_TRUE(sizes->actions().at(2)->isChecked());
        first.form->Presenter().Options.Style = 1;
        last.form->Presenter().Options.Style = 2;
        first.form.reset();
        last.form.reset();
    }
    EXPECT_EQ(InspectorStyle, 2);
    InspectorStyle = style;
    InspectorSpacing = spacing;
}

TEST(Inspector2Form, TheVisibilityMenuListsHiddenPropertiesAndRestoresThem)
{
    Window w;
    TFakeSign a;
    w.view.Selection = {&a};
    w.form->Refill();
    QMenu menu;
    w.form->FillVisibilityMenu(menu);
    auto actions = menu.actions();
    ASSERT_GE(actions.size(), 3);
    EXPECT_EQ(actions[0]->text().toStdString(), "Θέση");
    EXPECT_EQ(actions[1]->text().toStdString(), "  X");
    actions[1]->trigger();  // hide X
    EXPECT_EQ(w.form->Presenter().FindPropertyRow("Sign.Γενικά.Θέση.X"), -1);
    w.form->FillVisibilityMenu(menu);
    EXPECT_FALSE(menu.actions()[1]->isChecked());
    menu.actions().back()->trigger();  // reset
    EXPECT_GT(w.form->Presenter().FindPropertyRow("Sign.Γενικά.Θέση.X"), 0);
}

// A text edited in a dialog: the dialog answers with the next code.
class TCodeDialogProperty : public TStringProperty {
public:
    static inline int Opened = 0;
    static inline bool Accept = true;
    std::string GetClassIdentifier() const override { return "TCodeDialogProperty"; }
    TEditorAttributes GetAttributes() const override { return paEditNormal | paEditDialog; }
    bool Edit() override
    {
        ++Opened;
        if (!Accept)
            return false;
        SetValue(-1, GetValue(-1) + "+");
        return true;
    }
};

class TCodedSign : public TFakeSign {
public:
    void RegisterProperties(TObjectInspector& oi) override
    {
        oi.OpenPage("Γενικά");
        oi.Open("Θέση");
        oi.AddReal("X", &X, MakeSetter<&TFakeSign::SetX>(this));
        oi.Add("Κωδικός", PropertyClassOf<TCodeDialogProperty>(), &Code, MakeSetter<&TCodedSign::SetCode>(this));
        oi.Close();
        oi.ClosePage();
    }
    void SetCode(std::string v) { Code = std::move(v); }
};

TEST(Inspector2Form, TheEditButtonOfADialogRowCommitsTheDialogsValueUnderUndo)
{
    Window w;
    w.form->show();
    TCodedSign a, b;
    a.Code = b.Code = "Ρ";
    w.view.Selection = {&a, &b};
    w.form->Refill();
    auto& p = w.form->Presenter();
    EXPECT_EQ(qobject_cast<propgrid::TInplaceEdit*>(w.form->Grid().Editor())->EditStyle(),
              propgrid::esSimple);  // the real X has no dialog
    p.SetCurrentRow(p.FindPropertyRow("Sign.Γενικά.Θέση.Κωδικός"));
    w.form->Grid().Sync();
    auto* editor = qobject_cast<propgrid::TInplaceEdit*>(w.form->Grid().Editor());
    ASSERT_TRUE(editor);
    ASSERT_EQ(editor->EditStyle(), propgrid::esEllipsis);
    // The button stands at the value cell's right end.
    const QRect button = editor->ButtonRect();
    EXPECT_EQ(editor->mapTo(&w.form->Grid(), button.topRight()).x() + 1,
              w.form->Grid().viewport()->mapTo(&w.form->Grid(), w.form->Grid().RowRect(p.GetCurrentRow()).topRight()).x());
    TCodeDialogProperty::Opened = 0;
    TCodeDialogProperty::Accept = false;
    QTest::mouseClick(editor, Qt::LeftButton, {}, button.center());
    EXPECT_EQ(TCodeDialogProperty::Opened, 1);
    EXPECT_EQ(w.undo.BlockCount(), 0);  // cancelled: nothing written
    TCodeDialogProperty::Accept = true;
    editor = qobject_cast<propgrid::TInplaceEdit*>(w.form->Grid().Editor());
    QTest::mouseClick(editor, Qt::LeftButton, {}, editor->ButtonRect().center());
    // The dialog's value reached every selected object in one undo block.
    EXPECT_EQ(a.Code, "Ρ+");
    EXPECT_EQ(b.Code, "Ρ+");
    EXPECT_EQ(w.undo.BlockCount(), 1);
}

TEST(Inspector2Form, DraggingTheNameColumnStoresItsWidthAtOnce)
{
    const int stored = InspectorNameColumnWidth;
    Window w;
    w.form->show();
    TFakeSign a;
    w.view.Selection = {&a};
    w.form->Refill();
    auto& grid = w.form->Grid();
    const int from = grid.ColWidth(0);
    DragNameColumn(w, from + 40);
    EXPECT_EQ(grid.NameWidth, from + 40);
    EXPECT_EQ(InspectorNameColumnWidth, from + 40);  // before the window goes
    EXPECT_EQ(w.form->Presenter().Options.NameColumnWidth, from + 40);
    w.form.reset();
    InspectorNameColumnWidth = stored;
}

// A real whose row the user may make taller.
class TTallReal : public TRealProperty {
public:
    std::string GetClassIdentifier() const override { return "TTallReal"; }
    TEditorAttributes GetAttributes() const override { return TRealProperty::GetAttributes() | paResizable; }
};

class TTallSign : public TFakeSign {
public:
    void RegisterProperties(TObjectInspector& oi) override
    {
        oi.OpenPage("Γενικά");
        oi.Open("Θέση");
        oi.AddReal("X", &X, MakeSetter<&TFakeSign::SetX>(this));
        oi.Add("Y", PropertyClassOf<TTallReal>(), &Y, MakeSetter<&TFakeSign::SetY>(this));
        oi.Close();
        oi.ClosePage();
    }
};

TEST(Inspector2Form, DraggingARowEdgeStoresTheHeightOfItsPropertyClass)
{
    Window w;
    w.form->show();
    TTallSign a;
    w.view.Selection = {&a};
    w.form->Refill();
    auto& grid = w.form->Grid();
    auto& p = w.form->Presenter();
    const int x = p.FindPropertyRow("Sign.Γενικά.Θέση.X");
    const int row = p.FindPropertyRow("Sign.Γενικά.Θέση.Y");
    // The border below a row that is not resizable does not move.
    const QRect rx = grid.RowRect(x);
    const int xHeight = grid.RowHeight(x);
    QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, QPoint(40, rx.bottom() + 1));
    QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, QPoint(40, rx.top() + 30));
    EXPECT_EQ(grid.RowHeight(x), xHeight);
    EXPECT_EQ(GetPropertyHeight("TRealProperty"), -1);
    const QRect r = grid.RowRect(row);
    QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, QPoint(40, r.bottom() + 1));
    QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, QPoint(40, r.top() + 30));
    // One height for every property of the class; the rows were laid out
    // again.
    EXPECT_EQ(GetPropertyHeight("TTallReal"), 30);
    const int again = p.FindPropertyRow("Sign.Γενικά.Θέση.Y");
    ASSERT_GT(again, 0);
    EXPECT_EQ(grid.RowHeight(again), 30);
    VisualStates().clear();
}

TEST(Inspector2Form, DeleteIsTakenWhileDockedAndPassedOnWhileFloating)
{
    Window w;
    QKeyEvent floating(QEvent::ShortcutOverride, Qt::Key_Delete, Qt::NoModifier);
    floating.ignore();
    QApplication::sendEvent(w.form.get(), &floating);
    EXPECT_FALSE(floating.isAccepted());
    QWidget site;
    w.form->setParent(&site);
    ASSERT_FALSE(w.form->IsFloating());
    QKeyEvent docked(QEvent::ShortcutOverride, Qt::Key_Delete, Qt::NoModifier);
    docked.ignore();
    QApplication::sendEvent(w.form.get(), &docked);
    EXPECT_TRUE(docked.isAccepted());
    // Other keys are the form's ordinary ones.
    QKeyEvent other(QEvent::ShortcutOverride, Qt::Key_F4, Qt::NoModifier);
    other.ignore();
    QApplication::sendEvent(w.form.get(), &other);
    EXPECT_FALSE(other.isAccepted());
    w.form->setParent(nullptr);
}

class TTwoPageSign : public TFakeSign {
public:
    void RegisterProperties(TObjectInspector& oi) override
    {
        oi.OpenPage("Γενικά");
        oi.Open("Θέση");
        oi.AddReal("X", &X, MakeSetter<&TFakeSign::SetX>(this));
        oi.Close();
        oi.ClosePage();
        oi.OpenPage("Εμφάνιση");
        oi.Open("Σχέδιο");
        oi.AddBoolean("Ορατή", &Visible, MakeSetter<&TFakeSign::SetVisible>(this));
        oi.Close();
        oi.ClosePage();
    }
};

TEST(Inspector2Form, ClickingAPageTabShowsThatPage)
{
    Window w;
    w.form->show();
    TTwoPageSign a;
    w.view.Selection = {&a};
    w.form->Refill();
    TTabSet& tabs = w.form->Tabs();
    ASSERT_EQ(tabs.Count(), 2);
    EXPECT_EQ(tabs.TabIndex(), 0);
    EXPECT_EQ(w.form->Presenter().TabIndex, 0);
    const QPoint second = tabs.ItemRect(1).center();
    QTest::mouseClick(&tabs, Qt::LeftButton, {}, second);
    EXPECT_EQ(w.form->Presenter().TabIndex, 1);
    EXPECT_EQ(tabs.TabIndex(), 1);
    EXPECT_EQ(tabs.Count(), 2);
    EXPECT_GE(w.form->Presenter().FindPropertyRow("Sign.Εμφάνιση.Σχέδιο.Ορατή"), 0);
    EXPECT_LT(w.form->Presenter().FindPropertyRow("Sign.Γενικά.Θέση.X"), 0);
}

class TFakePost : public TFakeSign {
public:
    std::string ObjectName(bool plural, const TFloatData&) const override { return plural ? "Στύλοι" : "Στύλος"; }
};

void OpenTheFilterOn(Window& w, std::vector<TGrxItem*> selection)
{
    w.form->show();
    w.view.Selection = std::move(selection);
    w.form->Refill();
    w.form->OpenPropertyFilter();
}

TEST(Inspector2Form, TheObjectFilterListsTheGroupsWithTheirCounts)
{
    Window w;
    TFakeSign a, b;
    TFakePost p;
    OpenTheFilterOn(w, {&a, &p, &b});
    TInspectorPropertyFilterForm* filter = w.form->PropertyFilterForm();
    ASSERT_NE(filter, nullptr);
    EXPECT_TRUE(filter->isVisible());
    TPropertyFilterListBox& list = filter->ListBox();
    // A caption, the headings, two groups, the conditions' caption and
    // headings, the new-filter row and the keep-selected row.
    ASSERT_EQ(list.Rows().size(), 8u);
    EXPECT_EQ(list.Rows()[2]->Columns[1]->Text, "Πινακίδες");
    EXPECT_EQ(list.Rows()[2]->Columns[2]->Text, "       2");
    EXPECT_EQ(list.Rows()[3]->Columns[1]->Text, "Στύλος");
    EXPECT_TRUE(list.Rows()[6]->NewFilter);
    EXPECT_EQ(list.ReqWidth, 16 + 128 + 3 * 64);
    EXPECT_EQ(list.ReqHeight, 20 + 16 + 16 + 16 + 20 + 16 + 16 + 24);
    EXPECT_EQ(filter->size(), QSize(list.ReqWidth, list.ReqHeight));
    // The caption and the headings above the first group are passed over.
    EXPECT_EQ(list.ItemIndex(), 1);
    list.DoDown();
    EXPECT_EQ(list.ItemIndex(), 2);
    list.DoUp();
    EXPECT_EQ(list.ItemIndex(), 2);
    // The last column takes every point right of its start.
    EXPECT_EQ(list.Rows()[2]->GetColumn(5000), list.Rows()[2]->Columns[2].get());
    EXPECT_EQ(list.Rows()[2]->GetColumn(-1), nullptr);
    EXPECT_TRUE(MatchesGolden(*filter, "inspector_object_filter"));
}

TEST(Inspector2Form, KeepingTheSelectedDropsTheUntickedGroupsAndClosesTheFilterWhenNoneIsLeft)
{
    Window w;
    TFakeSign a, b;
    TFakePost p;
    OpenTheFilterOn(w, {&a, &p, &b});
    TPropertyFilterListBox& list = w.form->PropertyFilterForm()->ListBox();
    // A click on the posts' name unticks them; the read leaves them out.
    QTest::mouseClick(&list, Qt::LeftButton, {}, QPoint(40, list.RowRect(3).center().y()));
    EXPECT_FALSE(w.form->Presenter().Reader.ItemGroups[1]->Selected);
    EXPECT_EQ(w.form->Presenter().Reader.ItemResults, (std::vector<bool>{true, false, true}));
    // Enter on the keep-selected row.
    list.SetItemIndex(7);
    QTest::keyClick(&list, Qt::Key_Return);
    EXPECT_EQ(w.view.Selection, (std::vector<TGrxItem*>{&a, &b}));
    ASSERT_NE(w.form->PropertyFilterForm(), nullptr);
    TPropertyFilterListBox& after = w.form->PropertyFilterForm()->ListBox();
    ASSERT_EQ(after.Rows().size(), 7u);
    // Unticking the signs too and keeping empties the selection and closes
    // the filter.
    after.Rows()[2]->DoClick(-1);
    after.Rows()[6]->DoClick(-1);
    EXPECT_TRUE(w.view.Selection.empty());
    EXPECT_TRUE(w.form->PropertyFilterForm() == nullptr || !w.form->PropertyFilterForm()->isVisible());
}

TEST(Inspector2Form, ObjectsAsAListShowsEveryObjectAndAnEditThereIsOneUndoStep)
{
    Window w;
    w.form->show();
    TFakeSign a, b;
    b.X = 7;
    w.view.Selection = {&a, &b};
    w.form->Refill();
    int shown = 0;
    w.form->ListFormRunner = [&](TInspectorListForm& list) {
        ++shown;
        EXPECT_EQ(list.windowTitle().toStdString(), TranslateText("Επιλεγμένα Αντικείμενα"));
        TPropertyGrid2& g = list.Grid();
        ASSERT_EQ(g.Items.size(), 2u);
        EXPECT_GE(g.Columns.size(), 4u);
        int x = -1;
        for (size_t c = 0; c < g.Columns.size(); ++c)
            if (g.Columns[c]->Names.back() == "X")
                x = static_cast<int>(c);
        ASSERT_GE(x, 0);
        const int row = g.FindRow(&b) + 1;
        g.SetCurrentCell(x, row);
        g.SetEditText(x, row, "9.5");
    };
    QToolButton* button = nullptr;
    for (QToolButton* b : w.form->findChildren<QToolButton*>())
        if (b->toolTip().toStdString() == TranslateText("Αντικείμενα σαν λίστα"))
            button = b;
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(b.X, 9.5);
    EXPECT_EQ(a.X, 1);
    EXPECT_EQ(w.undo.BlockCount(), 1);
}

TEST(Inspector2Form, JoinsTheToolWindowsDockGroup)
{
    Window w;
    EXPECT_EQ(w.form->DockGroup, 2);
    EXPECT_EQ(w.form->DockGroupSet, std::set<uint8_t>{2});
    EXPECT_EQ(w.form->minimumWidth(), 192);
}

}  // namespace
}  // namespace vialtro

// The inspector's list form: its table, one undo block per edit with the
// inspector told, the CSV file, fitting itself to its data, its golden.
#include "ui/propgrid/inspector_list_form.h"

#include "core/message_box.h"
#include "core/program_globals.h"
#include "core/translate.h"
#include "core/tests/test_folders.h"
#include "document/undo.h"
#include "grid_objects.h"
#include "ui/propgrid/property_grid2.h"
#include "ui/tests/widget_golden.h"

#include <QApplication>
#include <QFont>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>

#include <gtest/gtest.h>

namespace vialtro {
namespace {

using vialtro::testing::TGridObject;
using vialtro::testing::TGridObjects;

struct InspectorListForm : ::testing::Test {
    void SetUp() override
    {
        // Style and font are fixed because row heights, column widths, the scroll bar's extent and
        // the golden image all depend on them.
        QApplication::setStyle(QStyleFactory::create("Fusion"));
        QApplication::setFont(QFont("DejaVu Sans", 8));
    }
    // Add the objects first: registration sees only those present at the call. Fill comes last,
    // once the form has its properties. A second call registers the objects again and replaces the
    // form.
    void Open()
    {
        Objects.Register();
        Form = std::make_unique<TInspectorListForm>();
        Form->Properties = Objects.MixProperties();
        Form->Undo = &Undo;
        Form->OnChanged = [this] { ++Refreshes; };
        Form->Fill();
    }
    // Matches the last of a column's names, since a column may carry several. Answers -1 when no
    // column has the name.
    int Column(const std::string& name) const
    {
        const auto& columns = Form->Grid().Columns;
        for (size_t c = 0; c < columns.size(); ++c)
            if (columns[c]->Names.back() == name)
                return static_cast<int>(c);
        return -1;
    }

    // Declared before Form, as Undo is, so the form is destroyed first, while the properties and
    // the undo list it points to still exist.
    TGridObjects Objects;
    TUndo Undo{nullptr};
    std::unique_ptr<TInspectorListForm> Form;
    int Refreshes = 0;
};

TEST_F(InspectorListForm, AnEditIsOneUndoBlockAndTheInspectorIsToldAfterIt)
{
    TGridObject& a = Objects.Add("a", 1);
    Objects.Add("b", 2);
    Open();
    TPropertyGrid2& g = Form->Grid();
    const int length = Column("Μήκος");
    // Row 1 holds the first object, so the edit must show up in a.
    g.SetCurrentCell(length, 1);
    g.SetEditText(length, 1, "7.5");
    EXPECT_EQ(a.Length, 7.5);
    EXPECT_EQ(Undo.BlockCount(), 1);
    EXPECT_EQ(Refreshes, 1);
    // A text the property refuses leaves no block and tells nobody.
    g.SetEditText(length, 1, "seven");
    EXPECT_EQ(a.Length, 7.5);
    EXPECT_EQ(Undo.BlockCount(), 1);
    EXPECT_EQ(Refreshes, 1);
    // One undo step brings back the 1 from before the edit, so the refused text in between has
    // added no step of its own.
    ASSERT_TRUE(Undo.UndoAction());
    EXPECT_EQ(a.Length, 1);
}

TEST_F(InspectorListForm, AnObjectWithoutAPropertyHasAnEmptyCellThatCannotBeCurrent)
{
    Objects.Add("a", 1).HasLength = false;
    // The second object keeps its length, so the merge still has that column and just the first
    // object's cell in it is empty.
    Objects.Add("b", 2);
    Open();
    TPropertyGrid2& g = Form->Grid();
    EXPECT_EQ(g.CellProperty(Column("Μήκος"), 1), nullptr);
    EXPECT_FALSE(g.CanMoveCurrent(Column("Μήκος"), 1));
    EXPECT_EQ(g.Col(), 0);
    EXPECT_EQ(g.Row(), 1) << "the first selectable cell is current";
}

TEST_F(InspectorListForm, TheCsvFileIsUtf8WithTheIdentifiersAndQuotedFields)
{
    // The separator is global to the program, so it is saved here and put back at the end for the
    // tests that follow.
    const char previous = CsvSeparator;
    CsvSeparator = ',';
    // The name contains the separator, which forces the field into quotes; the plain numbers stay
    // unquoted.
    Objects.Add("Οδός, 1", 0.1);
    Open();
    vialtro::testing::TempFolder folder;
    const auto file = folder.Path / "table.csv";
    ASSERT_TRUE(Form->ExportToCsv(file.string()));
    const std::string text = vialtro::testing::ReadFile(file);
    const auto& columns = Form->Grid().Columns;
    // The file starts directly with the first column's identifier, so no byte order mark comes
    // before it.
    EXPECT_EQ(text.substr(0, columns[0]->Identifier.size()), columns[0]->Identifier);
    EXPECT_NE(text.find("\r\n\"Οδός, 1\",0.1,0,"), std::string::npos) << text;
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
    // A cancelled choice writes nothing.
    Form->ChooseCsvFile = [] { return std::string(); };
    Form->ExportToCsvClick();
    CsvSeparator = previous;
}

// A list of no object, or of no property, has nothing to write: its
// export says so and asks for no file (it wrote a file of an empty line).
TEST_F(InspectorListForm, AnExportOfAnEmptyListSaysSoAndAsksForNoFile)
{
    std::vector<TMessageRequest> said;
    const TMessageBoxHandler old = SetMessageBoxHandler([&](const TMessageRequest& r) {
        said.push_back(r);
        return int(mrOk);
    });
    // The first round has no object at all. The second has one, but its property list is emptied
    // after opening, so Fill has to run again for the form to notice.
    for (const bool objects : {false, true}) {
        SCOPED_TRACE(objects ? "objects, no property" : "no object");
        if (objects)
            Objects.Add("a", 1);
        Open();
        if (objects)
            Form->Properties.clear();
        Form->Fill();
        int asked = 0;
        Form->ChooseCsvFile = [&] {
            ++asked;
            // An empty name counts as a cancelled choice, so even a wrongly asked question would
            // write no file.
            return std::string();
        };
        said.clear();
        Form->ExportToCsvClick();
        EXPECT_EQ(asked, 0);
        ASSERT_EQ(said.size(), 1u);
        EXPECT_EQ(said[0].Text, TranslateText("Ο πίνακας δεν έχει τιμές: δεν υπάρχει τίποτα για εξαγωγή."));
        EXPECT_EQ(said[0].Kind, TMsgKind::Warning);
    }
    // The installed handler refers to a local of this test, so the old one must be back before
    // that local is gone.
    SetMessageBoxHandler(old);
}

TEST_F(InspectorListForm, FittingCapsEachSideAt1024AndMakesRoomForTheOtherSidesScrollBar)
{
    // A name of 300 wide letters goes far beyond 1024 pixels, so the width is capped and the grid
    // needs a horizontal scroll bar, which takes its room from the height.
    Objects.Add(std::string(300, 'W'), 1);
    Open();
    Form->AutoResize();
    const int bar = Form->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, Form.get());
    TPropertyGrid2& g = Form->Grid();
    int heights = 0;
    for (int r = 0; r < g.RowCount(); ++r)
        heights += g.RowHeight(r);
    EXPECT_EQ(Form->width(), 1024);
    // The height is the grid's top, the row heights, one more pixel per row, 11, and the extent of
    // the horizontal bar.
    EXPECT_EQ(Form->height(), TInspectorListForm::GridTop + heights + g.RowCount() + 11 + bar);

    TGridObjects many;
    // Eighty rows overflow the height instead: now the height is capped at 1024 and the vertical
    // bar's extent is added to the width, which sums columns the way the first half sums rows.
    for (int i = 0; i < 80; ++i)
        many.Add("o" + std::to_string(i), i);
    many.Register();
    TInspectorListForm tall;
    tall.Properties = many.MixProperties();
    tall.Fill();
    tall.AutoResize();
    int widths = 0;
    for (int c = 0; c < tall.Grid().ColCount(); ++c)
        widths += tall.Grid().ColWidth(c);
    EXPECT_EQ(tall.height(), 1024);
    EXPECT_EQ(tall.width(), TInspectorListForm::GridLeft + widths + tall.Grid().ColCount() + 11 + bar);
}

TEST_F(InspectorListForm, TheFormMatchesItsGolden)
{
    // Between them the rows show a length rounded for display (12.34567), a wide integer part to
    // align to (1234.5), a missing length, a set flag and a kind other than the default.
    Objects.Add("Άξονας Β", 12.34567, 3).Kind = "Γ";
    Objects.Add("Άξονας Α", 1, 1).HasLength = false;
    Objects.Add("Άξονας Γ", 1234.5, 2).Flag = true;
    Objects.Add("Άξονας Δ", 7, 4);
    // Done by hand instead of through Open, because the alignment and approximation settings are
    // to be in place before the form is filled.
    Objects.Register();
    Form = std::make_unique<TInspectorListForm>();
    Form->Properties = Objects.MixProperties();
    Form->AlignDecimalNumbers = true;
    Form->IndicateApproximation = 1;
    Form->Fill();
    Form->AutoResize();
    Form->show();
    // Lets the pending show, layout and paint events run before the widget is compared with its
    // image.
    QApplication::processEvents();
    EXPECT_TRUE(vialtro::testing::WidgetMatchesGolden(*Form, "inspector_list_form"));
}

}  // namespace
}  // namespace vialtro

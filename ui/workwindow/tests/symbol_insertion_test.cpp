// "Νέο Σύμβολο" in a drawing window: the menu entry shows once the dialog is
// registered, the dialog lists the drawing's definitions, OK inserts an
// instance of the chosen one and one click places it; Cancel or an empty cell
// inserts nothing.
#include "graphics/drawing_line.h"
#include "graphics/drawing_symbol.h"
#include "graphics/symbol_component.h"
#include "editing_test_support.h"

#include "engine/qt/polyra_control.h"
#include "ui/workwindow/common_form.h"
#include "ui/workwindow/symbol_insertion.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QTimer>

using namespace vialtro;
using namespace vialtro::testing;

namespace {

class SymbolInsertion : public EditingWindow {
protected:
    // A definition of one line from (0, 0) to (10, 4): base point (5, 2).
    TSymbolComponent& Definition(const std::string& name)
    {
        TSymbolComponent* s = Drawing().NewSymbolComponent();
        s->Name = name;
        auto line = std::make_unique<TDrawingLine>(s);
        line->AddPoint(-1, 0, 0, 0, false);
        line->AddPoint(-1, 10, 4, 0, false);
        s->AddDrawingItem(std::move(line));
        s->BasePointX = 5;
        s->BasePointY = 2;
        return *s;
    }
    // Runs the command; the dialog, once shown, gets Answer.
    void Insert(const std::function<void(TSymbolForm&)>& Answer)
    {
        bool shown = false;
        QTimer::singleShot(0, [&] {
            auto* form = qobject_cast<TSymbolForm*>(QApplication::activeModalWidget());
            ASSERT_NE(form, nullptr) << "the command shows the symbol dialog";
            shown = true;
            Answer(*form);
        });
        Form->mi_InsertSymbolClick();
        EXPECT_TRUE(shown);
    }
};

}  // namespace

TEST_F(SymbolInsertion, TheChosenSymbolIsInsertedAndPlacedWithOneClick)
{
    Form->UpdateDrawingMenu();
    QAction* entry = Form->CommonMenu()->findChild<QAction*>("mi_InsertSymbol");
    ASSERT_NE(entry, nullptr);
    EXPECT_FALSE(entry->isVisible()) << "no dialog registered yet";
    RegisterSymbolInsertion({});
    Form->UpdateDrawingMenu();
    EXPECT_TRUE(entry->isVisible());

    Definition("Πρώτο");
    TSymbolComponent& second = Definition("Δεύτερο");
    Insert([](TSymbolForm& form) {
        EXPECT_EQ(form.Label1->text().toStdString(), "Σελίδα 1 από 1");
        // The second cell of the first row.
        form.PaintBoxMouseDown(form.PaintBox1->width() * 3 / 10, 10);
        EXPECT_EQ(form.Selected, 1);
        form.accept();
    });
    ASSERT_EQ(Drawing().GetDefaultLayer()->Count(), 1);
    auto* instance = dynamic_cast<TDrawingSymbol*>(Drawing().GetDefaultLayer()->Item(0));
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->Symbol, &second);
    EXPECT_EQ(Form->ActionTitle, "Νέο σύμβολο");
    EXPECT_EQ(Form->MouseFunc(), 401);
    ClickAt(100, 100);
    EXPECT_EQ(Form->MouseFunc(), 0);
    EXPECT_NEAR(instance->X, 100, 0.5);
    EXPECT_NEAR(instance->Y, 100, 0.5);
    // The limits surround the line moved by (95, 98).
    EXPECT_NEAR(instance->GetminX(), instance->X - 5, 1e-9);
    EXPECT_NEAR(instance->GetmaxY(), instance->Y + 2, 1e-9);
    EXPECT_EQ(LastCaption(), "Νέο σύμβολο");
}

TEST_F(SymbolInsertion, CancelOrAnEmptyCellInsertsNothing)
{
    RegisterSymbolInsertion({});
    Definition("Μόνο");
    Insert([](TSymbolForm& form) { form.reject(); });
    EXPECT_EQ(Drawing().GetDefaultLayer()->Count(), 0);
    Insert([](TSymbolForm& form) {
        form.PaintBoxMouseDown(form.PaintBox1->width() - 2, form.PaintBox1->height() - 2);
        EXPECT_EQ(form.Selected, 14);
        form.accept();
    });
    EXPECT_EQ(Drawing().GetDefaultLayer()->Count(), 0) << "the last cell holds no symbol";
    EXPECT_EQ(Form->MouseFunc(), 0);
}

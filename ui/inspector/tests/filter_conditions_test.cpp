// The inspector's filter with script conditions typed by the user on
// drawing lines of an open project.
#include "ui/inspector/inspector2_form.h"
#include "ui/inspector/property_filter_form.h"

#include "core/folders.h"
#include "core/program_settings.h"
#include "document/project.h"
#include "document/project_models.h"
#include "document/undo.h"
#include "graphics/drawing.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_line.h"
#include "graphics/graphics_start.h"
#include "properties/inspector_presenter.h"
#include "properties/script_condition.h"
#include "properties/tests/fake_inspector_view.h"
#include "script/bindings/vialtro_application.h"
#include "ui/tests/widget_golden.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>


namespace vialtro {
namespace {

// The project among the open ones, not owned.
class TOneProject : public TVialtroProjectList {
public:
    // The list holds a bare pointer, so the project has to live for as long as this object is
    // asked for its projects.
    explicit TOneProject(TProject& project) : FOpen{&project} {}
    const std::vector<TProject*>& Projects() override { return FOpen; }

private:
    std::vector<TProject*> FOpen;
};

// Three lines of the colours 0xFF, 0xFF00 and 0xFF0000 selected in a view,
// in a project the script modules see; the inspector over them and its
// filter open.
struct TConditionsWindow {
    // The saved copies are member initialisers, so they are taken before the constructor body
    // changes the registry and the search path.
    TProjectModelRegistry SavedRegistry = ProjectModelRegistry();
    std::string SavedSearchPath = ScriptLibraryPath;
    std::unique_ptr<TProject> Project;
    std::unique_ptr<TOneProject> Application;
    IVialtroApplication* SavedApplication = nullptr;
    test::TFakeInspectorView View;
    TUndo Undo{nullptr};
    std::unique_ptr<TInspector2Form> Form;
    std::vector<TDrawingLine*> Lines;

    TConditionsWindow()
    {
        // The inspector settings are globals; they are given fixed values before the form is
        // built, so that settings left by another test do not alter its layout.
        InspectorStyle = InspectorSpacing = 0;
        InspectorPages = 1;
        InspectorAutoHide = false;
        InspectorAutoSize = true;
        ScriptLibraryPath = std::string(VIALTRO_SCRIPT_LIB) + ";" + VIALTRO_SCRIPT_VIALTRO_LIB;
        RegisterGraphicsModels(ProjectModelRegistry());
        Project = std::make_unique<TProject>();
        Application = std::make_unique<TOneProject>(*Project);
        SavedApplication = SetVialtroApplication(Application.get());
        TDrawingLayer& layer = *dynamic_cast<TDrawing&>(*Project->PlanDrawing).NewLayer("Edges");
        // The order of the colours matters to the tests: 0xFF00, which is 65280, belongs to the
        // second line, Lines[1].
        for (int32_t color : {0xFF, 0xFF00, 0xFF0000}) {
            TDrawingLine* line = layer.NewLine();
            line->AddPoint(-1, 0, 0, 0, false);
            line->AddPoint(-1, 10, color == 0xFF ? 5 : 10, 0, false);
            line->SetColor(color);
            Lines.push_back(line);
        }
        // Row heights and the golden image depend on the font, so it is fixed before the form is
        // created.
        QApplication::setFont(QFont("DejaVu Sans", 8));
        Form = std::make_unique<TInspector2Form>();
        Form->resize(300, 300);
        Form->SetBinding(&View, nullptr, &Undo);
        Form->show();
        View.Selection = {Lines[0], Lines[1], Lines[2]};
        // The selection is set first because Refill is what makes the inspector read it; the
        // filter is then opened over the objects already read.
        Form->Refill();
        Form->OpenPropertyFilter();
    }
    ~TConditionsWindow()
    {
        // The form goes first, since it was given pointers to View and Undo. The former
        // application is put back before the project is deleted, so scripts can no longer reach
        // the project through TOneProject. The registry is restored last, once no project of this
        // fixture uses it.
        Form.reset();
        SetVialtroApplication(SavedApplication);
        Project.reset();
        ProjectModelRegistry() = SavedRegistry;
        ScriptLibraryPath = SavedSearchPath;
    }
    TPropertyFilterListBox& List() const { return Form->PropertyFilterForm()->ListBox(); }
    TInspectorReader& Reader() const { return Form->Presenter().Reader; }
    int NewFilterRow() const
    {
        // The row is searched for by its flag because its index moves when a condition is added;
        // -1 means that the list has no such row.
        for (size_t i = 0; i < List().Rows().size(); ++i)
            if (List().Rows()[i]->NewFilter)
                return static_cast<int>(i);
        return -1;
    }
    // Types the text in the new-filter row's editor.
    TPropertyFilterListBoxEdit& Type(const char* text)
    {
        TPropertyFilterListBox& list = List();
        // The click opens the editor over the new-filter row, so Editor() is asked for only
        // afterwards.
        QTest::mouseClick(&list, Qt::LeftButton, {}, QPoint(100, list.RowRect(NewFilterRow()).center().y()));
        TPropertyFilterListBoxEdit* editor = list.Editor();
        EXPECT_NE(editor, nullptr);
        QTest::keyClicks(editor, text);
        return *editor;
    }
};

TEST(InspectorFilterConditions, ATypedConditionFiltersTheSelectedObjectsAndCountsItsResults)
{
    TConditionsWindow w;
    ASSERT_NE(w.Form->PropertyFilterForm(), nullptr);
    TPropertyFilterListBoxEdit& editor = w.Type("color == 65280");
    ASSERT_TRUE(editor.isVisible());
    ASSERT_NE(w.List().EditedCondition(), nullptr);
    // The status is already valid before Enter is pressed, so the condition is compiled while it
    // is being typed.
    EXPECT_EQ(w.List().EditedCondition()->Status, csValid);
    // Enter accepts it: the inspector reads the selection with it.
    QTest::keyClick(&editor, Qt::Key_Return);
    ASSERT_EQ(w.Reader().Conditions.size(), 1u);
    const TScriptCondition& condition = *w.Reader().Conditions[0];
    EXPECT_EQ(condition.Source, "color == 65280");
    // 65280 is 0xFF00, the colour of the second line only: one true, two false and no errors add
    // up to the three selected lines, and the results keep the selection's order.
    EXPECT_EQ(condition.CountTrue, 1);
    EXPECT_EQ(condition.CountFalse, 2);
    EXPECT_EQ(condition.CountError, 0);
    EXPECT_EQ(w.Reader().ItemResults, (std::vector<bool>{false, true, false}));
    // The filter lists it above the new-filter row.
    TPropertyFilterListBox& list = w.List();
    EXPECT_EQ(list.EditorRow(), -1);
    // The filter has 7 rows without a condition, as the end of the next test shows, and the
    // accepted one makes 8; it stands at index 5 and points at the very object the reader holds.
    ASSERT_EQ(list.Rows().size(), 8u);
    EXPECT_EQ(list.Rows()[5]->AsCondition, &condition);
    EXPECT_TRUE(testing::WidgetMatchesGolden(*w.Form->PropertyFilterForm(), "inspector_filter_condition"));
    // A click on it turns it off: every line passes again.
    QTest::mouseClick(&list, Qt::LeftButton, {}, QPoint(60, list.RowRect(5).center().y()));
    // Turning the condition off keeps it in the reader, so the reference taken above is still good
    // and only its effect on the results is gone.
    EXPECT_FALSE(condition.Enabled);
    EXPECT_EQ(w.Reader().ItemResults, (std::vector<bool>{true, true, true}));
}

TEST(InspectorFilterConditions, AConditionThatDoesNotCompileOrFailsIsNotTakenAndNothingBreaks)
{
    TConditionsWindow w;
    // The right side of the comparison is missing, so the text cannot be compiled and its status
    // is a syntax error.
    TPropertyFilterListBoxEdit& editor = w.Type("color ==");
    EXPECT_EQ(w.List().EditedCondition()->Status, csSyntaxError);
    QTest::keyClick(&editor, Qt::Key_Return);
    EXPECT_TRUE(editor.isVisible()) << "Enter does not take a condition that does not compile";
    EXPECT_TRUE(w.Reader().Conditions.empty());
    // Esc closes the editor, and the row is -1 again without a condition having been added.
    QTest::keyClick(&editor, Qt::Key_Escape);
    EXPECT_EQ(w.List().EditorRow(), -1);
    EXPECT_TRUE(w.Reader().Conditions.empty());
    // One that compiles but fails on the objects counts errors and lets
    // them through; Delete on its row removes it.
    QTest::keyClick(&w.Type("frobnicate > 1"), Qt::Key_Return);
    // The expression is well formed, so Enter takes it; the unknown name shows up only when it is
    // run on the objects, which gives one error for each of the three lines.
    ASSERT_EQ(w.Reader().Conditions.size(), 1u);
    EXPECT_EQ(w.Reader().Conditions[0]->CountError, 3);
    EXPECT_EQ(w.Reader().ItemResults, (std::vector<bool>{true, true, true}));
    TPropertyFilterListBox& list = w.List();
    // The single condition stands at index 5, as in the test above. Delete goes to the list, not
    // to an editor, and brings it back to 7 rows.
    list.SetItemIndex(5);
    QTest::keyClick(&list, Qt::Key_Delete);
    EXPECT_TRUE(w.Reader().Conditions.empty());
    EXPECT_EQ(w.List().Rows().size(), 7u);
}

}  // namespace
}  // namespace vialtro

/*
 * Checks that TranslateForm replaces the texts of a window and its components by those of a
 * translation table, found by keys such as "PointsDialog.BtnOk.Caption". Each test loads the table
 * with SetTranslations, picks the languages, translates a form and reads its texts back. The table
 * is shared by the whole process, so each test frees it at the end. A form must be built before it
 * is translated, since TranslateForm works on the texts and object names it finds there.
 */
#include "ui/form_translation.h"
#include "core/translate.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vialtro {

// A form class of the program's own, from which test forms derive.
class TBaseDialog : public QDialog {
    Q_OBJECT
};

// Holds one component for each kind of key under test. Q_OBJECT is needed here and in the base
// class: without it the meta object would not carry the class's own name, and "BaseDialog" occurs
// in no object name, only in the class chain.
class TPointsDialog : public TBaseDialog {
    Q_OBJECT
public:
    TPointsDialog()
    {
        setObjectName("PointsDialog_1");  // a second instance
        setWindowTitle("Σημεία");
        auto* layout = new QVBoxLayout(this);
        auto* panel = new QWidget(this);  // unnamed: its named children still count
        layout->addWidget(panel);
        Ok = new QPushButton("Εντάξει", panel);
        Ok->setObjectName("BtnOk");
        // The part between the # marks is a tag that must not reach the user. It tells apart a
        // form that was processed from one left alone.
        Ok->setToolTip("Κλείσιμο#close#");
        Label = new QLabel("Πλήθος", panel);
        Label->setObjectName("LblCount");
        Edit = new QLineEdit("Κείμενο", this);
        Edit->setObjectName("EdtName");
        Kind = new QComboBox(this);
        Kind->setObjectName("CmbKind");
        Kind->addItems({"Πρώτο", "Δεύτερο#2#"});
        Action = new QAction("Διαγραφή", this);
        Action->setObjectName("ActDelete");
        Tool = new QToolButton(this);
        Tool->setObjectName("ToolDelete");
        // The button takes its text from its default action, so the two share one caption, and the
        // table's entry lists a key for each.
        Tool->setDefaultAction(Action);
        Tools = new QTreeWidget(this);
        Tools->setObjectName("TreeTools");
        Tools->setHeaderLabels({"Όνομα", "Τιμή"});
        Tabs = new QTabWidget(this);
        Tabs->setObjectName("Pages");
        auto* page = new QWidget;
        // A named page is found by its own name, as "TabGeneral.Caption"; the unnamed page after
        // it is found by the tab widget's name and its index, as "Pages.Tabs.[1].Caption".
        page->setObjectName("TabGeneral");
        Tabs->addTab(page, "Γενικά");
        Tabs->addTab(new QWidget, "Άλλα");
        Inner = new QDialog(this);  // a window of its own
        Inner->setObjectName("InnerDialog");
        Inner->setWindowTitle("Εσωτερικό");
    }
    // Plain pointers for the checks: Qt's parent tree owns the objects and deletes them with the
    // form.
    QPushButton* Ok;
    QLabel* Label;
    QLineEdit* Edit;
    QComboBox* Kind;
    QAction* Action;
    QToolButton* Tool;
    QTreeWidget* Tools;
    QTabWidget* Tabs;
    QDialog* Inner;
};

}  // namespace vialtro

using namespace vialtro;

namespace {

// Makes one table row: slot 0 holds the Greek text and slot 1 the English one, and every key in
// the list leads to this same pair.
TGroupEntry Entry(std::string el, std::string en, std::vector<std::string> keys)
{
    TGroupEntry e;
    e.Texts[0] = std::move(el);
    e.Texts[1] = std::move(en);
    e.FormKeys = std::move(keys);
    return e;
}

}  // namespace

TEST(TranslateForm, KeysOfFormComponentAndProperty)
{
    // The flags after the entries are true for the two slots that Entry fills. The English text of
    // the hint carries a tag too, so "Close#c#" must come out as "Close".
    SetTranslations({Entry("Σημεία", "Points", {"PointsDialog.Caption"}),
                     Entry("Εντάξει", "OK", {"PointsDialog.BtnOk.Caption"}),
                     Entry("Κλείσιμο", "Close#c#", {"PointsDialog.BtnOk.Hint"}),
                     Entry("Πλήθος", "Count", {"BaseDialog.LblCount.Caption"}),
                     Entry("Κείμενο", "Text", {"PointsDialog.EdtName.Text"}),
                     Entry("Δεύτερο", "Second", {"PointsDialog.CmbKind.Items.Strings.[1]"}),
                     Entry("Διαγραφή", "Delete", {"PointsDialog.ActDelete.Caption", "PointsDialog.ToolDelete.Caption"}),
                     Entry("Τιμή", "Value", {"PointsDialog.TreeTools.Columns.[1].Caption"}),
                     Entry("Γενικά", "General", {"PointsDialog.TabGeneral.Caption"}),
                     Entry("Άλλα", "Other", {"PointsDialog.Pages.Tabs.[1].Caption"}),
                     Entry("Εσωτερικό", "Inner", {"PointsDialog.InnerDialog.Caption"})},
                    {true, true, false, false});
    SetTranslationLanguages("EL", "EN");

    TPointsDialog form;
    TranslateForm(&form);
    EXPECT_EQ(form.windowTitle(), "Points");
    EXPECT_EQ(form.Ok->text(), "OK");
    EXPECT_EQ(form.Ok->toolTip(), "Close");
    EXPECT_EQ(form.Label->text(), "Count");  // found under the base class
    EXPECT_EQ(form.Edit->text(), "Text");
    // No entry has a key for item 0, so it keeps its Greek text while its neighbour changes; the
    // tree's first column does likewise.
    EXPECT_EQ(form.Kind->itemText(0), "Πρώτο");
    EXPECT_EQ(form.Kind->itemText(1), "Second");
    EXPECT_EQ(form.Action->text(), "Delete");
    EXPECT_EQ(form.Tools->headerItem()->text(0), "Όνομα");
    EXPECT_EQ(form.Tools->headerItem()->text(1), "Value");
    EXPECT_EQ(form.Tabs->tabText(0), "General");
    EXPECT_EQ(form.Tabs->tabText(1), "Other");
    EXPECT_EQ(form.Inner->windowTitle(), "Εσωτερικό");  // translated when it is created itself

    FreeTranslations();
}

TEST(TranslateForm, UntranslatedTextsLoseTheirTagsAndNothingHappensBeforeLoading)
{
    FreeTranslations();  // as before the program has read its table
    TPointsDialog form;
    TranslateForm(&form);  // no table: left as it is
    EXPECT_EQ(form.Ok->toolTip(), "Κλείσιμο#close#");

    // An empty table still counts as loaded: no text finds a translation, yet the tags are now
    // removed. The same form serves again, since the first call left it unchanged.
    SetTranslations({}, {true, false, false, false});
    SetTranslationLanguages("EL", "EL");
    TranslateForm(&form);
    EXPECT_EQ(form.Ok->toolTip(), "Κλείσιμο");
    EXPECT_EQ(form.Kind->itemText(1), "Δεύτερο");
    FreeTranslations();
}

// A main window's menus: a menu's title and each named action are captions
// under the window's key, whatever object holds them in the tree.
TEST(TranslateForm, MenusAndTheirActionsTakeCaptionKeys)
{
    SetTranslations({Entry("Αρχείο", "File", {"MainForm.MnuFile.Caption"}),
                     Entry("Άνοιγμα...", "Open...", {"MainForm.ActOpen.Caption"}),
                     Entry("Άνοιγμα αρχείου", "Open a file", {"MainForm.ActOpen.Hint"})},
                    {true, true, false, false});
    SetTranslationLanguages("EL", "EN");
    QMainWindow form;
    // The window is a plain QMainWindow, so "MainForm" can come only from this name, with the
    // instance suffix "_2" dropped.
    form.setObjectName("MainForm_2");
    QMenu* file = form.menuBar()->addMenu("Αρχείο");
    file->setObjectName("MnuFile");
    QAction* open = file->addAction("Άνοιγμα...");
    open->setObjectName("ActOpen");
    open->setToolTip("Άνοιγμα αρχείου");
    TranslateForm(&form);
    EXPECT_EQ(file->title(), "File");
    // A menu's title is the text of its menuAction, so the menu bar shows the translation too.
    EXPECT_EQ(file->menuAction()->text(), "File");
    EXPECT_EQ(open->text(), "Open...");
    EXPECT_EQ(open->toolTip(), "Open a file");
    FreeTranslations();
}

#include "form_translation_test.moc"

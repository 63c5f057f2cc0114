// The vehicle library window over a fresh vehicles folder with the built-in
// catalogue: the list order and the saved name, the options, duplicates
// (refused names, the parent chain), deletion, the save question, the unit
// pages (keys, read-only built-ins, labels, axle counts, typed lengths,
// ranges), the preview (wheel zoom, the parent's drawing, the highlighted
// dimension, an empty drawing) and the window as a golden image.
#include "analysis/swept/car_library.h"
#include "analysis/swept/swept_path_calc.h"
#include "graphics/grx.h"

#include "analysis/swept/ui/swept_path_form.h"

#include "core/folders.h"
#include "core/language.h"
#include "core/translate.h"
#include "document/translation_file.h"
#include "core/message_box.h"
#include "core/program_settings.h"
#include "core/tests/test_folders.h"
#include "engine/qt/polyra_control.h"
#include "graphics/drawing.h"
#include "graphics/drawing_item.h"
#include "graphics/drawing_line.h"
#include "graphics/drawing_vertex.h"
#include "graphics/drawing_layer.h"
#include "graphics/line_type.h"
#include "ui/tests/widget_golden.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTest>
#include <QWheelEvent>

#include <cmath>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

namespace vialtro {
namespace {

namespace fs = std::filesystem;

// Scripted answers to the message boxes, the texts shown kept.
struct TAnswers {
    std::vector<std::string> Shown;
    // Taken from the front, one per box; a box with no answer left gets mrOk.
    std::deque<int> Results;
    // The handler found at construction, put back by the destructor so that later tests do not
    // call into a destroyed object.
    TMessageBoxHandler Saved;
    TAnswers()
    {
        // The handler captures this, so the object has to stay where it was built while the
        // handler is installed.
        Saved = SetMessageBoxHandler([this](const TMessageRequest& r) {
            Shown.push_back(r.Text);
            if (Results.empty())
                return static_cast<int>(mrOk);
            const int res = Results.front();
            Results.pop_front();
            return res;
        });
    }
    ~TAnswers() { SetMessageBoxHandler(Saved); }
};

// A fresh installation: the built-in vehicles and their files, the
// profile drawing of "Sattelzug", the window filled with "Sattelzug".
struct VehicleWindow : ::testing::Test {
    // Declared first, so it is built before the other members and destroyed after them.
    testing::PortableInstallation Inst;
    TAnswers Answers;
    // SweptPathCar and SweptPathStep are globals that the tests overwrite. Both are copied before
    // the constructor body runs and restored by the destructor.
    std::string SavedCar = SweptPathCar;
    double SavedStep = SweptPathStep;
    std::vector<std::string> Names;  // the answers of the name box, in turn
    std::unique_ptr<TSweptPathForm> Form;

    // The drawing is copied and SweptPathCar set before Open, because filling the form selects
    // that vehicle and loads its drawing.
    VehicleWindow()
    {
        BuildLanguageFolders();
        CreateLineTypes();
        InitCarLibrary();
        fs::copy_file(fs::path(VIALTRO_TEST_DATA) / "Sattelzug-Profile.dxf",
                      fs::path(VehiclesFolder) / "Sattelzug-Profile.dxf");
        SweptPathCar = "Sattelzug";
        Open();
    }
    ~VehicleWindow() override
    {
        // The window goes first, while the vehicles it shows are still in the library.
        Form.reset();
        CarLibrary.Clear();
        SweptPathCar = SavedCar;
        SweptPathStep = SavedStep;
    }
    // Replaces the window, if there is one. It is shown and exposed before the test goes on, so
    // that the layout has given the preview and the labels their real sizes.
    void Open()
    {
        Form = std::make_unique<TSweptPathForm>();
        // Stands in for the modal name box, which would block the test. With no name queued it
        // returns false, as a dismissed box does.
        Form->InputQuery = [this](const std::string&, const std::string&, std::string& Value) {
            if (Names.empty())
                return false;
            Value = Names.front();
            Names.erase(Names.begin());
            return true;
        };
        Form->FillForm();
        Form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
        QApplication::processEvents();
    }
    // Duplicates the selected vehicle under Name.
    void Duplicate(const std::string& Name)
    {
        // Queued before the click, because the click asks for the name at once.
        Names.push_back(Name);
        Form->btnDuplicateCarClick();
    }
    // Compares the plain name kept under Qt::UserRole, since the visible text also carries the
    // family, as in "[Custom] Mine". Null if the list has no such vehicle.
    QListWidgetItem* Item(const std::string& Name) const
    {
        for (int i = 0; i < Form->CarList->count(); ++i)
            if (Form->CarList->item(i)->data(Qt::UserRole).toString().toStdString() == Name)
                return Form->CarList->item(i);
        return nullptr;
    }
    void Select(const std::string& Name) { Form->CarList->setCurrentItem(Item(Name)); }
    // The key is the unit's index followed by the field, such as "0WB". The result is null if the
    // pages lack that field. Look it up again after a rebuild instead of keeping the pointer.
    QLineEdit* Edit(const std::string& Key) const
    {
        const auto it = Form->Edits.find(Key);
        return it == Form->Edits.end() ? nullptr : it->second;
    }
    QComboBox* Combo(const std::string& Key) const
    {
        const auto it = Form->Combos.find(Key);
        return it == Form->Combos.end() ? nullptr : it->second;
    }
    // Types into a field as the user does, and lets the queued edit run.
    void Type(const std::string& Key, const QString& Text)
    {
        // The field must be editable. Those of a built-in vehicle are read-only, so the tests
        // duplicate one before typing.
        QLineEdit* e = Edit(Key);
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_NE(e, nullptr) << Key;
        // With everything selected the first key replaces the old text instead of adding to it.
        e->selectAll();
        QTest::keyClicks(e, Text);
        QApplication::processEvents();
    }
    void Enter(QWidget* W)
    {
        // Sent directly, so the test does not depend on where the real pointer is. The positions
        // are arbitrary.
        QEnterEvent e(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QApplication::sendEvent(W, &e);
    }
    void Leave(QWidget* W)
    {
        QEvent e(QEvent::Leave);
        QApplication::sendEvent(W, &e);
    }
    std::vector<std::string> InfoTexts() const
    {
        std::vector<std::string> t;
        for (QLabel* l : Form->InfoLines)
            t.push_back(l->text().toStdString());
        return t;
    }
    std::vector<std::string> Labels(int Unit) const
    {
        std::vector<std::string> t;
        // The search also covers labels nested deeper in the page. A unit without a page makes
        // at() throw.
        for (QLabel* l : Form->UnitPages.at(static_cast<size_t>(Unit))->findChildren<QLabel*>())
            t.push_back(l->text().toStdString());
        return t;
    }
    static bool Has(const std::vector<std::string>& V, const std::string& S)
    {
        // The whole text has to match, not a part of it.
        return std::find(V.begin(), V.end(), S) != V.end();
    }
};

TEST_F(VehicleWindow, TheListSortsByFamilyThenNameAndAnUnknownSavedNameBecomesTheLibrarysFirst)
{
    const std::vector<std::string> sorted = TSweptPathForm::SortedNames();
    ASSERT_EQ(static_cast<int>(sorted.size()), Form->CarList->count());
    for (size_t i = 1; i < sorted.size(); ++i) {
        const std::string& fa = CarLibrary.Find(sorted[i - 1])->CarFamily;
        const std::string& fb = CarLibrary.Find(sorted[i])->CarFamily;
        // Strict in both parts, so two equal names in a row would fail as well.
        EXPECT_TRUE(fa < fb || (fa == fb && sorted[i - 1] < sorted[i])) << sorted[i - 1] << " before " << sorted[i];
    }
    EXPECT_EQ(Form->CarList->item(0)->text().toStdString(),
              TSweptPathForm::ItemText(sorted[0], *CarLibrary.Find(sorted[0])));
    EXPECT_EQ(Form->SelectedName(), "Sattelzug");

    // FillForm corrects the global itself. The replacement is the first name in the library's own
    // order, which is not defined by the sorted list.
    SweptPathCar = "No such vehicle";
    Form->FillForm();
    EXPECT_EQ(SweptPathCar, CarLibrary.Names().front());
    EXPECT_EQ(Form->SelectedName(), SweptPathCar);
}

TEST_F(VehicleWindow, AStepBelowAMillimetreIsStoredAsATenthAndTheSideIsReadAfterOK)
{
    // 0.0004 is below 0.001, so 0.1 is stored instead of the typed number.
    Form->edSweptStep->setText("0.0004");
    Form->radSideItems->button(2)->setChecked(true);
    Form->Button2->click();
    EXPECT_EQ(Form->result(), QDialog::Accepted);
    EXPECT_DOUBLE_EQ(SweptPathStep, 0.1);
    // The side is still readable from the window after it has been accepted.
    EXPECT_EQ(Form->Side(), 2);
    // The other direction: FillForm writes the stored step into the field.
    SweptPathStep = 0.25;
    Form->FillForm();
    EXPECT_EQ(Form->edSweptStep->text(), "0.25");
}

TEST_F(VehicleWindow, ARefusedDuplicateNameWritesNothingAndNeverReplacesAnotherVehicle)
{
    // The content is kept to show later that the refused copy did not overwrite the file.
    const std::string before = testing::ReadFile(fs::path(VehiclesFolder) / "Lastzug_2.json");
    const size_t count = CarLibrary.Count();
    // Two names with forbidden characters, an empty one and one already taken.
    for (const std::string name : {"Sattel/zug", "a*b", "", "Lastzug_2"}) {
        // Emptied for each name, so that exactly one message has to come from this attempt.
        Answers.Shown.clear();
        Duplicate(name);
        ASSERT_EQ(Answers.Shown.size(), 1u) << name;
        EXPECT_EQ(CarLibrary.Count(), count) << name;
    }
    Duplicate("Sattel/zug");
    EXPECT_EQ(Answers.Shown.back(), "Το όνομα δεν μπορεί να περιέχει τους χαρακτήρες <>:\"/\\|?*");
    EXPECT_EQ(testing::ReadFile(fs::path(VehiclesFolder) / "Lastzug_2.json"), before);
    // A vehicle replaced by the copy would be in the family "Custom".
    EXPECT_EQ(CarLibrary.Find("Lastzug_2")->CarFamily, "FGSV");
    EXPECT_FALSE(fs::exists(fs::path(VehiclesFolder) / "a*b.json"));
    // A blank is a character of a file name.
    Duplicate("Sattelzug blank");
    EXPECT_NE(CarLibrary.Find("Sattelzug blank"), nullptr);
}

TEST_F(VehicleWindow, ADuplicateOfADuplicateKeepsTheFirstVehicleAsParentAndShowsBlueInTheCustomFamily)
{
    Duplicate("Sattelzug_");
    // The new copy must be the selected vehicle, because the second Duplicate below copies
    // whatever is selected.
    ASSERT_EQ(Form->SelectedName(), "Sattelzug_");
    const TCar* first = CarLibrary.Find("Sattelzug_");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Parent, "Sattelzug");
    EXPECT_EQ(first->CarFamily, "Custom");
    EXPECT_FALSE(first->Default);
    EXPECT_EQ(Item("Sattelzug_")->text(), "[Custom] Sattelzug_");
    // The flag under UserRole + 1 tells a user's vehicle from a built-in one.
    EXPECT_TRUE(Item("Sattelzug_")->data(Qt::UserRole + 1).toBool());
    EXPECT_FALSE(Item("Sattelzug")->data(Qt::UserRole + 1).toBool());
    Duplicate("Sattelzug__");
    // Copied from "Sattelzug_", yet the parent is "Sattelzug": the chain is flattened when the
    // copy is made.
    EXPECT_EQ(CarLibrary.Find("Sattelzug__")->Parent, "Sattelzug");
    // Both are files of their own, read back as they were written.
    CarLibrary.Clear();
    // The built-in vehicles come from code, the copies only from their files. Clear has dropped
    // the old objects, so first is not used from here on.
    CreateBuiltInCars();
    LoadCarLibrary();
    ASSERT_NE(CarLibrary.Find("Sattelzug__"), nullptr);
    EXPECT_EQ(CarLibrary.Find("Sattelzug__")->Parent, "Sattelzug");
}

TEST_F(VehicleWindow, DeleteTakesAUserVehicleAndItsFileAndNeverABuiltInOne)
{
    // "Sattelzug" is selected and built in, so not even the question appears.
    Form->btnDeleteCarClick();
    EXPECT_TRUE(Answers.Shown.empty());
    EXPECT_FALSE(Form->btnDeleteCar->isEnabled());
    EXPECT_FALSE(Form->btnEditFile->isEnabled());
    Duplicate("Mine");
    EXPECT_TRUE(Form->btnDeleteCar->isEnabled());
    // The answer No must leave the vehicle in the library.
    Answers.Results = {mrNo};
    Form->btnDeleteCarClick();
    EXPECT_EQ(Answers.Shown.back(), "Θέλετε να γίνει διαγραφή του Mine;");
    EXPECT_NE(CarLibrary.Find("Mine"), nullptr);
    Answers.Results = {mrYes};
    Form->btnDeleteCarClick();
    EXPECT_EQ(CarLibrary.Find("Mine"), nullptr);
    // Removing only the library entry would bring the vehicle back at the next load.
    EXPECT_FALSE(fs::exists(fs::path(VehiclesFolder) / "Mine.json"));
    EXPECT_EQ(Item("Mine"), nullptr);
}

TEST_F(VehicleWindow, TheFileOfAUserVehicleIsShownWithItsFullPath)
{
    std::vector<fs::path> shown;
    // Replaces the opening of the file by a record of the path. It holds shown by reference, so it
    // may be called only within this test.
    Form->ShowFile = [&](const fs::path& f) { shown.push_back(f); };
    Form->btnEditFileClick();
    EXPECT_TRUE(shown.empty());
    // The ampersand, the comma and the blank have to reach the path unchanged.
    Duplicate("Passenger&Camper, mine");
    Form->btnEditFileClick();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], fs::path(VehiclesFolder) / "Passenger&Camper, mine.json");
}

TEST_F(VehicleWindow, NoToTheSaveQuestionDiscardsTheEditsAndKeepsThePreviousVehicleSelected)
{
    Duplicate("Edited");
    // A copy of the number, since typing changes the library's vehicle directly.
    const double wb = CarLibrary.Find("Edited")->Part[0].WB;
    Type("0WB", "4.5");
    // The edit is in the library before anything is saved; formHasChanges alone marks it as
    // unsaved.
    EXPECT_DOUBLE_EQ(CarLibrary.Find("Edited")->Part[0].WB, 4.5);
    EXPECT_TRUE(Form->formHasChanges);
    Answers.Results = {mrNo};
    Select("Lastzug_2");
    ASSERT_EQ(Answers.Shown.size(), 1u);
    EXPECT_EQ(Answers.Shown[0], "Έχουν γίνει αλλαγές στο όχημα. Να αποθηκευτούν;");
    // No restores the old value but does not carry out the change of selection.
    EXPECT_EQ(Form->SelectedName(), "Edited");
    EXPECT_FALSE(Form->formHasChanges);
    EXPECT_DOUBLE_EQ(CarLibrary.Find("Edited")->Part[0].WB, wb);

    // Cancel keeps the edits and the vehicle; Yes writes them and moves on.
    Type("0WB", "4.25");
    // Differs from No in that the typed 4.25 stays and the vehicle still counts as changed.
    Answers.Results = {mrCancel};
    Select("Lastzug_2");
    EXPECT_EQ(Form->SelectedName(), "Edited");
    EXPECT_TRUE(Form->formHasChanges);
    Answers.Results = {mrYes};
    Select("Lastzug_2");
    EXPECT_EQ(Form->SelectedName(), "Lastzug_2");
    // Memory already held 4.25, so only a library read anew from the files shows that Yes wrote
    // it.
    CarLibrary.Clear();
    CreateBuiltInCars();
    LoadCarLibrary();
    EXPECT_DOUBLE_EQ(CarLibrary.Find("Edited")->Part[0].WB, 4.25);
}

TEST_F(VehicleWindow, CancelReloadsTheLibrarySoUnsavedEditsAreGone)
{
    Duplicate("Edited");
    const double wb = CarLibrary.Find("Edited")->Part[0].WB;
    Type("0WB", "9");
    // The duplicate itself was written when it was made, so it survives the reload with its
    // original value.
    Form->Button3->click();
    EXPECT_DOUBLE_EQ(CarLibrary.Find("Edited")->Part[0].WB, wb);
}

TEST(VehicleWindowKeys, AFieldKeyBecomesItsLayerSuffix)
{
    // The leading digits, one or more, are the unit and move behind an underscore. A trailing axle
    // number follows them: "1FrontWheels2" is unit 1, axle 2 and gives "FrontWheels_12".
    const std::pair<const char*, const char*> cases[] = {
        {"0WB", "WB_0"}, {"1FrontWheels2", "FrontWheels_12"}, {"1Front", "Front_1"}, {"12Car_T", "Car_T_12"}};
    for (const auto& [key, suffix] : cases)
        EXPECT_EQ(TSweptPathForm::LayerSuffix(key), suffix) << key;
}

TEST_F(VehicleWindow, ABuiltInVehicleIsReadOnlyAndItsUnitsAreLabelledByTheirCoupling)
{
    for (const auto& [key, e] : Form->Edits)
        EXPECT_TRUE(e->isReadOnly()) << key;
    for (const auto& [key, c] : Form->Combos)
        EXPECT_FALSE(c->isEnabled()) << key;
    // Finds the title by its object name, "UnitTitle0" for the first unit. The index must belong
    // to a unit of the selected vehicle, because the result of findChild is used without a test.
    const auto title = [this](int i) {
        return Form->CarSettingsBox->widget()->findChild<QLabel*>(QString("UnitTitle%1").arg(i))->text().toStdString();
    };
    // The index counts from 0 but the number shown counts from 1, so unit 1 reads 2.
    EXPECT_EQ(title(1), "Όχημα (Επικαθήμενο) : 2");
    EXPECT_TRUE(Has(Labels(0), "Μήκος καμπίνας"));
    EXPECT_TRUE(Has(Labels(0), "Πλάτος καρότσας"));
    EXPECT_TRUE(Has(InfoTexts(), "Βιβλιοθήκη: FGSV"));

    Select("Lastzug_2");
    EXPECT_EQ(title(0), "Όχημα : 1");
    EXPECT_EQ(title(1), "Όχημα : 2");
    // The pin is measured from the rear axle on the towing vehicle and from the front axle on the
    // trailer, so the two units carry different labels.
    EXPECT_TRUE(Has(Labels(0), "Πείρος από πίσω αξ."));
    EXPECT_TRUE(Has(Labels(1), "Πείρος από εμπρ. αξ."));
    EXPECT_FALSE(Has(Labels(0), "Μήκος καμπίνας"));
}

TEST_F(VehicleWindow, RaisingTheRearAxlesCopiesTheLastEntryAndRebuildsThePage)
{
    Duplicate("Axles");
    // A reference into the library, so the changes made through the window show up in it.
    TCar& car = *CarLibrary.Find("Axles");
    // The tractor's rear axle with twin tyres, one axle.
    car.Part[0].BackWheels = {2};
    // The array was changed behind the window's back; the page has to be built again to show it.
    Form->RebuildCarPanel();
    ASSERT_EQ(Combo("0BackWheelCount")->currentText(), "1");
    // The choices count from 1, so index 2 stands for three axles.
    Combo("0BackWheelCount")->setCurrentIndex(2);
    QApplication::processEvents();
    // From {2} to three axles the last entry is repeated twice, giving {2, 2, 2}.
    EXPECT_EQ(car.Part[0].BackWheels, (TWheelsArray{2, 2, 2}));
    for (const char* key : {"0BackWheels1", "0BackWheels2", "0BackWheels3"}) {
        ASSERT_NE(Combo(key), nullptr) << key;
        // An entry of 2 is shown as "4", twice the stored number.
        EXPECT_EQ(Combo(key)->currentText(), "4") << key;
    }
    EXPECT_NE(Edit("0LRA"), nullptr);
}

TEST_F(VehicleWindow, ATypedPointStaysInTheLengthWhileTrailingZerosGoAndARangeOnlyColours)
{
    Select("Lastzug_2");
    Duplicate("Typed");
    // Rewriting "12." as "12" at once would make it impossible to type the decimals after the
    // point.
    Type("0Length", "12.");
    EXPECT_EQ(Edit("0Length")->text(), "12.");
    EXPECT_DOUBLE_EQ(CarLibrary.Find("Typed")->Part[0].Length, 12);
    Type("0Length", "12.50");
    // The zero at the end changes nothing in the value and is dropped from the text.
    EXPECT_EQ(Edit("0Length")->text(), "12.5");
    // The drawbar of the trailer shorter than half a tyre plus its overhang:
    // red, and still taken.
    QLineEdit* pin = Edit("1Car_T");
    ASSERT_NE(pin, nullptr);
    const TPartFrame& trailer = CarLibrary.Find("Typed")->Part[1];
    // Half the tyre plus the overhang is the limit; 0.1 less is just outside it.
    const double low = trailer.TireDiameter / 2 + trailer.Front - 0.1;
    // QString::number writes six significant digits by default. The exact comparison below holds
    // only while low needs no more than that.
    Type("1Car_T", QString::number(low));
    EXPECT_EQ(pin->palette().color(QPalette::Base), QColor(Qt::red));
    EXPECT_DOUBLE_EQ(CarLibrary.Find("Typed")->Part[1].Car_T, low);
    // A width out of range is not taken; text that is no number reads as 0.
    const double width = CarLibrary.Find("Typed")->Part[0].Width;
    Type("0Width", "-20");
    // Unlike the drawbar, the width keeps its former value when the typed one is out of range.
    EXPECT_DOUBLE_EQ(CarLibrary.Find("Typed")->Part[0].Width, width);
    Type("0WB", "x");
    EXPECT_DOUBLE_EQ(CarLibrary.Find("Typed")->Part[0].WB, 0);
}

TEST_F(VehicleWindow, AWheelStepZoomsAboutThePointerByAtMostTwo)
{
    TSweptPathForm& f = *Form;
    // Without a loaded drawing DrawingView() would be null in the last check of the loop.
    ASSERT_NE(f.Drawing(), nullptr);
    const QPoint at(40, 30);
    const QPoint global = f.PolyraControl->mapToGlobal(at);
    // 120 gives 1 + 120 / 1000 = 1.12. 2400 would give 3.4 and is held at 2. -120 gives the
    // reciprocal of 1.12.
    for (const auto& [delta, factor] : {std::pair{120, 1.12}, std::pair{2400, 2.0}, std::pair{-120, 1 / 1.12}}) {
        // Read again in each pass, because the zooms build on one another.
        const double scale = f.Camera.Scale;
        const polyra::vcTVector2 before = f.ScreenToDrawing(at.x(), at.y());
        QWheelEvent wheel(QPointF(at), QPointF(global), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        // Sent to the preview control, not to the window, as a wheel turned over the drawing would
        // be.
        QApplication::sendEvent(f.PolyraControl, &wheel);
        EXPECT_NEAR(f.Camera.Scale, scale * factor, 1e-9) << delta;
        // The same pixel has to show the same point of the drawing after the zoom, whatever the
        // factor.
        const polyra::vcTVector2 after = f.ScreenToDrawing(at.x(), at.y());
        EXPECT_NEAR(after.X, before.X, 1e-9) << delta;
        EXPECT_NEAR(after.Y, before.Y, 1e-9) << delta;
        EXPECT_DOUBLE_EQ(f.DrawingView()->ViewScaleX, f.Camera.Scale);
    }
}

TEST_F(VehicleWindow, ADuplicateWithoutItsOwnDrawingShowsItsParentsAndAVehicleWithoutOneShowsNone)
{
    Duplicate("Sattelzug_");
    ASSERT_NE(Form->Drawing(), nullptr);
    // Only "Sattelzug" has a drawing file here, so this layer can come only from the parent.
    EXPECT_NE(Form->Drawing()->LayerByName("Dim_WB_0"), nullptr);
    Select("Lastzug_2");
    // The drawing shown before must be gone, not left over from the previous selection.
    EXPECT_EQ(Form->Drawing(), nullptr);
}

TEST_F(VehicleWindow, HoveringAFieldTurnsItsDimensionBlueAndLeavingGivesItsColourBack)
{
    // These layers belong to the loaded drawing. The pointers hold because nothing in this test
    // loads another one.
    TDrawingLayer* dim = Form->Drawing()->LayerByName("Dim_WB_0");
    TDrawingLayer* lab = Form->Drawing()->LayerByName("Lab_WB_0");
    ASSERT_TRUE(dim && lab);
    EXPECT_EQ(dim->Color, Form->DimColor);
    EXPECT_EQ(lab->Color, Form->LabColor);
    EXPECT_EQ(Form->Drawing()->LayerByName("Car_Body")->Color, Form->CarColor);
    Enter(Edit("0WB"));
    EXPECT_EQ(dim->Color, 0x0000FF);
    EXPECT_EQ(lab->Color, 0x0000FF);
    // The unit comes from the digit at the start of the key, 0 here and 1 for "1Front" below.
    EXPECT_EQ(Form->currentPart, 0);
    Leave(Edit("0WB"));
    EXPECT_EQ(dim->Color, Form->DimColor);
    EXPECT_EQ(lab->Color, Form->LabColor);
    Enter(Edit("1Front"));
    EXPECT_EQ(Form->Drawing()->LayerByName("Dim_Front_1")->Color, 0x0000FF);
    EXPECT_EQ(Form->currentPart, 1);
    Leave(Edit("1Front"));
    // The second field gets its own colour back, although the saved slot was used before by the
    // first.
    EXPECT_EQ(Form->Drawing()->LayerByName("Dim_Front_1")->Color, Form->DimColor);
}

TEST_F(VehicleWindow, AProfileDrawingWithoutSizeIsNotScaledByIt)
{
    // A file without entities, then one line of a single point: neither
    // has a size to fit into the unit square.
    fs::copy_file(fs::path(VIALTRO_TEST_DATA) / "Empty-Profile.dxf", fs::path(VehiclesFolder) / "Lastzug_2-Profile.dxf");
    // The file has to be in place by now, since selecting the vehicle loads its drawing.
    Select("Lastzug_2");
    ASSERT_NE(Form->Drawing(), nullptr);
    // With no items the limits keep their start values and the size comes out negative, so the
    // function returns early.
    Form->DrawingRecenter();
    TDrawingLine* dot = Form->Drawing()->GetDefaultLayer()->NewLine();
    // One point at (5, 5) has a size of 0; scaling by 1 / 0 would ruin its coordinates.
    dot->AddPoint(-1, 5, 5, 0, false);
    Form->DrawingRecenter();
    // Painting has to cope with such a drawing too.
    Form->PolyraControl->repaint();
    dot->ReCalcLimits();
    // Still 5, so the point was neither moved to the centre nor scaled.
    EXPECT_EQ(dot->GetPoint(0)->x(), 5);
    EXPECT_EQ(dot->GetPoint(0)->y(), 5);
}

// Tests the blocks Greek and Coptic and Greek Extended. The micro sign U+00B5 lies outside both,
// so a unit written with it does not count as Greek.
bool HasGreek(const QString& Text)
{
    for (QChar c : Text)
        if ((c.unicode() >= 0x0370 && c.unicode() <= 0x03FF) || (c.unicode() >= 0x1F00 && c.unicode() <= 0x1FFF))
            return true;
    return false;
}

TEST_F(VehicleWindow, InEnglishTheWindowShowsNoGreekAndNoCaptionIsCut)
{
    // Read from the build folder, so the resources have to be in place there before the test runs.
    const TTranslationFile table =
        ReadTranslationFile(fs::path(VIALTRO_BINARY_DIR) / "bin" / "Resources" / "Common" / "i18n.alf");
    ASSERT_FALSE(table.Entries.empty());
    SetTranslations(table.Entries, table.Present);
    SetTranslationLanguages("EL", "EN");
    struct TBack {
        std::string Language = CurrentLanguage;
        // Runs when the test ends, so the translation table does not reach the tests after it.
        ~TBack()
        {
            SetTranslationLanguages("EL", Language);
            FreeTranslations();
        }
    } back;
    // A user vehicle with steered rear wheels shows every kind of field.
    SweptPathCar = "PKW_Personenkraftwagen";
    Open();
    Duplicate("Mine");
    // Set directly in the library, so the page is rebuilt before its texts are read.
    CarLibrary.Find("Mine")->Part[0].BackWheelTurn = 4;
    Form->RebuildCarPanel();
    QApplication::processEvents();
    std::vector<std::string> greek;
    // Collects the findings instead of stopping at the first, with the object name to locate the
    // widget.
    const auto check = [&](const QString& Text, const QObject* O) {
        if (HasGreek(Text))
            greek.push_back(O->objectName().toStdString() + ": " + Text.toStdString());
    };
    check(Form->windowTitle(), Form.get());
    // The search goes through all levels, so the unit pages and the preview buttons are included.
    for (QWidget* w : Form->findChildren<QWidget*>()) {
        check(w->toolTip(), w);
        if (auto* l = qobject_cast<QLabel*>(w)) {
            check(l->text(), w);
            // Nothing cut: every label is as wide as its text, or as high
            // as its wrapped lines.
            if (l->isVisibleTo(Form.get()) && !l->text().isEmpty()) {
                // A wrapped label may be narrower than its text, so its height for the given width
                // is what counts.
                if (l->wordWrap())
                    EXPECT_GE(l->height(), l->heightForWidth(l->width())) << l->text().toStdString();
                else
                    EXPECT_GE(l->width(), l->fontMetrics().horizontalAdvance(l->text())) << l->text().toStdString();
            }
        }
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            check(b->text(), w);
        if (auto* g = qobject_cast<QGroupBox*>(w))
            check(g->title(), w);
        if (auto* t = qobject_cast<QTabWidget*>(w))
            for (int i = 0; i < t->count(); ++i)
                check(t->tabText(i), w);
        // All entries are read, not just the current one, since the others appear when the list is
        // opened.
        if (auto* c = qobject_cast<QComboBox*>(w))
            for (int i = 0; i < c->count(); ++i)
                check(c->itemText(i), w);
    }
    // The text after << is evaluated only on failure, so front() is not called on an empty list.
    EXPECT_TRUE(greek.empty()) << greek.front();
    // The window fits a 1366 x 768 screen.
    EXPECT_LE(Form->frameGeometry().width(), 1366);
    EXPECT_LE(Form->frameGeometry().height(), 768);
}

TEST_F(VehicleWindow, TheWindowWithSattelzugShowsAsTheGoldenImage)
{
    // Checked first, so that another window size is reported as such and not as a difference in
    // the image.
    ASSERT_EQ(Form->size(), QSize(1038, 483));
    // repaint() draws at once, so the preview is up to date before the comparison.
    Form->PolyraControl->repaint();
    EXPECT_TRUE(vialtro::testing::WidgetMatchesGolden(*Form, "vehicle_library_window"));
}

}  // namespace
}  // namespace vialtro

// The typed editors drawn by Qt: the colour, line-type, line-width and
// pattern drop-downs and the hatch and clothoid dialogs against their
// goldens, and the dialogs reached from the editors.
#include "graphics/drawing_kloth.h"
#include "core/tests/test_folders.h"

#include "core/global_texts.h"
#include "core/message_box.h"
#include "core/shared_tools.h"
#include "document/project.h"
#include "engine/engine_startup.h"
#include "graphics/drawing.h"
#include "graphics/drawing_layer.h"
#include "graphics/line_type.h"
#include "graphics/polygon_pattern.h"
#include "graphics/polygon_pattern_library.h"
#include "graphics/project_polygon_patterns.h"
#include "properties/pattern_editors.h"
#include "properties/typed_editor_services.h"
#include "properties/typed_editors.h"
#include "ui/controls/drawing_tables.h"
#include "ui/inspector/hatch_form.h"
#include "ui/inspector/kloth_form.h"
#include "ui/propgrid/qt_prop_canvas.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace vialtro {
namespace {

namespace fs = std::filesystem;

::testing::AssertionResult SameAsGolden(const QImage& drawnImage, const std::string& name)
{
    // Both images are brought to RGB32 before they are compared, since a PNG may load in another
    // pixel format and QImage counts images of different formats as different.
    const QImage image = drawnImage.convertToFormat(QImage::Format_RGB32);
    const auto drawn = vialtro::testing::OutputFolder() / (name + ".png");
    // Saved before the comparison, so a failing run leaves the drawn image to look at beside the
    // golden.
    image.save(QString::fromStdString(drawn.string()), "PNG");
    const auto golden = fs::path(VIALTRO_TEST_DATA) / (name + ".png");
    // With VIALTRO_UPDATE_GOLDEN set to exactly 1 the drawn image becomes the golden, and the
    // comparison below then passes for that run. Any other value leaves the golden alone.
    if (const char* update = std::getenv("VIALTRO_UPDATE_GOLDEN"); update && std::string(update) == "1")
        fs::copy_file(drawn, golden, fs::copy_options::overwrite_existing);
    const QImage expected(QString::fromStdString(golden.string()));
    // A missing golden and one that cannot be read both load as a null image.
    if (expected.isNull())
        return ::testing::AssertionFailure() << "no golden " << golden;
    if (expected.convertToFormat(QImage::Format_RGB32) != image)
        return ::testing::AssertionFailure() << name << " differs from its golden image; the drawn one is " << drawn;
    return ::testing::AssertionSuccess();
}

// A folder of its own for each test, removed with all its contents when the fixture is destroyed.
struct TTestFolder {
    fs::path Path;
    TTestFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "vialtro-editors-XXXXXX").string();
        // mkdtemp writes the unique name over the six X characters in place, so it needs the
        // string's own buffer, and pattern holds the real path afterwards.
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make a temporary folder");
        Path = pattern;
    }
    ~TTestFolder() { fs::remove_all(Path); }
};

struct EditorViews : ::testing::Test {
    // The line types, colours and widths are program-wide tables, so they are built once for all
    // tests of the fixture and freed below in the reverse order.
    static void SetUpTestSuite()
    {
        SetGlobalTexts();
        polyra::vcStartEngine();
        CreateLineTypes();
        InitDrawingColors();
        InitLineWidths();
    }
    static void TearDownTestSuite()
    {
        ClearLineWidths();
        ClearDrawingColors();
        FreeLineTypes();
        polyra::vcStopEngine();
    }
    void SetUp() override
    {
        // Four steps up from the test data folder lead to the one that holds resources: from
        // root/a/b/c/d they end at root. The copy must be in place before InitPolygonPatterns
        // reads the folder.
        fs::copy_file(fs::path(VIALTRO_TEST_DATA).parent_path().parent_path().parent_path().parent_path() /
                          "resources" / "patterns" / "vialtro.pat",
                      Folder.Path / "Kestomar.pat");
        InitPolygonPatterns(Folder.Path);
        RegisterPolygonPatterns(ProjectModelRegistry());
        Project = std::make_unique<TProject>();
        // The return type is spelled out so that the lambda gives a reference to the global list;
        // without it the vector would be returned by value.
        TypedEditorServices().LineWidths = []() -> const std::vector<double>& { return LineWidths; };
    }
    void TearDown() override
    {
        // The project goes while the shared patterns still exist, and the patterns after it.
        Project.reset();
        FreePolygonPatterns();
        // The services are shared by the whole program; emptying them keeps the hooks one test
        // installs from reaching the next.
        TypedEditorServices() = {};
    }
    // Entries from..from+count of the property's list, one row each, the
    // second one selected.
    static QImage DropDown(TGeneralProperty& p, int from, int count, int width, int rowHeight)
    {
        QImage image(width, rowHeight * count, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setFont(QFont("DejaVu Sans", 8));
        // One canvas serves all rows, so a font or colour that one row leaves set would reach the
        // next, as in the real list.
        TQtPropCanvas canvas(painter);
        for (int i = 0; i < count; ++i) {
            const TPropRect r{0, i * rowHeight, width, (i + 1) * rowHeight};
            const bool selected = i == 1;
            canvas.FillRect(r, selected ? 0x3399FF : 0xFFFFFF);
            p.ListDrawValueAt(from + i, canvas, r, selected, true);
        }
        return image;
    }
    // Namespace and name joined by a dot. The hatch dialog opened on this value starts on the none
    // pattern, as the OK test checks.
    std::string PatternValue = "Basic.Κενή";
    std::string GetPattern() const { return PatternValue; }
    void SetPattern(const std::string& v) { PatternValue = v; }
    // A layer's pattern entry on PatternValue whose "Other pattern" opens
    // the hatch dialog, as the inspector's does.
    void OpenTheHatchDialogFrom(TLayerPatternProperty& p)
    {
        TypedEditorServices().ChoosePattern = [](TProject* project, const std::string& ns, const std::string& name) {
            return ChoosePatternInDialog(project, ns, name, nullptr);
        };
        p.OwnerProject = Project.get();
        p.ReadF = MakeGetter<&EditorViews::GetPattern>(this);
        p.WriteP = MakeSetter<&EditorViews::SetPattern>(this);
    }
    TTestFolder Folder;
    std::unique_ptr<TProject> Project;
};

TEST_F(EditorViews, ColourLineTypeAndWidthDropDownsMatchTheirGoldens)
{
    TLayerColorProperty colour;
    // Colours and widths are drawn in rows of 18 pixels, while the line types are given the height
    // their property asks for.
    EXPECT_TRUE(SameAsGolden(DropDown(colour, 0, 8, 256, 18), "editor_colour_list"));
    TLineTypeProperty type;
    EXPECT_TRUE(SameAsGolden(DropDown(type, 0, 8, 256, type.ListHeight()), "editor_line_type_list"));
    TLineWidthProperty width;
    EXPECT_TRUE(SameAsGolden(DropDown(width, 0, 8, 256, 18), "editor_line_width_list"));
}

TEST_F(EditorViews, PatternDropDownOfTheProgramLibraryMatchesItsGolden)
{
    TPatternProperty p;
    p.OwnerProject = Project.get();
    // The list holds one entry more than the library has patterns.
    const int n = static_cast<int>(SystemPolygonPatterns().size()) + 1;
    EXPECT_TRUE(SameAsGolden(DropDown(p, 0, n, 300, p.ListHeight()), "editor_pattern_list"));
}

TEST_F(EditorViews, HatchDialogFirstPageMatchesItsGoldenAndCancelChangesNoPattern)
{
    THatchForm form;
    form.ImportPattern(Project.get(), "Basic", "Κενή");
    EXPECT_TRUE(SameAsGolden(form.PaintBoxImage(), "hatch_dialog_first_page"));
    EXPECT_FALSE(form.sbFirst->isEnabled());
    EXPECT_TRUE(form.sbNext->isEnabled());
    // Picking a geometric cell and zooming twice shows scale 4; a Cancel keeps the shared pattern.
    TPolygonPattern* p = SystemPolygonPatterns()[3];
    // Cell n of the first page holds the library's pattern n, so a click 5 pixels inside cell 3
    // must choose p.
    ASSERT_TRUE(form.Model.Click(THatchFormModel::CellX(3) + 5, THatchFormModel::CellY(3) + 5));
    ASSERT_EQ(form.ExportPattern(), p);
    form.UpdateForm();
    form.sbZoomIn->click();
    form.sbZoomIn->click();
    EXPECT_EQ(form.meScale->text(), "4");
    form.reject();
    // The two zooms changed only what the dialog shows; p belongs to the library and is still at
    // scale 1.
    EXPECT_EQ(p->Scale, 1);
}

TEST_F(EditorViews, OtherPatternEntryOpensTheHatchDialogAndOKStoresTheChosenPattern)
{
    TLayerPatternProperty p;
    OpenTheHatchDialogFrom(p);
    bool seen = false;
    // SetValue does not return until the modal dialog closes, so the steps inside it are queued
    // beforehand and run in the dialog's own event loop.
    QTimer::singleShot(0, [&] {
        auto* form = qobject_cast<THatchForm*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        seen = true;
        EXPECT_EQ(form->ExportPattern(), &NonePolygonPattern());
        form->Model.Click(THatchFormModel::CellX(4) + 1, THatchFormModel::CellY(4) + 1);
        form->accept();
    });
    EXPECT_TRUE(p.SetValue(-1, OtherPatternText()));
    // An ASSERT in the lambda leaves only the lambda, so the flag proves that the dialog was
    // really reached.
    EXPECT_TRUE(seen);
    EXPECT_EQ(PatternValue, SystemPolygonPatterns()[4]->GetFullName());
}

// The hatch dialog's Export, reached from a layer's pattern entry, wrote one
// .pat file per namespace into the folder chosen and replaced a file of the
// same name there without a word. It asks; No leaves the file as it was.
TEST_F(EditorViews, HatchExportAsksBeforeAPatternFileInTheChosenFolderIsReplaced)
{
    const fs::path out = Folder.Path / "chosen";
    fs::create_directory(out);
    const std::string own = "; the surveyor's own patterns\n*MINE, mine\n0, 0, 0, 0, 1\n";
    // The temporary stream closes at the end of the statement, so the whole file is on disk before
    // the export looks at it. Binary mode keeps the bytes equal to own for the later comparison.
    std::ofstream(out / "Kestomar.pat", std::ios::binary) << own;
    std::vector<std::string> told;
    int answer = mrNo;
    // Each question is recorded and answered with the value answer has at that moment, which lets
    // the loop below switch from No to Yes.
    const TMessageBoxHandler old = SetMessageBoxHandler([&](const TMessageRequest& r) {
        told.push_back(r.Text);
        return answer;
    });
    TLayerPatternProperty p;
    OpenTheHatchDialogFrom(p);
    const QString folder = QString::fromStdString(out.string());
    // The folder dialog, once shown and holding the folder, accepted.
    const auto chooseFolder = [folder] {
        // The export opens its folder dialog inside the click and waits there, so a timer looks
        // for it every 20 ms. The lambda copies what it needs because it runs after chooseFolder
        // has returned.
        auto* timer = new QTimer;
        timer->setInterval(20);
        QObject::connect(timer, &QTimer::timeout, [timer, folder] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            dialog->setDirectory(folder);
            if (auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit"))
                edit->setText(folder);
            // The dialog may take a while to select the folder; until it has, each tick tries
            // again.
            if (!dialog->selectedFiles().contains(folder))
                return;
            // Stopped before the dialog is accepted, so that no further tick acts on it. The
            // accept is queued to run after this handler has returned.
            timer->stop();
            timer->deleteLater();
            QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        });
        timer->start();
    };
    std::vector<std::string> after;
    QTimer::singleShot(0, [&] {
        auto* form = qobject_cast<THatchForm*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        ASSERT_TRUE(form->sbExport->isEnabled());
        for (int now : {int(mrNo), int(mrYes)}) {
            answer = now;
            // The timer has to be running before the click, which returns only when the folder
            // dialog has closed.
            chooseFolder();
            QTest::mouseClick(form->sbExport, Qt::LeftButton);
            after.push_back(testing::ReadFile(out / "Kestomar.pat"));
        }
        form->reject();
    });
    p.SetValue(-1, OtherPatternText());
    // Put back before told and answer go out of scope, since the handler refers to both.
    SetMessageBoxHandler(old);
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[0], own) << "No replaced the file";
    // Two exports give two questions, one for each, whatever the answer was.
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[0], "Το αρχείο " + (out / "Kestomar.pat").string() + " υπάρχει ήδη. Να αντικατασταθεί;");
    EXPECT_EQ(told[1], told[0]);
    // Yes writes the program's library over it.
    EXPECT_NE(after[1].find("; Kestomar Vialtro - "), std::string::npos);
    EXPECT_NE(after[1].find("Kestomar.pat"), std::string::npos);
    // The old pattern is gone, so the file was replaced and not added to.
    EXPECT_EQ(after[1].find("*MINE"), std::string::npos);
}

TEST_F(EditorViews, FontDropDownWritesEveryNameInTheListsFaceBesideItsSampleInItsOwn)
{
    const std::vector<std::string> fonts{"DejaVu Sans Mono", "DejaVu Serif", "DejaVu Sans", "DejaVu Serif Condensed"};
    // A given list of fonts keeps the picture independent of what is installed on the machine.
    TypedEditorServices().ScreenFonts = [fonts] { return fonts; };
    TFontNameProperty2 p;
    const int h = p.ListHeight();
    const QImage list = DropDown(p, 0, 4, 320, h);
    EXPECT_TRUE(SameAsGolden(list, "editor_font_list"));
    // The name of a row is drawn as in a list of that row alone: the face
    // of the row above's sample does not carry over into it.
    for (int i = 0; i < 4; ++i) {
        // Drawn alone, the entry is row 0 and so not selected, and no row above it has touched the
        // canvas.
        const QImage alone = DropDown(p, i, 1, 320, h);
        // Only the left 160 of the 320 pixels are compared, the half with the name; the sample is
        // in the other.
        const QImage row = list.copy(0, i * h, 160, h);
        if (i == 1)
            continue;  // the selected row has another background
        EXPECT_EQ(row, alone.copy(0, 0, 160, h)) << fonts[size_t(i)];
    }
}

TEST_F(EditorViews, ClothoidDialogComputesLiveAndWritesBackOnOK)
{
    TDrawing drawing(Project.get());
    auto owned = std::make_unique<TDrawingKloth>(drawing.GetDefaultLayer());
    // The reference stays good after the move below: only the pointer changes hands, the object
    // stays where it is.
    TDrawingKloth& k = *owned;
    drawing.GetDefaultLayer()->AddItem(std::move(owned));
    k.SetPoint(0, {0, 0});
    k.SetPoint(1, {10, 0});
    // A radius this large is shown as a ticked CheckBox1 with the R1 box disabled. The other
    // values agree with each other: L2 = A * A / R2 = 2500 / 100 = 25.
    k.R1 = 1e101;
    k.R2 = 100;
    k.A = 50;
    k.L2 = 25;
    k.Recalc();
    TKlothForm form;
    form.FillFormFromKloth(k, true);
    EXPECT_TRUE(form.CheckBox1->isChecked());
    EXPECT_FALSE(form.ed_R1->isEnabled());
    // The tangent angle is L2 / (2 * R2) = 25 / 200 = 0.125 radians, which is 7.1620 degrees.
    EXPECT_EQ(form.ed_tAngle->text(), "7.1620");
    // The other tests of the program change the application's font: this one keeps its own.
    form.setFont(QFont("DejaVu Sans", 9));
    form.setFixedSize(330, 310);
    EXPECT_TRUE(SameAsGolden(form.grab().toImage(), "kloth_dialog"));
    form.ed_A->setText("60");
    // setText does not send textEdited, so the signal is sent by hand to start the live
    // computation. With A = 60 the length becomes 3600 / 100 = 36.
    emit form.ed_A->textEdited("60");
    EXPECT_EQ(form.ed_LA->text(), "36.000000");
    form.FillKlothFromForm(k);
    EXPECT_EQ(k.A, 60);
    EXPECT_EQ(k.L2, 36);
}

}  // namespace
}  // namespace vialtro

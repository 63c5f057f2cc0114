// The earthworks table window: arranging columns, sub-columns and signs
// (and the catalogue columns that follow them), the paged preview with its
// carried totals, navigation and zoom, printing to PDF, and the exports
// (the workbook read back with openpyxl, the text file's names and a run
// with nothing selected). Goldens of the window and of the preview's first
// page of the sample project.
#include "sections/earthworks/ui/xom_form.h"

#include "core/message_box.h"
#include "core/tests/shell_output.h"
#include "core/translate.h"
#include "core/tests/test_folders.h"
#include "diagrams/model/diagrammata.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/road_set.h"
#include "document/translation_file.h"
#include "sections/diatomh.h"
#include "engine/qt/tests/save_question_answers.h"
#include "sections/earthworks/ui/proep_xom_form.h"
#include "sections/earthworks/ui/xom_command.h"
#include "sections/earthworks/ui/xom_page_drawer.h"
#include "sections/project/sec_project_model.h"
#include "sections/sec_set.h"
#include "sections/works_catalogue.h"
#include "ui/tests/widget_golden.h"
#include "ui/workwindow/test_work_form.h"
#include "ui/workwindow/section_commands.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QPainter>
#include <QPrinter>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <regex>
#include <sstream>

namespace vialtro {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::TempFolder;

int Shell(const std::string& command) { return std::system(command.c_str()); }

// The system's Python, which has the distribution's openpyxl.
std::string Python() { return fs::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3"; }

// Message boxes answered OK and counted.
struct TMessages {
    std::vector<TMessageRequest> Seen;
    TMessageBoxHandler Saved;
    TMessages()
    {
        Saved = SetMessageBoxHandler([this](const TMessageRequest& r) {
            Seen.push_back(r);
            return mrOk;
        });
    }
    ~TMessages() { SetMessageBoxHandler(Saved); }
};

// A set of n sections 20 m apart with computed fills (code 1) and cuts
// (code 2), and the default catalogue.
struct TSetFixture {
    TSec Set{nullptr};
    TErgasies Catalogue{nullptr};
    std::unique_ptr<TXomPinakas> Table;
    explicit TSetFixture(int n = 4)
    {
        Catalogue.Defaults();
        Table = std::make_unique<TXomPinakas>(&Set, &Catalogue);
        for (int i = 0; i < n; ++i) {
            TDiatomh* d = nullptr;
            EXPECT_TRUE(Set.NewDiatByKmPos("Δ" + std::to_string(i + 1), 20.0 * i, DiaMode::dmIndexed, d));
            d->Pososta = {60, 40, 0, 0, 0};
            // Computed: the values stand for its computation's.
            d->CalcOk = true;
            for (int32_t code : {1, 2}) {
                auto v = std::make_unique<TCalcedSthlh>();
                v->sCode = code;
                v->Embado = code == 1 ? 5.0 + (i % 7) : 12.5 - (i % 5);
                v->Mhkos = 10;
                d->CalcedSthles.Add(std::move(v));
            }
        }
        // The placeholder of the empty set goes with the first section.
        for (int32_t i = Set.SecIndex.Count() - 1; i >= 0; --i)
            if (Set.SecIndex[i]->Name == "??")
                Set.DelDiatByIndex(i);
        EXPECT_EQ(Set.SecIndex.Count(), n);
        for (int32_t i = 0; i < Set.SecIndex.Count(); ++i)
            Set.SecIndex[i]->Checked = true;
    }
};

// Enough sections for three preview pages.
constexpr int kThreePages = 150;

QTreeWidgetItem* Column(TD_XomForm& f, int i) { return f.TreeSthles->topLevelItem(i); }
int Image(QTreeWidgetItem* node) { return node->data(0, Qt::UserRole + 1).toInt(); }

std::vector<int32_t> CatalogueCodes(const TErgasies& c, int32_t sCode)
{
    std::vector<int32_t> codes;
    for (const TYposthlhItem* y : c.Sthlh(sCode).Yposthles)
        codes.push_back(y->ypCode);
    return codes;
}

int ListRowOfCode(TD_XomForm& f, int32_t sCode)
{
    for (int r = 0; r < f.ListSthl->count(); ++r)
        if (f.ListSthl->item(r)->data(Qt::UserRole).toInt() == sCode)
            return r;
    return -1;
}

// The window forgot "Mean areas" when it opened again: it shows the
// method its table keeps, either one.
TEST(XomFormTree, OpeningOnATableShowsTheMethodItKeeps)
{
    for (const bool byLengths : {false, true}) {
        TSetFixture fx;
        fx.Table->MeEfMhkh = byLengths;
        TD_XomForm form(fx.Set, fx.Catalogue);
        form.XomToForm(*fx.Table);
        form.FormShow();
        EXPECT_EQ(form.MethodIndex(), byLengths ? 1 : 0);
        EXPECT_TRUE(form.MethodItems[byLengths ? 1 : 0]->isChecked());
    }
    TSetFixture fx;
    TD_XomForm form(fx.Set, fx.Catalogue);
    form.XomToForm(*fx.Table);
    form.FormShow();
    // Columns 1 and 2 are ticked in the catalogue's list, each node with
    // its sub-columns.
    ASSERT_EQ(form.TreeSthles->topLevelItemCount(), 2);
    EXPECT_EQ(Column(form, 0)->childCount(), 2);
    EXPECT_EQ(form.ListSthl->item(ListRowOfCode(form, 1))->checkState(), Qt::Checked);
    EXPECT_EQ(form.ListSthl->item(ListRowOfCode(form, 3))->checkState(), Qt::Unchecked);
    EXPECT_EQ(form.ListYpost->count(), 20);
    EXPECT_EQ(form.ListYpost->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(form.ListYpost->item(2)->checkState(), Qt::Unchecked);
    form.FormToXom();
    EXPECT_TRUE(fx.Table->MeEfMhkh);
}

TEST(XomFormTree, NSynOnASecondColumnMovesThePositiveSign)
{
    TSetFixture fx;
    TD_XomForm form(fx.Set, fx.Catalogue);
    form.XomToForm(*fx.Table);
    form.FormShow();
    // Column 2 (cuts) starts positive, column 1 (fills) negative.
    ASSERT_EQ(Image(Column(form, 1)), 1);
    ASSERT_EQ(Image(Column(form, 0)), 0);
    form.SelectTreeNode(Column(form, 0));
    form.SetSign(1);
    EXPECT_EQ(Image(Column(form, 0)), 1);
    EXPECT_EQ(Image(Column(form, 1)), -1);
    EXPECT_EQ(fx.Catalogue.Sthlh(1).SynPlin, 1);
    EXPECT_EQ(fx.Catalogue.Sthlh(2).SynPlin, -1);
    // The space bar steps the table's sign only.
    form.StepSign(Column(form, 1));
    EXPECT_EQ(Image(Column(form, 1)), 0);
    EXPECT_EQ(fx.Catalogue.Sthlh(2).SynPlin, -1);
    form.FormToXom();
    EXPECT_EQ(fx.Table->XomSthlh(0)->SynPlin, 1);
    EXPECT_EQ(fx.Table->XomSthlh(1)->SynPlin, 0);
}

TEST(XomFormTree, TheSpaceBarStepsASignAndDeleteRemovesTheNode)
{
    TSetFixture fx;
    TD_XomForm form(fx.Set, fx.Catalogue);
    form.XomToForm(*fx.Table);
    form.FormShow();
    form.SelectTreeNode(Column(form, 0));
    ASSERT_EQ(Image(Column(form, 0)), 0);
    QTest::keyClick(form.TreeSthles, Qt::Key_Space);
    EXPECT_EQ(Image(Column(form, 0)), 1);
    QTest::keyClick(form.TreeSthles, Qt::Key_Space);
    EXPECT_EQ(Image(Column(form, 0)), -1);
    QTest::keyClick(form.TreeSthles, Qt::Key_Space);
    EXPECT_EQ(Image(Column(form, 0)), 0);
    EXPECT_EQ(fx.Catalogue.Sthlh(1).SynPlin, 0);
    // Delete on a sub-column node.
    form.SelectTreeNode(Column(form, 1)->child(0));
    QTest::keyClick(form.TreeSthles, Qt::Key_Delete);
    EXPECT_EQ(Column(form, 1)->childCount(), 1);
    EXPECT_EQ(CatalogueCodes(fx.Catalogue, 2), (std::vector<int32_t>{2}));
    // Delete on a column node, then on the last one: nothing stays selected.
    form.SelectTreeNode(Column(form, 1));
    QTest::keyClick(form.TreeSthles, Qt::Key_Delete);
    ASSERT_EQ(form.TreeSthles->topLevelItemCount(), 1);
    form.SelectTreeNode(Column(form, 0));
    QTest::keyClick(form.TreeSthles, Qt::Key_Delete);
    EXPECT_EQ(form.TreeSthles->topLevelItemCount(), 0);
    EXPECT_EQ(form.CurNode, nullptr);
    // Without a column, ticking a sub-column does nothing.
    form.ListYpost->item(3)->setCheckState(Qt::Checked);
    EXPECT_EQ(form.ListYpost->item(3)->checkState(), Qt::Unchecked);
}

TEST(XomFormTree, RemovingASubColumnRemovesItFromTheCatalogueColumnToo)
{
    TSetFixture fx;
    TD_XomForm form(fx.Set, fx.Catalogue);
    form.XomToForm(*fx.Table);
    form.FormShow();
    form.SelectTreeNode(Column(form, 0));
    ASSERT_EQ(CatalogueCodes(fx.Catalogue, 1), (std::vector<int32_t>{1, 2}));
    // Unticking "Όγκος" (code 2) as the user does.
    form.ListYpost->item(1)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(Column(form, 0)->childCount(), 1);
    EXPECT_EQ(CatalogueCodes(fx.Catalogue, 1), (std::vector<int32_t>{1}));
    // Ticking code 8 appends it to the column and to the catalogue column.
    form.ListYpost->item(7)->setCheckState(Qt::Checked);
    EXPECT_EQ(CatalogueCodes(fx.Catalogue, 1), (std::vector<int32_t>{1, 8}));
    // The catalogue column ticked again later brings what it has now.
    const int row = ListRowOfCode(form, 1);
    form.ListSthl->item(row)->setCheckState(Qt::Unchecked);
    ASSERT_EQ(form.TreeSthles->topLevelItemCount(), 1);
    form.ListSthl->item(row)->setCheckState(Qt::Checked);
    ASSERT_EQ(form.TreeSthles->topLevelItemCount(), 2);
    QTreeWidgetItem* again = Column(form, 1);
    ASSERT_EQ(again->childCount(), 2);
    EXPECT_EQ(again->child(1)->text(0).toStdString(), fx.Table->Yposthlh[7]);
    EXPECT_EQ(form.ListYpost->item(7)->checkState(), Qt::Checked);
    // Deleting a sub-column node: gone from the tree and the catalogue.
    form.SelectTreeNode(again->child(0));
    form.NDelClick();
    EXPECT_EQ(CatalogueCodes(fx.Catalogue, 1), (std::vector<int32_t>{8}));
    // Deleting a column node unticks it in the list.
    form.SelectTreeNode(Column(form, 0));
    form.NDelClick();
    EXPECT_EQ(form.TreeSthles->topLevelItemCount(), 1);
    EXPECT_EQ(form.ListSthl->item(ListRowOfCode(form, 2))->checkState(), Qt::Unchecked);
    form.FormToXom();
    ASSERT_EQ(fx.Table->XomSthles.Count(), 1);
    EXPECT_EQ(fx.Table->XomSthlh(0)->sCode, 1);
    EXPECT_EQ(fx.Table->XomSthlh(0)->Yposthles.Count(), 1);
    EXPECT_EQ(fx.Table->XomSthlh(0)->Yposthlh(0)->ypCode, 8);
}

TEST(XomFormTree, DropsMoveWithinAColumnOrAmongColumnsAndRenamesReachEveryColumn)
{
    TSetFixture fx;
    TD_XomForm form(fx.Set, fx.Catalogue);
    form.XomToForm(*fx.Table);
    form.FormShow();
    // A sub-column onto a node of another column changes nothing.
    form.DropNode(Column(form, 0)->child(1), Column(form, 1)->child(0));
    EXPECT_EQ(Column(form, 0)->childCount(), 2);
    EXPECT_EQ(Column(form, 1)->childCount(), 2);
    // Within its column it moves before the node, and the catalogue
    // column's order follows.
    form.DropNode(Column(form, 1)->child(1), Column(form, 1)->child(0));
    EXPECT_EQ(CatalogueCodes(fx.Catalogue, 2), (std::vector<int32_t>{2, 1}));
    // Columns move among themselves.
    QTreeWidgetItem* second = Column(form, 1);
    form.DropNode(second, Column(form, 0));
    EXPECT_EQ(Column(form, 0), second);
    // A catalogue column dropped on the tree is ticked and appended once.
    const int row = ListRowOfCode(form, 3);
    form.DropFromListSthl(row);
    form.DropFromListSthl(row);
    EXPECT_EQ(form.TreeSthles->topLevelItemCount(), 3);
    EXPECT_EQ(form.ListSthl->item(row)->checkState(), Qt::Checked);
    // A sub-column dropped on a node goes under its column once.
    form.DropFromListYpost(4, Column(form, 2));
    form.DropFromListYpost(4, Column(form, 2)->child(0));
    EXPECT_EQ(Column(form, 2)->childCount(), 3);
    // Renaming "Εμβαδό" renames it under every column.
    form.RenameYpost(0, "Εμβαδόν");
    for (int i = 0; i < 3; ++i) {
        bool found = false;
        for (int k = 0; k < Column(form, i)->childCount(); ++k)
            found = found || Column(form, i)->child(k)->text(0) == QString::fromStdString("Εμβαδόν");
        EXPECT_TRUE(found) << i;
    }
    form.FormToXom();
    EXPECT_EQ(fx.Table->Yposthlh[0], "Εμβαδόν");
    EXPECT_EQ(fx.Table->XomSthlh(0)->sCode, 2);
}

// ----------------------------------------------------------- the preview

// The preview page of a run: A4 without margins.
void NoMargins(TD_XomForm& form)
{
    form.Printer->setPageSize(QPageSize(QPageSize::A4));
    form.Printer->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    form.Printer->setResolution(300);
}

TEST(XomFormPreview, AThreePageRunCarriesTotalsForwardAndPagesWrap)
{
    TSetFixture fx(kThreePages);
    TD_XomForm form(fx.Set, fx.Catalogue);
    NoMargins(form);
    form.XomToForm(*fx.Table);
    form.FormShow();
    ASSERT_TRUE(form.PreviewRun());
    TD_ProepXomForm& p = *form.myD_ProepXomForm;
    ASSERT_EQ(p.Selides, 3);
    EXPECT_EQ(p.Bitmap.width(), 878);
    EXPECT_EQ(p.Bitmap.height(), 1242);  // 878 * 297 / 210
    EXPECT_EQ(p.CurSelida, 3);
    EXPECT_EQ(p.Label1->text().toStdString(), "Σελίδα 3 / 3");
    p.bNextClick();
    EXPECT_EQ(p.CurSelida, 1);
    p.bPrevClick();
    EXPECT_EQ(p.CurSelida, 3);
    p.bPrevClick();
    EXPECT_EQ(p.Label1->text().toStdString(), "Σελίδα 2 / 3");
    // Two zooms in and the natural size give back the page's size.
    p.ZoomIn();
    EXPECT_EQ(p.ImageSize(), QSize(1054, 1490));
    p.ZoomIn();
    EXPECT_EQ(p.ImageSize(), QSize(1265, 1788));
    p.NaturalSize();
    EXPECT_EQ(p.ImageSize(), QSize(878, 1242));
    EXPECT_TRUE(testing::ImageMatchesGolden(p.Images[0], "xom_preview_page1"));
    EXPECT_TRUE(testing::ImageMatchesGolden(p.Images[1], "xom_preview_page2"));
    // The pages differ.
    EXPECT_NE(p.Images[0], p.Images[1]);
    EXPECT_NE(p.Images[1], p.Images[2]);

    // Carried forward at the foot of pages 1 and 2, brought forward under
    // the header of pages 2 and 3, the final totals on page 3.
    TXomRun run(*fx.Table, fx.Catalogue);
    QImage scratch(878, 1242, QImage::Format_RGB32);
    QPainter sp(&scratch);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    TXomPageDrawer paged(sp, 878, 1242, font, []() -> QPainter* { return nullptr; });
    ASSERT_TRUE(run.DoCalculations(TXomSetSections(fx.Set), paged));
    sp.end();
    ASSERT_EQ(paged.Pages(), 3);
    std::vector<std::pair<int, int>> rows;
    for (const auto& r : paged.TotalsRows)
        rows.emplace_back(r.Page, r.Kind);
    EXPECT_EQ(rows, (std::vector<std::pair<int, int>>{{1, 1}, {2, 2}, {2, 1}, {3, 2}, {3, 0}}));
}

// One run drawn with the font of that pixel size.
struct TDrawn {
    int32_t Dh, Dw, Width;
    bool DyoGrammes;
};
TDrawn DrawWith(TSetFixture& fx, int pixels)
{
    QImage page(878, 1242, QImage::Format_RGB32);
    QPainter p(&page);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixels);
    TXomPageDrawer drawer(p, 878, 1242, font, [&]() -> QPainter* { return nullptr; });
    TXomRun run(*fx.Table, fx.Catalogue);
    EXPECT_TRUE(run.DoCalculations(TXomSetSections(fx.Set), drawer));
    return {drawer.Dh, drawer.Dw, drawer.Width, drawer.DyoGrammes};
}

TEST(XomFormPreview, DoublingTheFontDoublesTheCellsAndHeadersWithoutBackslashTakeOneLine)
{
    TSetFixture fx;
    const TDrawn small = DrawWith(fx, 10), large = DrawWith(fx, 20);
    EXPECT_TRUE(small.DyoGrammes);
    EXPECT_NEAR(large.Dh, 2 * small.Dh, 2);
    EXPECT_NEAR(large.Dw, 2 * small.Dw, 2);
    EXPECT_NEAR(large.Width, 2 * small.Width, 0.05 * small.Width);
    for (std::string& h : fx.Table->DefHeaders)
        h = SplitXomHeader(h).first;
    EXPECT_FALSE(DrawWith(fx, 10).DyoGrammes);
}

// The sections print unmarks the sections it printed, and the earthworks
// window, which shares the marks, then opened with every section unticked.
// It opens with all of them chosen, as the batch forms do.
TEST(XomFormSections, TheWindowOpensWithEverySectionChosenWhateverTheMarksLeft)
{
    TSetFixture fx;
    for (int32_t i = 0; i < fx.Set.SecIndex.Count(); ++i)
        fx.Set.SecIndex[i]->Checked = i == 1;
    TD_XomForm form(fx.Set, fx.Catalogue);
    form.XomToForm(*fx.Table);
    form.show();
    QApplication::processEvents();
    ASSERT_EQ(form.DiatList->topLevelItemCount(), fx.Set.SecIndex.Count());
    for (int32_t i = 0; i < fx.Set.SecIndex.Count(); ++i) {
        EXPECT_TRUE(fx.Set.SecIndex[i]->Checked) << i;
        EXPECT_EQ(form.DiatList->topLevelItem(i)->checkState(0), Qt::Checked) << i;
    }
    form.hide();
}

TEST(XomFormPreview, NoSelectedSectionWarnsAndShowsNoPages)
{
    TSetFixture fx;
    TMessages messages;
    TD_XomForm form(fx.Set, fx.Catalogue);
    form.XomToForm(*fx.Table);
    form.FormShow();
    form.SelectNoneBtn->click();
    EXPECT_FALSE(form.PreviewRun());
    ASSERT_EQ(messages.Seen.size(), 1u);
    EXPECT_EQ(messages.Seen[0].Text, "Δεν έχετε επιλέξει καμία διατομή.");
    EXPECT_EQ(messages.Seen[0].Kind, TMsgKind::Warning);
}

// The share of dark pixels.
double InkShare(const QImage& a)
{
    int64_t ink = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            ink += qGray(a.pixel(x, y)) <= 128 ? 1 : 0;
    return static_cast<double>(ink) / (static_cast<double>(a.width()) * a.height());
}

// The share of a's dark pixels with no dark pixel of b within one pixel.
double UnmatchedInk(const QImage& a, const QImage& b)
{
    int64_t ink = 0, lost = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            if (qGray(a.pixel(x, y)) > 128)
                continue;
            ++ink;
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy)
                for (int dx = -1; dx <= 1 && !near; ++dx) {
                    const int u = x + dx, v = y + dy;
                    near = u >= 0 && v >= 0 && u < b.width() && v < b.height() && qGray(b.pixel(u, v)) <= 160;
                }
            lost += near ? 0 : 1;
        }
    return ink == 0 ? 1 : static_cast<double>(lost) / static_cast<double>(ink);
}

TEST(XomFormPrint, PrintedPdfPassesQpdfAndItsFirstPageMatchesThePreview)
{
    TSetFixture fx(kThreePages);
    TD_XomForm form(fx.Set, fx.Catalogue);
    NoMargins(form);
    form.XomToForm(*fx.Table);
    form.FormShow();
    form.ChGaies->setChecked(true);
    ASSERT_TRUE(form.PreviewRun());
    const QImage preview = form.myD_ProepXomForm->Images[0].convertToFormat(QImage::Format_RGB32);

    TempFolder dir;
    const std::string pdf = (dir.Path / "table.pdf").string();
    form.Printer->setOutputFormat(QPrinter::PdfFormat);
    form.Printer->setOutputFileName(QString::fromStdString(pdf));
    ASSERT_TRUE(form.PrintTable(*form.Printer));
    ASSERT_EQ(Shell("qpdf --check '" + pdf + "' > /dev/null"), 0) << pdf;
    // As many pages as the preview (the table with its earth movement is
    // wider than the page and drawn smaller, on 2 pages).
    const int pages = form.myD_ProepXomForm->Selides;
    EXPECT_EQ(pages, 2);
    ASSERT_EQ(Shell("pdfinfo '" + pdf + "' | grep -q '^Pages: *" + std::to_string(pages) + "$'"), 0) << pdf;
    const std::string png = (dir.Path / "page1").string();
    ASSERT_EQ(Shell("pdftoppm -f 1 -l 1 -scale-to-x 878 -scale-to-y 1242 -png -singlefile '" + pdf + "' '" + png + "'"), 0);
    const QImage printed = QImage(QString::fromStdString(png + ".png")).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(printed.size(), preview.size());
    // Every line and letter of the preview is printed where it stands,
    // within a pixel, and the print adds nothing; as much ink on both.
    EXPECT_LT(UnmatchedInk(preview, printed), 0.005);
    EXPECT_LT(UnmatchedInk(printed, preview), 0.005);
    EXPECT_NEAR(InkShare(printed), InkShare(preview), 0.1 * InkShare(preview));

    // Page 2 only.
    const std::string part = (dir.Path / "part.pdf").string();
    form.Printer->setOutputFileName(QString::fromStdString(part));
    ASSERT_TRUE(form.PrintTable(*form.Printer, 2, 2));
    EXPECT_EQ(Shell("qpdf --check '" + part + "' > /dev/null"), 0);
    EXPECT_EQ(Shell("pdfinfo '" + part + "' | grep -q '^Pages: *1$'"), 0);
}

// ----------------------------------------------------------- the exports

TEST(XomFormExport, TheWorkbookReadsBackWithMergesNumbersAndBoldTotals)
{
    TSetFixture fx;
    TD_XomForm form(fx.Set, fx.Catalogue);
    form.ShowMessages = false;
    form.XomToForm(*fx.Table);
    form.FormShow();
    form.ChGaies->setChecked(true);
    TempFolder dir;
    // An .xls name is written as .xlsx.
    ASSERT_TRUE(form.ExportClick_NoForm(dir.Path / "table.xls"));
    const fs::path book = dir.Path / "table.xlsx";
    ASSERT_TRUE(fs::exists(book));
    EXPECT_FALSE(fs::exists(dir.Path / "table.xls"));
    // No temporary file is left.
    int files = 0;
    for (const auto& e : fs::directory_iterator(dir.Path))
        files += e.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1);
    const fs::path script = dir.Path / "check.py";
    std::ofstream(script) << R"(import sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
assert wb.sheetnames == ['Πίνακας Χωματισμών'], wb.sheetnames
ws = wb['Πίνακας Χωματισμών']
merged = set(str(r) for r in ws.merged_cells.ranges)
for r in ['A7:M7', 'A9:D9', 'E9:F9', 'G9:H9', 'I9:M9', 'E10:F10', 'G10:H10', 'A12:A13', 'C13:C14', 'A20:D20']:
    assert r in merged, (r, sorted(merged))
assert ws['A7'].value == 'ΠΙΝΑΚΑΣ ΧΩΜΑΤΙΣΜΩΝ' and ws['A7'].font.b, ws['A7'].value
assert ws['A9'].value == 'Γενικά Στοιχεία' and ws['A9'].font.b
assert ws['E9'].value == 'Επιχώσεις' and ws['G9'].value == 'Εκσκαφές', (ws['E9'].value, ws['G9'].value)
assert ws['A10'].value == 'Όνομα' and ws['A11'].value == 'Διατομής', (ws['A10'].value, ws['A11'].value)
assert ws['E11'].value == 'Εμβαδό' and ws['F11'].value == 'Όγκος', (ws['E11'].value, ws['F11'].value)
assert ws['E11'].border.left.style == 'thin'
# The first section merges its two rows; its values stand on the merge.
assert ws['A12'].value == 'Δ1' and ws['A12'].font.b, ws['A12'].value
assert ws['B12'].value == 0 and isinstance(ws['B12'].value, (int, float)), ws['B12'].value
assert ws['C14'].value is None
assert ws['C13'].value == 20, ws['C13'].value
assert ws['E12'].value == 5 and ws['F12'].value == 50, (ws['E12'].value, ws['F12'].value)
assert ws['F14'].value == 120 and ws['F14'].number_format == '0.00', (ws['F14'].value, ws['F14'].number_format)
assert ws['H19'].value == 95 and ws['H19'].data_type == 'n', ws['H19'].value
# Totals: label and totals bold, numbers, only under the totalled codes.
assert ws['A20'].value == 'Σύνολο' and ws['A20'].font.b
assert ws['E20'].value is None
assert abs(ws['F20'].value - 390) < 1e-9 and ws['F20'].font.b, ws['F20'].value
assert abs(ws['H20'].value - 660) < 1e-9, ws['H20'].value
for row in ws.iter_rows():
    for c in row:
        assert not (isinstance(c.value, str) and c.value.startswith('=')), c.coordinate
print('ok')
)";
    EXPECT_EQ(Shell(Python() + " '" + script.string() + "' '" + book.string() + "'"), 0);
}

// The workbook began with five rows of the table's built-in title lines,
// "1η Γραμμή Αριστερά" to "5η Γραμμή Δεξιά", places for the user's own
// headings. Those rows hold only the lines the user wrote.
TEST(XomFormExport, TheWorkbooksTitleRowsHoldOnlyTheUsersOwnLines)
{
    TSetFixture fx;
    ASSERT_EQ(fx.Table->TitloiL[0], TranslateText("1η Γραμμή Αριστερά"));
    TempFolder dir;
    const fs::path script = dir.Path / "check.py";
    std::ofstream(script) << R"(import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).active
expected = {}
for cell in sys.argv[2:]:
    at, text = cell.split('=', 1)
    expected[at] = text
for r in range(1, 7):
    for c in range(1, ws.max_column + 1):
        at = ws.cell(r, c).coordinate
        assert ws.cell(r, c).value == expected.get(at), (at, ws.cell(r, c).value, expected.get(at))
assert ws['A7'].value == 'ΠΙΝΑΚΑΣ ΧΩΜΑΤΙΣΜΩΝ', ws['A7'].value
print('ok')
)";
    struct TRow {
        const char* Name;
        std::function<void(TXomPinakas&)> Titles;
        std::string Cells;
    };
    const TRow rows[] = {
        {"the built-in lines", [](TXomPinakas&) {}, ""},
        {"the built-in lines stored untranslated",
         [](TXomPinakas& t) {
             t.TitloiL[2] = "3η Γραμμή Αριστερά";
             t.TitloiR[2] = "3η Γραμμή Δεξιά";
         },
         ""},
        {"two lines of the user's",
         [](TXomPinakas& t) {
             t.TitloiL[0] = "Οδός Α-Β";
             t.TitloiR[4] = "Φύλλο 1";
         },
         "'A1=Οδός Α-Β' 'H5=Φύλλο 1'"},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        TSetFixture each;
        row.Titles(*each.Table);
        TD_XomForm form(each.Set, each.Catalogue);
        form.ShowMessages = false;
        form.XomToForm(*each.Table);
        form.FormShow();
        const fs::path book = dir.Path / "book.xlsx";
        fs::remove(book);
        ASSERT_TRUE(form.ExportSpreadsheet(book));
        EXPECT_EQ(Shell(Python() + " '" + script.string() + "' '" + book.string() + "' " + row.Cells), 0);
    }
}

TEST(XomFormExport, TextExportNamesEndInCsvAndNothingSelectedWritesNothing)
{
    TSetFixture fx;
    TD_XomForm form(fx.Set, fx.Catalogue);
    form.ShowMessages = false;
    form.XomToForm(*fx.Table);
    form.FormShow();
    TempFolder dir;
    for (const char* name : {"table", "table.txt", "table.csv"}) {
        fs::remove(dir.Path / "table.csv");
        ASSERT_TRUE(form.ExportClick_NoForm(dir.Path / name)) << name;
        EXPECT_TRUE(fs::exists(dir.Path / "table.csv")) << name;
        EXPECT_FALSE(fs::exists(dir.Path / "table")) << name;
        EXPECT_FALSE(fs::exists(dir.Path / "table.txt")) << name;
    }
    const std::string text = ReadFile(dir.Path / "table.csv");
    EXPECT_NE(text.find("\r\n;Δ1;0.000;0.00;10.00;5.00;50.00;"), std::string::npos) << text;
    // A text export after a workbook export still has one row per section.
    ASSERT_TRUE(form.ExportSpreadsheet(dir.Path / "book.xlsx"));
    ASSERT_TRUE(form.ExportText(dir.Path / "again.csv"));
    EXPECT_EQ(ReadFile(dir.Path / "again.csv"), text);

    // Nothing selected: a warning, no success, and the files as they were.
    for (int32_t i = 0; i < fx.Set.SecIndex.Count(); ++i)
        fx.Set.SecIndex[i]->Checked = false;
    TMessages messages;
    EXPECT_FALSE(form.ExportText(dir.Path / "table.csv"));
    EXPECT_FALSE(form.ExportSpreadsheet(dir.Path / "book.xlsx"));
    EXPECT_FALSE(form.ExportSpreadsheet(dir.Path / "none.xlsx"));
    EXPECT_EQ(ReadFile(dir.Path / "table.csv"), text);
    EXPECT_FALSE(fs::exists(dir.Path / "none.xlsx"));
    EXPECT_EQ(messages.Seen.size(), 3u);
}

// The table's Export through its real save question: the file written is
// the name the question settled, and a file or folder of that name is
// asked about or said. The question checked "ew.xls" and the export then
// wrote "ew.xlsx" over the old file; "km 0.5" typed under CSV wrote
// "km 0.csv". Each file is read by the tools users open it with.
TEST(XomFormExport, TheFileWrittenIsTheNameTheSaveQuestionSettled)
{
    const std::string python = vialtro::testing::PythonWith("openpyxl");
    ASSERT_FALSE(python.empty()) << "openpyxl reads the workbooks";
    TSetFixture fx;
    TD_XomForm form(fx.Set, fx.Catalogue);
    form.ShowMessages = false;
    form.XomToForm(*fx.Table);
    form.FormShow();
    TempFolder dir;
    const QString folder = QString::fromStdString(dir.Path.string()) + "/";
    const QString excel = QString::fromStdString(TranslateText("Αρχεία Excel")) + " (*.xlsx)";
    const QString csv = QString::fromStdString(TranslateText("Αρχεία CSV")) + " (*.csv)";
    {
        std::ofstream(dir.Path / "old.xlsx") << "old";
        std::ofstream(dir.Path / "old.csv") << "old";
    }
    fs::create_directory(dir.Path / "dir.xlsx");
    struct TCase {
        const char* Typed;
        QString Filter;
        int Reply;            // to the question, when there is one
        const char* Written;  // nullptr: nothing
        const char* Said;     // the name the question or the word is about; nullptr: none
    };
    const TCase cases[] = {
        {"ew", excel, mrOk, "ew.xlsx", nullptr},
        {"km 0.5", csv, mrOk, "km 0.5.csv", nullptr},
        {"book.xls", excel, mrOk, "book.xls.xlsx", nullptr},
        {"other.txt", csv, mrOk, "other.txt.csv", nullptr},
        // The other filter's extension writes that filter's table.
        {"typed.CSV", excel, mrOk, "typed.CSV", nullptr},
        {"old", excel, mrNo, nullptr, "old.xlsx"},
        {"old", csv, mrYes, "old.csv", "old.csv"},
        {"dir", excel, mrOk, nullptr, "dir.xlsx"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Typed);
        vialtro::testing::TSaveQuestionAnswers user({{folder + c.Typed, c.Filter}}, {c.Reply});
        form.btnExport->click();
        EXPECT_EQ(user.Shown, c.Written ? 1 : 2) << "a No, or a folder, asks for the name again";
        if (c.Said) {
            ASSERT_EQ(user.Said.size(), 1u) << user.SaidText();
            EXPECT_NE(user.Said[0].find((dir.Path / c.Said).string()), std::string::npos) << user.Said[0];
        } else {
            EXPECT_TRUE(user.Said.empty()) << user.SaidText();
        }
        if (!c.Written)
            continue;
        const fs::path file = dir.Path / c.Written;
        ASSERT_TRUE(fs::is_regular_file(file));
        int status = 0;
        const std::string read =
            QString(c.Written).endsWith(".xlsx")
                ? vialtro::testing::Shell(python + " -c 'import sys, openpyxl\n"
                                                   "ws = openpyxl.load_workbook(sys.argv[1]).active\n"
                                                   "print(any(c.value == \"Δ1\" for r in ws.iter_rows() for c in r))' '" +
                                              file.string() + "'",
                                          status)
                : vialtro::testing::Shell(python + " -c 'import sys, csv\n"
                                                   "rows = list(csv.reader(open(sys.argv[1], encoding=\"utf-8-sig\"), "
                                                   "delimiter=\";\"))\n"
                                                   "print(any(len(r) > 1 and r[1] == \"Δ1\" for r in rows))' '" +
                                              file.string() + "'",
                                          status);
        EXPECT_EQ(status, 0) << read;
        EXPECT_EQ(read, "True\n") << "the table's first section read back";
    }
    // Nothing else was written: no renamed file beside the settled ones.
    EXPECT_EQ(ReadFile(dir.Path / "old.xlsx"), "old");
    for (const char* never : {"ew.xls", "km 0.csv", "book.xlsx", "typed.xlsx", "dir.xlsx/dir.xlsx"})
        EXPECT_FALSE(fs::exists(dir.Path / never)) << never;
}

TEST(XomFormSections, ChainageAndStateFiltersChooseAndUnchooseOnlyTheSectionsTheyLetThrough)
{
    TSetFixture fx(6);  // 0, 20, ..., 100
    for (int32_t i = 0; i < fx.Set.SecIndex.Count(); ++i)
        fx.Set.SecIndex[i]->Diatomh->CalcOk = i % 2 == 0;
    TD_XomForm form(fx.Set, fx.Catalogue);
    form.XomToForm(*fx.Table);
    form.FormShow();
    const auto chosen = [&] {
        std::string s;
        for (int32_t i = 0; i < fx.Set.SecIndex.Count(); ++i)
            s += fx.Set.SecIndex[i]->Checked ? '1' : '0';
        return s;
    };
    // The bounds start at the first and last sections; with no filter on,
    // "Αποεπιλογή" clears every section.
    EXPECT_EQ(form.FltXthApo, 0);
    EXPECT_EQ(form.FltXthMexri, 100);
    EXPECT_FALSE(form.edXthApo->isEnabled());
    form.SelectNoneBtn->click();
    EXPECT_EQ(chosen(), "000000");
    // A range from 20 to 60 includes both bounds.
    form.cbFltXth->setChecked(true);
    // Typed bounds; one beyond the last section is clamped on leaving.
    form.edXthMexri->setText("160");
    emit form.edXthMexri->textEdited("160");
    emit form.edXthMexri->editingFinished();
    EXPECT_EQ(form.FltXthMexri, 100);
    EXPECT_EQ(form.edXthMexri->text(), "100.000");
    form.edXthApo->setText("20");
    emit form.edXthApo->textEdited("20");
    form.edXthMexri->setText("60");
    emit form.edXthMexri->textEdited("60");
    form.SelectAllBtn->click();
    EXPECT_EQ(chosen(), "011100");
    // Of those, the computed ones are unchosen.
    form.cbFltState->setChecked(true);
    EXPECT_TRUE(form.rbCalced->isEnabled());
    form.SelectNoneBtn->click();
    EXPECT_EQ(chosen(), "010100");
    // The list shows the marks.
    for (int i = 0; i < form.DiatList->topLevelItemCount(); ++i)
        EXPECT_EQ(form.DiatList->topLevelItem(i)->checkState(0) == Qt::Checked, chosen()[size_t(i)] == '1') << i;
    // Not computed, whole range: every uncomputed section.
    form.cbFltXth->setChecked(false);
    form.rbNotCalced->setChecked(true);
    form.SelectAllBtn->click();
    EXPECT_EQ(chosen(), "010101");
}

TEST(XomFormEntry, TheWindowOpensOnTheSetsFirstTableAndStoresItOnOk)
{
    TSetFixture fx;
    TXomPinakes tables(&fx.Set, &fx.Catalogue);
    tables.NewPinakas();
    tables.Item(0)->MeEfMhkh = false;
    QTimer::singleShot(0, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* form = qobject_cast<TD_XomForm*>(w); form && form->isVisible()) {
                form->SelectTreeNode(form->TreeSthles->topLevelItem(0));
                form->NDelClick();
                form->CloseBtn->click();
            }
    });
    EXPECT_EQ(OpenXomForm(fx.Set, fx.Catalogue, tables, nullptr), QDialog::Accepted);
    ASSERT_EQ(tables.Item(0)->XomSthles.Count(), 1);
    EXPECT_EQ(tables.Item(0)->XomSthlh(0)->sCode, 2);
    // The window shows the table's mean areas, and stores them back.
    EXPECT_FALSE(tables.Item(0)->MeEfMhkh);
}

// ----------------------------------------------------------- the sample

class XomFormSample : public ::testing::Test {
protected:
    void SetUp() override
    {
        Saved = ProjectModelRegistry();
        ProjectModelRegistry() = TProjectModelRegistry{};
        RegisterDiagrams(ProjectModelRegistry());
        RegisterSectionSet(ProjectModelRegistry());
    }
    void TearDown() override { ProjectModelRegistry() = Saved; }
    TProjectModelRegistry Saved;
};

TEST_F(XomFormSample, TheSectionWindowsCommandOpensTheTableOfItsSet)
{
    RegisterXomPinakasCommand();
    ASSERT_TRUE(SectionCommandRegistered("Εκτύπωση Πίνακα Χωματισμών"));
    TProject project;
    TRoadSet* rs = project.Manager->AddRoadSet(3);
    rs->SecExists = true;
    auto made = ProjectModelRegistry().SectionSet(project);
    made->SetRoadSetId(3);
    project.SecList.push_back(std::move(made));
    auto& set = dynamic_cast<TSecProjectModel&>(*project.SecList.back());
    TDiatomh* d = nullptr;
    ASSERT_TRUE(set.NewDiatByKmPos("Α", 0, DiaMode::dmIndexed, d));
    d->CalcOk = true;
    ASSERT_EQ(set.Xomatismoi->Count(), 1);
    set.Xomatismoi->Item(0)->MeEfMhkh = false;
    TTestWorkForm window;
    bool opened = false;
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* form = qobject_cast<TD_XomForm*>(w); form && form->isVisible()) {
                opened = form->parentWidget() == &window && form->tXom == set.Xomatismoi->Item(0);
                form->CloseBtn->click();
            }
    });
    ASSERT_TRUE(RunSectionCommand("Εκτύπωση Πίνακα Χωματισμών", window, &set));
    EXPECT_TRUE(opened);
    EXPECT_FALSE(set.Xomatismoi->Item(0)->MeEfMhkh);
    // Without a set nothing opens.
    EXPECT_TRUE(RunSectionCommand("Εκτύπωση Πίνακα Χωματισμών", window, nullptr));
}

TEST_F(XomFormSample, TheWindowAndThePreviewsFirstPageOfTheSampleMatchTheirPictures)
{
    const fs::path sample = fs::path(VIALTRO_TEST_DATA).parent_path().parent_path().parent_path().parent_path().parent_path() /
                            "samples" / "Sample.qzw";
    TProject project;
    ASSERT_TRUE(project.LoadFromFile(sample)) << sample;
    ASSERT_FALSE(project.SecList.empty());
    auto& set = dynamic_cast<TSecProjectModel&>(*project.SecList.front());
    ASSERT_GT(set.SecIndex.Count(), 0);
    for (int32_t i = 0; i < set.SecIndex.Count(); ++i)
        set.SecIndex[i]->Checked = true;
    ASSERT_GT(set.Xomatismoi->Count(), 0);
    TD_XomForm form(set, *set.Ergasies);
    NoMargins(form);
    form.XomToForm(*set.Xomatismoi->Item(0));
    form.resize(860, 600);
    form.show();
    EXPECT_TRUE(testing::WidgetMatchesGolden(form, "xom_form_sample"));
    ASSERT_TRUE(form.PreviewRun());
    EXPECT_TRUE(testing::ImageMatchesGolden(form.myD_ProepXomForm->Images[0], "xom_preview_sample_page1"));
    form.myD_ProepXomForm->bFirstClick();
    form.myD_ProepXomForm->show();
    EXPECT_TRUE(testing::WidgetMatchesGolden(*form.myD_ProepXomForm, "xom_preview_sample_dialog"));
    form.myD_ProepXomForm->hide();
    form.hide();
}

// The sample's table with its earth movement printed on A4 upright lost
// its first column (the section names) and its last (the volume from the
// start) off both sides of every page, in the preview too. A table wider
// than the page is now drawn smaller: every word pdftotext reads lies on
// its page, and every page has both columns' headings and a section name.
// The table counted sections that were not computed (failed, or changed
// after their computation) in its totals as any other, unmarked. Printed
// from the window, in Greek and in English, such a row is marked "*" and
// the totals say which they count; the earth movement's total stood beside
// the mass haul's end with nothing saying which factors each takes: the
// table says so.
TEST_F(XomFormSample, TheTotalsSayWhichSectionsNotComputedTheyCount)
{
    const bool loaded = TranslationsLoaded();
    const fs::path top = fs::path(VIALTRO_TEST_DATA).parent_path().parent_path().parent_path().parent_path().parent_path();
    ASSERT_TRUE(LoadTranslations(top / "resources" / "i18n" / "i18n.txt"));
    for (const auto& [file, language] : {std::pair{"Sample.qzw", "EL"}, std::pair{"Sample_EN.qzw", "EN"}}) {
        SCOPED_TRACE(file);
        SetTranslationLanguages("EL", language);
        TProject project;
        ASSERT_TRUE(project.LoadFromFile(top / "samples" / file));
        auto& set = dynamic_cast<TSecProjectModel&>(*project.SecList.front());
        ASSERT_GT(set.SecIndex.Count(), 10);
        for (int32_t i = 0; i < set.SecIndex.Count(); ++i)
            set.SecIndex[i]->Checked = true;
        // One failed (no areas left), one changed since it was computed.
        TDiatomh& failed = *set.GetCSectionByIndex(4);
        TDiatomh& changed = *set.GetCSectionByIndex(8);
        ASSERT_TRUE(failed.CalcOk && changed.CalcOk);
        failed.CalcOk = false;
        failed.CalcedSthles.Clear();
        changed.CalcOk = false;
        TD_XomForm form(set, *set.Ergasies);
        form.Printer->setPageSize(QPageSize(QPageSize::A3));
        form.Printer->setPageOrientation(QPageLayout::Landscape);
        form.XomToForm(*set.Xomatismoi->Item(0));
        form.FormShow();
        form.ChGaies->setChecked(true);
        ASSERT_TRUE(form.PreviewRun());
        TempFolder dir;
        const std::string pdf = (dir.Path / "table.pdf").string();
        form.Printer->setOutputFormat(QPrinter::PdfFormat);
        form.Printer->setOutputFileName(QString::fromStdString(pdf));
        ASSERT_TRUE(form.PrintTable(*form.Printer));
        const std::string txt = (dir.Path / "table.txt").string();
        ASSERT_EQ(Shell("pdftotext -layout '" + pdf + "' '" + txt + "'"), 0);
        std::ifstream in(txt);
        std::stringstream all;
        all << in.rdbuf();
        std::string text = all.str();
        // The words as the page sets them, one blank between each.
        // (the mark read against the name, the font's ligatures as letters).
        for (const auto& [ligature, letters] : {std::pair{"\uFB01", "fi"}, std::pair{"\uFB02", "fl"}})
            text = std::regex_replace(text, std::regex(ligature), letters);
        text = std::regex_replace(std::regex_replace(text, std::regex("[ \\n\\f]+"), " "), std::regex(" \\*"), "*");
        for (const TDiatomh* d : {&failed, &changed})
            EXPECT_NE(text.find(" " + d->Name() + "* "), std::string::npos) << d->Name() << " in " << text;
        EXPECT_EQ(std::count(text.begin(), text.end(), '*'), 3) << text;
        const std::string note = std::regex_replace(
            TranslateTextFmt("* Διατομές που δεν είναι υπολογισμένες και μετρούν στα σύνολα με όσα έχουν (%s): %s.",
                             {"2", failed.Name() + ", " + changed.Name()}),
            std::regex(" +"), " ");
        EXPECT_NE(text.find(note), std::string::npos) << note << " in " << text;
        EXPECT_EQ(note.find("Διατομές") != std::string::npos, std::string(language) == "EL") << note;
        // The earth movement's factors, the set's own, and the mass haul's
        // none, said beside the totals.
        std::string factors, shares;
        for (size_t k = 0; k < 5; ++k) {
            char f[32], p[32];
            std::snprintf(f, sizeof f, "%.2f", set.SyntelEpipl[k]);
            std::snprintf(p, sizeof p, "%.0f", set.PosostaKatal[k]);
            factors += (k ? " / " : "") + std::string(f);
            shares += (k ? " / " : "") + std::string(p);
        }
        TXomRun run(*set.Xomatismoi->Item(0), *set.Ergasies);
        run.FindEarthMovementColumns();
        const std::string earth = std::regex_replace(
            TranslateTextFmt("Κίνηση γαιών: όγκοι \"%s\" ανά κατηγορία επί συντελεστές διόγκωσης %s και ποσοστά "
                             "καταλληλότητας %s %%. Το διάγραμμα Bruckner της μηκοτομής παίρνει τους όγκους χωρίς "
                             "συντελεστές.",
                             {run.SynStr, factors, shares}),
            std::regex(" +"), " ");
        EXPECT_NE(text.find(earth), std::string::npos) << earth << " in " << text;
    }
    SetTranslationLanguages("EL", "EL");
    if (!loaded)
        FreeTranslations();
}

TEST_F(XomFormSample, AWideTablePrintsEveryColumnOnEveryPage)
{
    const fs::path sample = fs::path(VIALTRO_TEST_DATA).parent_path().parent_path().parent_path().parent_path().parent_path() /
                            "samples" / "Sample.qzw";
    TProject project;
    ASSERT_TRUE(project.LoadFromFile(sample)) << sample;
    auto& set = dynamic_cast<TSecProjectModel&>(*project.SecList.front());
    for (int32_t i = 0; i < set.SecIndex.Count(); ++i)
        set.SecIndex[i]->Checked = true;
    TD_XomForm form(set, *set.Ergasies);
    form.Printer->setPageSize(QPageSize(QPageSize::A4));
    form.Printer->setPageOrientation(QPageLayout::Portrait);
    form.XomToForm(*set.Xomatismoi->Item(0));
    form.FormShow();
    form.ChGaies->setChecked(true);
    ASSERT_TRUE(form.PreviewRun());
    TempFolder dir;
    const std::string pdf = (dir.Path / "wide.pdf").string();
    form.Printer->setOutputFormat(QPrinter::PdfFormat);
    form.Printer->setOutputFileName(QString::fromStdString(pdf));
    ASSERT_TRUE(form.PrintTable(*form.Printer));
    ASSERT_EQ(Shell("qpdf --check '" + pdf + "' > /dev/null"), 0) << pdf;
    const std::string bbox = (dir.Path / "wide.html").string();
    ASSERT_EQ(Shell("pdftotext -bbox '" + pdf + "' '" + bbox + "'"), 0);
    std::ifstream in(bbox);
    std::stringstream all;
    all << in.rdbuf();
    const std::string html = all.str();

    TXomRun run(*set.Xomatismoi->Item(0), *set.Ergasies);
    const std::string first = SplitXomHeader(set.Xomatismoi->Item(0)->DefHeaders[xhSecName]).first;
    const std::string last = SplitXomHeader(EarthMovementHeaders(run)[4]).first;
    const std::string firstWord = first.substr(0, first.find(' '));
    const std::string lastWord = last.substr(0, last.find(' '));
    const std::string name = set.SecIndex[0]->Name;
    const QRegularExpression pageTag(R"re(<page width="([0-9.]+)" height="([0-9.]+)">)re");
    const QRegularExpression wordTag(
        R"re(<word xMin="([-0-9.]+)" yMin="([-0-9.]+)" xMax="([-0-9.]+)" yMax="([-0-9.]+)">([^<]*)</word>)re");
    const QString text = QString::fromStdString(html);
    int pages = 0;
    for (qsizetype at = text.indexOf("<page "); at >= 0; at = text.indexOf("<page ", at + 1)) {
        ++pages;
        SCOPED_TRACE(pages);
        const qsizetype end = text.indexOf("</page>", at);
        const QString page = text.mid(at, end - at);
        const auto size = pageTag.match(page);
        ASSERT_TRUE(size.hasMatch());
        const double w = size.captured(1).toDouble(), h = size.captured(2).toDouble();
        bool hasFirst = false, hasLast = false, hasName = false;
        for (auto it = wordTag.globalMatch(page); it.hasNext();) {
            const auto m = it.next();
            EXPECT_GE(m.captured(1).toDouble(), 0) << m.captured(5).toStdString();
            EXPECT_LE(m.captured(3).toDouble(), w) << m.captured(5).toStdString();
            EXPECT_GE(m.captured(2).toDouble(), 0) << m.captured(5).toStdString();
            EXPECT_LE(m.captured(4).toDouble(), h) << m.captured(5).toStdString();
            const std::string word = m.captured(5).toStdString();
            hasFirst = hasFirst || word == firstWord;
            hasLast = hasLast || word == lastWord;
            hasName = hasName || word == name;
        }
        EXPECT_TRUE(hasFirst) << firstWord;
        EXPECT_TRUE(hasLast) << lastWord;
        if (pages == 1) {
            EXPECT_TRUE(hasName) << name;
        }
    }
    EXPECT_GE(pages, 2);
}

}  // namespace
}  // namespace vialtro

namespace vialtro {
namespace {

// The sample's table exported to a workbook held its chainages to the
// centimetre (3307.15 where the table and the sections say 3307.148).
// Read by openpyxl, every section's chainage is the section's own to the
// millimetre the table shows, and the cell shows three decimals.
TEST_F(XomFormSample, TheWorkbookHoldsTheChainagesAsTheTableShowsThem)
{
    const fs::path sample = fs::path(VIALTRO_TEST_DATA).parent_path().parent_path().parent_path().parent_path().parent_path() /
                            "samples" / "Sample.qzw";
    TProject project;
    ASSERT_TRUE(project.LoadFromFile(sample)) << sample;
    auto& set = dynamic_cast<TSecProjectModel&>(*project.SecList.front());
    TempFolder dir;
    const fs::path expected = dir.Path / "chainages.txt";
    {
        std::ofstream out(expected);
        out.precision(17);
        for (int32_t i = 0; i < set.SecIndex.Count(); ++i) {
            set.SecIndex[i]->Checked = true;
            out << set.SecIndex[i]->Name << '\t' << set.SecIndex[i]->GetKmPos() << '\n';
        }
    }
    TD_XomForm form(set, *set.Ergasies);
    form.ShowMessages = false;
    form.XomToForm(*set.Xomatismoi->Item(0));
    form.FormShow();
    const fs::path book = dir.Path / "sample.xlsx";
    ASSERT_TRUE(form.ExportClick_NoForm(book));
    ASSERT_TRUE(fs::exists(book));
    const fs::path script = dir.Path / "check.py";
    std::ofstream(script) << R"(import sys, openpyxl
wanted = {}
for line in open(sys.argv[2], encoding='utf-8'):
    name, km = line.rstrip('\n').split('\t')
    wanted[name] = float(km)
ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]
seen, millimetres = 0, 0
for r in range(12, ws.max_row + 1):
    name, km = ws.cell(r, 1).value, ws.cell(r, 2)
    if name not in wanted or km.value is None:
        continue
    seen += 1
    assert isinstance(km.value, float) or isinstance(km.value, int), (name, km.value)
    assert abs(km.value - wanted[name]) <= 0.0005 + 1e-9, (name, km.value, wanted[name])
    assert abs(km.value - round(wanted[name], 3)) < 1e-9, (name, km.value, wanted[name])
    assert km.number_format == '0.000', (name, km.number_format)
    millimetres += abs(round(wanted[name], 3) - round(wanted[name], 2)) > 1e-6
assert seen == len(wanted), (seen, len(wanted))
# The sample has chainages the centimetre does not hold.
assert millimetres > 0, millimetres
print('ok', seen, millimetres)
)";
    EXPECT_EQ(Shell(Python() + " '" + script.string() + "' '" + book.string() + "' '" + expected.string() + "'"), 0);
}

// "Όλοι οι δρόμοι: Εξαγωγή Πινάκα Χωματισμών": the first table of every
// road with sections into one workbook, a sheet a road named after it (a
// name a sheet cannot hold made fit, a repeated one numbered), every
// section of the road in it; the road's marks as they were afterwards.
TEST_F(XomFormSample, TheAllRoadsExportWritesOneSheetARoadReadByOpenpyxl)
{
    RegisterXomPinakasCommand();
    TMessages boxes;
    TProject project;
    const auto road = [&](int32_t id, const std::string& name, int sections) {
        TRoadSet* rs = project.Manager->AddRoadSet(id);
        rs->Name = name;
        rs->SecExists = true;
        auto made = ProjectModelRegistry().SectionSet(project);
        made->SetRoadSetId(id);
        project.SecList.push_back(std::move(made));
        auto& set = dynamic_cast<TSecProjectModel&>(*project.SecList.back());
        for (int i = 0; i < sections; ++i) {
            TDiatomh* d = nullptr;
            EXPECT_TRUE(set.NewDiatByKmPos("Δ" + std::to_string(i + 1), 20.0 * i, DiaMode::dmIndexed, d));
            d->CalcOk = true;
            auto fill = std::make_unique<TCalcedSthlh>();
            fill->sCode = 1;
            fill->Embado = 5.0 * id;
            fill->Mhkos = 10;
            d->CalcedSthles.Add(std::move(fill));
        }
        for (int32_t i = set.SecIndex.Count() - 1; i >= 0; --i)
            if (set.SecIndex[i]->Name == "??")
                set.DelDiatByIndex(i);
        return &set;
    };
    TSecProjectModel* first = road(1, "Κεντρικός", 3);
    road(2, "Κόμβος/Β", 2);
    road(3, "Κεντρικός", 2);
    first->SecIndex[1]->Checked = true;
    TTestWorkForm window;
    window.Project = &project;
    TempFolder dir;
    window.ChooseFile = [&](bool save, const std::string&, const std::string&) {
        EXPECT_TRUE(save);
        return (dir.Path / "roads.xls").string();
    };
    ASSERT_TRUE(RunSectionCommand("Εξαγωγή Πινάκα Χωματισμών", window, first));
    const fs::path book = dir.Path / "roads.xlsx";
    ASSERT_TRUE(fs::exists(book)) << (boxes.Seen.empty() ? "" : boxes.Seen.back().Text);
    EXPECT_FALSE(first->SecIndex[0]->Checked);
    EXPECT_TRUE(first->SecIndex[1]->Checked);
    const fs::path script = dir.Path / "check.py";
    std::ofstream(script) << R"(import sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
assert wb.sheetnames == ['Κεντρικός', 'Κόμβος_Β', 'Κεντρικός (2)'], wb.sheetnames
# Each road's sections, each with its area, and the road's total volume
# (the area over the applicable lengths 10, 20, ..., 10).
for name, sections, area, total in [('Κεντρικός', 3, 5, 200), ('Κόμβος_Β', 2, 10, 200), ('Κεντρικός (2)', 2, 15, 300)]:
    ws = wb[name]
    rows = [r for r in ws.iter_rows(min_row=12, values_only=True) if r[0] is not None]
    assert [r[0] for r in rows] == ['Δ%d' % (i + 1) for i in range(sections)] + ['Σύνολο'], (name, rows)
    assert all(r[4] == area for r in rows[:-1]), (name, rows)
    assert abs(rows[-1][5] - total) < 1e-9, (name, rows[-1])
print('ok')
)";
    EXPECT_EQ(Shell(Python() + " '" + script.string() + "' '" + book.string() + "'"), 0);
}

}  // namespace
}  // namespace vialtro

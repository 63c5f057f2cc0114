// The safety criteria window of a road: the operating-speed table with its
// criterion colours and hints, the vertical curves, the commands that need
// the sight-distance page, the side buttons that return to the right side,
// the zoom and pan of the drawing pages, the share of the road, the
// preview, the DXF export, and the pictures of the four pages in English.
#include "core/folders.h"
#include "core/message_box.h"
#include "core/tests/shell_output.h"
#include "core/translate.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/translation_file.h"
#include "geometry/kor_element.h"
#include "profile/model/lse.h"
#include "profile/model/poly_line.h"
#include "profile/print/lektyp.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/road_services.h"
#include "road/sight/safety_criteria.h"
#include "road/sight/safety_table.h"
#include "road/sight/sight_curve.h"
#include "road/sight/sight_services.h"
#include "road/sight/sight_stripes.h"
#include "road/sight/tests/sight_roads.h"
#include "road/sight/visibility_print.h"

#include "engine/qt/polyra_control.h"
#include "road/sight/ui/safety_form.h"
#include "road/sight/ui/visibility_print_form.h"
#include "road/sight/ui/visibility_print_prefs_form.h"
#include "ui/kesgrid/grid_preview.h"
#include "ui/kesgrid/work_grid.h"
#include "ui/tests/widget_golden.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QPushButton>
#include <QCheckBox>
#include <QMouseEvent>
#include <QStyleFactory>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace vialtro::sight {
namespace {

namespace fs = std::filesystem;

struct TMessage {
    std::string Text;
    TMsgKind Kind;
};

class SafetyWindow : public ::testing::Test {
protected:
    TRoadServices Saved = RoadServices();
    TMessageBoxHandler OldHandler;
    std::vector<TMessage> Messages;
    TProject Project;
    std::unique_ptr<TRoad> Road;
    TLse Lse;
    TPolyLine* Grade = nullptr;

    void SetUp() override
    {
        QApplication::setStyle(QStyleFactory::create("Fusion"));
        QApplication::setFont(QFont("DejaVu Sans", 9));
        RegisterSightServices();
        TLEktyp::Printer = nullptr;
        OldHandler = SetMessageBoxHandler([this](const TMessageRequest& r) {
            Messages.push_back({r.Text, r.Kind});
            return static_cast<int>(mrOk);
        });
        Road = std::make_unique<TRoad>(&Project);
        test::BuildSafetyFixture(Project, *Road);
        Road->Options.NeededVisLengthMul = 1.3;
        Road->SafetyTable = RoadServices().NewSafetyTable(*Road);
        Table().Calculate();
        Road->FindNeededVisLength();
        Road->FindOrzAvailableVisLength();
        Road->FindLseAvailableVisLength();
        Road->FindTtlAvailableVisLength();
        Lse.Options.V85Speed = 70;
        Lse.Options.DesignSpeed = 70;
        Grade = Lse.NewPLine();
        const double end = Road->iPI(-1)->CurveEnd();
        for (auto [x, y, r] : {std::tuple{0.0, 100.0, 0.0}, {300.0, 112.0, 3000.0}, {700.0, 103.0, 2500.0},
                               {1100.0, 117.0, 4000.0}, {end, 110.0, 0.0}})
            Grade->Addpoint(-1, x, y)->_ArcRadius = r;
        Grade->CalcAllPIs();
    }
    void TearDown() override
    {
        SetMessageBoxHandler(OldHandler);
        RoadServices() = Saved;
    }
    TSafetyTable& Table() { return dynamic_cast<TSafetyTable&>(*Road->SafetyTable); }
    std::unique_ptr<TSafetyForm> Open(TRoad* ARoad, TPolyLine* Line, int Width = 1000, int Height = 640)
    {
        auto f = std::make_unique<TSafetyForm>();
        f->Road = ARoad;
        f->Erythra = Line;
        f->ShowModal = [this](QDialog& d) {
            TShown s;
            if (auto* p = dynamic_cast<kesgrid::TfrmKesgridPreview*>(&d)) {
                s.Kind = "grid";
                s.Grid = p->Grid();
            } else if (dynamic_cast<TR_VisibilityPrintForm*>(&d)) {
                s.Kind = "print";
            } else if (dynamic_cast<TR_VisibilityPrintPrefsFrm*>(&d)) {
                s.Kind = "prefs";
            }
            Shown.push_back(s);
        };
        f->InitForm();
        f->resize(Width, Height);
        f->show();
        QApplication::processEvents();
        return f;
    }
    // The dialogs the window showed: "grid" (with its grid), "print" or
    // "prefs".
    struct TShown {
        std::string Kind;
        kesgrid::TWorkGrid* Grid = nullptr;
    };
    std::vector<TShown> Shown;
};

TEST_F(SafetyWindow, TooFewVerticesOrNoRoadShowThePanelTextAndNoTable)
{
    TRoad two(&Project);
    test::PlainOptions(two);
    test::BuildRoad(two, {{0, 0}, {500, 0}});
    two.SafetyTable = RoadServices().NewSafetyTable(two);
    two.SafetyTable->Calculate();
    auto f = Open(&two, nullptr);
    EXPECT_EQ(f->Grid, nullptr);
    EXPECT_EQ(f->Panel1->text().toStdString(),
              "Ο αριθμός κορυφών δεν επαρκεί. Η V85 έχει ληφθεί ίση με την ταχύτητα μελέτης");
    // Without a grade line the profile page keeps its caption.
    EXPECT_EQ(f->MhkoGrid, nullptr);
    EXPECT_EQ(f->Panel2->text().toStdString(), "Δεν βρέθηκε ο δρόμος στην μηκοτομή");

    auto g = Open(nullptr, Grade);
    EXPECT_EQ(g->Grid, nullptr);
    EXPECT_EQ(g->Panel1->text().toStdString(), "Δεν βρέθηκε ο δρόμος στην οριζοντιογραφία");
    EXPECT_NE(g->MhkoGrid, nullptr);
    // The commands that need a road do nothing.
    g->PageControl1->setCurrentIndex(3);
    for (auto click : {&TSafetyForm::cmdPercentClick, &TSafetyForm::cmdLeftSideClick, &TSafetyForm::cmdPreviewClick,
                       &TSafetyForm::cmdVisibilityPrintSettingsClick, &TSafetyForm::cmdDXFoutClick})
        ((*g).*click)();
    EXPECT_TRUE(Messages.empty());
    EXPECT_TRUE(Shown.empty());
    EXPECT_TRUE(g->RightSide);
}

// A criterion cell whose colour compared the unrounded value, or a category
// 0 road whose criteria I and II were coloured.
TEST_F(SafetyWindow, FiveVerticesGiveFifteenRowsWithTheCriterionColoursAndHints)
{
    struct TCase {
        int Col, Row;
        double Value;
        int RoadType;
        bool Coloured;
        uint32_t Colour;
        const char* Hint;  // nullptr: the cell's text
    };
    const TCase cases[] = {
        {13, 3, 10.4, 1, true, CriterionGood, "Κριτήριο Ασφαλείας I: Μέτρια ποιότητα σχεδιασμού"},
        {14, 3, 20.6, 1, true, CriterionBad, "Κριτήριο Ασφαλείας II: Μη αποδεκτή ποιότητα σχεδιασμού"},
        {17, 3, -0.04, 1, true, CriterionFair, "Κριτήριο Ασφαλείας III: Μέτρια ποιότητα σχεδιασμού"},
        {17, 5, -0.0401, 1, true, CriterionBad, "Κριτήριο Ασφαλείας III: Μη αποδεκτή ποιότητα σχεδιασμού"},
        {13, 3, 10.4, 0, false, 0, nullptr},
        {14, 5, 25, 0, false, 0, nullptr},
        {17, 5, -0.0401, 0, true, CriterionBad, "Κριτήριο Ασφαλείας III: Μη αποδεκτή ποιότητα σχεδιασμού"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.Col) + "," + std::to_string(c.Row) + " type " + std::to_string(c.RoadType));
        Road->Options.RoadType = c.RoadType;
        Table().Table[static_cast<size_t>(c.Col)][static_cast<size_t>(c.Row)] = c.Value;
        auto f = Open(Road.get(), Grade);
        ASSERT_NE(f->Grid, nullptr);
        kesgrid::TWorkGrid& g = *f->Grid;
        ASSERT_EQ(g.RowCount(), 15);
        ASSERT_EQ(g.ColCount(), 19);
        EXPECT_EQ(g.FixedRows(), 1);
        EXPECT_EQ(g.FixedCols(), 1);
        // 56 pixels at 96 dots per inch unless the header is wider.
        EXPECT_EQ(g.ColWidth(2), f->logicalDpiX() * 56 / 96);
        EXPECT_GE(g.ColWidth(18), g.CalcCellWidth(18, 0));
        EXPECT_FALSE(g.ShowGridLines);
        EXPECT_EQ(g.DefaultCell()->TextSize(), 10);
        EXPECT_EQ(g.Cells(11, 0)->Text(), "V85");
        EXPECT_TRUE(g.Cells(0, 0)->TextBold());
        kesgrid::TCellData* cell = g.Cells(c.Col, c.Row);
        EXPECT_EQ(cell->TextColor(), c.Colour);
        const std::string text = cell->Text();
        EXPECT_FALSE(text.empty());
        EXPECT_EQ(f->CellHint(c.Col, c.Row).toStdString(), c.Hint ? std::string(c.Hint) : text);
        // The legend in the fifth, fourth and third rows from the end, merged
        // over columns 1 to 4; then an empty row and the mean V85.
        EXPECT_EQ(g.Cells(1, 10)->Text(), "Καλή ποιότητα σχεδιασμού");
        EXPECT_EQ(g.Cells(1, 10)->TextColor(), CriterionGood);
        EXPECT_EQ(g.Cells(1, 11)->TextColor(), CriterionFair);
        EXPECT_EQ(g.Cells(1, 12)->TextColor(), CriterionBad);
        EXPECT_EQ(g.Cells(1, 12)->MultiCols(), 4);
        EXPECT_EQ(g.Cells(7, 11)->OwnBorder(kesgrid::SideLeft), kesgrid::BorderNone);
        EXPECT_EQ(g.Cells(1, 13)->Text(), "");
        EXPECT_EQ(g.Cells(1, 14)->Text(), "Μέση V85:");
        EXPECT_EQ(g.Cells(3, 14)->Text(), FixedText(Table().V85Average, 0));
    }
}

// A criterion cell whose hint was its own text, or a hint left from the
// cell before.
TEST_F(SafetyWindow, ThePointerOverACriterionCellShowsItsHint)
{
    Road->Options.RoadType = 1;
    Table().Table[colCrit1][3] = 10.4;
    auto f = Open(Road.get(), Grade);
    ASSERT_NE(f->Grid, nullptr);
    const auto move = [&](int c, int r) {
        const QPoint p = f->Grid->CellRect(c, r).center();
        QMouseEvent e(QEvent::MouseMove, p, f->Grid->viewport()->mapToGlobal(p), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
        QApplication::sendEvent(f->Grid->viewport(), &e);
        return f->Grid->toolTip().toStdString();
    };
    EXPECT_EQ(move(13, 3), "Κριτήριο Ασφαλείας I: Μέτρια ποιότητα σχεδιασμού");
    EXPECT_EQ(move(2, 3), f->Grid->Cells(2, 3)->Text());
    EXPECT_EQ(move(11, 0), "V85");
    EXPECT_EQ(move(13, 3), "Κριτήριο Ασφαλείας I: Μέτρια ποιότητα σχεδιασμού");
}

// The zoom keys of the drawing pages acting on the tables' pages.
TEST_F(SafetyWindow, F5AndF6ZoomTheDrawingPagesAcrossOnly)
{
    auto f = Open(Road.get(), Grade);
    f->activateWindow();
    // The scales each page opened with, fitted to its diagram.
    double x[4] = {}, y[4] = {};
    for (int page : {0, 2, 3}) {
        SCOPED_TRACE(page);
        f->PageControl1->setCurrentIndex(page);
        QApplication::processEvents();
        if (TMyTabSheet* sheet = page == 2   ? static_cast<TMyTabSheet*>(f->V85Sheet)
                                 : page == 3 ? static_cast<TMyTabSheet*>(f->VisibilitySheet)
                                             : nullptr) {
            x[page] = sheet->ScaleX;
            y[page] = sheet->ScaleY;
        }
        QTest::keyClick(f.get(), Qt::Key_F5);
        QTest::keyClick(f.get(), Qt::Key_F5);
        QTest::keyClick(f.get(), Qt::Key_F6);
    }
    EXPECT_NEAR(f->V85Sheet->ScaleX, x[2] * 1.2, 1e-12 * x[2]);
    EXPECT_NEAR(f->VisibilitySheet->ScaleX, x[3] * 1.2, 1e-12 * x[3]);
    EXPECT_EQ(f->V85Sheet->ScaleY, y[2]);
    EXPECT_EQ(f->VisibilitySheet->ScaleY, y[3]);
}

// The lit pixels of the sight-distance diagram above its band rows.
int LitPixels(TVisibilityTabSheet& Sheet)
{
    Sheet.Control->repaint();
    const QImage image = Sheet.Control->grab().toImage();
    const int top = image.height() - 140;
    int lit = 0;
    for (int y = 0; y < top; ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) != 0)
                ++lit;
    return lit;
}

// The diagram pages opened at one metre a pixel with chainage 0 in the
// middle: the first 460 m of the road on the right half, nothing on the
// left. They open on the whole road now, the values above the band rows.
TEST_F(SafetyWindow, TheDiagramPagesOpenOnTheWholeRoadNotItsFirstMetres)
{
    const double end = Road->iPI(-1)->CurveEnd();
    for (auto [w, h] : {std::pair{1366, 768}, {1000, 640}}) {
        auto f = Open(Road.get(), Grade, w, h);
        for (int index : {2, 3}) {
            SCOPED_TRACE(std::to_string(w) + " page " + std::to_string(index));
            TMyTabSheet* page = index == 2 ? static_cast<TMyTabSheet*>(f->V85Sheet)
                                           : static_cast<TMyTabSheet*>(f->VisibilitySheet);
            f->PageControl1->setCurrentIndex(index);
            QApplication::processEvents();
            page->Control->repaint();
            ASSERT_GT(page->FrameCount, 0);
            const double cw = page->Control->width(), ch = page->Control->height();
            const double left = -cw * page->ScaleX / 2 - page->Translatex;
            const double right = cw * page->ScaleX / 2 - page->Translatex;
            EXPECT_LE(left, 0);
            EXPECT_GE(right, end);
            // Fitted, not lost in a far view: the road takes most of the width.
            EXPECT_LT(right - left, 1.3 * end);
            const double bottom = -ch * page->ScaleY / 2 - page->Translatey;
            EXPECT_LE(bottom, 0);
            // Lit pixels above the band rows at both ends of the page.
            const QImage image = page->Control->grab().toImage();
            const int top = image.height() - 140;
            int leftLit = 0, rightLit = 0;
            for (int y = 0; y < top; ++y)
                for (int x = 0; x < image.width(); ++x)
                    if ((image.pixel(x, y) & 0xFFFFFF) != 0) {
                        leftLit += x < image.width() / 4;
                        rightLit += x >= image.width() * 3 / 4;
                    }
            EXPECT_GT(leftLit, 20);
            EXPECT_GT(rightLit, 20);
        }
    }
}

// The needed sight distance was drawn dark brown (0x58, 0x40, 0) on the
// black page; the page shows its linear colours through the display gamma as
// the program's other views do, so that every curve reads on black.
TEST_F(SafetyWindow, TheNeededSightDistanceReadsOnTheBlackPage)
{
    auto f = Open(Road.get(), Grade, 1366, 768);
    f->PageControl1->setCurrentIndex(3);
    QApplication::processEvents();
    TVisibilityTabSheet& sheet = *f->VisibilitySheet;
    struct TCase {
        const char* Name;
        TVisibilityViewSwitches View;
    };
    const TCase cases[] = {
        {"needed", {false, false, false, true, false}},
        {"needed times the factor", {false, false, false, false, true}},
        {"available on plan", {true, false, false, false, false}},
        {"available on the profile", {false, true, false, false, false}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        sheet.View = c.View;
        sheet.Control->repaint();
        const QImage image = sheet.Control->grab().toImage();
        int brightest = 0, lit = 0;
        for (int y = 0; y < image.height() - 140; ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb p = image.pixel(x, y);
                const int v = std::max({qRed(p), qGreen(p), qBlue(p)});
                lit += v > 0;
                brightest = std::max(brightest, v);
            }
        EXPECT_GT(lit, 100);
        EXPECT_GE(brightest, 128);
    }
}

// Each sight-distance row placed its texts where they fitted beside its own
// last one, so under a chainage stood the value of another station (up to
// 26 m off on a crest). Every value stands under the chainage of its
// station, read here against the curve's own nodes, opened and zoomed in
// F5 twice, both sides shown.
TEST_F(SafetyWindow, ASightDistanceStandsUnderTheChainageOfItsOwnStation)
{
    auto f = Open(Road.get(), Grade, 1366, 768);
    f->activateWindow();
    f->PageControl1->setCurrentIndex(3);
    QApplication::processEvents();
    QTest::mouseClick(f->cmdBothSides, Qt::LeftButton);
    QApplication::processEvents();
    TVisibilityTabSheet& sheet = *f->VisibilitySheet;
    ASSERT_TRUE(sheet.LeftSide && sheet.RightSide);
    const double s0 = Road->StartKilometer();
    for (int zoom : {0, 2}) {
        SCOPED_TRACE(zoom);
        for (int i = 0; i < zoom; ++i)
            QTest::keyClick(f.get(), Qt::Key_F5);
        sheet.Control->repaint();
        ASSERT_TRUE(sheet.Stripes);
        const TStripe& stations = *sheet.Stripes->StripeByCode(2);
        ASSERT_GT(stations.Written.size(), 5u);
        int rows = 0;
        for (int32_t code : {21, 22, 23, 24, 25, 26}) {
            const auto& row = dynamic_cast<const TVisibilityStripe&>(*sheet.Stripes->StripeByCode(code));
            SCOPED_TRACE(code);
            ASSERT_TRUE(row.CanDraw());
            const std::vector<TCurveNodeValue> nodes = CurveNodeValues(*row.Curve());
            ++rows;
            EXPECT_GT(row.Written.size(), 5u);
            for (const TStripeText& t : row.Written) {
                const auto under = std::find_if(stations.Written.begin(), stations.Written.end(),
                                                [&](const TStripeText& c) { return c.X0 == t.X0; });
                ASSERT_NE(under, stations.Written.end()) << t.Text << " at " << t.X0;
                const double station = std::stod(under->Text) - s0;
                // The distance there, by hand between the nodes around it.
                size_t b = 1;
                while (b + 1 < nodes.size() && nodes[b].X < station)
                    ++b;
                const TCurveNodeValue &p = nodes[b - 1], &q = nodes[b];
                if (p.Invalid || q.Invalid)
                    continue;
                const double value = p.Y + (q.Y - p.Y) * (station - p.X) / (q.X - p.X);
                EXPECT_NEAR(std::stod(t.Text), value, 0.0051) << "under " << under->Text;
            }
        }
        EXPECT_EQ(rows, 6);
    }
}

// F2 offered the display options on the V85 page too, and a curve switched
// off was still drawn.
TEST_F(SafetyWindow, F2ChoosesTheCurvesTheSightDiagramDraws)
{
    auto f = Open(Road.get(), Grade);
    f->activateWindow();
    f->PageControl1->setCurrentIndex(3);
    TVisibilityTabSheet& sheet = *f->VisibilitySheet;
    sheet.Translatex = -500;
    const int all = LitPixels(sheet);
    ASSERT_GT(all, 1000);
    f->PageControl1->setCurrentIndex(2);
    QApplication::processEvents();
    QTimer::singleShot(0, [] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            for (const char* name : {"chkOrzAvailVisLength", "chkLseAvailVisLength", "chkTtlAvailVisLength",
                                     "chkNeededVisLengthMul"})
                d->findChild<QCheckBox*>(name)->setChecked(false);
            d->findChild<QPushButton*>("cmdOK")->click();
        }
    });
    QTest::keyClick(f.get(), Qt::Key_F2);
    EXPECT_TRUE(sheet.View.ViewNeeded);
    EXPECT_FALSE(sheet.View.ViewOrzAvail || sheet.View.ViewLseAvail || sheet.View.ViewTtlAvail ||
                 sheet.View.ViewNeededMul);
    f->PageControl1->setCurrentIndex(3);
    const int needed = LitPixels(sheet);
    EXPECT_GT(needed, 0);
    EXPECT_LT(needed, all);
    sheet.View.ViewNeeded = false;
    EXPECT_EQ(LitPixels(sheet), 0);
}

TEST_F(SafetyWindow, TheProfileTableListsEveryVertexAndTheEndsGetNoMinimum)
{
    auto f = Open(Road.get(), Grade);
    ASSERT_NE(f->MhkoGrid, nullptr);
    kesgrid::TWorkGrid& g = *f->MhkoGrid;
    ASSERT_EQ(g.RowCount(), 6);
    ASSERT_EQ(g.ColCount(), 4);
    EXPECT_EQ(g.Cells(1, 0)->Text(), "Ακτίνα R (m)");
    EXPECT_EQ(g.Cells(1, 2)->Text(), "3000.000");
    for (int row : {1, 5}) {
        EXPECT_EQ(g.Cells(2, row)->Text(), "");
        EXPECT_EQ(g.Cells(3, row)->Text(), "");
    }
    // Crests at 300 and 1100 get min Hk, the sag at 700 min Hw.
    for (auto [row, col] : {std::pair{2, 2}, {3, 3}, {4, 2}}) {
        EXPECT_NE(g.Cells(col, row)->Text(), "") << row;
        EXPECT_EQ(g.Cells(5 - col, row)->Text(), "") << row;
    }
}

// The side chosen on the sight-distance page survived a page change, and
// the commands of that page were enabled on the tables.
TEST_F(SafetyWindow, APageChangeEnablesTheSightCommandsOnlyThereAndReturnsToTheRightSide)
{
    auto f = Open(Road.get(), Grade);
    struct TCase {
        int Page;
        bool Sight, Preview;
    };
    for (const TCase c : {TCase{0, false, true}, {1, false, true}, {2, false, false}, {3, true, true}}) {
        SCOPED_TRACE(c.Page);
        f->PageControl1->setCurrentIndex(c.Page);
        for (QToolButton* b : {f->cmdLeftSide, f->cmdRightSide, f->cmdBothSides, f->cmdVisibilityPrintSettings,
                               f->cmdViewSettings, f->cmdPercent, f->cmdDXFout})
            EXPECT_EQ(b->isEnabled(), c.Sight) << b->objectName().toStdString();
        EXPECT_EQ(f->cmdPreview->isEnabled(), c.Preview);
    }
    f->cmdLeftSide->click();
    EXPECT_TRUE(f->LeftSide);
    EXPECT_FALSE(f->RightSide);
    f->VisibilitySheet->RenderScene();
    EXPECT_TRUE(f->VisibilitySheet->Stripes->StripeByCode(22)->Visible);
    EXPECT_FALSE(f->VisibilitySheet->Stripes->StripeByCode(21)->Visible);
    f->PageControl1->setCurrentIndex(2);
    f->PageControl1->setCurrentIndex(3);
    EXPECT_TRUE(f->cmdRightSide->isChecked());
    EXPECT_TRUE(f->RightSide);
    EXPECT_FALSE(f->LeftSide || f->BothSides);
    f->VisibilitySheet->RenderScene();
    for (int code : {21, 23, 25, 2})
        EXPECT_TRUE(f->VisibilitySheet->Stripes->StripeByCode(code)->Visible) << code;
    for (int code : {22, 24, 26})
        EXPECT_FALSE(f->VisibilitySheet->Stripes->StripeByCode(code)->Visible) << code;
    f->cmdBothSides->click();
    EXPECT_TRUE(f->VisibilitySheet->LeftSide && f->VisibilitySheet->RightSide);
}

TEST_F(SafetyWindow, ThreeWheelStepsTowardsTheUserScaleBothAxesBy1728)
{
    auto f = Open(Road.get(), Grade);
    for (TMyTabSheet* page : {static_cast<TMyTabSheet*>(f->V85Sheet), static_cast<TMyTabSheet*>(f->VisibilitySheet)}) {
        f->PageControl1->setCurrentWidget(page);
        QApplication::processEvents();
        // From the scale of the opened page on, as from 1.
        ASSERT_TRUE(page->Fitted);
        page->ScaleX = page->ScaleY = 1;
        page->Translatex = page->Translatey = 0;
        const int frames = page->FrameCount;
        const QPointF p(50, 50);
        for (int i = 0; i < 3; ++i) {
            QWheelEvent e(p, page->Control->mapToGlobal(p), {}, {0, -120}, Qt::NoButton, {}, Qt::NoScrollPhase,
                          false);
            QApplication::sendEvent(page->Control, &e);
        }
        EXPECT_NEAR(page->ScaleX, 1.728, 1e-12);
        EXPECT_NEAR(page->ScaleY, 1.728, 1e-12);
        QApplication::processEvents();
        EXPECT_GT(page->FrameCount, frames);
        QWheelEvent away(p, page->Control->mapToGlobal(p), {}, {0, 120}, Qt::NoButton, {}, Qt::NoScrollPhase, false);
        QApplication::sendEvent(page->Control, &away);
        EXPECT_NEAR(page->ScaleY, 1.44, 1e-12);
        page->ZoomInX();
        EXPECT_NEAR(page->ScaleX, 1.728, 1e-12);
        EXPECT_NEAR(page->ScaleY, 1.44, 1e-12);
        // A right-button drag pans by the pointer's move in world units.
        const auto mouse = [&](QEvent::Type t, QPointF at, Qt::MouseButton b, Qt::MouseButtons bs) {
            QMouseEvent e(t, at, page->Control->mapToGlobal(at), b, bs, Qt::NoModifier);
            QApplication::sendEvent(page->Control, &e);
        };
        mouse(QEvent::MouseButtonPress, {100, 100}, Qt::RightButton, Qt::RightButton);
        mouse(QEvent::MouseMove, {110, 90}, Qt::NoButton, Qt::RightButton);
        mouse(QEvent::MouseButtonRelease, {110, 90}, Qt::RightButton, Qt::NoButton);
        mouse(QEvent::MouseMove, {200, 200}, Qt::NoButton, Qt::NoButton);
        EXPECT_NEAR(page->Translatex, 10 * 1.728, 1e-9);
        EXPECT_NEAR(page->Translatey, 10 * 1.44, 1e-9);
    }
}

// A page zoomed until its world window lost every digit, and its band rows
// walking the road metre by metre for each text.
TEST_F(SafetyWindow, ZoomStopsAtTheLargestAndSmallestScales)
{
    auto f = Open(Road.get(), Grade);
    f->PageControl1->setCurrentIndex(3);
    TVisibilityTabSheet& page = *f->VisibilitySheet;
    // From one unit a pixel, not from the opening fit.
    page.Fitted = true;
    for (int i = 0; i < 400; ++i)
        page.ZoomIn();
    EXPECT_LE(page.ScaleX, 1e4);
    EXPECT_GT(page.ScaleX, 1e4 / 1.2);
    EXPECT_DOUBLE_EQ(page.ScaleX, page.ScaleY);
    page.RenderScene();
    for (int i = 0; i < 800; ++i)
        page.ZoomOutX();
    EXPECT_GE(page.ScaleX, 1e-5);
    EXPECT_LT(page.ScaleX, 1.2e-5);
    page.RenderScene();
    for (int i = 0; i < 800; ++i)
        page.ZoomOut();
    // The X scale at its end holds the Y scale too.
    EXPECT_LT(page.ScaleX, 1.2e-5);
    EXPECT_GT(page.ScaleY, 1e3);
}

// The share message that checked only the right curve and named 1.3
// whatever the road's multiplier.
TEST_F(SafetyWindow, TheShareReportsTheDirectionErrorAndTheChosenSidesRatio)
{
    auto f = Open(Road.get(), Grade);
    f->PageControl1->setCurrentIndex(3);
    f->cmdBothSides->click();
    f->cmdPercent->click();
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].Kind, TMsgKind::Error);
    EXPECT_EQ(Messages[0].Text, "Θα πρέπει να επιλέξετε μία από τις δύο κατευθύνσεις κίνησης");
    Road->Options.NeededVisLengthMul = 1.5;
    f->cmdLeftSide->click();
    f->cmdPercent->click();
    ASSERT_EQ(Messages.size(), 2u);
    EXPECT_EQ(Messages[1].Kind, TMsgKind::Information);
    EXPECT_NE(Messages[1].Text.find("(τέλος προς αρχη)"), std::string::npos) << Messages[1].Text;
    EXPECT_NE(Messages[1].Text.find(" 1.5 "), std::string::npos) << Messages[1].Text;
    EXPECT_NE(Messages[1].Text.find(FixedText(100 * Road->AvailToNeededRatioL, 2)), std::string::npos);
    Road->TtlAvailableVisLengthL.reset();
    f->cmdPercent->click();
    ASSERT_EQ(Messages.size(), 3u);
    EXPECT_EQ(Messages[2].Text, "Θα πρέπει να γίνει υπολογισμός του διαθέσιμου μήκους ορατότητας");
}

TEST_F(SafetyWindow, ThePreviewShowsTheTableOrTheSightPrintOfTheChosenSides)
{
    auto f = Open(Road.get(), Grade);
    for (int page : {0, 1}) {
        f->PageControl1->setCurrentIndex(page);
        f->cmdPreview->click();
        ASSERT_EQ(Shown.size(), 1u);
        EXPECT_EQ(Shown[0].Kind, "grid");
        EXPECT_EQ(Shown[0].Grid, page == 0 ? f->Grid : f->MhkoGrid);
        Shown.clear();
    }
    f->PageControl1->setCurrentIndex(3);
    auto& job = dynamic_cast<TVisibilityPrint&>(*Road->GetVisibilityPrint());
    for (auto [button, left, right] : {std::tuple{f->cmdLeftSide, true, false}, {f->cmdRightSide, false, true},
                                       {f->cmdBothSides, true, true}}) {
        button->click();
        f->cmdPreview->click();
        ASSERT_EQ(Shown.size(), 1u);
        EXPECT_EQ(Shown[0].Kind, "print");
        EXPECT_EQ(job.PrintL, left);
        EXPECT_EQ(job.PrintR, right);
        Shown.clear();
    }
    f->cmdVisibilityPrintSettings->click();
    ASSERT_EQ(Shown.size(), 1u);
    EXPECT_EQ(Shown[0].Kind, "prefs");
}

TEST_F(SafetyWindow, TheDxfButtonWritesTheDiagramAndKeepsThePrintScale)
{
    const TPath saved = CommonResourcesFolder;
    CommonResourcesFolder = VIALTRO_DXF_TEMPLATES;
    const fs::path file = fs::temp_directory_path() / ("safety_" + std::to_string(getpid()) + ".dxf");
    auto f = Open(Road.get(), Grade);
    f->PageControl1->setCurrentIndex(3);
    f->PickDxfFile = [&] { return file.string(); };
    auto& job = dynamic_cast<TVisibilityPrint&>(*Road->GetVisibilityPrint());
    ASSERT_TRUE(job.PreparePages()) << job.Message;
    const double scaleY = job.PrintScaleY;
    const int32_t pages = job.PageCount();
    EXPECT_GT(scaleY, 0);
    f->cmdDXFout->click();
    CommonResourcesFolder = saved;
    // The export drew at its own scale and gave the print its own back.
    EXPECT_EQ(job.PrintScaleY, scaleY);
    EXPECT_EQ(job.PageCount(), pages);
    ASSERT_EQ(Messages.size(), 1u) << Messages[0].Text;
    EXPECT_EQ(Messages[0].Kind, TMsgKind::Information);
    ASSERT_TRUE(fs::exists(file));
    // A CAD program's reading (ezdxf): a sound file whose model space holds
    // the diagram's line work and texts.
    const std::string python = vialtro::testing::PythonWith("ezdxf");
    ASSERT_FALSE(python.empty()) << "python3 with ezdxf is missing (scripts/install-deps.sh installs python3-ezdxf)";
    int status = 0;
    const std::string audit = vialtro::testing::Shell(python + " -m ezdxf audit '" + file.string() + "'", status);
    EXPECT_EQ(status, 0) << audit;
    EXPECT_NE(audit.find("No errors found"), std::string::npos) << audit;
    const std::string kinds = vialtro::testing::Shell(
        python + " -c \"import ezdxf,sys; d=ezdxf.readfile(sys.argv[1]); k={e.dxftype() for e in d.modelspace()}; "
                 "t=[e for e in d.modelspace() if e.dxftype() in ('TEXT', 'MTEXT')]; "
                 "print(sorted(k)); print('empty', sum(1 for e in t if not (e.dxf.text if e.dxftype() == 'TEXT' "
                 "else e.plain_text()).strip()))\" '" + file.string() + "'",
        status);
    EXPECT_EQ(status, 0) << kinds;
    EXPECT_TRUE(kinds.find("LINE") != std::string::npos || kinds.find("POLYLINE") != std::string::npos) << kinds;
    EXPECT_NE(kinds.find("TEXT"), std::string::npos) << kinds;
    EXPECT_NE(kinds.find("empty 0"), std::string::npos) << kinds;
    fs::remove(file);
    // Cancelled: nothing written, nothing said.
    f->PickDxfFile = [] { return std::string(); };
    f->cmdDXFout->click();
    EXPECT_EQ(Messages.size(), 1u);
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(job.PrintScaleY, scaleY);
}

// Greek letters of a text, the mathematical symbols of the table's headers
// (sum and difference, which English tables use too) taken out.
bool HasGreek(QString Text)
{
    Text.remove(QString::fromUtf8("ΣL")).remove(QString::fromUtf8("ΔfR"));
    for (QChar c : Text)
        if ((c.unicode() >= 0x0370 && c.unicode() <= 0x03FF) || (c.unicode() >= 0x1F00 && c.unicode() <= 0x1FFF))
            return true;
    return false;
}

// Greek left in the English window, or a caption cut at the smallest
// screen the program supports.
TEST_F(SafetyWindow, TheFourPagesInEnglishMatchTheirPicturesAndFitTheSmallScreen)
{
    const TTranslationFile table = ReadTranslationFile(VIALTRO_I18N_TABLE);
    SetTranslations(table.Entries, table.Present);
    SetTranslationLanguages("EL", "EN");
    struct TRestore {
        ~TRestore()
        {
            SetTranslationLanguages("EL", "EL");
            FreeTranslations();
        }
    } restore;
    for (int i = 0; i < Road->PICount(); ++i)
        Road->iPI(i)->TopLabel = "P" + std::to_string(i + 1);
    const char* names[] = {"safety_plan", "safety_profile", "safety_v85", "safety_visibility"};
    for (auto [w, h, golden] : {std::tuple{1600, 1000, true}, {1366, 768, false}}) {
        auto f = Open(Road.get(), Grade, w, h);
        for (int page = 0; page < 4; ++page) {
            SCOPED_TRACE(std::to_string(w) + " page " + std::to_string(page));
            f->PageControl1->setCurrentIndex(page);
            QApplication::processEvents();
            EXPECT_FALSE(HasGreek(f->windowTitle()));
            for (QWidget* wgt : f->findChildren<QWidget*>()) {
                if (!wgt->isVisible())
                    continue;
                const std::string name = wgt->objectName().toStdString();
                EXPECT_FALSE(HasGreek(wgt->toolTip())) << name;
                if (auto* b = qobject_cast<QAbstractButton*>(wgt)) {
                    EXPECT_FALSE(HasGreek(b->text())) << name;
                    EXPECT_LE(b->fontMetrics().horizontalAdvance(b->text()), b->width()) << name;
                    EXPECT_TRUE(f->rect().contains(QRect(b->mapTo(f.get(), QPoint(0, 0)), b->size()))) << name;
                }
                if (auto* l = qobject_cast<QLabel*>(wgt)) {
                    EXPECT_FALSE(HasGreek(l->text())) << name;
                }
            }
            QTabBar* tabs = f->PageControl1->tabBar();
            for (int t = 0; t < tabs->count(); ++t) {
                EXPECT_FALSE(HasGreek(tabs->tabText(t)));
                EXPECT_LE(tabs->fontMetrics().horizontalAdvance(tabs->tabText(t)), tabs->tabRect(t).width());
            }
            for (kesgrid::TWorkGrid* g : {f->Grid, f->MhkoGrid})
                for (int32_t r = 0; r < g->RowCount(); ++r)
                    for (int32_t c = 0; c < g->ColCount(); ++c) {
                        kesgrid::TCellData* cell = g->Cells(c, r);
                        EXPECT_FALSE(HasGreek(QString::fromStdString(cell->Text()))) << c << "," << r;
                        if (!cell->IsMultiCell()) {
                            EXPECT_LE(g->CalcCellWidth(c, r), g->ColWidth(c)) << c << "," << r;
                        }
                    }
            for (TStripes* rows : {static_cast<TStripes*>(f->V85Sheet->Stripes.get()),
                                   static_cast<TStripes*>(f->VisibilitySheet->Stripes.get())})
                if (rows) {
                    for (int32_t i = 0; i < rows->CountStripes(); ++i)
                        EXPECT_FALSE(HasGreek(QString::fromStdString(rows->iStripe(i)->Caption)));
                }
            if (golden) {
                if (TMyTabSheet* sheet = page == 2 ? static_cast<TMyTabSheet*>(f->V85Sheet)
                                         : page == 3 ? static_cast<TMyTabSheet*>(f->VisibilitySheet)
                                                     : nullptr) {
                    // The diagram from the road's start, a little from the left edge,
                    // at one unit a pixel.
                    sheet->ScaleX = sheet->ScaleY = 1;
                    sheet->Translatex = -700;
                    sheet->Translatey = page == 2 ? -60 : -250;
                    sheet->Control->repaint();
                }
                EXPECT_TRUE(vialtro::testing::WidgetMatchesGolden(*f, names[page]));
            }
        }
    }
}

}  // namespace
}  // namespace vialtro::sight

// The mandatory points table: numbers refused or shown with 3 decimals,
// stations with the start chainage, rows inserted and deleted, incomplete
// rows blocking "Εντάξει", nothing written before it; and its picture.
#include "profile/ui/mandatory_points_form.h"
#include "core/tests/test_folders.h"

#include "core/message_box.h"
#include "core/translate.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/road_set.h"
#include "profile/model/lse.h"
#include "profile/model/mandatory_point.h"
#include "profile/ui/lse_form.h"

#include <QImage>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace vialtro;

namespace {

// The road starts at 1000, so a station shown as 1250 is a point stored at X 250. The difference
// lets the tests see whether the start chainage is added and taken off.
struct TProfile {
    TProject Project;
    TLse Lse{&Project};
    TRoadSet* Set = nullptr;
    TProfile()
    {
        Set = Project.Manager->AddRoadSet(-1);
        Lse.SetRoadSetId(Set->Id);
        Set->Options.StartKilometer = 1000;
    }
    // Xth is the station with the start chainage in it: Point(1100, ...) gives a point whose X()
    // is 100. The pointer returned is the one the list holds.
    TMandatoryPoint* Point(double Xth, double Y, const std::string& Name)
    {
        TMandatoryPoint* p = Lse.MandatoryPoints.Add(Xth, Y);
        p->fCaption = Name;
        return p;
    }
};

// Keeps the texts of the messages in the order they came and answers each with 0. The previous
// handler returns with the destructor, so an object of this type should not outlive its test.
struct TMessages {
    std::vector<std::string> Shown;
    TMessageBoxHandler Old;
    TMessages()
    {
        Old = SetMessageBoxHandler([this](const TMessageRequest& r) {
            Shown.push_back(r.Text);
            return 0;
        });
    }
    ~TMessages() { SetMessageBoxHandler(Old); }
};

// A cell that was never filled has no item at all; it reads here as empty text, the same as a
// cleared one.
std::string Text(const TfrmMandatoryPoints& f, int r, int c)
{
    const QTableWidgetItem* item = f.grd->item(r, c);
    return item ? item->text().toStdString() : std::string();
}

void Type(TfrmMandatoryPoints& f, int r, int c, const char* text)
{
    // The cell is made current first, as it would be for a user, because the form moves on from
    // the current cell once a number is accepted.
    f.grd->setCurrentCell(r, c);
    if (!f.grd->item(r, c))
        f.grd->setItem(r, c, new QTableWidgetItem);
    // Changing the text is what makes the form check it; on return the cell may already be emptied
    // or rewritten with three decimals.
    f.grd->item(r, c)->setText(QString::fromUtf8(text));
}

}  // namespace

TEST(MandatoryPoints, NumbersUseTheDotAndStationsCarryTheStartChainage)
{
    TProfile p;
    TMessages m;
    TfrmMandatoryPoints f;
    f.SetLse(&p.Lse);
    // A decimal comma is refused with a message and the cell emptied; it is not read as 12 or as
    // 125.
    Type(f, 0, 1, "12,5");
    ASSERT_EQ(m.Shown.size(), 1u);
    EXPECT_EQ(m.Shown[0], TranslateText("Πρέπει να εισάγετε αριθμό"));
    EXPECT_EQ(Text(f, 0, 1), "");
    Type(f, 0, 1, "12.5");
    EXPECT_EQ(Text(f, 0, 1), "12.500");
    // The accepted station moves the cursor on to the elevation.
    EXPECT_EQ(f.grd->currentColumn(), 2);
    Type(f, 0, 1, "1250");
    Type(f, 0, 2, "300.25");
    EXPECT_EQ(p.Lse.MandatoryPoints.Count(), 0) << "nothing before OK";
    Type(f, 0, 3, "Γέφυρα");
    EXPECT_EQ(f.grd->rowCount(), 2) << "a name in the last row adds one";
    // The new empty row is not complete.
    EXPECT_FALSE(f.Confirm());
    EXPECT_EQ(m.Shown.back(), TranslateText("Πρέπει να δώσετε όνομα στο υποχρεωτικό σημείο"));
    // The refused confirmation leaves the cursor on the faulty row.
    EXPECT_EQ(f.grd->currentRow(), 1);
    EXPECT_EQ(p.Lse.MandatoryPoints.Count(), 0);
    // Works on the current row, which is the empty one the refusal has just selected; the filled
    // row 0 stays.
    f.DeleteRow();
    ASSERT_TRUE(f.Confirm());
    ASSERT_EQ(p.Lse.MandatoryPoints.Count(), 1);
    const TMandatoryPoint& q = *p.Lse.MandatoryPoints[0];
    // 1250 typed less the start at 1000. The table opened again below adds it back and shows
    // 1250.000.
    EXPECT_EQ(q.X(), 250);
    EXPECT_EQ(q.Y(), 300.25);
    EXPECT_EQ(q.fCaption, "Γέφυρα");
    TfrmMandatoryPoints again;
    again.SetLse(&p.Lse);
    EXPECT_EQ(Text(again, 0, 1), "1250.000");
}

TEST(MandatoryPoints, MissingStationOrElevationBlocksTheConfirmation)
{
    struct Case {
        const char *station, *elevation, *message;
        int column;
    };
    // One field is missing in each case; the column is where the cursor has to land, 1 for the
    // station and 2 for the elevation.
    for (const Case& c : {Case{"", "5", "Πρέπει να δώσετε χιλιομετρική θέση για το υποχρεωτικό σημείο", 1},
                          Case{"1010", "", "Πρέπει να δώσετε υψόμετρο για το υποχρεωτικό σημείο", 2}}) {
        TProfile p;
        TMessages m;
        TfrmMandatoryPoints f;
        f.SetLse(&p.Lse);
        // An empty text stands for a field left alone, so its cell is not touched at all.
        if (*c.station)
            Type(f, 0, 1, c.station);
        if (*c.elevation)
            Type(f, 0, 2, c.elevation);
        f.grd->setItem(0, 3, new QTableWidgetItem("Α"));
        // A name in the last row brings a new empty row; cutting back to one row leaves the
        // incomplete row 0 as the one to be judged.
        f.grd->setRowCount(1);
        EXPECT_FALSE(f.Confirm());
        EXPECT_EQ(m.Shown.back(), TranslateText(c.message));
        EXPECT_EQ(f.grd->currentColumn(), c.column);
        EXPECT_EQ(p.Lse.MandatoryPoints.Count(), 0);
    }
}

// An empty table confirms without writing; the only row deleted takes its
// point; a row inserted above a point adds one and keeps the other.
TEST(MandatoryPoints, InsertAndDeleteRowsWriteOnlyOnConfirmation)
{
    {
        TProfile p;
        TfrmMandatoryPoints f;
        f.SetLse(&p.Lse);
        // The blank row of a fresh table does not count as an incomplete point, unlike the empty
        // row left after a filled one in the first test.
        EXPECT_TRUE(f.Confirm());
        EXPECT_EQ(p.Lse.MandatoryPoints.Count(), 0);
    }
    {
        TProfile p;
        p.Point(1100, 10, "A");
        TfrmMandatoryPoints f;
        f.SetLse(&p.Lse);
        f.grd->setCurrentCell(0, 1);
        QKeyEvent del(QEvent::KeyPress, Qt::Key_D, Qt::ControlModifier);
        // sendEvent returns after the table has handled the key, so the result can be checked at
        // once.
        QCoreApplication::sendEvent(f.grd, &del);
        // The table keeps one blank row to type in even when its last point goes.
        EXPECT_EQ(f.grd->rowCount(), 1);
        EXPECT_EQ(Text(f, 0, 1), "");
        EXPECT_EQ(p.Lse.MandatoryPoints.Count(), 1) << "kept until OK";
        EXPECT_TRUE(f.Confirm());
        EXPECT_EQ(p.Lse.MandatoryPoints.Count(), 0);
    }
    {
        TProfile p;
        // Kept to check identity: confirming must update this very object and not replace it with
        // an equal one.
        TMandatoryPoint* old = p.Point(1100, 10, "A");
        TfrmMandatoryPoints f;
        f.SetLse(&p.Lse);
        f.grd->setCurrentCell(0, 1);
        QKeyEvent ins(QEvent::KeyPress, Qt::Key_I, Qt::ControlModifier);
        QCoreApplication::sendEvent(f.grd, &ins);
        ASSERT_EQ(f.grd->rowCount(), 2);
        EXPECT_EQ(Text(f, 1, 3), "A");
        Type(f, 0, 1, "1050");
        Type(f, 0, 2, "7");
        // Set straight on the item, so the inserted row must already have one in the name column.
        f.grd->item(0, 3)->setText("B");
        ASSERT_TRUE(f.Confirm());
        ASSERT_EQ(p.Lse.MandatoryPoints.Count(), 2);
        // The list does not follow the rows or the stations: the old point at 100 keeps index 0
        // and the new one at 50 comes after it, though its row is above.
        EXPECT_EQ(p.Lse.MandatoryPoints[0], old);
        EXPECT_EQ(old->X(), 100);
        EXPECT_EQ(old->fCaption, "A");
        EXPECT_EQ(p.Lse.MandatoryPoints[1]->X(), 50);
        EXPECT_EQ(p.Lse.MandatoryPoints[1]->fCaption, "B");
    }
}

TEST(MandatoryPoints, TheCommandIsRegistered)
{
    // Removed first, so that finding it below proves the registration and not some earlier one.
    LseCommands().erase("mi_EditMPoints");
    RegisterMandatoryPointsCommand();
    EXPECT_TRUE(LseCommands().count("mi_EditMPoints"));
    // Other tests expect the bare window without it.
    LseCommands().erase("mi_EditMPoints");
}

TEST(MandatoryPoints, LooksAsCommitted)
{
    TProfile p;
    p.Point(1100, 312.5, "Γέφυρα");
    p.Point(1240.25, 318, "Κόμβος");
    TfrmMandatoryPoints f;
    f.SetLse(&p.Lse);
    // The stored picture has this size; another one would differ in every run.
    f.resize(340, 240);
    f.show();
    const QImage picture = f.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QString file = QString(VIALTRO_TEST_DATA) + "/golden/mandatory_points.png";
    // Read before the comparison, so setting the variable accepts the present look as the new
    // reference.
    if (std::getenv("VIALTRO_UPDATE_GOLDEN"))
        picture.save(file, "PNG");
    const QImage expected = QImage(file).convertToFormat(QImage::Format_RGB32);
    // Without this a missing reference file would show up just as a picture that differs.
    EXPECT_FALSE(expected.isNull());
    if (expected != picture)
        picture.save(QString::fromStdString(vialtro::testing::OutputFolder().string()) + "/mandatory_points_actual.png");
    EXPECT_TRUE(expected == picture);
}

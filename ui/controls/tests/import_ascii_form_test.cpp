/*
 * Runs the import form on small files and checks its preview, its field mapping and the lines it
 * hands over. TImport sets the program-wide options, prepares the form and calls ReadOptions; a
 * test then changes the controls, and ReadAll goes through ImportBegin, ImportLine until it
 * returns false, and ImportEnd.
 */
#include "ui/controls/import_ascii_form.h"

#include "core/codepage.h"
#include "core/program_settings.h"
#include "core/tests/test_folders.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <fstream>

using namespace vialtro;

namespace {

struct TImport {
    // Declared before Form and so destroyed after it: the form goes first, then the folder holding
    // its file.
    vialtro::testing::TempFolder Tmp;
    TImportASCIIForm Form;
    explicit TImport(const std::string& Text, const TMandatorySet& Mandatory = {0, 1})
    {
        const auto path = Tmp.Path / "points.txt";
        std::ofstream(path, std::ios::binary) << Text;
        // The options are globals that the form can change, so each TImport resets them before
        // preparing its form.
        AsciiDelimiters = ",";
        AsciiDelimiters2.clear();
        AsciiMergeDelimiters = false;
        OemCharacterSet = 0;
        Form.PrepareImportForm(true, path.string(), "Σημεία", {"X", "Y", "Z", "Όνομα"}, Mandatory);
        Form.ReadOptions();
    }
    std::vector<std::vector<std::string>> ReadAll()
    {
        std::vector<std::vector<std::string>> rows;
        Form.ImportBegin();
        while (Form.ImportLine()) {
            std::vector<std::string> row;
            for (size_t k = 0; k < 4; ++k) {
                bool present = false;
                const std::string v = Form.FieldValue(k, present);
                // The marker tells a field without a value apart from one whose value is empty.
                row.push_back(present ? v : "<none>");
            }
            rows.push_back(row);
        }
        Form.ImportEnd();
        return rows;
    }
};

std::string Cell(QTableWidget* G, int R, int C)
{
    QTableWidgetItem* item = G->item(R, C);
    // A cell without an item counts as empty, so the tests need not tell the two apart.
    return item ? item->text().toStdString() : std::string();
}

}  // namespace

TEST(ImportAscii, ThePreviewShowsTheChosenLinesNumberedWithTheFieldTitles)
{
    std::string text;
    // The first value of each line is its line number, so the preview's first data column shows
    // which line was really read.
    for (int i = 1; i <= 500; ++i)
        text += std::to_string(i) + ",1,2\n";
    TImport t(text);
    EXPECT_EQ(Cell(t.Form.StringGrid1, 0, 0), "No");
    EXPECT_EQ(Cell(t.Form.StringGrid1, 0, 1), "▼ X");
    EXPECT_EQ(Cell(t.Form.StringGrid1, 100, 0), "100");
    EXPECT_EQ(Cell(t.Form.StringGrid1, 100, 1), "100");
    t.Form.edStartLine->setText("450");
    t.Form.edStopLine->setText("460");
    EXPECT_EQ(Cell(t.Form.StringGrid1, 1, 0), "450");
    EXPECT_EQ(Cell(t.Form.StringGrid1, 11, 0), "460");
    EXPECT_EQ(Cell(t.Form.StringGrid1, 12, 0), "");
    t.Form.edStartLine->setText("x");
    EXPECT_EQ(t.Form.FromLine, 1);
}

TEST(ImportAscii, MovingAFieldUnmapsTheOldOneAndAMandatoryGapDisablesOk)
{
    TImport t("1,2,3\n");
    t.Form.PickField(3, 0);  // X from the third file column
    // The mapping starts as {0, 1, 2, 3}. Grid column 3 is file column 2, counted from 0: X moves
    // there and Z, which had it, drops to -1.
    EXPECT_EQ(t.Form.ColIndexDef, (std::vector<int32_t>{2, 1, -1, 3}));
    EXPECT_EQ(Cell(t.Form.StringGrid1, 0, 1), "");
    EXPECT_EQ(Cell(t.Form.StringGrid1, 0, 3), "▼ X");
    t.Form.UpdateOkButton();
    EXPECT_TRUE(t.Form.OKButton->isEnabled());  // Z is optional
    t.Form.PickField(3, 1);                      // Y takes the third column: X unmapped
    t.Form.UpdateOkButton();
    EXPECT_FALSE(t.Form.OKButton->isEnabled());
}

TEST(ImportAscii, TheImportStopsAtThePhysicalLastLineAndSkipsEmptyLines)
{
    TImport t("1,2,3,a\n\n4,5,6,b\n7,8\n9,10,11,c\n");
    t.Form.edStopLine->setText("4");
    const auto rows = t.ReadAll();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"1", "2", "3", "a"}));
    EXPECT_EQ(rows[1], (std::vector<std::string>{"4", "5", "6", "b"}));
    // A short line never shows the values of the line before.
    EXPECT_EQ(rows[2], (std::vector<std::string>{"7", "8", "<none>", "<none>"}));
    EXPECT_EQ(t.Form.Count, 3);
}

TEST(ImportAscii, SeparatorsMergingAndLongOemFieldsFollowTheOptions)
{
    TImport t("  1   2\t3  \n");
    t.Form.chksemi->setChecked(false);
    t.Form.chkSpace->setChecked(true);
    t.Form.chkTab->setChecked(true);
    // With merging on, the leading blanks make no empty first column and the three spaces between
    // 1 and 2 count as one separator.
    t.Form.MergeDelimitersChk->setChecked(true);
    EXPECT_EQ(AsciiDelimiters, " \t");
    EXPECT_TRUE(AsciiMergeDelimiters);
    const auto rows = t.ReadAll();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0], "1");
    EXPECT_EQ(rows[0][2], "3");

    // The OEM conversion cuts nothing.
    TImport o(std::string(300, '\x80') + ",x\n");
    // Must follow the construction of o, which sets this back to 0; the preview is then refreshed
    // under the new setting.
    OemCharacterSet = 2;
    o.Form.RefreshPreview();
    const auto oem = o.ReadAll();
    ASSERT_EQ(oem.size(), 1u);
    // Counts characters, not bytes, because one converted character can take several bytes in
    // UTF-8.
    EXPECT_EQ(Utf8Length(oem[0][0]), 300u);
    OemCharacterSet = 0;
}

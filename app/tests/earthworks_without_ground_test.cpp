// The earthworks table of the sample's main road (Sections window, Print
// Earthworks Table) when some of its sections have no ground under them,
// at the road's start and end and in a gap in the middle: the batch said
// "there is no ground under them", yet the table, its preview and its
// workbook listed those sections as 0.00 m² and 0 m³, and the sections at
// the ground's edges took a full applicable length towards a station with
// no section. Each such row now shows the reason and no value, no length
// is carried towards it, and with mean areas nothing is summed between it
// and its neighbours. The workbook is read back by openpyxl, the text file
// by Python's csv and the printed table by pdftotext, and compared with
// the sections' own areas and stations.
#include "road_rooms.h"
#include "sample_window_fixture.h"

#include "core/message_box.h"
#include "core/tests/test_folders.h"
#include "core/translate.h"
#include "document/manager.h"
#include "document/road_set.h"
#include "document/undo.h"
#include "core/language.h"
#include "document/translation_file.h"
#include "sections/curve.h"
#include "sections/diatomh.h"
#include "sections/earthworks/ui/xom_command.h"
#include "sections/earthworks/ui/xom_form.h"
#include "sections/earthworks/xom_pinakas.h"
#include "sections/earthworks/xom_run.h"
#include "sections/project/sec_project_model.h"
#include "sections/sec_set.h"
#include "sections/section_index.h"
#include "sections/ui/dia_form.h"
#include "ui/tests/dialog_watch.h"
#include "ui/workwindow/section_commands.h"
#include "updates/road_update_hub.h"

#include <QAction>
#include <QPrinter>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iomanip>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace vialtro::testing {
namespace {

namespace fs = std::filesystem;

double Hundredths(double v) { return std::round(v * 100) / 100; }

struct EarthworksWithoutGround : SampleWindow {
    std::string SavedLanguage = CurrentLanguage;
    // The English sample in the English program, its translation table
    // loaded as the program loads it.
    EarthworksWithoutGround()
    {
        RegisterRoadRooms();
        RegisterXomPinakasCommand();
        const TTranslationFile table =
            ReadTranslationFile(fs::path(VIALTRO_BINARY_DIR) / "bin" / "Resources" / "Common" / "i18n.alf");
        SetTranslations(table.Entries, table.Present);
        SetTranslationLanguages("EL", "EN");
    }
    ~EarthworksWithoutGround() override
    {
        while (!MainFormList.empty())
            delete MainFormList.back();
        RoadServices().UpdateHub = nullptr;
        SectionCommands().erase("Εκτύπωση Πίνακα Χωματισμών");
        SectionCommands().erase("Εξαγωγή Πινάκα Χωματισμών");
        SetTranslationLanguages("EL", SavedLanguage);
        FreeTranslations();
    }
    // The road's sections window shown, and its Print Earthworks Table.
    QAction* EarthworksTableEntry(int32_t RoadSetId)
    {
        Form->tlbSecTag = RoadSetId;
        Form->Action("tlbSec")->trigger();
        PumpEvents();
        auto* window = dynamic_cast<TDiaForm*>(Form->CurrentWorkspace());
        return window ? window->findChild<QAction*>("btnPrintXom") : nullptr;
    }
};

// One section of the table, worked out from the sections themselves.
struct TExpected {
    std::string Station;
    bool Missing = false;
    double L = 0, Volume = 0;
};

TEST_F(EarthworksWithoutGround, SectionsWithoutGroundAreShownSoAndCarryNoVolume)
{
    ASSERT_NO_FATAL_FAILURE(OpenSample("Sample_EN.qzw"));
    TRoadSet* set = nullptr;
    for (const auto& s : Form->Project->Manager->RoadSets)
        if (s->Name == "Main alignment")
            set = s.get();
    ASSERT_NE(set, nullptr);
    auto* sec = dynamic_cast<TSecProjectModel*>(Form->Project->SecByRoadSetId(set->Id, false));
    ASSERT_NE(sec, nullptr);
    std::vector<TIndexItem*> entries;
    for (TIndexItem* e : sec->SecIndex)
        if (e->Diatomh && e->KmAA > UnsetKmAA / 2)
            entries.push_back(e);
    ASSERT_GT(entries.size(), 20u);
    // No ground under the first two sections, three in the middle and the
    // last: the ground ends at the road's start and end and has a gap.
    const int32_t n = static_cast<int32_t>(entries.size());
    const std::set<int32_t> stripped = {0, 1, n / 2 - 1, n / 2, n / 2 + 1, n - 1};
    for (int32_t i : stripped) {
        entries[static_cast<size_t>(i)]->Diatomh->Fys()->ClearPoints();
        entries[static_cast<size_t>(i)]->Diatomh->CalcOk = false;
    }
    for (TIndexItem* e : sec->SecIndex)
        e->Checked = true;
    const std::string reason = TranslateText("Χωρίς έδαφος κάτω από τη διατομή");

    TempFolder dir;
    int shown = 0;
    std::vector<std::string> faults;
    TEachShown<TD_XomForm> table([&](TD_XomForm& form) {
        ++shown;
        form.ShowMessages = false;
        TXomPinakas& t = *form.tXom;
        ASSERT_GT(t.XomSthles.Count(), 0);
        // The first column's area and volume sub-columns, where the sheet
        // has them.
        const TXomSthlhItem& column = *t.XomSthlh(0);
        int32_t areaAt = -1, volumeAt = -1;
        for (int32_t k = 0; k < column.Yposthles.Count(); ++k) {
            if (column.Yposthlh(k)->ypCode == 1 && areaAt < 0)
                areaAt = k;
            if (column.Yposthlh(k)->ypCode == 2 && volumeAt < 0)
                volumeAt = k;
        }
        ASSERT_GE(volumeAt, 0) << "the table shows the first column's volume";
        // Each run builds the table's columns again.
        const int32_t code = column.sCode;
        // The sections as the computation left them.
        entries.clear();
        for (TIndexItem* e : sec->SecIndex)
            if (e->Diatomh && e->KmAA > UnsetKmAA / 2)
                entries.push_back(e);
        ASSERT_EQ(static_cast<int32_t>(entries.size()), n);
        for (const bool byLengths : {true, false}) {
            SCOPED_TRACE(byLengths ? "applicable lengths" : "mean areas");
            form.SetMethodIndex(byLengths ? 1 : 0);
            // What the table must show, from the sections' areas and
            // stations: a section without ground has none; a length or a
            // mean reaches only towards sections that have ground.
            std::vector<TExpected> expected;
            double total = 0;
            for (int32_t i = 0; i < n; ++i) {
                const TDiatomh& d = *entries[static_cast<size_t>(i)]->Diatomh;
                TExpected e;
                char text[64];
                std::snprintf(text, sizeof text, "%.3f", d.GetKmPos());
                e.Station = text;
                e.Missing = d.HasNoGround();
                EXPECT_EQ(e.Missing, stripped.count(i) == 1) << d.Name();
                const auto area = [&](int32_t j) {
                    const TCalcedSthlh* v = CalcedValue(*entries[static_cast<size_t>(j)]->Diatomh, code);
                    const double a = v ? v->Embado + v->ePlus : 0;
                    return a <= 0.005 ? 0.0 : a;
                };
                const auto missing = [&](int32_t j) { return j >= 0 && j < n && stripped.count(j) == 1; };
                const auto km = [&](int32_t j) { return entries[static_cast<size_t>(j)]->Diatomh->GetKmPos(); };
                const double back = i > 0 && !missing(i - 1) ? Hundredths(km(i) - km(i - 1)) : 0;
                const double ahead = i + 1 < n && !missing(i + 1) ? Hundredths(km(i + 1) - km(i)) : 0;
                if (byLengths) {
                    e.L = (back + ahead) / 2;
                    e.Volume = Hundredths(Hundredths(area(i)) * e.L);
                } else {
                    e.Missing = e.Missing || missing(i - 1);  // nothing between them
                    e.Volume = i == 0 ? 0 : Hundredths(Hundredths((area(i) + area(i - 1)) / 2) * back);
                }
                if (!e.Missing)
                    total += e.Volume;
                expected.push_back(e);
            }
            const fs::path book = dir.Path / (byLengths ? "lengths.xlsx" : "means.xlsx");
            const fs::path text = dir.Path / (byLengths ? "lengths.csv" : "means.csv");
            const fs::path pdf = dir.Path / (byLengths ? "lengths.pdf" : "means.pdf");
            ASSERT_TRUE(form.ExportSpreadsheet(book));
            ASSERT_TRUE(form.ExportText(text));
            form.Printer->setOutputFormat(QPrinter::PdfFormat);
            form.Printer->setOutputFileName(QString::fromStdString(pdf.string()));
            ASSERT_TRUE(form.PrintTable(*form.Printer));
            const int32_t fixed = byLengths ? 4 : 3;
            const fs::path plan = dir.Path / "expected.tsv";
            {
                std::ofstream out(plan);
                out << std::fixed << std::setprecision(4);
                out << fixed << '\t' << fixed + 1 + volumeAt << '\t' << total << '\n';
                for (const TExpected& e : expected)
                    out << e.Station << '\t' << (stripped.count(static_cast<int32_t>(&e - expected.data())) ? 1 : 0)
                        << '\t' << (e.Missing ? 1 : 0) << '\t' << e.L << '\t' << e.Volume << '\n';
            }
            const fs::path script = dir.Path / "check.py";
            std::ofstream(script) << R"(import sys, csv, subprocess, openpyxl
book, text, pdf, plan, reason, by_lengths = sys.argv[1:7]
by_lengths = by_lengths == '1'
lines = open(plan, encoding='utf-8').read().splitlines()
fixed, vol_col, total = lines[0].split('\t')
fixed, vol_col, total = int(fixed), int(vol_col), float(total)
rows = []
for l in lines[1:]:
    st, no_ground, blank, L, V = l.split('\t')
    rows.append((st, no_ground == '1', blank == '1', float(L), float(V)))
faults = []
def fault(*a):
    faults.append(' '.join(str(x) for x in a))
# The workbook: two rows a section, the station on the first.
ws = openpyxl.load_workbook(book).active
def value(r, c):
    # A section's cell, on its first row or, outside the merged columns,
    # on its second (the last section, not merged, has its values on the
    # row of its name, the totals under it).
    v = ws.cell(r, c).value
    if v is not None or c == 3 or ws.cell(r + 1, 1).value is not None:
        return v
    return ws.cell(r + 1, c).value
at = {}
for r in range(12, ws.max_row + 1):
    b = ws.cell(r, 2).value
    if isinstance(b, (int, float)) and ws.cell(r, 1).value is not None:
        at['%.3f' % b] = r
if len(at) != len(rows):
    fault('workbook sections', len(at), 'expected', len(rows))
for st, no_ground, blank, L, V in rows:
    r = at.get(st)
    if r is None:
        fault('workbook has no row at', st)
        continue
    first = value(r, fixed + 1)
    if no_ground:
        if first != reason:
            fault('workbook', st, 'shows', repr(first), 'not the reason')
        for c in range(fixed + 2, ws.max_column + 1):
            if value(r, c) is not None:
                fault('workbook', st, 'shows', repr(value(r, c)), 'in column', c)
        if by_lengths and value(r, 4) is not None:
            fault('workbook', st, 'shows a length', value(r, 4))
    elif blank:
        for c in range(fixed + 1, ws.max_column + 1):
            if value(r, c) is not None:
                fault('workbook', st, 'shows', repr(value(r, c)), 'between it and a section without ground')
    else:
        if by_lengths and abs(value(r, 4) - L) > 0.0051:
            fault('workbook', st, 'length', value(r, 4), 'expected', L)
        if abs(value(r, vol_col) - V) > 0.011:
            fault('workbook', st, 'volume', value(r, vol_col), 'expected', V)
totals = [ws.cell(r, vol_col).value for r in range(12, ws.max_row + 1) if ws.cell(r, 1).value == ws.cell(ws.max_row, 1).value]
if not totals or abs(totals[-1] - total) > 0.05 * len(rows):
    fault('workbook total', totals, 'expected', total)
# The title rows above the table hold no built-in place-holder line
# ("1st Line Left" ...): the table's titles are the built-in ones.
for r in range(1, 7):
    for c in range(1, ws.max_column + 1):
        if ws.cell(r, c).value is not None:
            fault('workbook title row', r, 'holds', repr(ws.cell(r, c).value))
# The text file: one line a section, cells by column from 0.
with open(text, encoding='utf-8', newline='') as f:
    table = list(csv.reader(f, delimiter=';'))
seen = 0
for cells in table:
    if len(cells) <= fixed + 1:
        continue
    st = cells[2]
    match = [x for x in rows if x[0] == st]
    if not match or not cells[1]:
        continue
    seen += 1
    _, no_ground, blank, L, V = match[0]
    if no_ground:
        if cells[fixed + 1] != reason or any(cells[fixed + 2:]):
            fault('text file', st, cells[fixed + 1:])
    elif blank:
        if any(cells[fixed + 1:]):
            fault('text file', st, cells[fixed + 1:])
    elif abs(float(cells[vol_col]) - V) > 0.011:
        fault('text file', st, 'volume', cells[vol_col], 'expected', V)
if seen != len(rows):
    fault('text file sections', seen, 'expected', len(rows))
# The printed table: the reason once for each section without ground.
printed = subprocess.run(['pdftotext', '-layout', pdf, '-'], capture_output=True, text=True).stdout
count = printed.count(reason)
want = sum(1 for x in rows if x[1])
if count != want:
    fault('printed table shows the reason', count, 'times, expected', want)
for line in ('1st Line Left', '5th Line Right'):
    if line in printed:
        fault('printed table shows', repr(line))
print('\n'.join(faults))
sys.exit(1 if faults else 0)
)";
            const std::string command = "/usr/bin/python3 '" + script.string() + "' '" + book.string() + "' '" +
                                        text.string() + "' '" + pdf.string() + "' '" + plan.string() + "' '" +
                                        reason + "' " + (byLengths ? "1" : "0") + " > '" +
                                        (dir.Path / "faults.txt").string() + "' 2>&1";
            const int rc = std::system(command.c_str());
            std::ifstream said(dir.Path / "faults.txt");
            std::stringstream all;
            all << said.rdbuf();
            EXPECT_EQ(rc, 0) << all.str();
        }
        form.done(QDialog::Rejected);
    });
    QAction* print = EarthworksTableEntry(set->Id);
    ASSERT_TRUE(print && print->isEnabled());
    Messages.clear();
    Answers = {mrYes};  // compute the sections not computed first
    print->trigger();
    PumpEvents();
    Answers.clear();
    EXPECT_EQ(shown, 1) << "the table";
    std::string told;
    for (const TMessageRequest& m : Messages)
        told += m.Text + "\n";
    EXPECT_NE(told.find(TranslateText("δεν υπάρχει έδαφος κάτω από αυτές")), std::string::npos) << told;
}

// Cross Sections, Print Earthworks Table, "Mean areas", Calculate, close;
// opened again the window showed "Applicable lengths" and computed with
// them. It opens on the method last used.
TEST_F(EarthworksWithoutGround, TheEarthworksWindowKeepsMeanAreasWhenOpenedAgain)
{
    ASSERT_NO_FATAL_FAILURE(OpenSample("Sample_EN.qzw"));
    QAction* print = EarthworksTableEntry(Form->Project->Manager->RoadSets.front()->Id);
    ASSERT_TRUE(print && print->isEnabled());
    std::vector<int> shownWith;
    for (const int choose : {0, -1, 1, -1}) {
        TEachShown<TD_XomForm> table([&](TD_XomForm& form) {
            form.ShowMessages = false;
            shownWith.push_back(form.MethodIndex());
            if (choose >= 0) {
                form.MethodItems[choose]->click();
                EXPECT_TRUE(form.PreviewRun());
            }
            form.done(QDialog::Rejected);
        });
        Answers = {mrYes, mrYes, mrYes};
        print->trigger();
        PumpEvents();
        Answers.clear();
    }
    EXPECT_EQ(shownWith, (std::vector<int>{1, 0, 0, 1}));
}

// The earthworks table keeps its settings with the set, as Save writes it:
// what the window leaves there when closed with OK (a method chosen) is one
// step "Print Earthworks Table", whose Undo gives back the bytes Save wrote
// before and whose Redo the bytes after; the window given up with nothing
// calculated and the workbook of all roads keep nothing, and leave no step
// and no mark (the workbook added a table to every set with none, and the
// window wrote the settings it had shown back into the set).
TEST_F(EarthworksWithoutGround, TheTablesSettingsAreAStepAndALookOrAWorkbookNone)
{
    ASSERT_NO_FATAL_FAILURE(OpenSample("Sample_EN.qzw"));
    const int32_t road = Form->Project->Manager->RoadSets.front()->Id;
    QAction* print = EarthworksTableEntry(road);
    ASSERT_TRUE(print && print->isEnabled());
    auto* window = dynamic_cast<TDiaForm*>(Form->CurrentWorkspace());
    ASSERT_NE(window, nullptr);
    auto* set = dynamic_cast<TSecProjectModel*>(Form->Project->SecByRoadSetId(road, false));
    ASSERT_NE(set, nullptr);
    QAction* all = nullptr;
    for (QAction* a : window->findChildren<QAction*>())
        if (a->property("secCommand").toString() == QString::fromUtf8("Εξαγωγή Πινάκα Χωματισμών"))
            all = a;
    ASSERT_NE(all, nullptr);
    const fs::path workbook = Root / "all roads.xlsx";
    window->ChooseFile = [&](bool, const std::string&, const std::string&) { return workbook.string(); };
    struct TRow {
        const char* Name;
        std::function<void()> Run;
        bool Step;
    };
    const auto table = [&](int method, int result) {
        return [&, method, result] {
            TEachShown<TD_XomForm> shown([&](TD_XomForm& form) {
                form.ShowMessages = false;
                if (method >= 0)
                    form.MethodItems[method]->click();
                form.done(result);
            });
            // The sections not computed are left so.
            Answers = {mrNo};
            print->trigger();
            PumpEvents();
            Answers.clear();
        };
    };
    const int shownMethod = set->Xomatismoi->Count() > 0 && !set->Xomatismoi->Item(0)->MeEfMhkh ? 0 : 1;
    const std::vector<TRow> rows = {
        {"the window given up", table(1 - shownMethod, QDialog::Rejected), false},
        {"the window closed with OK, another method chosen", table(1 - shownMethod, QDialog::Accepted), true},
        {"the window closed with OK, nothing changed", table(-1, QDialog::Accepted), false},
        {"the workbook of all roads", [&] { all->trigger(); PumpEvents(); }, false},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        TUndo* undo = window->GetUndo();
        ASSERT_NE(undo, nullptr);
        Form->Project->MarkHistoriesSaved();
        Form->Project->ForceSave = false;
        const std::vector<TProject::TSavedBlock> before = Form->Project->SavedBlocks();
        const size_t steps = undo->UndoCaptions().size();
        row.Run();
        const std::vector<TProject::TSavedBlock> after = Form->Project->SavedBlocks();
        if (!row.Step) {
            EXPECT_TRUE(after == before) << "Save writes what it wrote before";
            EXPECT_EQ(undo->UndoCaptions().size(), steps);
            EXPECT_FALSE(Form->Project->Modified());
            continue;
        }
        EXPECT_FALSE(after == before) << "the settings are kept";
        ASSERT_EQ(undo->UndoCaptions().size(), steps + 1);
        EXPECT_EQ(undo->UndoCaptions().front(), "Print Earthworks Table");
        EXPECT_TRUE(Form->Project->Modified());
        Form->Action("mi_Undo")->trigger();
        PumpEvents();
        EXPECT_TRUE(Form->Project->SavedBlocks() == before) << "Undo gives back the earlier settings";
        EXPECT_FALSE(Form->Project->Modified());
        Form->Action("mi_Redo")->trigger();
        PumpEvents();
        EXPECT_TRUE(Form->Project->SavedBlocks() == after) << "Redo gives back the kept settings";
    }
    window->ChooseFile = nullptr;
    EXPECT_TRUE(fs::exists(workbook));
}

}  // namespace
}  // namespace vialtro::testing

// The corpus of tests/data/dxf_corpus.dxf (written by dxf_corpus.py with
// ezdxf): each entity kind the plan's DXF reader takes, with every group
// that places it, on a layer of its own. Imported through the plan window's
// menu, what the drawing holds is set beside ezdxf's own placement of the
// same entities (blocks taken apart by ezdxf, extrusions by its object
// coordinate systems), and again after the plan's export to DXF.
#include "plan/ui/oriz_form.h"
#include "plan/ui/tests/oriz_sample_fixture.h"

#include "core/message_box.h"
#include "core/outside_programs.h"
#include "core/tests/shell_output.h"
#include "graphics/drawing.h"
#include "graphics/drawing_circle.h"
#include "graphics/drawing_ellipse.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_line.h"
#include "graphics/drawing_point.h"
#include "graphics/drawing_string.h"
#include "graphics/drawing_vertex.h"
#include "plan/ui/dxf_in_form.h"
#include "terrain/terrain.h"
#include "terrain/terrain_point.h"
#include "terrain/terrain_set.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using vialtro::TDrawingCircle;
using vialtro::TDrawingEllipse;
using vialtro::TDrawingLine;
using vialtro::TDrawingPoint;
using vialtro::TDrawingString;

const fs::path CorpusFolder = fs::path(VIALTRO_TEST_DATA);

// A layer of the comparison: the points of ezdxf's placement, the
// program's, and the farthest either lies from the other (metres).
struct TCorpusRow {
    std::string Layer;
    long Reference = 0, Program = 0;
    double Distance = 0;
};

class DxfCorpus : public vialtro::testing::TOrizPrintingSampleTest {
protected:
    void SetUp() override
    {
        TOrizPrintingSampleTest::SetUp();
        OldBox = vialtro::SetMessageBoxHandler([this](const vialtro::TMessageRequest& r) {
            Boxes.push_back(r.Text);
            return static_cast<int>(vialtro::mrOk);
        });
        OldOpen = vialtro::SetOpenHandler([](const std::string&) { return true; });
        Form->AskSaveFileName = [this](const std::string& ext) { return (Folder.Path / ("plan." + ext)).string(); };
        Form->ChooseFile = [](bool, const std::string&, const std::string&) {
            return (CorpusFolder / "dxf_corpus.dxf").string();
        };
        Python = vialtro::testing::PythonWith("ezdxf");
    }
    void TearDown() override
    {
        vialtro::SetOpenHandler(OldOpen);
        vialtro::SetMessageBoxHandler(OldBox);
        TOrizPrintingSampleTest::TearDown();
    }
    // The drawing's items, as dxf_corpus_compare.py reads them.
    fs::path WriteItems()
    {
        const fs::path file = Folder.Path / "items.txt";
        std::ofstream out(file);
        out << std::setprecision(17);
        for (const auto& layer : Form->GetDrawing()->LayerList)
            for (const auto& item : layer->List) {
                const std::string& name = layer->Name;
                if (const auto* l = dynamic_cast<const TDrawingLine*>(item.get())) {
                    out << "L " << name << ' ' << (l->Closed ? 1 : 0);
                    for (const auto& v : l->Items)
                        out << ' ' << v->x() << ' ' << v->y() << ' ' << v->bulge();
                } else if (const auto* c = dynamic_cast<const TDrawingCircle*>(item.get())) {
                    const vialtro::TRealPoint p = c->GetPoint(0);
                    out << "C " << name << ' ' << p.xi << ' ' << p.yi << ' ' << c->Rad << ' ' << (c->Closed ? 1 : 0)
                        << ' ' << c->StartAngle << ' ' << c->EndAngle;
                } else if (const auto* e = dynamic_cast<const TDrawingEllipse*>(item.get())) {
                    const vialtro::TRealPoint p = e->GetPoint(0);
                    out << "E " << name << ' ' << p.xi << ' ' << p.yi << ' ' << e->RX << ' ' << e->RY << ' '
                        << e->Angle << ' ' << (e->Closed ? 1 : 0) << ' ' << e->StartAngle << ' ' << e->EndAngle;
                } else if (const auto* s = dynamic_cast<const TDrawingString*>(item.get())) {
                    out << "S " << name << ' ' << s->X << ' ' << s->Y;
                } else if (const auto* pt = dynamic_cast<const TDrawingPoint*>(item.get())) {
                    out << "P " << name << ' ' << pt->X << ' ' << pt->Y;
                } else {
                    continue;
                }
                out << '\n';
            }
        return file;
    }
    // The comparison of the corpus with the items or the DXF given.
    std::vector<TCorpusRow> Compare(const fs::path& Other)
    {
        int status = 0;
        const std::string out = vialtro::testing::Shell(Python + " '" + (CorpusFolder / "dxf_corpus_compare.py").string() +
                                                            "' '" + (CorpusFolder / "dxf_corpus.dxf").string() + "' '" +
                                                            Other.string() + "'",
                                                        status);
        EXPECT_EQ(status, 0) << out.substr(0, 3000);
        std::vector<TCorpusRow> rows;
        std::istringstream lines(out);
        for (std::string line; std::getline(lines, line);) {
            std::istringstream w(line);
            TCorpusRow r;
            std::string distance;
            if (w >> r.Layer >> r.Reference >> r.Program >> distance) {
                r.Distance = distance == "inf" ? HUGE_VAL : std::stod(distance);
                rows.push_back(r);
            }
        }
        return rows;
    }
    // Every layer of the corpus within a millimetre of ezdxf's placement;
    // the kinds the drawing has no item for nowhere at all.
    void ExpectPlaced(const std::vector<TCorpusRow>& Rows, const char* Stage)
    {
        // One row a layer of the corpus (the file's layers with a dash).
        EXPECT_EQ(Rows.size(), 62u) << Stage;
        for (const TCorpusRow& r : Rows) {
            std::cout << Stage << ' ' << r.Layer << ' ' << r.Reference << ' ' << r.Program << ' ' << r.Distance
                      << '\n';
            const bool leftOut = r.Layer.starts_with("SOLID-") || r.Layer.starts_with("TRACE-");
            if (leftOut) {
                EXPECT_EQ(r.Program, 0) << Stage << ": " << r.Layer << " placed though told as left out";
                continue;
            }
            EXPECT_GT(r.Program, 0) << Stage << ": " << r.Layer;
            EXPECT_LE(r.Distance, 0.001) << Stage << ": " << r.Layer << ", " << r.Reference << " points beside "
                                         << r.Program << ", " << r.Distance << " m off";
        }
    }

    vialtro::testing::TempFolder Folder;
    std::string Python;
    std::vector<std::string> Boxes;
    vialtro::TMessageBoxHandler OldBox = nullptr;
    vialtro::TOpenHandler OldOpen = nullptr;
};

}  // namespace

// Mirrored circles 957 km away, a mirrored polyline bulging to the other
// side, nested blocks off by their outer block's base point, a text at the
// spare alignment point 0,0, one copy of a MINSERT's six, an elliptic arc
// through 0 leaving as its complement: each kind and group of the corpus
// comes in, and goes out through the plan's DXF, where ezdxf places it.
TEST_F(DxfCorpus, EveryEntityOfTheCorpusLandsWhereEzdxfPlacesItInThePlanAndInItsDxf)
{
    ASSERT_FALSE(Python.empty()) << "python3 with ezdxf is missing (scripts/install-deps.sh installs python3-ezdxf)";
    Form->findChild<QAction*>("mi_ImportDXF")->trigger();
    // What the drawing has no item for is told once, by kind and count.
    ASSERT_EQ(Boxes.size(), 1u) << ::testing::PrintToString(Boxes);
    // The points of the blocks (one in each of 11 insertions and 18 copies
    // of MINSERTs) are terrain points, no drawing items.
    const std::string told = ": POINT 29, SOLID 1, TRACE 1";
    ASSERT_GE(Boxes[0].size(), told.size());
    EXPECT_EQ(Boxes[0].substr(Boxes[0].size() - told.size()), told) << Boxes[0];
    ExpectPlaced(Compare(WriteItems()), "imported");

    Form->findChild<QAction*>("mi_DxfOut")->trigger();
    const fs::path plan = Folder.Path / "plan.dxf";
    ASSERT_TRUE(fs::exists(plan)) << ::testing::PrintToString(Boxes);
    ExpectPlaced(Compare(plan), "exported");
}

// The terrain's reader of the same file: the points of the blocks, each
// insertion's and each MINSERT copy's, mirrored, tilted and nested, become
// terrain points where ezdxf places them, in space.
TEST_F(DxfCorpus, ThePointsOfItsBlocksBecomeTerrainPointsWhereEzdxfPlacesThem)
{
    ASSERT_FALSE(Python.empty()) << "python3 with ezdxf is missing (scripts/install-deps.sh installs python3-ezdxf)";
    auto& terrain = *dynamic_cast<vialtro::TTerrainSet&>(*Project->TerrainSet).CurrentTerrain;
    const size_t before = terrain.PointList.size();
    bool shown = false;
    Form->ExecDialog = [&](QDialog& d) {
        auto& f = dynamic_cast<vialtro::TDxfInForm&>(d);
        shown = true;
        f.FormActivate();
        f.cbPoints->setChecked(true);
        // The blocks' points are on layer "0".
        const int layer = f.coLayerPoints->findText("0");
        EXPECT_GE(layer, 0);
        f.coLayerPoints->setCurrentIndex(layer);
        f.bnOkClick();
        return f.result();
    };
    Form->findChild<QAction*>("mi_ImportDXFTerrain")->trigger();
    ASSERT_TRUE(shown);
    const fs::path file = Folder.Path / "terrain.xyz";
    {
        std::ofstream out(file);
        out << std::setprecision(17);
        for (size_t i = before; i < terrain.PointList.size(); ++i)
            out << terrain.PointList[i].X() << ' ' << terrain.PointList[i].Y() << ' ' << terrain.PointList[i].Z()
                << '\n';
    }
    const std::vector<TCorpusRow> rows = Compare(file);
    ASSERT_EQ(rows.size(), 1u);
    std::cout << "terrain " << rows[0].Layer << ' ' << rows[0].Reference << ' ' << rows[0].Program << ' '
              << rows[0].Distance << '\n';
    EXPECT_EQ(rows[0].Reference, 29);
    EXPECT_EQ(rows[0].Program, 29);
    EXPECT_LE(rows[0].Distance, 0.001);
}

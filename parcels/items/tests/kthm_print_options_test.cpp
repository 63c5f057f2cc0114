// The print options of the parcels work: the layers and sizes of a new
// work, a round trip through a record stream that keeps the font style, a
// damaged record, and the vertex labels printed with them.
#include "parcels/items/kthm_print_options.h"

#include "core/tests/test_folders.h"
#include "document/kes_file.h"
#include "document/record_stream.h"
#include "document/stream_helpers.h"
#include "graphics/generic_output.h"
#include "parcels/items/text_grid.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vialtro;
using namespace vialtro::parcels;

TEST(KthmPrintOptions, ANewWorkPrintsOnItsLayersWithItsSizes)
{
    const TKthmPrintOptions o;
    EXPECT_EQ(o.Apal.Layer, "ZONH_APAL");
    EXPECT_EQ(o.Epiv.Layer, "ZONH_EPIV");
    EXPECT_EQ(o.OldRoad.Layer, "ZONH_PALIOU_DROMOU");
    EXPECT_EQ(o.Kthmata.Layer, "KTHMATA");
    EXPECT_EQ(o.Kthmata.LineWidth, 10);
    EXPECT_EQ(o.Kthmata.LineType, 1);
    EXPECT_EQ(o.KthmNames.FontSize, 0.4);
    EXPECT_EQ(o.KthmNames.Layer, "ONOMATA_KTHMATON");
    EXPECT_EQ(o.Indices.FontSize, 0.25);
    EXPECT_EQ(o.Indices.Layer, "DEIKTES");
    EXPECT_EQ(o.Indices.FontName, "Arial");
    EXPECT_EQ(o.EpivArea.AreaColor, 0xFF0000) << "the public part prints blue: red is the low byte";
    EXPECT_EQ(o.ApalEpivArea.AreaColor, 0x00A800);
    EXPECT_EQ(o.TrigonoArea.AreaColor, 0x0000A8);
    EXPECT_EQ(o.TrigonoArea.Layer, "APO_PARODIOUS");
    EXPECT_EQ(TKthmPrintOptions::TAreaPrintOptions{}.Layer, "ΚΤΗΜ");
    EXPECT_TRUE(o.GenSettings.Printable);
}

TEST(KthmPrintOptions, SurviveARoundTripWithoutTheFontStyleAndADamagedRecordFails)
{
    vialtro::testing::TempFolder folder;
    const auto path = folder.Path / "print.qzw";
    {
        TKthmPrintOptions o;
        o.Apal.LineColor = 0x123456;
        o.Apal.Printable = false;
        o.Kthmata.Layer = "ΚΤΗΜΑΤΑ 2";
        o.KthmNames.FontName = "Courier";
        o.KthmNames.FontSize = 0.7;
        o.KthmNames.FontStyle.Include(polyra::vcfsBold);
        o.TrigonoArea.AreaColor = 0x010203;
        auto f = TKesFile::Rewrite(path);
        TRecordStream s = TRecordStream::CreateNew(*f, "Print");
        o.SavetoStream(s);
        // A record that ends inside its first line options.
        StreamBeginRecord(s);
        StreamBeginRecord(s);
        const uint8_t printable = 0;
        s.Write(&printable, 1);
        StreamEndRecord(s);
        StreamEndRecord(s);
        s.Close();
        f->Close();
    }
    auto f = TKesFile::CreateRead(path);
    TRecordStream s(*f, "Print");
    TKthmPrintOptions o;
    o.KthmNames.FontStyle.Include(polyra::vcfsItalics);
    ASSERT_TRUE(o.LoadFromStream(s));
    EXPECT_EQ(o.Apal.LineColor, 0x123456);
    EXPECT_FALSE(o.Apal.Printable);
    EXPECT_EQ(o.Kthmata.Layer, "ΚΤΗΜΑΤΑ 2");
    EXPECT_EQ(o.KthmNames.FontName, "Courier");
    EXPECT_EQ(o.KthmNames.FontSize, 0.7);
    EXPECT_EQ(o.TrigonoArea.AreaColor, 0x010203);
    EXPECT_EQ(o.Epiv.Layer, "ZONH_EPIV");
    EXPECT_TRUE(o.KthmNames.FontStyle.Contains(polyra::vcfsItalics)) << "the style was read";
    EXPECT_FALSE(o.KthmNames.FontStyle.Contains(polyra::vcfsBold));
    TKthmPrintOptions damaged;
    EXPECT_FALSE(damaged.LoadFromStream(s));
    EXPECT_FALSE(damaged.Apal.Printable) << "what came whole is kept";
    EXPECT_EQ(damaged.Apal.LineColor, 0xFFFFFF);
    EXPECT_EQ(damaged.Apal.Layer, "ZONH_APAL");
    EXPECT_FALSE(damaged.LoadFromStream(s)) << "read past the end";
}

namespace {

class TTextOutput final : public TGenericOutput {
public:
    TTextOutput() : TGenericOutput(nullptr) {}
    void PrnStringSimpleText(const std::string& Text, polyra::vcTRectAlignment, const std::string& FontType,
                             int32_t Color, double Size, double, double X, double Y, double) override
    {
        Texts.push_back(Text + "|" + FontType + "|" + std::to_string(Color) + "|" + std::to_string(Size) + "|" +
                        std::to_string(static_cast<int>(X)) + "," + std::to_string(static_cast<int>(Y)));
    }
    std::vector<std::string> Texts;
};

}  // namespace

TEST(TextGrid, PrintsEveryLabelHiddenAndIgnoredOnesToo)
{
    TTextGrid g(1, 0);
    g.Items.AddAfterLast("1", {10, 20});
    g.Items.AddAfterLast("2", {10, 20})->FRejected = true;
    g.Items.AddAfterLast("3", {30, 40})->SetIgnore(true);
    TKthmPrintOptions o;
    o.Indices.Color = 0x0000FF;
    TTextOutput out;
    g.Print(out, o, true);
    EXPECT_EQ(out.Texts, (std::vector<std::string>{"1|Arial|255|0.250000|10,20", "2|Arial|255|0.250000|10,20",
                                                    "3|Arial|255|0.250000|30,40"}));
}

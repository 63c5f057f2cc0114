// The XML writer: the exact bytes of its lines, escaping, real text and
// the reporting of a file that cannot be made.
#include "view3d/export/export_xml.h"

#include "core/tests/test_folders.h"
#include "export_test_support.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace vialtro {
namespace {

using exporttest::ReadBytes;

// Checks the XML writer byte by byte: a test writes a small document into a temporary folder,
// closes the writer and compares the file's raw bytes with the expected text. That text begins
// with the UTF-8 mark and the declaration held in the two constants here, so line ends and
// indentation count as well. The text helpers are checked directly through their static functions,
// and a failed creation through the exception it raises.
const std::string Bom = "\xEF\xBB\xBF";
const std::string Decl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";

TEST(ExportXml, AnEmptyDocumentIsTheMarkTheDeclarationAndCrLf)
{
    testing::TempFolder Folder;
    const auto file = Folder.Path / "empty.xml";
    TExportXml x(file);
    x.Close();
    EXPECT_EQ(ReadBytes(file), Bom + Decl);
}

TEST(ExportXml, LinesAreIndentedByDepthAndSectionsCloseWithTheBareName)
{
    testing::TempFolder Folder;
    const auto file = Folder.Path / "doc.xml";
    TExportXml x(file);
    x.StartSection("COLLADA version=\"1.4.1\"");
    // The start tag stays unfinished here, so the parameters that follow land inside it as
    // attributes until StartSectionClose ends it. Their text goes out raw: a&b keeps its
    // ampersand.
    x.StartSectionOpen("source");
    x.WriteParamText("id", "a&b");
    x.WriteParamInteger("count", -7);
    x.WriteParamReal("w", 2.5, 3);
    x.StartSectionClose();
    x.WriteInteger("n", 42);
    x.WriteReal("r", 100);
    const std::vector<double> values{0, -0.125, 1.0 / 3.0};
    x.WriteReals("v", values);
    // An empty name leaves out the tags and writes the bare values at the current indentation,
    // while an empty list under a name still gives an element.
    x.WriteReals("", values);
    x.WriteReals("e", {});
    x.WriteString("s", "x&y'z<\">");
    x.WriteText("t", "a&b\nsecond");
    x.EndSection("source");
    x.EndSection("COLLADA");
    // One end more than there were starts: depth runs 1, 2, 1, 0 and then -1, and both this line
    // and the next are written without indentation.
    x.EndSection("extra");
    x.WriteToFile("flat");
    x.Close();
    EXPECT_EQ(ReadBytes(file), Bom + Decl +
                                   "<COLLADA version=\"1.4.1\">\r\n"
                                   "\t<source id=\"a&b\" count=\"-7\" w=\"2.5\">\r\n"
                                   "\t\t<n>42</n>\r\n"
                                   "\t\t<r>100</r>\r\n"
                                   "\t\t<v>0 -0.125 0.333333333333</v>\r\n"
                                   "\t\t0 -0.125 0.333333333333\r\n"
                                   "\t\t<e></e>\r\n"
                                   "\t\t<s>'x&amp;y''z&lt;\"&gt;'</s>\r\n"
                                   "\t\t<t>a&b\nsecond</t>\r\n"
                                   "\t</source>\r\n"
                                   "</COLLADA>\r\n"
                                   "</extra>\r\n"
                                   "flat\r\n");
    EXPECT_EQ(x.SectionDepth, -1);
}

TEST(ExportXml, RealTextDropsOnlyTheZerosOfAFraction)
{
    struct Case {
        double Value;
        int32_t Acc;
        const char* Text;
    };
    // With accuracy 0 there is no fraction, so 100 and 120 keep their zeros. At 3 decimals -0.0004
    // rounds to zero and must lose its sign too.
    for (const Case& c : {Case{2.5, 12, "2.5"}, Case{100, 12, "100"}, Case{0, 12, "0"}, Case{-0.125, 12, "-0.125"},
                          Case{100, 0, "100"}, Case{120, 0, "120"}, Case{5.5, 3, "5.5"}, Case{0.0004, 3, "0"},
                          Case{-0.0004, 3, "0"}, Case{1e20, 2, "100000000000000000000"},
                          Case{std::numeric_limits<double>::quiet_NaN(), 3, "NAN"}})
        EXPECT_EQ(TExportXml::FloatToXmlText(c.Value, c.Acc), c.Text) << c.Value << " " << c.Acc;
    EXPECT_EQ(TExportXml::StringToXmlContent("&lt;"), "&amp;lt;");
    // Each of the two apostrophes is doubled, and the enclosing pair makes six.
    EXPECT_EQ(TExportXml::QuoteString("''"), "''''''");
}

TEST(ExportXml, AFileThatCannotBeCreatedIsReportedWithItsPath)
{
    testing::TempFolder Folder;
    const auto file = Folder.Path / "no such folder" / "doc.dae";
    try {
        // The constructor itself must throw, because the parent folder does not exist.
        TExportXml x(file);
        FAIL() << "no error";
    } catch (const EExportError& e) {
        EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace vialtro

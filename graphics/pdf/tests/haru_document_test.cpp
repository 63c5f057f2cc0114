// The wrapper over libharu: the binding's availability test, the error
// numbers and messages with the document usable after an error, the page,
// font and encoder lists, the document's stream, images and the page's
// operators. Documents are written without compression so that their bytes
// can be read back.
#include "graphics/pdf/haru_document.h"

#include "graphics/pdf/haru_error.h"
#include "graphics/pdf/haru_fonts.h"
#include "graphics/pdf/haru_page.h"

#include "core/memory_stream.h"

#include <gtest/gtest.h>

#include <string>

using namespace vialtro;

namespace {

// Asked before any test runs: no one has bound the library yet.
const bool LoadedAtStart = HaruLibraryLoaded();

const char* const DejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

std::string Bytes(THaruDocument& Doc)
{
    // The length is taken from DataSize, not from a terminator, because a PDF may hold zero bytes.
    // A failed save is reported with EXPECT, since ASSERT can only be used in a function that
    // returns void.
    TMemoryStream stream;
    EXPECT_TRUE(Doc.SaveToStream(stream));
    return std::string(reinterpret_cast<const char*>(stream.Memory()), size_t(stream.DataSize()));
}

// Counts without overlap, because each search resumes behind the last hit: "aa" is found twice in
// "aaaa". What must not be empty, or the search would stay on the same spot.
int Count(const std::string& Text, const std::string& What)
{
    int n = 0;
    for (size_t at = Text.find(What); at != std::string::npos; at = Text.find(What, at + What.size()))
        ++n;
    return n;
}

class Haru : public ::testing::Test {
protected:
    // Runs before each TEST_F, so every such test begins with a fresh document. The binding is
    // shared by the whole process and HaruBinding leaves it unloaded, so it has to be loaded here
    // before a document is made. If the ASSERT fails, the test body is not run.
    void SetUp() override
    {
        ASSERT_TRUE(HaruLoadLibrary());
        Doc = std::make_unique<THaruDocument>();
        // The tests below look for operators such as "1 2 3 4 re" as plain text in the saved
        // bytes, and a compressed content stream would hide them.
        Doc->SetCompressionMode(HPDF_COMP_NONE);
    }
    std::unique_ptr<THaruDocument> Doc;
};

}  // namespace

TEST(HaruBinding, NotLoadedAtStartNorAfterUnloadAndUnloadingAnUnloadedBindingDoesNothing)
{
    // The value was taken during static initialisation, before main, so it does not depend on the
    // order in which the tests run.
    EXPECT_FALSE(LoadedAtStart);
    HaruUnloadLibrary();
    EXPECT_FALSE(HaruLibraryLoaded());
    HaruUnloadLibrary();
    EXPECT_FALSE(HaruLibraryLoaded());
    EXPECT_TRUE(HaruLoadLibrary());
    EXPECT_TRUE(HaruLibraryLoaded());
    HaruUnloadLibrary();
    EXPECT_FALSE(HaruLibraryLoaded());
    // Besides the flag, the handle itself has to be cleared by the unload.
    EXPECT_EQ(HaruLibraryHandle, nullptr);
}

TEST(HaruErrors, NamesAndMessagesFollowTheLibrarysErrorHeader)
{
    EXPECT_STREQ(EHaruPDFException(0x1006, 0).what(), "HPDF_OTHER_ERROR (error_no=1006, detail_no=0)");
    // 4153 is 0x1039: the message prints the error number in hexadecimal without a prefix.
    EXPECT_STREQ(EHaruPDFException(4153, 0).what(), "HPDF_INVALID_PARAMETER (error_no=1039, detail_no=0)");
    const EHaruPDFException e(0x1001, 7);
    EXPECT_EQ(e.ErrorCode(), 0x1001u);
    EXPECT_EQ(e.DetailCode(), 7u);
    // Besides named codes, the table holds the numbers just outside the named range, 0x1000 and
    // 0x1096, a gap inside it, 0x1086, and zero. These four share the fallback name.
    struct {
        uint32_t No;
        const char* Name;
    } cases[] = {
        {0x1001, "HPDF_ARRAY_COUNT_ERR"},       {0x1015, "HPDF_FAILD_TO_ALLOC_MEM"},
        {0x105F, "HPDF_TTF_INVALID_FOMAT"},     {0x1085, "HPDF_INVALID_ICC_COMPONENT_NUM"},
        {0x1090, "HPDF_TOO_SMALL_PDF_VERSION"}, {0x1095, "HPDF_LOOPED_RELIEF_FONT"},
        {0x1086, "HPDF_OTHER_ERROR"},           {0x1000, "HPDF_OTHER_ERROR"},
        {0x1096, "HPDF_OTHER_ERROR"},           {0, "HPDF_OTHER_ERROR"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HaruErrorName(c.No), c.Name) << std::hex << c.No;
    // The detail number is printed as signed decimal, so the largest unsigned value reads -1,
    // unlike the hexadecimal error number beside it.
    EXPECT_STREQ(EHaruPDFException(0x1001, uint32_t(-1)).what(), "HPDF_ARRAY_COUNT_ERR (error_no=1001, detail_no=-1)");
}

TEST_F(Haru, ErrorOfALibraryCallIsRaisedAfterItReturnsAndTheDocumentStaysUsable)
{
    try {
        Doc->Fonts().GetFont("No-Such-Font", "");
        FAIL() << "no exception";
    } catch (const EHaruPDFException& e) {
        // rfind with position 0 can match only at the very start, so this is a "begins with" test.
        EXPECT_EQ(std::string(e.what()).rfind("HPDF_", 0), 0u) << e.what();
        EXPECT_NE(e.ErrorCode(), 0u);
    }
    // A font that could not be got leaves no wrapper behind in the list.
    EXPECT_EQ(Doc->Fonts().Count(), 0);
    EXPECT_THROW(Doc->Fonts().LoadTTFontFromFile("/nonexistent/x.ttf", TFontOptions{foEmbedding}), EHaruPDFException);
    THaruPage* page = Doc->Pages().Add();
    page->SetWidth(200);
    page->MoveTo(10, 10);
    page->LineTo(100, 100);
    // Stroke ends the path begun by MoveTo. The page is then in neither a path nor a text block,
    // which is why EndText is refused next.
    page->Stroke();
    // A path operator outside its place is refused and leaves the page intact.
    EXPECT_THROW(page->EndText(), EHaruPDFException);
    page->Rectangle(1, 2, 3, 4);
    page->Fill();
    const std::string pdf = Bytes(*Doc);
    EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
    // The rectangle was drawn after the refused EndText, so finding it shows that later operators
    // still reach the page's content.
    EXPECT_NE(pdf.find("1 2 3 4 re"), std::string::npos);
}

TEST_F(Haru, PageListIndexesAndFindsPagesAndInsertsInFrontOfTheTarget)
{
    // On an empty list an index gives null, while the index just past the end of a filled list
    // throws, as index 5 of 5 pages does below.
    EXPECT_EQ(Doc->Pages().GetPageByIdx(0), nullptr);
    EXPECT_EQ(Doc->Pages().GetPageByIdx(-3), nullptr);
    std::vector<THaruPage*> pages;
    for (int i = 0; i < 5; ++i)
        pages.push_back(Doc->Pages().Add());
    EXPECT_EQ(Doc->Pages().GetPageByIdx(4), pages[4]);
    try {
        Doc->Pages().GetPageByIdx(5);
        FAIL();
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Page index out of range");
    }
    EXPECT_EQ(Doc->Pages().GetPageByHandle(pages[2]->PageHandle()), pages[2]);
    // Adding a page makes it the current one, so after five calls the last is current.
    EXPECT_EQ(Doc->Pages().CurrentPage(), pages[4]);
    THaruPage* inserted = Doc->Pages().InsertPage(1);
    EXPECT_EQ(Doc->Pages().GetPageByIdx(1), inserted);
    // The page that stood at index 1 has moved up to 2, so an index kept from before an insertion
    // may name another page.
    EXPECT_EQ(Doc->Pages().GetPageByIdx(2), pages[1]);
    // With six pages, index 6 is refused: InsertPage needs an existing target and cannot append.
    // The count below shows that the refused calls added nothing.
    EXPECT_THROW(Doc->Pages().InsertPage(6), std::out_of_range);
    EXPECT_THROW(Doc->Pages().InsertPage(-1), std::out_of_range);
    EXPECT_EQ(Doc->Pages().Count(), 6);
    // The line end belongs to the search text, because "/Type /Page" alone would also match the
    // "/Type /Pages" node of the page tree. Both kinds of line end are counted.
    EXPECT_EQ(Count(Bytes(*Doc), "/Type /Page\r\n") + Count(Bytes(*Doc), "/Type /Page\n"), 6);
}

TEST_F(Haru, FontListHandsOutANewWrapperPerCallAndFindsTheFirstByHandle)
{
    EXPECT_EQ(Doc->Fonts().GetFontByIdx(-1), nullptr);
    EXPECT_EQ(Doc->Fonts().GetFontByIdx(0), nullptr);
    EXPECT_EQ(TFontOptions{foEmbedding}.Mask(), 1u);
    // The options form a bit set: these two are the bits 1 and 4, together 5.
    EXPECT_EQ((TMeasureTextOptions{mesWordWrap, mesIgnoreTatweel}.Mask()), 5u);
    EXPECT_EQ(TMeasureTextOptions{}.Mask(), 0u);
    const std::string name = Doc->Fonts().LoadTTFontFromFile(DejaVuSans, TFontOptions{foEmbedding});
    EXPECT_EQ(name, "DejaVuSans,Book");
    // libharu knows the "UTF-8" encoder only after this call, so it has to come before GetFont
    // asks for it.
    Doc->Encoder().UseUTFEncodings();
    THaruFont* a = Doc->Fonts().GetFont(name, "UTF-8");
    THaruFont* b = Doc->Fonts().GetFont(name, "UTF-8");
    EXPECT_NE(a, b);
    EXPECT_EQ(Doc->Fonts().Count(), 2);
    EXPECT_EQ(a->FontHandle(), b->FontHandle());
    // Both wrappers share one library handle, so a search by handle cannot tell them apart and
    // gives the first.
    EXPECT_EQ(Doc->Fonts().GetFontByHandle(b->FontHandle()), a);
    try {
        Doc->Fonts().GetFontByIdx(2);
        FAIL();
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Font index out of range");
    }
    EXPECT_EQ(a->Name(), "DejaVuSans,Book");
    EXPECT_GT(a->Ascent(), 0);
    EXPECT_LT(a->Descent(), 0);
    // The page's current font is the list's first wrapper of it.
    THaruPage* page = Doc->Pages().Add();
    EXPECT_TRUE(page->SetFontAndSize(b, 12));
    EXPECT_EQ(page->Font(), a);
    EXPECT_FLOAT_EQ(page->FontSize(), 12);
    // Word wrap and ignore tatweel: the mask 5 is taken as word wrap.
    EXPECT_EQ(page->MeasureText("one two three", 40, TMeasureTextOptions{mesWordWrap, mesIgnoreTatweel}), 4);
    // At size 12 the five characters "one t" fit into a width of 40 and the "w" no longer does.
    // With word wrap the result falls back to the last whole word and its space, "one ", which is
    // 4.
    EXPECT_EQ(page->MeasureText("one two three", 40, TMeasureTextOptions{}), 5);
    // What stock libharu 2.3.0 lacks.
    for (auto call : std::initializer_list<void (*)(THaruFont&, THaruPage&)>{
             [](THaruFont& f, THaruPage&) { f.SetTatweelCount(1, 2, 3); },
             [](THaruFont& f, THaruPage&) { f.SetReliefFont(&f); },
             [](THaruFont&, THaruPage& p) { p.MeasureTextLines("x", 10, TMeasureTextOptions{}, 1); },
         }) {
        try {
            // The lambdas capture nothing and so convert to plain function pointers, which lets
            // one loop check that each call raises the same kind of message.
            call(*a, *page);
            FAIL();
        } catch (const EHaruPDFException& e) {
            EXPECT_NE(std::string(e.what()).find("not supported"), std::string::npos);
        }
    }
    EXPECT_THROW(Doc->LimitVersion(HPDF_VER_14), EHaruPDFException);
}

TEST_F(Haru, EncoderListWrapsEachLibraryEncoderOnce)
{
    Doc->Encoder().UseUTFEncodings();
    // Switching on the UTF encodings neither lists an encoder nor makes one current.
    EXPECT_EQ(Doc->Encoder().GetCurrentEncoder(), nullptr);
    EXPECT_EQ(Doc->Encoder().Count(), 0);
    THaruEncoder* a = Doc->Encoder().GetEncoder("UTF-8");
    THaruEncoder* b = Doc->Encoder().GetEncoder("UTF-8");
    // Unlike the font list, a second request gives back the same wrapper, so encoder pointers can
    // be compared for identity.
    EXPECT_EQ(a, b);
    EXPECT_EQ(Doc->Encoder().Count(), 1);
    EXPECT_EQ(THaruEncoder::GetEncoderHandle(nullptr), nullptr);
    EXPECT_TRUE(Doc->Encoder().SetCurrentEncoder("UTF-8"));
    EXPECT_EQ(Doc->Encoder().GetCurrentEncoder(), a);
}

TEST_F(Haru, InformationTextsGoAsUtf8AndTheEmptyTitleAsNull)
{
    EXPECT_EQ(Doc->Title(), "");
    Doc->SetTitle("Οδός 1");
    EXPECT_EQ(Doc->Title(), "Οδός 1");
    Doc->SetCreator("Kestomar Vialtro");
    EXPECT_EQ(Doc->Creator(), "Kestomar Vialtro");
    EXPECT_EQ(StringToHaruText(""), nullptr);
    const char companion[] = "raw";
    // The second argument stands in for an empty text: the pointer itself comes back, where the
    // call without it gave null. A text that is not empty wins over it.
    EXPECT_EQ(StringToHaruText("", companion), companion);
    const std::string text = "abc";
    EXPECT_STREQ(StringToHaruText(text, companion), "abc");
    // TRectF lists left, top, right, bottom, and HPDF_Rect left, bottom, right, top. Sides are
    // matched by name with no flip of the y axis, so bottom is 70 and top 20.
    const HPDF_Rect r = RectFToHaruRect(TRectF{10, 20, 110, 70});
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.bottom, 70);
    EXPECT_EQ(r.right, 110);
    EXPECT_EQ(r.top, 20);
    EXPECT_EQ(BoolToHaruBool(true), 1);
    EXPECT_EQ(BoolToHaruBool(false), 0);
}

TEST_F(Haru, SaveToStreamReplacesWhatTheStreamHeldWithExactlyTheDocument)
{
    Doc->Pages().Add();
    TMemoryStream stream;
    const std::string junk(10000, 'x');
    // Leaves 10000 bytes in the stream and its position at their end. Old bytes kept in front
    // would displace the "%PDF-" header, and a leftover tail would displace "%%EOF".
    stream.WriteBuffer(junk.data(), int32_t(junk.size()));
    ASSERT_TRUE(Doc->SaveToStream(stream));
    const std::string pdf(reinterpret_cast<const char*>(stream.Memory()), size_t(stream.DataSize()));
    EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
    EXPECT_EQ(pdf.find('x' + std::string(20, 'x')), std::string::npos);
    // The last six bytes are "%%EOF" and a single line end character.
    EXPECT_EQ(pdf.substr(pdf.size() - 6, 5), "%%EOF");
    EXPECT_EQ(stream.DataSize(), int64_t(HPDF_GetStreamSize(Doc->DocumentHandle())));
}

TEST_F(Haru, ImagesStayInTheDocumentAndAreDrawnAtTheirPixelSizeForMinusOne)
{
    // Three bytes a pixel give 180000 bytes for the colour raster, one byte a pixel 60000 for the
    // gray one.
    std::vector<uint8_t> rgb(300 * 200 * 3, 0x80), gray(300 * 200, 0xFF);
    THaruImage* a = Doc->LoadRawImageFromMem(rgb.data(), 300, 200, HPDF_CS_DEVICE_RGB, 8, int32_t(rgb.size()), false);
    THaruImage* b = Doc->LoadRawImageFromMem(rgb.data(), 300, 200, HPDF_CS_DEVICE_RGB, 8, int32_t(rgb.size()), false);
    // The same raster loaded twice makes two images; equal content is not merged.
    EXPECT_NE(a, b);
    EXPECT_EQ(Doc->ImageCount(), 2);
    const TRectF size = a->Size();
    EXPECT_EQ(size.Left, 0);
    EXPECT_EQ(size.Top, 0);
    EXPECT_EQ(size.Right, 300);
    EXPECT_EQ(size.Bottom, 200);
    EXPECT_EQ(a->ColorSpace(), "DeviceRGB");
    THaruImage* mask =
        Doc->LoadRawImageFromMem(gray.data(), 300, 200, HPDF_CS_DEVICE_GRAY, 8, int32_t(gray.size()), false);
    // A soft mask in PDF has to be a DeviceGray image, hence the separate gray raster.
    EXPECT_TRUE(a->AddSMask(mask));
    // A raster shorter than its size is refused before the library reads it.
    EXPECT_THROW(Doc->LoadRawImageFromMem(rgb.data(), 300, 201, HPDF_CS_DEVICE_RGB, 8, int32_t(rgb.size()), false),
                 EHaruPDFException);
    EXPECT_EQ(Doc->ImageCount(), 4);  // the refused one stays listed, without a handle
    THaruPage* page = Doc->Pages().Add();
    // A null image is answered with false, not with an exception.
    EXPECT_FALSE(page->DrawImage(nullptr, 0, 0, 10, 10));
    EXPECT_TRUE(page->DrawImage(a, 5, 6, -1, -1));
    const std::string pdf = Bytes(*Doc);
    // The matrix scales the unit square of an image to 300 by 200 and moves it to 5, 6, so both -1
    // arguments were replaced by the pixel size.
    EXPECT_NE(pdf.find("300 0 0 200 5 6 cm"), std::string::npos);
    EXPECT_NE(pdf.find("/SMask"), std::string::npos);
}

TEST_F(Haru, PageOperatorsDashesTextRectAndTextOnACircle)
{
    THaruPage* page = Doc->Pages().Add();
    page->SetDash({3, 2}, 1);
    EXPECT_EQ(page->GetDash().num_ptn, 2);
    page->SetDash({}, 5);
    // An empty pattern means a solid line, and the phase 5 given with it is dropped to 0.
    EXPECT_EQ(page->GetDash().num_ptn, 0);
    EXPECT_EQ(page->GetDash().phase, 0);
    const std::string name = Doc->Fonts().LoadTTFontFromFile(DejaVuSans, TFontOptions{foEmbedding});
    THaruFont* font = Doc->Fonts().GetFont(name, "");
    page->BeginText();
    page->SetFontAndSize(font, 10);
    int32_t len = 0;
    // The box is 50 wide and 20 high, with top above bottom as y grows upwards on a page. The call
    // succeeds although the text is cut: len tells how much of its 54 characters was placed.
    EXPECT_TRUE(page->TextRect(TRectF{10, 100, 60, 80}, HPDF_TALIGN_LEFT,
                               "a long text that cannot fit into so small a box at all", len));
    EXPECT_GT(len, 0);
    EXPECT_LT(len, 50);
    page->EndText();
    // TextRect has written show operators of its own, so later counts are taken relative to this
    // one.
    const int before = Count(Bytes(*Doc), " Tj");
    page->BeginText();
    page->TextOutCircle(100, 100, 50, 0, "");
    page->EndText();
    // An empty text writes no show operator at all.
    EXPECT_EQ(Count(Bytes(*Doc), " Tj"), before);
    page->BeginText();
    page->TextOutCircle(100, 100, 50, 0, "abcd");
    page->EndText();
    const std::string pdf = Bytes(*Doc);
    // Each character is placed by its own matrix and shown on its own, so "abcd" adds four
    // operators.
    EXPECT_EQ(Count(pdf, " Tj") - before, 4);
    // The first character at the bottom of the circle, upside down.
    EXPECT_NE(pdf.find("-1 -0 0 -1 100 50 Tm"), std::string::npos) << pdf.substr(pdf.find("BT"), 400);
    EXPECT_TRUE(page->GSave());
    // The depth starts at 1 for a page with nothing saved, so one GSave makes 2.
    EXPECT_EQ(page->GStateDepth(), 2u);
    page->GRestore();
    EXPECT_EQ(page->GStateDepth(), 1u);
}

TEST_F(Haru, NewDocumentEmptiesThePagesAndKeepsTheFonts)
{
    Doc->Pages().Add();
    Doc->Pages().Add();
    const std::string name = Doc->Fonts().LoadTTFontFromFile(DejaVuSans, TFontOptions{foEmbedding});
    Doc->Fonts().GetFont(name, "");
    // The counts below mean something only once the new document exists, so a failure stops the
    // test here.
    ASSERT_TRUE(Doc->NewDocument());
    EXPECT_EQ(Doc->Pages().Count(), 0);
    EXPECT_EQ(Doc->Fonts().Count(), 1);
}

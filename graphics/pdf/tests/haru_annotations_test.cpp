// Destinations, annotations and 3D views of the PDF wrapper: rectangles as
// the library takes them, companion texts, truth values, the lists that own
// their wrappers, and the calls that stock libharu lacks.
#include "graphics/pdf/haru_3d.h"
#include "core/tests/test_folders.h"
#include "graphics/pdf/haru_annotations.h"
#include "graphics/pdf/haru_document.h"
#include "graphics/pdf/haru_error.h"
#include "graphics/pdf/haru_page.h"

#include "core/memory_stream.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

using namespace vialtro;

namespace {

// Saves the whole document to memory and returns it as a string built with an explicit length, so
// zero bytes in the PDF do not cut it short before a search.
std::string Bytes(THaruDocument& Doc)
{
    TMemoryStream stream;
    EXPECT_TRUE(Doc.SaveToStream(stream));
    return std::string(reinterpret_cast<const char*>(stream.Memory()), size_t(stream.DataSize()));
}

// Gives each test a new document with one page. Page is a borrowed pointer into the list that Doc
// owns, so it must not be used after Doc is reset.
class HaruAnnotations : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running with a null Doc and Page. Later
        // tests in the same process find the handle already set and pass at once.
        ASSERT_TRUE(HaruLoadLibrary());
        Doc = std::make_unique<THaruDocument>();
        Doc->SetCompressionMode(HPDF_COMP_NONE);
        Page = Doc->Pages().Add();
    }
    std::unique_ptr<THaruDocument> Doc;
    THaruPage* Page = nullptr;
};

}  // namespace

TEST_F(HaruAnnotations, RectangleLeftTopRightBottomReachesTheLibraryAsLeftBottomRightTop)
{
    THaruAnnotation* a = Page->Annotations().AddSquareAnnot(TRectF{10, 20, 110, 70}, "box", nullptr);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(Page->Annotations().Count(), 1);
    // The library writes the box it is given (left 10, bottom 70, right 110,
    // top 20) with its lower and upper edge in order.
    const HPDF_Rect sent = RectFToHaruRect(TRectF{10, 20, 110, 70});
    EXPECT_EQ(sent.bottom, 70);
    EXPECT_EQ(sent.top, 20);
    const std::string pdf = Bytes(*Doc);
    // The saved order is left, lower, right, upper, so 20 comes before 70 although the record sent
    // has bottom 70.
    EXPECT_NE(pdf.find("/Rect [ 10 20 110 70 ]"), std::string::npos);
}

TEST_F(HaruAnnotations, EmptyTextSendsTheCompanionBytesAndOpenedSendsTrue)
{
    const char companion[] = "companion note";
    // The text is empty, so the companion pointer supplies the contents searched for below.
    THaruAnnotation* note = Page->Annotations().AddTextAnnot(TRectF{0, 0, 20, 20}, "", nullptr, companion);
    note->TextAnnot_SetOpened(true);
    note->MarkupAnnot_SetTitle("Τίτλος");
    THaruAnnotation* line = Page->Annotations().AddLineAnnot("a line", nullptr);
    line->LineAnnot_SetPosition(TPointF{1, 2}, TPointF{30, 40}, HPDF_LINE_ANNOT_NONE, HPDF_LINE_ANNOT_OPENARROW);
    THaruDestination* d = Page->Destinations().Add();
    EXPECT_TRUE(d->SetXYZ(0, 800, 1));
    // Top 100 lies above Bottom 80 here, so the converted record already has its lower edge in
    // bottom, unlike the square in the test above.
    Page->Annotations().AddLinkAnnot(TRectF{0, 100, 50, 80}, d);
    Page->Annotations().AddURILinkAnnot(TRectF{0, 200, 50, 180}, "https://example.org/");
    Page->Annotations().AddPopupAnnot(TRectF{0, 300, 50, 280}, note);
    // Five are the text note, the line, the link, the URI link and the popup; the destination is
    // counted in its own list.
    EXPECT_EQ(Page->Annotations().Count(), 5);
    EXPECT_EQ(Page->Destinations().Count(), 1);
    EXPECT_TRUE(Doc->SetOpenAction(d));
    const std::string pdf = Bytes(*Doc);
    EXPECT_NE(pdf.find("(companion note)"), std::string::npos);
    EXPECT_NE(pdf.find("/Open true"), std::string::npos);
    EXPECT_NE(pdf.find("/Subtype /Line"), std::string::npos);
    EXPECT_NE(pdf.find("/L [ 1 2 30 40 ]"), std::string::npos);
    EXPECT_NE(pdf.find("example.org"), std::string::npos);
    // A null destination is refused as a bad argument, while the two calls after it raise the
    // wrapper's own exception type.
    EXPECT_THROW(Page->Annotations().AddLinkAnnot(TRectF{}, nullptr), std::invalid_argument);
    EXPECT_THROW(Page->Annotations().AddWidgetAnnot(TRectF{}), EHaruPDFException);
    EXPECT_THROW(note->LinkAnnot_SetJavaScript(nullptr), EHaruPDFException);
    // The count is still five, which shows that the two adds that threw left no entry behind.
    EXPECT_EQ(Page->Annotations().Count(), 5);
}

TEST_F(HaruAnnotations, ViewsAddedToAU3DAreOwnedByItAndUnsupportedViewCallsRaise)
{
    const std::filesystem::path file = vialtro::testing::OutputFolder() / "haru_u3d_test.u3d";
    {
        // The inner block destroys the stream at its end, which flushes and closes the file before
        // Load3DFromFile opens it.
        std::ofstream out(file, std::ios::binary);
        // The array's other 28 bytes are zero; the leading tag is enough for the load, so no real
        // model is needed.
        const char data[32] = {'U', '3', 'D', 0};
        out.write(data, sizeof data);
    }
    std::unique_ptr<THaruU3D> u3d = Doc->Load3DFromFile(file.string());
    ASSERT_NE(u3d->U3DHandle(), nullptr);
    std::unique_ptr<THaru3DView> view = THaru3DView::Create3DView(u3d.get(), "Top");
    view->SetBackgroundColor(1, 1, 1);
    view->SetLighting("Day");
    view->SetCamera(0, 0, 0, 0, 0, 1, 100, 0);
    EXPECT_THROW(view->SetCrossSectionOn(0, 0, 0, 0, 0, 1, false), EHaruPDFException);
    EXPECT_THROW(view->CreateNode("node"), EHaruPDFException);
    // Ownership passes to the U3D and view becomes null, so the calls on view have to come before
    // this line.
    u3d->Add3DView(std::move(view));
    EXPECT_EQ(u3d->ViewCount(), 1);
    u3d->SetDefault3DView("Top");
    THaruAnnotation* a = Page->Annotations().Add3DAnnot(TRectF{0, 400, 300, 100}, true, true, u3d.get(), nullptr);
    EXPECT_NE(a->AnnotationHandle(), nullptr);
    // Differs from the accepted call above only in its first flag, so that flag alone causes the
    // exception.
    EXPECT_THROW(Page->Annotations().Add3DAnnot(TRectF{0, 400, 300, 100}, false, true, u3d.get(), nullptr),
                 EHaruPDFException);
    EXPECT_THROW(THaru3DView::Create3DView(nullptr, "x"), std::invalid_argument);
    const std::string pdf = Bytes(*Doc);
    EXPECT_NE(pdf.find("/Subtype /3D"), std::string::npos);
}

#include "graphics/pdf/haru_document.h"

#include "graphics/pdf/haru_3d.h"
#include "graphics/pdf/haru_annotations.h"
#include "graphics/pdf/haru_error.h"
#include "graphics/pdf/haru_fonts.h"
#include "graphics/pdf/haru_page.h"

#include "core/stream.h"

#include <hpdf_pdfa.h>

namespace vialtro {

namespace {

void ErrorCallback(HPDF_STATUS AErrorNo, HPDF_STATUS ADetailNo, void* AUserData)
{
    HaruErrorHandler(AErrorNo, ADetailNo, AUserData);
}

}  // namespace

// ---- THaruImage ----

uint32_t THaruImage::Width() const { return HaruResult(HPDF_Image_GetWidth(FImageHandle)); }
uint32_t THaruImage::Height() const { return HaruResult(HPDF_Image_GetHeight(FImageHandle)); }

TRectF THaruImage::Size() const
{
    HPDF_Point p{0, 0};
    HaruResult(HPDF_Image_GetSize2(FImageHandle, &p));
    return TRectF{0, 0, p.x, p.y};
}

std::string THaruImage::ColorSpace() const { return HaruTextToString(HaruResult(HPDF_Image_GetColorSpace(FImageHandle))); }
uint32_t THaruImage::BitsPerComponent() const { return HaruResult(HPDF_Image_GetBitsPerComponent(FImageHandle)); }

bool THaruImage::AddSMask(THaruImage* ASMask)
{
    return HaruResult(HPDF_Image_AddSMask(FImageHandle, GetImageHandle(ASMask))) == HPDF_OK;
}

bool THaruImage::SetMaskImage(THaruImage* AMaskImage)
{
    return HaruResult(HPDF_Image_SetMaskImage(FImageHandle, GetImageHandle(AMaskImage))) == HPDF_OK;
}

bool THaruImage::SetColorMask(uint8_t ARmin, uint8_t ARmax, uint8_t AGmin, uint8_t AGmax, uint8_t ABmin,
                              uint8_t ABmax)
{
    return HaruResult(HPDF_Image_SetColorMask(FImageHandle, ARmin, ARmax, AGmin, AGmax, ABmin, ABmax)) == HPDF_OK;
}

// ---- THaruDocument ----

THaruDocument::THaruDocument()
{
    HaruClearError();
    FDocumentHandle = HPDF_New(ErrorCallback, this);
    HaruRaiseIfError();
    if (!FDocumentHandle)
        throw EHaruPDFException(HPDF_FAILD_TO_ALLOC_MEM, 0);
    FPages = std::make_unique<THaruPages>(this);
    FFonts = std::make_unique<THaruFonts>(this);
    FEncoders = std::make_unique<THaruEncoders>(this);
    FOutlines = std::make_unique<THaruOutlines>(this);
}

THaruDocument::~THaruDocument()
{
    FPages.reset();
    FFonts.reset();
    FEncoders.reset();
    FOutlines.reset();
    FImages.clear();
    if (FDocumentHandle)
        HPDF_Free(FDocumentHandle);
    HaruClearError();
}

std::string THaruDocument::GetInfo(HPDF_InfoType AType) const
{
    return HaruTextToString(HaruResult(HPDF_GetInfoAttr(FDocumentHandle, AType)));
}

void THaruDocument::SetInfo(HPDF_InfoType AType, const std::string& AValue)
{
    HaruResult(HPDF_SetInfoAttr(FDocumentHandle, AType, StringToHaruText(AValue)));
}

void THaruDocument::SetCreationDate(std::chrono::system_clock::time_point ACreationDate)
{
    HaruResult(HPDF_SetInfoDateAttr(FDocumentHandle, HPDF_INFO_CREATION_DATE, DateTimeToHaruDate(ACreationDate)));
}

void THaruDocument::SetModificationDate(std::chrono::system_clock::time_point AModificationDate)
{
    HaruResult(HPDF_SetInfoDateAttr(FDocumentHandle, HPDF_INFO_MOD_DATE, DateTimeToHaruDate(AModificationDate)));
}

void THaruDocument::LimitVersion(THPDF_PdfVer) { HaruNotSupported("LimitVersion"); }

bool THaruDocument::SetCompressionMode(uint32_t ACompressionMode)
{
    return HaruResult(HPDF_SetCompressionMode(FDocumentHandle, ACompressionMode)) == HPDF_OK;
}

bool THaruDocument::SetPassword(const std::string& AOwnerPassword, const std::string& AUserPassword)
{
    return HaruResult(HPDF_SetPassword(FDocumentHandle, StringToHaruText(AOwnerPassword),
                                       StringToHaruText(AUserPassword))) == HPDF_OK;
}

bool THaruDocument::SetPermission(uint32_t APermission)
{
    return HaruResult(HPDF_SetPermission(FDocumentHandle, APermission)) == HPDF_OK;
}

bool THaruDocument::SetEncryptionMode(HPDF_EncryptMode AMode, uint32_t AKeyLength)
{
    return HaruResult(HPDF_SetEncryptionMode(FDocumentHandle, AMode, AKeyLength)) == HPDF_OK;
}

THPDF_PageLayout THaruDocument::PageLayout() const { return HaruResult(HPDF_GetPageLayout(FDocumentHandle)); }
void THaruDocument::SetPageLayout(THPDF_PageLayout ALayout) { HaruResult(HPDF_SetPageLayout(FDocumentHandle, ALayout)); }
THPDF_PageMode THaruDocument::PageMode() const { return HaruResult(HPDF_GetPageMode(FDocumentHandle)); }
void THaruDocument::SetPageMode(THPDF_PageMode AMode) { HaruResult(HPDF_SetPageMode(FDocumentHandle, AMode)); }
uint32_t THaruDocument::ViewerPreference() const { return HaruResult(HPDF_GetViewerPreference(FDocumentHandle)); }
void THaruDocument::SetViewerPreference(uint32_t AValue) { HaruResult(HPDF_SetViewerPreference(FDocumentHandle, AValue)); }

bool THaruDocument::SetOpenAction(THaruDestination* AOpenAction)
{
    return HaruResult(HPDF_SetOpenAction(FDocumentHandle, AOpenAction ? AOpenAction->DestinationHandle() : nullptr)) ==
           HPDF_OK;
}

void THaruDocument::AddPageLabel(int32_t APageNum, int32_t AFirstPage, THPDF_PageNumStyle AStyle,
                                 const std::string& APrefix)
{
    HaruResult(HPDF_AddPageLabel(FDocumentHandle, APageNum, AStyle, AFirstPage, StringToHaruText(APrefix)));
}

HPDF_ExtGState THaruDocument::CreateExtGState() { return HaruResult(HPDF_CreateExtGState(FDocumentHandle)); }

bool THaruDocument::ExtGStateSetAlphaStroke(HPDF_ExtGState AExtGState, float AValue)
{
    return HaruResult(HPDF_ExtGState_SetAlphaStroke(AExtGState, AValue)) == HPDF_OK;
}

bool THaruDocument::ExtGStateSetAlphaFill(HPDF_ExtGState AExtGState, float AValue)
{
    return HaruResult(HPDF_ExtGState_SetAlphaFill(AExtGState, AValue)) == HPDF_OK;
}

bool THaruDocument::ExtGStateSetBlendMode(HPDF_ExtGState AExtGState, THPDF_BlendMode AMode)
{
    return HaruResult(HPDF_ExtGState_SetBlendMode(AExtGState, AMode)) == HPDF_OK;
}

THaruImage* THaruDocument::AddImage()
{
    FImages.push_back(std::make_unique<THaruImage>());
    return FImages.back().get();
}

THaruImage* THaruDocument::LoadPngImageFromMem(const void* ABuffer, int32_t ASize)
{
    THaruImage* image = AddImage();
    image->FImageHandle = HaruResult(
        HPDF_LoadPngImageFromMem(FDocumentHandle, static_cast<const HPDF_BYTE*>(ABuffer), ASize < 0 ? 0 : ASize));
    return image;
}

THaruImage* THaruDocument::LoadPngImageFromFile(const std::string& AFileName)
{
    THaruImage* image = AddImage();
    image->FImageHandle = HaruResult(HPDF_LoadPngImageFromFile(FDocumentHandle, StringToHaruText(AFileName)));
    return image;
}

THaruImage* THaruDocument::LoadPngImageFromFile2(const std::string& AFileName)
{
    THaruImage* image = AddImage();
    image->FImageHandle = HaruResult(HPDF_LoadPngImageFromFile2(FDocumentHandle, StringToHaruText(AFileName)));
    return image;
}

THaruImage* THaruDocument::PngImageToHaruImage(const std::vector<uint8_t>& AImage)
{
    return LoadPngImageFromMem(AImage.data(), static_cast<int32_t>(AImage.size()));
}

THaruImage* THaruDocument::LoadJpegImageFromFile(const std::string& AFileName)
{
    THaruImage* image = AddImage();
    image->FImageHandle = HaruResult(HPDF_LoadJpegImageFromFile(FDocumentHandle, StringToHaruText(AFileName)));
    return image;
}

THaruImage* THaruDocument::LoadJpegImageFromMem(const void* ABuffer, int32_t ASize)
{
    THaruImage* image = AddImage();
    image->FImageHandle = HaruResult(
        HPDF_LoadJpegImageFromMem(FDocumentHandle, static_cast<const HPDF_BYTE*>(ABuffer), ASize < 0 ? 0 : ASize));
    return image;
}

THaruImage* THaruDocument::JpgImageToHaruImage(const std::vector<uint8_t>& AImage)
{
    return LoadJpegImageFromMem(AImage.data(), static_cast<int32_t>(AImage.size()));
}

THaruImage* THaruDocument::LoadRaw1BitImageFromMem(const void* ABuffer, int32_t AWidth, int32_t AHeight,
                                                   int32_t ALineWidth, bool ABlackIs1, bool ATopIsFirst)
{
    THaruImage* image = AddImage();
    image->FImageHandle = HaruResult(HPDF_Image_LoadRaw1BitImageFromMem(
        FDocumentHandle, static_cast<const HPDF_BYTE*>(ABuffer), AWidth, AHeight, ALineWidth,
        BoolToHaruBool(ABlackIs1), BoolToHaruBool(ATopIsFirst)));
    return image;
}

THaruImage* THaruDocument::LoadRawImageFromFile(const std::string& AFileName, int32_t AWidth, int32_t AHeight,
                                                THPDF_ColorSpace AColorSpace)
{
    THaruImage* image = AddImage();
    image->FImageHandle =
        HaruResult(HPDF_LoadRawImageFromFile(FDocumentHandle, StringToHaruText(AFileName), AWidth, AHeight, AColorSpace));
    return image;
}

THaruImage* THaruDocument::LoadRawImageFromMem(const void* ABuffer, int32_t AWidth, int32_t AHeight,
                                               THPDF_ColorSpace AColorSpace, int32_t ABitsPerComponent, int32_t ASize,
                                               bool ABlackWhite)
{
    THaruImage* image = AddImage();
    if (ABitsPerComponent != 8 || ABlackWhite)
        HaruNotSupported("LoadRawImageFromMem with other than 8 bits per component");
    const int64_t components = AColorSpace == HPDF_CS_DEVICE_GRAY ? 1 : AColorSpace == HPDF_CS_DEVICE_CMYK ? 4 : 3;
    if (AWidth <= 0 || AHeight <= 0 || int64_t(ASize) < int64_t(AWidth) * AHeight * components)
        throw EHaruPDFException(HPDF_INVALID_IMAGE, 0);
    image->FImageHandle = HaruResult(HPDF_LoadRawImageFromMem(FDocumentHandle, static_cast<const HPDF_BYTE*>(ABuffer),
                                                              AWidth, AHeight, AColorSpace, ABitsPerComponent));
    return image;
}

std::unique_ptr<THaruU3D> THaruDocument::Load3DFromFile(const std::string& AFileName)
{
    HPDF_U3D u3d = HaruResult(HPDF_LoadU3DFromFile(FDocumentHandle, StringToHaruText(AFileName)));
    return std::make_unique<THaruU3D>(u3d);
}

std::unique_ptr<THaruU3D> THaruDocument::Load3DFromMem(const void* ABuffer, int32_t ASize)
{
    HPDF_U3D u3d = HaruResult(
        HPDF_LoadU3DFromMem(FDocumentHandle, static_cast<const HPDF_BYTE*>(ABuffer), ASize < 0 ? 0 : ASize));
    return std::make_unique<THaruU3D>(u3d);
}

void* THaruDocument::LoadIccProfileFromFile(const std::string& AFileName, int32_t ANumComponent)
{
    return HaruResult(HPDF_LoadIccProfileFromFile(FDocumentHandle, StringToHaruText(AFileName), ANumComponent));
}

bool THaruDocument::PDFA_AppendOutputIntents(const std::string& AICCName, void* AICCProfile)
{
    return HaruResult(HPDF_PDFA_AppendOutputIntents(FDocumentHandle, StringToHaruText(AICCName),
                                                    static_cast<HPDF_Dict>(AICCProfile))) == HPDF_OK;
}

bool THaruDocument::SetPDFAConformance(THPDF_PDFA_TYPE APDFType)
{
    return HaruResult(HPDF_PDFA_SetPDFAConformance(FDocumentHandle, APDFType)) == HPDF_OK;
}

bool THaruDocument::AttachFile(const std::string& AFileName)
{
    return HaruResult(HPDF_AttachFile(FDocumentHandle, StringToHaruText(AFileName))) != nullptr;
}

bool THaruDocument::NewDocument()
{
    if (HaruResult(HPDF_NewDoc(FDocumentHandle)) != HPDF_OK)
        return false;
    FPages = std::make_unique<THaruPages>(this);
    return true;
}

bool THaruDocument::SaveToFile(const std::string& AFileName)
{
    return HaruResult(HPDF_SaveToFile(FDocumentHandle, StringToHaruText(AFileName))) == HPDF_OK;
}

bool THaruDocument::SaveToStream(TStream& AStream)
{
    if (HaruResult(HPDF_SaveToStream(FDocumentHandle)) != HPDF_OK)
        return false;
    AStream.SetSize(0);
    AStream.SetPosition(0);
    HaruResult(HPDF_ResetStream(FDocumentHandle));
    HPDF_BYTE buffer[4096];
    for (;;) {
        HPDF_UINT32 count = sizeof buffer;
        HaruClearError();
        const HPDF_STATUS status = HPDF_ReadFromStream(FDocumentHandle, buffer, &count);
        // The end of the stream is reported as an error as well: not one here.
        if (status == HPDF_STREAM_EOF)
            HaruClearError();
        HaruRaiseIfError();
        if (count == 0)
            break;
        AStream.WriteBuffer(buffer, static_cast<int32_t>(count));
        if (status == HPDF_STREAM_EOF)
            break;
        if (status != HPDF_OK)
            return false;
    }
    return AStream.Size() == static_cast<int64_t>(HaruResult(HPDF_GetStreamSize(FDocumentHandle)));
}

}  // namespace vialtro

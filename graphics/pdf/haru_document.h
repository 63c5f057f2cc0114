#pragma once
// THaruDocument: one libharu document. It creates the library document with
// the wrapper's error callback, owns the lists of pages, fonts, encoders,
// outlines and images, and forwards each operation to the library with the
// program's texts (UTF-8) and records converted. Library errors end a call
// with EHaruPDFException, after which the document stays usable. Usable
// only while the binding is bound (HaruLibraryLoaded).
//
// THaruImage: one library image, made by the document's image loaders.
#include "graphics/pdf/hpdf.h"
#include "graphics/pdf/haru_utils.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vialtro {

class TStream;
class THaruPages;
class THaruFonts;
class THaruEncoders;
class THaruOutlines;
class THaruDestination;
class THaruU3D;

class THaruImage {
public:
    HPDF_Image ImageHandle() const { return FImageHandle; }
    uint32_t Width() const;
    uint32_t Height() const;
    // (0, 0, width, height).
    TRectF Size() const;
    std::string ColorSpace() const;
    uint32_t BitsPerComponent() const;
    bool AddSMask(THaruImage* ASMask);
    bool SetMaskImage(THaruImage* AMaskImage);
    bool SetColorMask(uint8_t ARmin, uint8_t ARmax, uint8_t AGmin, uint8_t AGmax, uint8_t ABmin, uint8_t ABmax);
    static HPDF_Image GetImageHandle(const THaruImage* AImage) { return AImage ? AImage->FImageHandle : nullptr; }

private:
    friend class THaruDocument;
    HPDF_Image FImageHandle = nullptr;
};

class THaruDocument {
public:
    THaruDocument();
    ~THaruDocument();
    THaruDocument(const THaruDocument&) = delete;
    THaruDocument& operator=(const THaruDocument&) = delete;

    HPDF_Doc DocumentHandle() const { return FDocumentHandle; }
    THaruPages& Pages() { return *FPages; }
    THaruFonts& Fonts() { return *FFonts; }
    THaruEncoders& Encoder() { return *FEncoders; }
    THaruOutlines& Outlines() { return *FOutlines; }
    int32_t ImageCount() const { return static_cast<int32_t>(FImages.size()); }

    std::string Title() const { return GetInfo(HPDF_INFO_TITLE); }
    void SetTitle(const std::string& V) { SetInfo(HPDF_INFO_TITLE, V); }
    std::string Subject() const { return GetInfo(HPDF_INFO_SUBJECT); }
    void SetSubject(const std::string& V) { SetInfo(HPDF_INFO_SUBJECT, V); }
    std::string Keywords() const { return GetInfo(HPDF_INFO_KEYWORDS); }
    void SetKeywords(const std::string& V) { SetInfo(HPDF_INFO_KEYWORDS, V); }
    std::string Author() const { return GetInfo(HPDF_INFO_AUTHOR); }
    void SetAuthor(const std::string& V) { SetInfo(HPDF_INFO_AUTHOR, V); }
    std::string Creator() const { return GetInfo(HPDF_INFO_CREATOR); }
    void SetCreator(const std::string& V) { SetInfo(HPDF_INFO_CREATOR, V); }
    std::string Producer() const { return GetInfo(HPDF_INFO_PRODUCER); }
    void SetProducer(const std::string& V) { SetInfo(HPDF_INFO_PRODUCER, V); }
    void SetCreationDate(std::chrono::system_clock::time_point ACreationDate);
    void SetModificationDate(std::chrono::system_clock::time_point AModificationDate);

    // Not in stock libharu 2.3.0: raises EHaruPDFException.
    void LimitVersion(THPDF_PdfVer APDFVersion);
    bool SetCompressionMode(uint32_t ACompressionMode);
    bool SetPassword(const std::string& AOwnerPassword, const std::string& AUserPassword);
    bool SetPermission(uint32_t APermission);
    bool SetEncryptionMode(HPDF_EncryptMode AMode, uint32_t AKeyLength);
    THPDF_PageLayout PageLayout() const;
    void SetPageLayout(THPDF_PageLayout ALayout);
    THPDF_PageMode PageMode() const;
    void SetPageMode(THPDF_PageMode AMode);
    uint32_t ViewerPreference() const;
    void SetViewerPreference(uint32_t AValue);
    bool SetOpenAction(THaruDestination* AOpenAction);
    void AddPageLabel(int32_t APageNum, int32_t AFirstPage, THPDF_PageNumStyle AStyle, const std::string& APrefix);
    HPDF_ExtGState CreateExtGState();
    bool ExtGStateSetAlphaStroke(HPDF_ExtGState AExtGState, float AValue);
    bool ExtGStateSetAlphaFill(HPDF_ExtGState AExtGState, float AValue);
    bool ExtGStateSetBlendMode(HPDF_ExtGState AExtGState, THPDF_BlendMode AMode);

    // Image loaders: the new image stays in the document's image list, also
    // when the library call fails (it then keeps a null handle).
    THaruImage* LoadPngImageFromMem(const void* ABuffer, int32_t ASize);
    THaruImage* LoadPngImageFromFile(const std::string& AFileName);
    THaruImage* LoadPngImageFromFile2(const std::string& AFileName);
    // A PNG image held in memory (its file bytes).
    THaruImage* PngImageToHaruImage(const std::vector<uint8_t>& AImage);
    THaruImage* LoadJpegImageFromFile(const std::string& AFileName);
    THaruImage* LoadJpegImageFromMem(const void* ABuffer, int32_t ASize);
    // A JPEG image held in memory (its file bytes).
    THaruImage* JpgImageToHaruImage(const std::vector<uint8_t>& AImage);
    THaruImage* LoadRaw1BitImageFromMem(const void* ABuffer, int32_t AWidth, int32_t AHeight, int32_t ALineWidth,
                                        bool ABlackIs1, bool ATopIsFirst);
    THaruImage* LoadRawImageFromFile(const std::string& AFileName, int32_t AWidth, int32_t AHeight,
                                     THPDF_ColorSpace AColorSpace);
    // Stock libharu takes 8 bits per component and no black-white flag: any
    // other bit depth, or ABlackWhite, raises EHaruPDFException; ASize must
    // cover the raster.
    THaruImage* LoadRawImageFromMem(const void* ABuffer, int32_t AWidth, int32_t AHeight,
                                    THPDF_ColorSpace AColorSpace, int32_t ABitsPerComponent, int32_t ASize,
                                    bool ABlackWhite);

    // The caller owns the U3D object.
    std::unique_ptr<THaruU3D> Load3DFromFile(const std::string& AFileName);
    std::unique_ptr<THaruU3D> Load3DFromMem(const void* ABuffer, int32_t ASize);
    void* LoadIccProfileFromFile(const std::string& AFileName, int32_t ANumComponent);
    bool PDFA_AppendOutputIntents(const std::string& AICCName, void* AICCProfile);
    bool SetPDFAConformance(THPDF_PDFA_TYPE APDFType);
    bool AttachFile(const std::string& AFileName);
    // A new library document in the same handle; on success a new empty
    // page list.
    bool NewDocument();
    bool SaveToFile(const std::string& AFileName);
    // The document into AStream (emptied first), copied through a 4096-byte
    // buffer; true when the stream holds the whole document.
    bool SaveToStream(TStream& AStream);

private:
    std::string GetInfo(HPDF_InfoType AType) const;
    void SetInfo(HPDF_InfoType AType, const std::string& AValue);
    THaruImage* AddImage();

    HPDF_Doc FDocumentHandle = nullptr;
    std::unique_ptr<THaruPages> FPages;
    std::unique_ptr<THaruFonts> FFonts;
    std::unique_ptr<THaruEncoders> FEncoders;
    std::unique_ptr<THaruOutlines> FOutlines;
    std::vector<std::unique_ptr<THaruImage>> FImages;
};

}  // namespace vialtro

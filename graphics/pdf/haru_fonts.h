#pragma once
// The fonts and encoders of a PDF document: THaruFonts loads font files into
// the library and hands out THaruFont wrappers; THaruEncoders switches on
// the library's CJK and UTF encodings and hands out THaruEncoder wrappers.
// Both lists belong to their THaruDocument and free their wrappers with it.
// The operations that stock libharu 2.3.0 lacks (UCS-4 decoding, relief
// fonts, tatweel counts, the converter stack, line measuring, UTF encoders
// by character encoding, the leading and underline metrics) raise
// EHaruPDFException "not supported".
#include "graphics/pdf/hpdf.h"
#include "graphics/pdf/haru_utils.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vialtro {

class THaruDocument;

enum TMeasureTextOption { mesWordWrap, mesCanShorten, mesIgnoreTatweel };
enum TFontOption { foEmbedding, foWithoutCIDMap, foWithoutToUnicodeMap };

// A set of options as the library's bit mask (member i sets bit i).
template <class E>
class TOptionSet {
public:
    TOptionSet() = default;
    TOptionSet(std::initializer_list<E> AMembers)
    {
        for (E m : AMembers)
            FMask |= 1u << static_cast<unsigned>(m);
    }
    bool Has(E AMember) const { return (FMask >> static_cast<unsigned>(AMember)) & 1u; }
    uint32_t Mask() const { return FMask; }

private:
    uint32_t FMask = 0;
};
using TMeasureTextOptions = TOptionSet<TMeasureTextOption>;
using TFontOptions = TOptionSet<TFontOption>;

class THaruFont {
public:
    explicit THaruFont(HPDF_Font AFontHandle) : FFontHandle(AFontHandle) {}
    HPDF_Font FontHandle() const { return FFontHandle; }
    std::string Name() const;
    std::string EncodingName() const;
    TRectF BBox() const;
    int32_t Ascent() const;
    int32_t Descent() const;
    int32_t Leading() const;
    int32_t UnderlinePosition() const;
    int32_t UnderlineThickness() const;
    int32_t XHeight() const;
    int32_t CapHeight() const;
    int32_t GetUnicodeWidth(uint16_t ACode) const;
    uint32_t GetUcs4(const std::string& AText, const char* ATextPtr = nullptr) const;
    int32_t GetUcs4Width(uint32_t ACode) const;
    int32_t GetCharWidth(const std::string& AText, uint32_t ACode, const char* ATextPtr = nullptr) const;
    THPDF_ByteType GetByteType(const std::string& AText, int32_t AIndex, const char* ATextPtr = nullptr) const;
    void SetCharacterEncoding(THPDF_CharEnc ACharEnc);
    void SetReliefFont(THaruFont* AReliefFont);
    void SetTatweelCount(int32_t ADstTatweels, int32_t ASrcTatweels, int32_t ANumChars);
    void SelectConverters(int32_t AIndex);
    void PushConverter(THPDF_Converter_New_Func ANewFn, void* AParam);
    void PushBuiltInConverter(const std::string& AName, void* AParam);
    THPDF_TextWidth TextWidth(const std::string& AText, int32_t ATextLen, const char* ATextPtr = nullptr) const;
    int32_t MeasureText(const std::string& AText, int32_t ATextLen, float AWidth, float AFontSize, float ACharSpace,
                        float AWordSpace, TMeasureTextOptions AOptions, const char* ATextPtr = nullptr) const;
    THPDF_TextLineWidth MeasureTextLines(const std::string& AText, int32_t ATextLen, float ALineWidth,
                                         float AFontSize, float ACharSpace, float AWordSpace, int32_t AMaxLines,
                                         TMeasureTextOptions AOptions, const char* ATextPtr = nullptr) const;

private:
    HPDF_Font FFontHandle;
};

class THaruFonts {
public:
    explicit THaruFonts(THaruDocument* AOwner) : FOwner(AOwner) {}
    int32_t Count() const { return static_cast<int32_t>(FFonts.size()); }
    // Null on an empty list for any index; "Font index out of range" for an
    // index outside the list.
    THaruFont* GetFontByIdx(int32_t AFontIndex) const;
    THaruFont* Items(int32_t AFontIndex) const { return GetFontByIdx(AFontIndex); }
    // The first wrapper of that library font; null when none.
    THaruFont* GetFontByHandle(HPDF_Font AFontHandle) const;
    // A new wrapper on every call; an empty encoding asks for the font's own.
    THaruFont* GetFont(const std::string& AFontName, const std::string& AEncodingName);
    std::string LoadType1FontFromFile(const std::string& AAfmFileName, const std::string& ADataFileName);
    // The loaded font's name.
    std::string LoadTTFontFromFile(const std::string& AFileName, TFontOptions AOptions);
    std::string LoadTTFontFromFile(const std::string& AFileName, TFontOptions AOptions, int32_t AIndex);
    bool UseJPFonts();
    bool UseKRFonts();
    bool UseCNSFonts();
    bool UseCNTFonts();

private:
    THaruDocument* FOwner;
    std::vector<std::unique_ptr<THaruFont>> FFonts;
};

class THaruEncoder {
public:
    explicit THaruEncoder(HPDF_Encoder AEncoder) : FEncoderHandle(AEncoder) {}
    HPDF_Encoder EncoderHandle() const { return FEncoderHandle; }
    HPDF_EncoderType GetType() const;
    THPDF_ByteType GetByteType(const std::string& AText, int32_t AIndex, const char* ATextPtr = nullptr) const;
    uint16_t GetUnicode(uint16_t ACode) const;
    uint32_t GetUcs4(const std::string& AText, const char* ATextPtr = nullptr) const;
    THPDF_WritingMode GetWritingMode() const;
    static HPDF_Encoder GetEncoderHandle(const THaruEncoder* AEncoder)
    {
        return AEncoder ? AEncoder->FEncoderHandle : nullptr;
    }

private:
    HPDF_Encoder FEncoderHandle;
};

class THaruEncoders {
public:
    explicit THaruEncoders(THaruDocument* AOwner) : FOwner(AOwner) {}
    int32_t Count() const { return static_cast<int32_t>(FEncoders.size()); }
    bool UseJPEncodings();
    bool UseKREncodings();
    bool UseCNSEncodings();
    bool UseCNTEncodings();
    bool UseUTFEncodings();
    THaruEncoder* GetEncoder(const std::string& AEncodingName);
    THaruEncoder* GetCurrentEncoder();
    bool SetCurrentEncoder(const std::string& AEncodingName);
    THaruEncoder* GetUTFEncoder(THPDF_CharEnc ACharEnc);

private:
    // Null for null; the list's wrapper of the handle, else a new one.
    THaruEncoder* WrapEncoder(HPDF_Encoder AEncoder);
    THaruDocument* FOwner;
    std::vector<std::unique_ptr<THaruEncoder>> FEncoders;
};

}  // namespace vialtro

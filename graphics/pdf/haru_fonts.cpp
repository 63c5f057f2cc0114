/*
 * Wraps libharu's fonts and encoders. A font file is loaded into the library under a name, GetFont
 * turns that name and an encoding name into a library font, and the wrapper for it is kept in the
 * list that owns it. The wrapper methods hand the library's answer to HaruResult, which runs after
 * the call has returned and throws if the callback recorded an error meanwhile. The fonts and
 * encodings that a Use method switches on have to be enabled before they are asked for by name.
 * The pointers handed out belong to the lists, so callers must not delete them.
 */
#include "graphics/pdf/haru_fonts.h"

#include "graphics/pdf/haru_document.h"
#include "graphics/pdf/haru_error.h"

#include <hpdf_objects.h>
#include <hpdf_streams.h>

#include <algorithm>
#include <cstdio>

namespace vialtro {

namespace {

// libharu's font measuring calls take unsigned bytes, while its other text calls take plain char;
// the cast changes only the type and copies nothing.
const HPDF_BYTE* Bytes(const std::string& AText, const char* ATextPtr)
{
    return reinterpret_cast<const HPDF_BYTE*>(StringToHaruText(AText, ATextPtr));
}

// The text of a ToUnicode map that gives each two-byte code the UTF-16 unit
// of the same value: the codes of a font of the UTF-8 encoding are its
// letters' UCS-2 values. A range may not cross its first byte and a block
// holds at most 100 ranges; the surrogates map to nothing.
std::string IdentityToUnicodeMap()
{
    // The high bytes a range may start with: 256 less the 8 surrogate ones (D8 to DF), so 248.
    std::vector<int> highs;
    for (int h = 0; h < 256; ++h)
        if (h < 0xD8 || h > 0xDF)
            highs.push_back(h);
    std::string s =
        "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
        "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
        "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
        "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    // The 248 ranges come out as blocks of 100, 100 and 48. The count written before beginbfrange
    // has to equal the number of lines that follow, hence the minimum for the last block.
    for (size_t first = 0; first < highs.size(); first += 100) {
        const size_t n = std::min<size_t>(100, highs.size() - first);
        s += std::to_string(n) + " beginbfrange\n";
        for (size_t i = first; i < first + n; ++i) {
            // A line has 21 characters and a terminator, so 32 bytes are enough. High byte 04
            // gives "<0400> <04FF> <0400>", which maps code 0416 to U+0416.
            char line[32];
            std::snprintf(line, sizeof line, "<%02X00> <%02XFF> <%02X00>\n", highs[i], highs[i], highs[i]);
            s += line;
        }
        s += "endbfrange\n";
    }
    s += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    return s;
}

// The library gives a font of the UTF-8 encoding the encoding's own CID map
// as its ToUnicode map. A ToUnicode map maps codes to text with bfrange
// and bfchar: readers refuse the CID ranges (poppler warns on every page),
// and text search and copy in a viewer then rest on guesswork. The map is
// written again as the identity it stands for.
void MendUtf8ToUnicode(HPDF_Font font)
{
    // The map is changed in place, inside the font's own dictionary, so it has to happen before
    // the document is written. A font without a ToUnicode stream is left as it is.
    auto* map = static_cast<HPDF_Dict>(HPDF_Dict_GetItem(font, "ToUnicode", HPDF_OCLASS_DICT));
    if (!map || !map->stream)
        return;
    // Built on the first use and then shared by the fonts of all documents, since the text depends
    // on nothing but constants.
    static const std::string text = IdentityToUnicodeMap();
    // Writing appends to a memory stream, so the old map has to be dropped first; otherwise the
    // new text would follow the CID map it replaces.
    HPDF_MemStream_FreeData(map->stream);
    HPDF_Stream_Write(map->stream, reinterpret_cast<const HPDF_BYTE*>(text.data()), HPDF_UINT(text.size()));
    // The dictionary entries repeat what the stream's text declares: the name here, and Adobe, UCS
    // and 0 in CIDSystemInfo below. Change both places together.
    HPDF_Dict_AddName(map, "CMapName", "Adobe-Identity-UCS");
    HPDF_Dict system = HPDF_Dict_New(map->mmgr);
    if (!system)
        return;
    // Adding to a dictionary passes ownership to it, so neither the strings nor the system
    // dictionary are freed here. The null encoder means that the text is plain bytes.
    HPDF_Dict_Add(system, "Registry", HPDF_String_New(map->mmgr, "Adobe", nullptr));
    HPDF_Dict_Add(system, "Ordering", HPDF_String_New(map->mmgr, "UCS", nullptr));
    HPDF_Dict_AddNumber(system, "Supplement", 0);
    HPDF_Dict_Add(map, "CIDSystemInfo", system);
}

}  // namespace

// ---- THaruFont ----

std::string THaruFont::Name() const { return HaruTextToString(HaruResult(HPDF_Font_GetFontName(FFontHandle))); }
std::string THaruFont::EncodingName() const
{
    return HaruTextToString(HaruResult(HPDF_Font_GetEncodingName(FFontHandle)));
}

// HPDF_Box lists its sides as left, bottom, right, top. They are therefore picked by name, with
// the top second, and not copied in the order of the struct.
TRectF THaruFont::BBox() const
{
    const HPDF_Box b = HaruResult(HPDF_Font_GetBBox(FFontHandle));
    return TRectF{b.left, b.top, b.right, b.bottom};
}

// libharu states font metrics in thousandths of the font size: an ascent of 750 is 9 units at size
// 12.
int32_t THaruFont::Ascent() const { return HaruResult(HPDF_Font_GetAscent(FFontHandle)); }
int32_t THaruFont::Descent() const { return HaruResult(HPDF_Font_GetDescent(FFontHandle)); }
// HaruNotSupported is declared noreturn, which is why this and the similar methods below need no
// return statement although they have a result type.
int32_t THaruFont::Leading() const { HaruNotSupported("Leading"); }
int32_t THaruFont::UnderlinePosition() const { HaruNotSupported("UnderlinePosition"); }
int32_t THaruFont::UnderlineThickness() const { HaruNotSupported("UnderlineThickness"); }
int32_t THaruFont::XHeight() const { return HaruResult(HPDF_Font_GetXHeight(FFontHandle)); }
int32_t THaruFont::CapHeight() const { return HaruResult(HPDF_Font_GetCapHeight(FFontHandle)); }
// The code is a single 16-bit value, so a character above U+FFFF cannot be asked for. The width is
// in thousandths of the font size.
int32_t THaruFont::GetUnicodeWidth(uint16_t ACode) const
{
    return HaruResult(HPDF_Font_GetUnicodeWidth(FFontHandle, ACode));
}

uint32_t THaruFont::GetUcs4(const std::string&, const char*) const { HaruNotSupported("GetUcs4"); }
int32_t THaruFont::GetUcs4Width(uint32_t) const { HaruNotSupported("GetUcs4Width"); }
int32_t THaruFont::GetCharWidth(const std::string&, uint32_t, const char*) const { HaruNotSupported("GetCharWidth"); }
THPDF_ByteType THaruFont::GetByteType(const std::string&, int32_t, const char*) const
{
    HaruNotSupported("GetByteType");
}
void THaruFont::SetCharacterEncoding(THPDF_CharEnc) { HaruNotSupported("SetCharacterEncoding"); }
void THaruFont::SetReliefFont(THaruFont*) { HaruNotSupported("SetReliefFont"); }
void THaruFont::SetTatweelCount(int32_t, int32_t, int32_t) { HaruNotSupported("SetTatweelCount"); }
void THaruFont::SelectConverters(int32_t) { HaruNotSupported("SelectConverters"); }
void THaruFont::PushConverter(THPDF_Converter_New_Func, void*) { HaruNotSupported("PushConverter"); }
void THaruFont::PushBuiltInConverter(const std::string&, void*) { HaruNotSupported("PushBuiltInConverter"); }

// ATextLen is the number of bytes to measure and is not derived from AText. A negative length is
// taken as 0, because as the library's unsigned type -1 would become 4294967295.
THPDF_TextWidth THaruFont::TextWidth(const std::string& AText, int32_t ATextLen, const char* ATextPtr) const
{
    return HaruResult(HPDF_Font_TextWidth(FFontHandle, Bytes(AText, ATextPtr), ATextLen < 0 ? 0 : ATextLen));
}

// Returns how many bytes of the text fit into AWidth at the given size and spacing. The width
// actually used is not wanted, hence the null last argument. The option mask goes into the
// library's word wrap flag: an empty set gives 0, mesWordWrap gives 1.
int32_t THaruFont::MeasureText(const std::string& AText, int32_t ATextLen, float AWidth, float AFontSize,
                               float ACharSpace, float AWordSpace, TMeasureTextOptions AOptions,
                               const char* ATextPtr) const
{
    return static_cast<int32_t>(HaruResult(HPDF_Font_MeasureText(FFontHandle, Bytes(AText, ATextPtr),
                                                                 ATextLen < 0 ? 0 : ATextLen, AWidth, AFontSize,
                                                                 ACharSpace, AWordSpace,
                                                                 static_cast<HPDF_BOOL>(AOptions.Mask()), nullptr)));
}

THPDF_TextLineWidth THaruFont::MeasureTextLines(const std::string&, int32_t, float, float, float, float, int32_t,
                                                TMeasureTextOptions, const char*) const
{
    HaruNotSupported("MeasureTextLines");
}

// ---- THaruFonts ----

THaruFont* THaruFonts::GetFontByIdx(int32_t AFontIndex) const
{
    // Tested before the range, since otherwise index 0 on an empty list would throw instead of
    // giving null.
    if (FFonts.empty())
        return nullptr;
    if (AFontIndex < 0 || AFontIndex >= Count())
        throw EVialtroError("Font index out of range");
    // The list holds pointers to the wrappers, so the address returned stays valid when the list
    // grows.
    return FFonts[static_cast<size_t>(AFontIndex)].get();
}

THaruFont* THaruFonts::GetFontByHandle(HPDF_Font AFontHandle) const
{
    // GetFont may have stored several wrappers of one handle; the search runs in the order of
    // creation.
    for (const auto& f : FFonts)
        if (f->FontHandle() == AFontHandle)
            return f.get();
    return nullptr;
}

THaruFont* THaruFonts::GetFont(const std::string& AFontName, const std::string& AEncodingName)
{
    HPDF_Font font = HaruResult(
        HPDF_GetFont(FOwner->DocumentHandle(), StringToHaruText(AFontName), StringToHaruText(AEncodingName)));
    // libharu returns the same handle for a font and encoding it has already given out, so a
    // handle in the list has had its map rewritten. The lookup has to come before the push_back
    // below, which would make it succeed every time. The encoding name must match "UTF-8" exactly.
    if (AEncodingName == "UTF-8" && !GetFontByHandle(font))
        MendUtf8ToUnicode(font);
    FFonts.push_back(std::make_unique<THaruFont>(font));
    return FFonts.back().get();
}

// The returned name is the one the library registered the font under, and the one to pass to
// GetFont.
std::string THaruFonts::LoadType1FontFromFile(const std::string& AAfmFileName, const std::string& ADataFileName)
{
    return HaruTextToString(HaruResult(HPDF_LoadType1FontFromFile(
        FOwner->DocumentHandle(), StringToHaruText(AAfmFileName), StringToHaruText(ADataFileName))));
}

// The whole mask is passed as the library's embedding flag: foEmbedding is bit 0, so it alone
// gives 1, and an empty set gives 0.
std::string THaruFonts::LoadTTFontFromFile(const std::string& AFileName, TFontOptions AOptions)
{
    return HaruTextToString(HaruResult(HPDF_LoadTTFontFromFile(FOwner->DocumentHandle(), StringToHaruText(AFileName),
                                                               static_cast<HPDF_BOOL>(AOptions.Mask()))));
}

// For TrueType collections, where AIndex picks a font counting from 0; a negative index takes the
// first one.
std::string THaruFonts::LoadTTFontFromFile(const std::string& AFileName, TFontOptions AOptions, int32_t AIndex)
{
    return HaruTextToString(HaruResult(HPDF_LoadTTFontFromFile2(FOwner->DocumentHandle(), StringToHaruText(AFileName),
                                                                static_cast<HPDF_UINT>(AIndex < 0 ? 0 : AIndex),
                                                                static_cast<HPDF_BOOL>(AOptions.Mask()))));
}

// A reported error leaves as an exception, so false could come only from a status that is not
// HPDF_OK and was not reported. The same holds for the other methods that compare with HPDF_OK.
bool THaruFonts::UseJPFonts() { return HaruResult(HPDF_UseJPFonts(FOwner->DocumentHandle())) == HPDF_OK; }
bool THaruFonts::UseKRFonts() { return HaruResult(HPDF_UseKRFonts(FOwner->DocumentHandle())) == HPDF_OK; }
bool THaruFonts::UseCNSFonts() { return HaruResult(HPDF_UseCNSFonts(FOwner->DocumentHandle())) == HPDF_OK; }
bool THaruFonts::UseCNTFonts() { return HaruResult(HPDF_UseCNTFonts(FOwner->DocumentHandle())) == HPDF_OK; }

// ---- THaruEncoder ----

HPDF_EncoderType THaruEncoder::GetType() const { return HaruResult(HPDF_Encoder_GetType(FEncoderHandle)); }

// In a multi-byte encoding the type of a byte depends on the bytes before it, so the text is
// passed from its start along with the index, and not just the one byte. A negative index is taken
// as 0.
THPDF_ByteType THaruEncoder::GetByteType(const std::string& AText, int32_t AIndex, const char* ATextPtr) const
{
    return HaruResult(
        HPDF_Encoder_GetByteType(FEncoderHandle, StringToHaruText(AText, ATextPtr), AIndex < 0 ? 0 : AIndex));
}

// ACode is a code of this encoding, with the lead byte of a two-byte code in the high half: in
// Shift-JIS the bytes 82 A0 are passed as 0x82A0 and give 0x3042.
uint16_t THaruEncoder::GetUnicode(uint16_t ACode) const
{
    return HaruResult(HPDF_Encoder_GetUnicode(FEncoderHandle, ACode));
}

uint32_t THaruEncoder::GetUcs4(const std::string&, const char*) const { HaruNotSupported("GetUcs4"); }

THPDF_WritingMode THaruEncoder::GetWritingMode() const
{
    return HaruResult(HPDF_Encoder_GetWritingMode(FEncoderHandle));
}

// ---- THaruEncoders ----

bool THaruEncoders::UseJPEncodings() { return HaruResult(HPDF_UseJPEncodings(FOwner->DocumentHandle())) == HPDF_OK; }
bool THaruEncoders::UseKREncodings() { return HaruResult(HPDF_UseKREncodings(FOwner->DocumentHandle())) == HPDF_OK; }
bool THaruEncoders::UseCNSEncodings() { return HaruResult(HPDF_UseCNSEncodings(FOwner->DocumentHandle())) == HPDF_OK; }
bool THaruEncoders::UseCNTEncodings() { return HaruResult(HPDF_UseCNTEncodings(FOwner->DocumentHandle())) == HPDF_OK; }
// Has to be called before GetFont or GetEncoder is given the name "UTF-8", which the library does
// not know until then.
bool THaruEncoders::UseUTFEncodings() { return HaruResult(HPDF_UseUTFEncodings(FOwner->DocumentHandle())) == HPDF_OK; }

// Keeps one wrapper for each handle, unlike THaruFonts::GetFont, so repeated calls of
// GetCurrentEncoder return the same pointer and do not lengthen the list.
THaruEncoder* THaruEncoders::WrapEncoder(HPDF_Encoder AEncoder)
{
    if (!AEncoder)
        return nullptr;
    for (const auto& e : FEncoders)
        if (e->EncoderHandle() == AEncoder)
            return e.get();
    FEncoders.push_back(std::make_unique<THaruEncoder>(AEncoder));
    return FEncoders.back().get();
}

THaruEncoder* THaruEncoders::GetEncoder(const std::string& AEncodingName)
{
    return WrapEncoder(HaruResult(HPDF_GetEncoder(FOwner->DocumentHandle(), StringToHaruText(AEncodingName))));
}

THaruEncoder* THaruEncoders::GetCurrentEncoder()
{
    return WrapEncoder(HaruResult(HPDF_GetCurrentEncoder(FOwner->DocumentHandle())));
}

// Changes only the library's state; a wrapper for the encoder is made when GetCurrentEncoder or
// GetEncoder first asks for it.
bool THaruEncoders::SetCurrentEncoder(const std::string& AEncodingName)
{
    return HaruResult(HPDF_SetCurrentEncoder(FOwner->DocumentHandle(), StringToHaruText(AEncodingName))) == HPDF_OK;
}

THaruEncoder* THaruEncoders::GetUTFEncoder(THPDF_CharEnc) { HaruNotSupported("GetUTFEncoder"); }

}  // namespace vialtro

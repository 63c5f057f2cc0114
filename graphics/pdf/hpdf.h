#pragma once
// The binding to libharu: the availability test of the PDF route, the
// library's records with their constructors, and the current-position
// queries. libharu is linked into the program; the binding still answers
// "not loaded" until the program's start-up has checked the library
// (HaruLoadLibrary) and again after HaruUnloadLibrary, and every path to
// the wrapper classes asks HaruLibraryLoaded first.
#include <hpdf.h>

#include <cstdint>

namespace vialtro {

// Null while the library is not bound.
extern void* HaruLibraryHandle;

// Binds the library when its version is the one the wrapper is built for
// (2.x); true when bound afterwards.
bool HaruLoadLibrary();
bool HaruLibraryLoaded();
// Returns a bound binding to the not-bound state; nothing when not bound.
void HaruUnloadLibrary();

// The library's records, with constructors that store their arguments in
// field order.
struct THPDF_TransMatrix : HPDF_TransMatrix {
    static THPDF_TransMatrix Create(float a, float b, float c, float d, float x, float y)
    {
        THPDF_TransMatrix m;
        m.a = a, m.b = b, m.c = c, m.d = d, m.x = x, m.y = y;
        return m;
    }
    static THPDF_TransMatrix From(const HPDF_TransMatrix& m) { return Create(m.a, m.b, m.c, m.d, m.x, m.y); }
};
struct THPDF_RGBColor : HPDF_RGBColor {
    static THPDF_RGBColor Create(float r, float g, float b)
    {
        THPDF_RGBColor c;
        c.r = r, c.g = g, c.b = b;
        return c;
    }
    static THPDF_RGBColor From(const HPDF_RGBColor& c) { return Create(c.r, c.g, c.b); }
};
struct THPDF_CMYKColor : HPDF_CMYKColor {
    static THPDF_CMYKColor Create(float c, float m, float y, float k)
    {
        THPDF_CMYKColor v;
        v.c = c, v.m = m, v.y = y, v.k = k;
        return v;
    }
    static THPDF_CMYKColor From(const HPDF_CMYKColor& v) { return Create(v.c, v.m, v.y, v.k); }
};
using THPDF_Point3D = HPDF_Point3D;
// The matrix of 3D nodes and cameras of library builds that take one.
struct THPDF_3DMatrix {
    float a = 0, b = 0, c = 0, d = 0, e = 0, f = 0, g = 0, h = 0, i = 0, tx = 0, ty = 0, tz = 0;
};
using THPDF_TextWidth = HPDF_TextWidth;
using THPDF_DashMode = HPDF_DashMode;
// The line measuring record of library builds that measure lines.
struct THPDF_TextLineWidth {
    uint16_t flags = 0, linebytes = 0, numbytes = 0, numchars = 0, numspaces = 0, numtatweels = 0;
    uint32_t charswidth = 0;
    float width = 0;
};

using THPDF_PdfVer = HPDF_PDFVer;
using THPDF_PDFA_TYPE = HPDF_PDFAType;
using THPDF_ColorSpace = HPDF_ColorSpace;
using THPDF_LineCap = HPDF_LineCap;
using THPDF_LineJoin = HPDF_LineJoin;
using THPDF_TextRenderingMode = HPDF_TextRenderingMode;
using THPDF_WritingMode = HPDF_WritingMode;
using THPDF_PageLayout = HPDF_PageLayout;
using THPDF_PageMode = HPDF_PageMode;
using THPDF_PageNumStyle = HPDF_PageNumStyle;
using THPDF_AnnotHighlightMode = HPDF_AnnotHighlightMode;
using THPDF_AnnotIcon = HPDF_AnnotIcon;
using THPDF_AnnotIntent = HPDF_AnnotIntent;
using THPDF_LineAnnotEndingStyle = HPDF_LineAnnotEndingStyle;
using THPDF_LineAnnotCapPosition = HPDF_LineAnnotCapPosition;
using THPDF_StampAnnotName = HPDF_StampAnnotName;
using THPDF_BSSubtype = HPDF_BSSubtype;
using THPDF_BlendMode = HPDF_BlendMode;
using THPDF_TransitionStyle = HPDF_TransitionStyle;
using THPDF_PageSizes = HPDF_PageSizes;
using THPDF_PageDirection = HPDF_PageDirection;
// The page boxes of library builds that set them.
enum THPDF_PageBoundary { HPDF_PAGE_MEDIABOX, HPDF_PAGE_CROPBOX, HPDF_PAGE_BLEEDBOX, HPDF_PAGE_TRIMBOX,
                          HPDF_PAGE_ARTBOX };
using THPDF_ByteType = HPDF_ByteType;
// The character encodings of library builds with UTF encoders by encoding.
enum THPDF_CharEnc { HPDF_CHARENC_UNSUPPORTED, HPDF_CHARENC_UTF8, HPDF_CHARENC_UTF16BE, HPDF_CHARENC_UTF32BE,
                     HPDF_CHARENC_WCHAR_T };
using THPDF_Alloc_Func = HPDF_Alloc_Func;
using THPDF_Free_Func = HPDF_Free_Func;
// The converter callbacks of library builds with a converter stack.
struct THPDF_Converter_Rec;
using THPDF_Converter_New_Func = THPDF_Converter_Rec* (*)(HPDF_Alloc_Func, HPDF_Free_Func, void*);
using THPDF_Converter_Convert_Func = uint32_t (*)(THPDF_Converter_Rec*, uint32_t, const uint8_t*, uint8_t*);
using THPDF_Converter_Delete_Func = void (*)(THPDF_Converter_Rec*, HPDF_Free_Func);
struct THPDF_Converter_Rec {
    THPDF_Converter_Convert_Func convert_fn = nullptr;
    THPDF_Converter_Delete_Func delete_fn = nullptr;
    THPDF_CharEnc src_charenc = HPDF_CHARENC_UNSUPPORTED, dst_charenc = HPDF_CHARENC_UNSUPPORTED;
    float bytes_factor = 0, chars_factor = 0;
};

// The current point and the current text point of a page.
HPDF_Point HaruGetCurrentPos(HPDF_Page Page);
HPDF_Point HaruGetCurrentTextPos(HPDF_Page Page);

}  // namespace vialtro

/*
 * Maps file name extensions to type codes and save options, and reads or writes whole image files
 * as bytes. Loaders and savers share one way of finding the extension, which is lowered for
 * comparison but reported in errors as the user typed it. The reader and writer know nothing of
 * formats; they turn system failures into stream exceptions that carry the error code.
 */
#include "engine/image_files.h"

#include "core/error.h"
#include "core/file_error_text.h"
#include "core/stream.h"
#include "platform/atomic_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace polyra {

namespace {

// ASCII letters only, as file extensions are compared.
std::string LowerAscii(std::string_view Text)
{
    // Bytes outside A to Z stay as they are, so UTF-8 names survive and the result does not depend
    // on the locale.
    std::string s(Text);
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// From the last dot of the last path component; empty when there is none.
std::string ExtensionOf(const std::string& FileName)
{
    size_t slash = FileName.find_last_of('/');
    size_t dot = FileName.find_last_of('.');
    // A dot before the last slash belongs to a folder: "a.b/c" has no extension, while "a.b/c.PNG"
    // gives ".PNG". A name ending in a dot gives ".", which is not empty and so is never
    // completed.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    return FileName.substr(dot);
}

std::string Substitute(const char* Format, const std::string& Value)
{
    std::string s(Format);
    // Only the first %s is replaced, and the inserted value is not searched again, so a file name
    // that itself contains %s comes out unchanged.
    size_t at = s.find("%s");
    if (at != std::string::npos)
        s.replace(at, 2, Value);
    return s;
}

[[noreturn]] void RaiseUnknownExtension(const std::string& Extension)
{
    throw vialtro::EVialtroError(Substitute("Can not recognize file extension (%s)", Extension));
}

}  // namespace

vcTSurfaceSaveOptionsRaw vcSurfaceSaveOptionsRaw(int32_t BitsPerPixel, bool WriteDimensions, bool WriteBitsPerPixel,
                                                 bool InvertRGBOrder)
{
    return {BitsPerPixel, WriteDimensions, WriteBitsPerPixel, InvertRGBOrder};
}

vcTSurfaceSaveOptionsTGA vcSurfaceSaveOptionsTGA(int32_t BitsPerPixel) { return {BitsPerPixel}; }
vcTSurfaceSaveOptionsBitmap vcSurfaceSaveOptionsBitmap(int32_t BitsPerPixel) { return {BitsPerPixel}; }
vcTSurfaceSaveOptionsJPEG vcSurfaceSaveOptionsJPEG(int32_t Quality) { return {Quality}; }
vcTSurfaceSaveOptionsPNG vcSurfaceSaveOptionsPNG(int32_t BitsPerPixel) { return {BitsPerPixel}; }

int32_t vcResolveImageFileName(std::string& FileName, bool Complete)
{
    std::string extension = ExtensionOf(FileName);
    // Completion is tried only for a name without extension. If "pic.tga" and "pic.jpg" both
    // exist, "pic" becomes "pic.tga" and the result is 2, because the order of the candidates
    // decides.
    if (Complete && extension.empty()) {
        static const char* const Candidates[] = {".raw", ".tga", ".bmp", ".jpg", ".jpeg"};
        bool found = false;
        for (const char* candidate : Candidates) {
            std::error_code ec;
            // The error_code overload makes an unreadable path count as not found instead of
            // throwing. FileName is changed only on a hit, so the message below still shows the
            // name as given.
            if (std::filesystem::is_regular_file(FileName + candidate, ec)) {
                FileName += candidate;
                extension = candidate;
                found = true;
                break;
            }
        }
        if (!found)
            throw vialtro::EVialtroError(
                Substitute("File %s does not exist or does not have a recognized extension", FileName));
    }
    const std::string e = LowerAscii(extension);
    if (e == ".raw")
        return vcImageFileRaw;
    if (e == ".tga")
        return vcImageFileTGA;
    if (e == ".bmp")
        return vcImageFileBitmap;
    if (e == ".jpg" || e == ".jpeg")
        return vcImageFileJPEG;
    if (e == ".png")
        return vcImageFilePNG;
    RaiseUnknownExtension(extension);
}

vcTSurfaceSaveOptions vcSurfaceSaveOptionsFromFileName(const std::string& FileName)
{
    const std::string extension = ExtensionOf(FileName);
    const std::string e = LowerAscii(extension);
    // Only Tag is set here; the records keep the defaults of their member initialisers.
    vcTSurfaceSaveOptions o;
    if (e == ".raw")
        o.Tag = vcImageFileRaw;
    else if (e == ".tga")
        o.Tag = vcImageFileTGA;
    else if (e == ".bmp")
        o.Tag = vcImageFileBitmap;
    else if (e == ".jpg")
        o.Tag = vcImageFileJPEG;
    else if (e == ".png")
        o.Tag = vcImageFilePNG;
    else
        RaiseUnknownExtension(extension);
    return o;
}

vcTSurfaceSaveOptions vcPictureSaveOptions(const std::string& FileName)
{
    const std::string e = LowerAscii(ExtensionOf(FileName));
    vcTSurfaceSaveOptions o;
    // Anything unrecognised, an empty extension included, falls through to the bitmap, so this
    // function never raises for a name.
    o.Tag = e == ".png" ? vcImageFilePNG : e == ".jpg" || e == ".jpeg" ? vcImageFileJPEG
            : e == ".tga"                 ? vcImageFileTGA
                                          : vcImageFileBitmap;
    // The PNG and TGA records default to 32 bits and have to be lowered to 24; the bitmap and JPEG
    // records already hold 24 bits and quality 100.
    o.AsPNG = vcSurfaceSaveOptionsPNG(24);
    o.AsTGA = vcSurfaceSaveOptionsTGA(24);
    return o;
}

bool vcPictureFormatWritable(const std::string& FileName)
{
    const std::string e = LowerAscii(ExtensionOf(FileName));
    // Keep this list in step with vcPictureSaveOptions, where ".bmp" has no test of its own
    // because it is the fallback.
    return e == ".bmp" || e == ".png" || e == ".jpg" || e == ".jpeg" || e == ".tga";
}

std::string vcResourceFolder;

std::vector<uint8_t> vcReadImageFile(const std::string& FileName)
{
    std::ifstream in(FileName, std::ios::binary);
    if (!in) {
        // Saved at once, since building the message could change errno.
        const int error = errno;
        throw vialtro::EStreamError(vialtro::FileErrorText(vialtro::TFileStep::OpenFile, FileName, error), error);
    }
    std::vector<uint8_t> bytes;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // tellg gives -1 when the stream cannot seek, as with a pipe; this has to be caught before the
    // cast to size_t.
    if (size < 0)
        throw vialtro::EStreamError("Cannot open file \"" + FileName + "\". Not a regular file");
    bytes.resize(static_cast<size_t>(size));
    in.seekg(0, std::ios::beg);
    // An empty file skips the read and returns an empty vector. A file that shrank after it was
    // measured gives a short read, which fails the stream and raises.
    if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size))
        throw vialtro::EReadError("Stream read error");
    return bytes;
}

void vcWriteImageFile(const std::string& FileName, std::string_view Bytes)
{
    std::error_code ec = vialtro::platform::WriteFileAtomically(FileName, Bytes);
    if (ec)
        throw vialtro::EStreamError(vialtro::FileErrorText(vialtro::TFileStep::CreateFile, FileName, ec),
                                    ec.value());
}

}  // namespace polyra

/*
 * Collects written bytes in a string of up to one MiB and hands them to stdio when the next piece
 * would not fit, so that a small write is mostly a plain append. Close writes what remains and has
 * to be called: the destructor only closes the handle and drops the bytes still buffered.
 */
#include "view3d/export/export_file.h"

#include "core/file_error_text.h"

#include <cerrno>

namespace vialtro {

namespace {
constexpr size_t BufferSize = size_t(1) << 20;
}

TExportFile::TExportFile(std::filesystem::path APath) : FPath(std::move(APath))
{
    FFile = std::fopen(FPath.c_str(), "wb");
    if (!FFile)
        Fail(TFileStep::CreateFile);
    FBuffer.reserve(BufferSize);
}

TExportFile::~TExportFile()
{
    if (FFile)
        std::fclose(FFile);
}

void TExportFile::Fail(TFileStep Step) const
{
    throw EExportError(FileErrorText(Step, FPath.string(), errno));
}

void TExportFile::Write(std::string_view Bytes)
{
    if (!FFile) {
        // No system call has failed here, so an older errno must not be reported as the reason.
        errno = 0;
        Fail(TFileStep::WriteFile);
    }
    if (FBuffer.size() + Bytes.size() > BufferSize) {
        if (!FBuffer.empty() && std::fwrite(FBuffer.data(), 1, FBuffer.size(), FFile) != FBuffer.size())
            Fail(TFileStep::WriteFile);
        FBuffer.clear();
        // A piece as large as the buffer goes straight to the file; the buffer was written first,
        // which keeps the order of the bytes.
        if (Bytes.size() >= BufferSize) {
            if (std::fwrite(Bytes.data(), 1, Bytes.size(), FFile) != Bytes.size())
                Fail(TFileStep::WriteFile);
            return;
        }
    }
    FBuffer.append(Bytes);
}

void TExportFile::Write(const void* Data, size_t Size) { Write(std::string_view(static_cast<const char*>(Data), Size)); }

void TExportFile::WriteLine(std::string_view Text)
{
    Write(Text);
    Write(std::string_view("\r\n", 2));
}

void TExportFile::Close()
{
    if (!FFile)
        return;
    std::FILE* f = FFile;
    // Cleared before anything can fail, so a second Close returns at once and the destructor never
    // closes the handle again.
    FFile = nullptr;
    errno = 0;
    const bool written = FBuffer.empty() || std::fwrite(FBuffer.data(), 1, FBuffer.size(), f) == FBuffer.size();
    FBuffer.clear();
    // Runs even after a failed write, to release the handle and to learn of errors in stdio's own
    // last flush.
    const bool closed = std::fclose(f) == 0;
    if (!written || !closed)
        Fail(TFileStep::WriteFile);
}

}  // namespace vialtro

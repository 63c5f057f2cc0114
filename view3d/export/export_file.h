#pragma once
// The output file of the 3D model exporters: bytes written as they come
// through a large buffer, so that a model of millions of triangles never
// sits in memory as text. Every failure (the file cannot be created, a
// write or the final flush fails) raises EExportError naming the path and
// the reason in the interface's language.
#include "core/error.h"
#include "core/file_error_text.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace vialtro {

class EExportError : public EVialtroError {
public:
    using EVialtroError::EVialtroError;
};

class TExportFile {
public:
    explicit TExportFile(std::filesystem::path APath);
    ~TExportFile();
    TExportFile(const TExportFile&) = delete;
    TExportFile& operator=(const TExportFile&) = delete;

    const std::filesystem::path& Path() const { return FPath; }
    void Write(std::string_view Bytes);
    void Write(const void* Data, size_t Size);
    // The text followed by CR LF.
    void WriteLine(std::string_view Text);
    // Flushes and closes; raises when anything written was lost.
    void Close();

private:
    // The step's text in the interface's language, with errno's reason.
    [[noreturn]] void Fail(TFileStep Step) const;
    std::filesystem::path FPath;
    std::FILE* FFile = nullptr;
    std::string FBuffer;
};

}  // namespace vialtro

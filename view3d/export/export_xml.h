#pragma once
// A plain XML text writer: start and end tags, one-line elements and start
// tags assembled from attributes, each line indented by the nesting depth
// with tabs. It knows no structure beyond that: names may carry inline
// attributes, lines are written as given, and the caller keeps the tags
// balanced. The file is UTF-8 with a byte-order mark, every line ending in
// CR LF, and is written as the lines come; Close flushes it.
#include "view3d/export/export_file.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace vialtro {

class TExportXml {
public:
    // Creates the file (EExportError naming it when it cannot) and writes
    // the XML declaration.
    explicit TExportXml(const std::filesystem::path& AFileName);
    virtual ~TExportXml() = default;
    TExportXml(const TExportXml&) = delete;
    TExportXml& operator=(const TExportXml&) = delete;

    // Flushes and closes the file; raises when it could not be written.
    virtual void Close();

    // One line: SectionDepth tabs and the text as it stands.
    void WriteToFile(std::string_view AString);
    static std::string StartTag(std::string_view SectionName);
    static std::string EndTag(std::string_view SectionName);
    // The start tag (Name may hold attributes), then one level deeper.
    void StartSection(std::string_view Name);
    // One level up, then the end tag of the bare name.
    void EndSection(std::string_view SectionName);

    void StartSectionOpen(std::string_view Name);
    void WriteParamInteger(std::string_view Name, int64_t Value);
    void WriteParamReal(std::string_view Name, double Value, int32_t Acc);
    void WriteParamText(std::string_view Name, std::string_view Value);
    void StartSectionClose();

    void WriteInteger(std::string_view Name, int64_t Value);
    void WriteReal(std::string_view Name, double Value);
    // The values with 12 decimals, separated by single spaces; without a
    // name the line holds the values alone.
    void WriteReals(std::string_view Name, std::span<const double> Values);
    // The value escaped and quoted in single quotes.
    void WriteString(std::string_view Name, std::string_view Value);
    void WriteText(std::string_view Name, std::string_view Value);

    // & < > as entities (quotes stay).
    static std::string StringToXmlContent(std::string_view AString);
    // 'Value' with every ' doubled.
    static std::string QuoteString(std::string_view Value);
    // Fixed notation with Acc decimals, trailing zeros of the fraction and
    // then a bare decimal point dropped: 2.5, 100, 0, -0.125.
    static std::string FloatToXmlText(double Value, int32_t Acc);

    const std::filesystem::path& FileName() const { return FFile.Path(); }
    int32_t SectionDepth = 0;
    std::string Buffer;

protected:
    TExportFile FFile;

private:
    void AddToBuffer(std::string_view AString) { Buffer.append(AString); }
};

}  // namespace vialtro

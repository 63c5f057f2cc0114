/*
 * Builds each XML line as a string and sends it to the export file behind SectionDepth tabs.
 * StartSection and StartSectionClose raise that depth and EndSection lowers it, so the calls must
 * pair up for the indentation to hold. A start tag with attributes grows in Buffer from
 * StartSectionOpen to StartSectionClose, so only one can be under construction at a time.
 */
#include "view3d/export/export_xml.h"

#include <charconv>
#include <cmath>

namespace vialtro {

TExportXml::TExportXml(const std::filesystem::path& AFileName) : FFile(AFileName)
{
    // The byte-order mark bypasses WriteToFile, which would end it with a line break before the
    // declaration.
    FFile.Write(std::string_view("\xEF\xBB\xBF", 3));
    WriteToFile("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
}

void TExportXml::Close() { FFile.Close(); }

void TExportXml::WriteToFile(std::string_view AString)
{
    static constexpr char Tabs[] = "\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t";
    // Sixteen tabs at a time: depth 20 writes 16, then 4. A depth of zero or less writes none.
    for (int32_t d = SectionDepth; d > 0; d -= 16)
        FFile.Write(std::string_view(Tabs, size_t(d < 16 ? d : 16)));
    FFile.WriteLine(AString);
}

std::string TExportXml::StartTag(std::string_view SectionName)
{
    std::string s;
    s.reserve(SectionName.size() + 2);
    s += '<';
    s += SectionName;
    s += '>';
    return s;
}

std::string TExportXml::EndTag(std::string_view SectionName)
{
    std::string s;
    s.reserve(SectionName.size() + 3);
    s += "</";
    s += SectionName;
    s += '>';
    return s;
}

void TExportXml::StartSection(std::string_view Name)
{
    WriteToFile(StartTag(Name));
    ++SectionDepth;
}

void TExportXml::EndSection(std::string_view SectionName)
{
    // Lowered before the write, so the end tag lines up with its start tag.
    --SectionDepth;
    WriteToFile(EndTag(SectionName));
}

void TExportXml::StartSectionOpen(std::string_view Name)
{
    // The assignment also discards the previous tag, which StartSectionClose leaves in Buffer.
    Buffer = "<";
    Buffer += Name;
}

void TExportXml::WriteParamInteger(std::string_view Name, int64_t Value)
{
    WriteParamText(Name, std::to_string(Value));
}

void TExportXml::WriteParamReal(std::string_view Name, double Value, int32_t Acc)
{
    WriteParamText(Name, FloatToXmlText(Value, Acc));
}

void TExportXml::WriteParamText(std::string_view Name, std::string_view Value)
{
    // The leading space parts the attribute from the tag name or the attribute before it. Value
    // goes in as it stands, without escaping.
    AddToBuffer(" ");
    AddToBuffer(Name);
    AddToBuffer("=\"");
    AddToBuffer(Value);
    AddToBuffer("\"");
}

void TExportXml::StartSectionClose()
{
    AddToBuffer(">");
    WriteToFile(Buffer);
    // Raised after the write, so the tag itself stays on the parent's level; EndSection closes it
    // like any other section.
    ++SectionDepth;
}

namespace {
std::string Element(std::string_view Name, std::string_view Content)
{
    std::string s;
    s.reserve(2 * Name.size() + Content.size() + 5);
    s += '<';
    s += Name;
    s += '>';
    s += Content;
    s += "</";
    s += Name;
    s += '>';
    return s;
}
}  // namespace

void TExportXml::WriteInteger(std::string_view Name, int64_t Value) { WriteToFile(Element(Name, std::to_string(Value))); }

void TExportXml::WriteReal(std::string_view Name, double Value) { WriteToFile(Element(Name, FloatToXmlText(Value, 12))); }

void TExportXml::WriteReals(std::string_view Name, std::span<const double> Values)
{
    std::string s;
    for (size_t i = 0; i < Values.size(); ++i) {
        if (i)
            s += ' ';
        s += FloatToXmlText(Values[i], 12);
    }
    WriteToFile(Name.empty() ? s : Element(Name, s));
}

void TExportXml::WriteString(std::string_view Name, std::string_view Value)
{
    // The text a'<b is first escaped to a'&lt;b and then quoted to 'a''&lt;b'.
    WriteToFile(Element(Name, QuoteString(StringToXmlContent(Value))));
}

// Content that is already valid XML: nothing is escaped or quoted, unlike in WriteString.
void TExportXml::WriteText(std::string_view Name, std::string_view Value) { WriteToFile(Element(Name, Value)); }

std::string TExportXml::StringToXmlContent(std::string_view AString)
{
    std::string s;
    s.reserve(AString.size());
    for (char c : AString) {
        // A single pass over the input, so the & of an entity just added is not escaped again.
        switch (c) {
        case '&': s += "&amp;"; break;
        case '<': s += "&lt;"; break;
        case '>': s += "&gt;"; break;
        default: s += c;
        }
    }
    return s;
}

std::string TExportXml::QuoteString(std::string_view Value)
{
    std::string s = "'";
    for (char c : Value) {
        s += c;
        if (c == '\'')
            s += '\'';
    }
    s += '\'';
    return s;
}

std::string TExportXml::FloatToXmlText(double Value, int32_t Acc)
{
    if (!std::isfinite(Value))
        return std::isnan(Value) ? "NAN" : (Value > 0 ? "INF" : "-INF");
    if (Acc < 0)
        Acc = 0;
    // With 18 decimals the longest text is a sign, 309 digits, the point and the fraction, 329
    // characters, which fits buf.
    if (Acc > 18)
        Acc = 18;
    char buf[400];
    const auto r = std::to_chars(buf, buf + sizeof buf, Value, std::chars_format::fixed, Acc);
    std::string s(buf, r.ptr);
    // Only a fraction loses its zeros: 100 with no decimals stays 100.
    if (s.find('.') != std::string::npos) {
        // 2.500 becomes 2.5. In 100.00 the zeros go only as far as the point, which the second
        // loop removes, leaving 100.
        while (!s.empty() && s.back() == '0')
            s.pop_back();
        while (!s.empty() && s.back() == '.')
            s.pop_back();
    }
    // A small negative value can round to zero: -0.0004 with three decimals gives -0.000, trimmed
    // to -0.
    if (s == "-0")
        s = "0";
    return s;
}

}  // namespace vialtro

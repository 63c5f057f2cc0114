/*
 * Turns laid-out table sheets into one .xlsx file with libxlsxwriter. Each sheet first gets a
 * unique name, then a map of cell looks, then its merged ranges, and last the cells outside them.
 * The workbook is built in a temporary file, read back and written over the target, so an error
 * while building leaves the target alone. Formats are shared by all sheets of the workbook, and
 * errors come back as text.
 */
#include "sections/earthworks/ui/xom_workbook.h"

#include "core/file_error_text.h"
#include "platform/atomic_file.h"
#include "sections/earthworks/xom_sheet.h"

#include <xlsxwriter.h>

#include <array>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <system_error>
#include <unistd.h>

namespace vialtro {

namespace {

// The look of a cell, kept apart from its content so that empty cells can have one too.
struct TFlags {
    bool Bold = false, Boxed = false, Number = false, Text = false;
    // A number's decimals: 2, or 3 for the chainages.
    bool Millimetres = false;
    int Index() const
    {
        // Five flags, one bit each, give 0 to 31, which is the size of the formats array; a sixth
        // flag would need 64 places. A bold, boxed number is 1 + 2 + 4 = 7.
        return (Bold ? 1 : 0) | (Boxed ? 2 : 0) | (Number ? 4 : 0) | (Text ? 8 : 0) | (Millimetres ? 16 : 0);
    }
};

// Excel refuses these in a sheet name, and names over 31 characters.
std::string SheetName(const std::string& name)
{
    std::string s;
    int chars = 0;
    for (size_t i = 0; i < name.size(); ++i) {
        const unsigned char ch = static_cast<unsigned char>(name[i]);
        // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted. The loop
        // stops at the first byte of character 32, so no character is cut in half.
        if ((ch & 0xC0) != 0x80 && ++chars > 31)
            break;
        s += std::string("[]:*?/\\").find(static_cast<char>(ch)) == std::string::npos ? static_cast<char>(ch) : '_';
    }
    return s.empty() ? std::string("Sheet1") : s;
}

// At most n characters of a UTF-8 text.
std::string FirstChars(const std::string& text, int n)
{
    size_t i = 0;
    for (int chars = 0; i < text.size(); ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && ++chars > n)
            break;
    return text.substr(0, i);
}

// A sheet name no other sheet of the workbook has (Excel compares them
// without regard to case): a repeated one ends in " (2)", " (3)"...
std::string UniqueSheetName(const std::string& wanted, const std::set<std::string>& used)
{
    // Names are compared in lower case but returned as written, so "cut" after "Cut" becomes "cut
    // (2)".
    const auto key = [](std::string s) {
        for (char& c : s)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        return s;
    };
    std::set<std::string> keys;
    for (const std::string& u : used)
        keys.insert(key(u));
    const std::string base = SheetName(wanted);
    std::string name = base;
    for (int n = 2; keys.count(key(name)); ++n) {
        const std::string suffix = " (" + std::to_string(n) + ")";
        // The base is shortened to make room for the suffix: " (2)" has 4 characters, so 27 of the
        // base remain and the whole stays within 31.
        name = FirstChars(base, 31 - static_cast<int>(suffix.size())) + suffix;
    }
    return name;
}

}  // namespace

std::string WriteXomWorkbook(const TXomSheet& sheet, const std::filesystem::path& target, const std::string& sheetName)
{
    return WriteXomWorkbook(std::vector<TXomWorkbookSheet>{{&sheet, sheetName}}, target);
}

std::string WriteXomWorkbook(const std::vector<TXomWorkbookSheet>& sheets, const std::filesystem::path& target)
{
    if (sheets.empty())
        return "no sheet";
    std::filesystem::path temp = target;
    // Next to the target and marked with the process id, so two processes writing the same target
    // do not share a temporary file.
    temp += ".part" + std::to_string(::getpid());
    lxw_workbook* book = workbook_new(temp.c_str());
    // The library says nothing of why: the reason is the target's own.
    if (!book)
        return FileCreationErrorText(target);
    std::array<lxw_format*, 32> formats{};
    // Makes a format the first time its combination is asked for and reuses it afterwards. The
    // workbook owns the formats and frees them when it is closed.
    auto format = [&](const TFlags& f) -> lxw_format* {
        lxw_format*& fmt = formats[static_cast<size_t>(f.Index())];
        if (!fmt) {
            fmt = workbook_add_format(book);
            if (f.Bold)
                format_set_bold(fmt);
            if (f.Boxed)
                format_set_border(fmt, LXW_BORDER_THIN);
            if (f.Number)
                format_set_num_format(fmt, f.Millimetres ? "0.000" : "0.00");
            if (f.Text)
                format_set_num_format(fmt, "@");
        }
        return fmt;
    };

    std::set<std::string> names;
    for (const TXomWorkbookSheet& page : sheets) {
        const TXomSheet& sheet = *page.Sheet;
        const std::string name = UniqueSheetName(page.Name, names);
        names.insert(name);
        lxw_worksheet* ws = workbook_add_worksheet(book, name.c_str());
        if (!ws) {
            // Closing frees the workbook but may also write the file, so the removal has to come
            // after it.
            workbook_close(book);
            std::error_code ec;
            std::filesystem::remove(temp, ec);
            return "cannot add the sheet";
        }
        // What every cell looks like.
        std::map<std::pair<int32_t, int32_t>, TFlags> flags;
        for (const auto& [at, cell] : sheet.Cells) {
            TFlags& f = flags[at];
            f.Bold = f.Bold || cell.Bold;
            f.Boxed = f.Boxed || cell.Boxed;
            f.Number = cell.IsNumber;
            f.Millimetres = cell.IsNumber && cell.Decimals >= 3;
        }
        if (sheet.FirstDiaH > 0 && sheet.LastDiaH > 0) {
            // The block runs one row past LastDiaH. Indexing the map creates missing entries, so
            // blank cells inside the block get their border as well.
            for (int32_t r = sheet.FirstDiaH; r <= sheet.LastDiaH + 1; ++r) {
                TFlags& name = flags[{r, 1}];
                name.Bold = true;
                // The text format is left off a numeric name, where it would replace the number
                // format.
                name.Text = !name.Number;
                for (int32_t c = 1; c <= sheet.LastColumn; ++c)
                    flags[{r, c}].Boxed = true;
            }
        }

        // Sheet rows and columns count from 1, the library's from 0, so cell (1, 1) goes to (0,
        // 0).
        auto writeCell = [&](int32_t r, int32_t c, const TXomCell* cell, lxw_format* fmt) {
            const auto row = static_cast<lxw_row_t>(r - 1);
            const auto col = static_cast<lxw_col_t>(c - 1);
            if (cell && cell->IsNumber)
                worksheet_write_number(ws, row, col, cell->Number, fmt);
            else if (cell && !cell->Text.empty())
                worksheet_write_string(ws, row, col, cell->Text.c_str(), fmt);
            else
                worksheet_write_blank(ws, row, col, fmt);
        };

        std::set<std::pair<int32_t, int32_t>> covered;
        for (const TXomRange& m : sheet.Merges) {
            const TFlags f = flags[{m.Row1, m.Col1}];
            const TXomCell* content = nullptr;
            for (int32_t r = m.Row1; r <= m.Row2; ++r)
                for (int32_t c = m.Col1; c <= m.Col2; ++c) {
                    covered.insert({r, c});
                    const TXomCell* cell = sheet.Cell(r, c);
                    // The first cell with content, row by row, speaks for the whole range,
                    // wherever in it that cell lies.
                    if (!content && cell && (cell->IsNumber || !cell->Text.empty()))
                        content = cell;
                }
            TFlags cf = f;
            // The number format follows the content found, while bold and border come from the top
            // left cell.
            if (content) {
                cf.Number = content->IsNumber;
                cf.Millimetres = content->IsNumber && content->Decimals >= 3;
            }
            lxw_format* fmt = format(cf);
            worksheet_merge_range(ws, static_cast<lxw_row_t>(m.Row1 - 1), static_cast<lxw_col_t>(m.Col1 - 1),
                                  static_cast<lxw_row_t>(m.Row2 - 1), static_cast<lxw_col_t>(m.Col2 - 1), "", fmt);
            // The merge has just written an empty text into the top left cell, so the real content
            // must be written after it.
            writeCell(m.Row1, m.Col1, content, fmt);
        }
        for (const auto& [at, f] : flags) {
            // Writing these again would put single cells over the merged range.
            if (covered.count(at))
                continue;
            const TXomCell* cell = sheet.Cell(at.first, at.second);
            const bool any = f.Bold || f.Boxed || f.Number || f.Text;
            if (!cell && !any)
                continue;
            writeCell(at.first, at.second, cell, any ? format(f) : nullptr);
        }
        worksheet_set_column(ws, 0, 0, 14, nullptr);
        // With a Width of 1 the last index would be 0 and the range would run backwards; a Width
        // of 5 sets columns 1 to 4.
        if (sheet.Width > 1)
            worksheet_set_column(ws, 1, static_cast<lxw_col_t>(sheet.Width - 1), 12, nullptr);
    }

    // The library writes the file only here, so failures such as a full disk show up in this
    // result.
    const lxw_error error = workbook_close(book);
    std::error_code ec;
    if (error != LXW_NO_ERROR) {
        std::filesystem::remove(temp, ec);
        return FileCreationErrorText(target);
    }
    // The bytes go over the target in one safe step.
    std::ifstream in(temp, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    in.close();
    // Removed before the target is written, so no temporary file is left behind if that write
    // fails. A failed removal is not reported.
    std::filesystem::remove(temp, ec);
    if (const std::error_code wrote = platform::WriteFileAtomically(target, bytes.str()))
        return FileErrorText(TFileStep::WriteFile, target.string(), wrote);
    return std::string();
}

}  // namespace vialtro

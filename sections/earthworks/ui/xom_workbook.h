#pragma once
// An earthworks table sheet written as an .xlsx workbook of one sheet:
// numbers as numbers and texts as strings (never formulas), the title row,
// the group headers and the section rows merged as laid out, headers and
// section rows bordered, the section names and the totals bold.
#include <filesystem>
#include <string>
#include <vector>

namespace vialtro {

class TXomSheet;

// The workbook goes to a temporary file beside target and then replaces
// it, so a failure leaves an earlier file as it was. The error, empty on
// success.
std::string WriteXomWorkbook(const TXomSheet& sheet, const std::filesystem::path& target, const std::string& sheetName);

// A workbook of one sheet a table, in their order, each laid out as above;
// a name that an earlier sheet has (Excel ignores case) gets " (2)", " (3)"
// and so on.
struct TXomWorkbookSheet {
    const TXomSheet* Sheet = nullptr;
    std::string Name;
};
std::string WriteXomWorkbook(const std::vector<TXomWorkbookSheet>& sheets, const std::filesystem::path& target);

}  // namespace vialtro

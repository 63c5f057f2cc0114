#pragma once
// An earthworks table sheet written as an .xlsx workbook of one sheet:
// numbers as numbers and texts as strings (never formulas), the title row,
// the group headers and the section rows merged as laid out, headers and
// section rows bordered, the section names and the totals bold.
#include <filesystem>
#include <string>

namespace vialtro {

class TXomSheet;

// The workbook goes to a temporary file beside target and then replaces
// it, so a failure leaves an earlier file as it was. The error, empty on
// success.
std::string WriteXomWorkbook(const TXomSheet& sheet, const std::filesystem::path& target, const std::string& sheetName);

}  // namespace vialtro

#include "ui/kesgrid/grid_export.h"

#include "core/file_error_text.h"
#include "core/log.h"
#include "core/message_box.h"
#include "core/outside_programs.h"
#include "core/translate.h"
#include "ui/kesgrid/eval.h"
#include "ui/kesgrid/work_grid.h"

#include <QDir>

#include <cerrno>
#include <filesystem>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <map>
#include <memory>
#include <vector>

namespace vialtro::kesgrid {

namespace {

TWorkbookOpener& Opener()
{
    static TWorkbookOpener opener = [](const std::string& path) { return OpenWithSystem(path); };
    return opener;
}

uint8_t BorderType(uint32_t style)
{
    switch (style) {
    case BorderThin: return LXW_BORDER_THIN;
    case BorderMedium: return LXW_BORDER_MEDIUM;
    case BorderThick: return LXW_BORDER_THICK;
    case BorderDouble:
    case BorderThickDouble: return LXW_BORDER_DOUBLE;
    case BorderDotted: return LXW_BORDER_DOTTED;
    case BorderDashed: return LXW_BORDER_DASHED;
    default: return LXW_BORDER_NONE;
    }
}

// The first max characters (code points) of a UTF-8 text.
std::string CutText(const std::string& s, size_t max)
{
    size_t count = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            if (count == max)
                return s.substr(0, i);
            ++count;
        }
    }
    return s;
}

// What one cell of the sheet is given.
struct TSheetCell {
    int Left = -1, Top = -1, Right = -1, Bottom = -1;
    std::string FontName;
    int FontSize = 0;
    bool Bold = false, Italic = false;
    uint32_t Color = 0;
    int HorAlign = 0, VerAlign = 0;
    int Rotation = 0;
    bool Rotated = false;
    std::string Key() const
    {
        return std::to_string(Left) + ',' + std::to_string(Top) + ',' + std::to_string(Right) + ',' +
               std::to_string(Bottom) + ',' + FontName + ',' + std::to_string(FontSize) + ',' + std::to_string(Bold) +
               std::to_string(Italic) + ',' + std::to_string(Color) + ',' + std::to_string(HorAlign) + ',' +
               std::to_string(VerAlign) + ',' + std::to_string(Rotated ? Rotation : 1000);
    }
};

}  // namespace

TWorkbookOpener SetWorkbookOpener(TWorkbookOpener opener)
{
    TWorkbookOpener previous = std::move(Opener());
    Opener() = std::move(opener);
    return previous;
}

std::string TExcelExporter::WriteWorkbook(TWorkGrid& grid, const std::string& path)
{
    lxw_workbook* book = workbook_new(path.c_str());
    if (!book)
        return "workbook_new";
    lxw_worksheet* sheet = workbook_add_worksheet(book, "Vialtro");
    if (!sheet) {
        workbook_close(book);
        return "workbook_add_worksheet";
    }
    const int32_t cols = grid.ColCount(), rows = grid.RowCount();
    TCells& store = grid.Store();
    std::string failure;
    // Merges: every block row by row.
    for (int32_t r = 0; r < rows; ++r)
        for (int32_t c = 0; c < cols; ++c) {
            TCellData* cell = store.StoredCell(c, r);
            if (!cell || !cell->IsMultiCell() || cell->IsCovered())
                continue;
            const TCellRect block = cell->MultiRect();
            if (block.Right == block.Left)
                continue;
            for (int32_t br = block.Top; br <= std::min(block.Bottom, rows - 1); ++br) {
                const lxw_error e = worksheet_merge_range(sheet, lxw_row_t(br), lxw_col_t(block.Left), lxw_row_t(br),
                                                          lxw_col_t(std::min(block.Right, cols - 1)), "", nullptr);
                if (e != LXW_NO_ERROR && failure.empty())
                    failure = lxw_strerror(e);
            }
        }
    std::vector<TSheetCell> sheetCells(static_cast<size_t>(cols) * static_cast<size_t>(std::max(rows, 0)));
    auto at = [&](int32_t c, int32_t r) -> TSheetCell& { return sheetCells[static_cast<size_t>(r) * cols + c]; };
    // Vertical borders: every cell's left side, the last column's right side.
    for (int32_t c = 0; c < cols; ++c)
        for (int32_t r = 0; r < rows; ++r) {
            at(c, r).Left = int(store.GetCellData(c, r)->LeftBorder());
            if (c == cols - 1)
                at(c, r).Right = int(store.GetCellData(c, r)->RightBorder());
        }
    // Horizontal borders: every cell's top side, the last row's bottom side.
    for (int32_t r = 0; r < rows; ++r)
        for (int32_t c = 0; c < cols; ++c) {
            at(c, r).Top = int(store.GetCellData(c, r)->TopBorder());
            if (r == rows - 1)
                at(c, r).Bottom = int(store.GetCellData(c, r)->BottomBorder());
        }
    // Fonts and alignments.
    for (int32_t c = 0; c < cols; ++c)
        for (int32_t r = 0; r < rows; ++r) {
            TCellData* cell = store.GetCellData(c, r);
            TSheetCell& s = at(c, r);
            s.FontName = cell->Font();
            s.FontSize = cell->TextSize();
            s.Bold = cell->TextBold();
            s.Italic = cell->TextItalics();
            // The cell's colour is 0xBBGGRR, the workbook's 0xRRGGBB.
            const uint32_t bgr = cell->TextColor();
            s.Color = ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
            s.HorAlign = int(cell->TextHorAlign());
            s.VerAlign = int(cell->TextVerAlign());
            const int d = cell->TextDirection();
            // A direction the workbook cannot hold is left out.
            s.Rotated = d != 0 && (d <= 90 || (d >= 270 && d < 360));
            s.Rotation = d <= 90 ? d : d - 360;
        }
    std::map<std::string, lxw_format*> formats;
    auto formatOf = [&](const TSheetCell& s) {
        const std::string key = s.Key();
        auto it = formats.find(key);
        if (it != formats.end())
            return it->second;
        lxw_format* f = workbook_add_format(book);
        if (s.Left > 0)
            format_set_left(f, BorderType(uint32_t(s.Left)));
        if (s.Right > 0)
            format_set_right(f, BorderType(uint32_t(s.Right)));
        if (s.Top > 0)
            format_set_top(f, BorderType(uint32_t(s.Top)));
        if (s.Bottom > 0)
            format_set_bottom(f, BorderType(uint32_t(s.Bottom)));
        format_set_font_name(f, s.FontName.c_str());
        format_set_font_size(f, s.FontSize);
        if (s.Bold)
            format_set_bold(f);
        if (s.Italic)
            format_set_italic(f);
        if (s.Color != 0)
            format_set_font_color(f, s.Color);
        switch (s.HorAlign) {
        case HorLeft: format_set_align(f, LXW_ALIGN_LEFT); break;
        case HorCentre: format_set_align(f, LXW_ALIGN_CENTER); break;
        case HorRight: format_set_align(f, LXW_ALIGN_RIGHT); break;
        default: break;
        }
        format_set_align(f, s.VerAlign == VerTop      ? LXW_ALIGN_VERTICAL_TOP
                            : s.VerAlign == VerBottom ? LXW_ALIGN_VERTICAL_BOTTOM
                                                      : LXW_ALIGN_VERTICAL_CENTER);
        if (s.Rotated)
            format_set_rotation(f, int16_t(s.Rotation));
        formats.emplace(key, f);
        return f;
    };
    // Values: numbers as numbers, formulas as their results, texts as strings.
    for (int32_t r = 0; r < rows && failure.empty(); ++r)
        for (int32_t c = 0; c < cols; ++c) {
            const TSheetCell& s = at(c, r);
            TCellData* stored = store.StoredCell(c, r);
            const bool bordered = s.Left > 0 || s.Top > 0 || s.Right > 0 || s.Bottom > 0;
            if (!stored && !bordered)
                continue;
            lxw_format* f = formatOf(s);
            const lxw_row_t row = lxw_row_t(r);
            const lxw_col_t col = lxw_col_t(c);
            TCellData* cell = store.GetCellData(c, r);
            const std::string& text = cell->Text();
            lxw_error e = LXW_NO_ERROR;
            double number = 0;
            if (!text.empty() && text[0] == '=') {
                const TCellValue v = cell->Value();
                if (v.IsNumber())
                    e = worksheet_write_number(sheet, row, col, v.Number(), f);
                else
                    e = worksheet_write_string(sheet, row, col, CutText(CellShownText(*cell), MaxExportedTextLength).c_str(), f);
            } else if (TextAsNumber(text, number)) {
                e = worksheet_write_number(sheet, row, col, number, f);
            } else if (!text.empty()) {
                e = worksheet_write_string(sheet, row, col, CutText(text, MaxExportedTextLength).c_str(), f);
            } else {
                e = worksheet_write_blank(sheet, row, col, f);
            }
            if (e != LXW_NO_ERROR) {
                failure = lxw_strerror(e);
                break;
            }
        }
    const lxw_error closed = workbook_close(book);
    if (failure.empty() && closed != LXW_NO_ERROR)
        failure = lxw_strerror(closed);
    return failure;
}

bool TExcelExporter::ExportToExcel(TWorkGrid& grid)
{
    QTemporaryFile file(QDir::tempPath() + "/Vialtro-XXXXXX.xlsx");
    file.setAutoRemove(false);
    std::string path;
    if (file.open()) {
        path = file.fileName().toStdString();
        file.close();
    }
    const std::string failure = path.empty() ? std::string("no temporary file") : WriteWorkbook(grid, path);
    if (!failure.empty()) {
        if (!path.empty())
            QFile::remove(QString::fromStdString(path));
        // The library's words are English and say nothing of the file: the
        // reason is the file's own (the temporary folder's when none could
        // be made there), or the sheet's when the file can be made.
        const std::filesystem::path file = path.empty()
                                               ? std::filesystem::path(QDir::tempPath().toStdString()) / "Vialtro.xlsx"
                                               : std::filesystem::path(path);
        LogLine("Excel export failed: " + failure);
        std::string text;
        if (const int error = FileCreationError(file); error != 0)
            text = FileErrorText(TFileStep::CreateFile, file.string(), error);
        else if (failure == lxw_strerror(LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE))
            text = FileErrorText(TFileStep::WriteFile, file.string(), 0) + " " +
                   TranslateText("Ο πίνακας έχει περισσότερες γραμμές ή στήλες από όσες χωρά ένα βιβλίο Excel.");
        else
            text = FileErrorText(TFileStep::WriteFile, file.string(), EIO);
        ShowMessageBoxEx(text, TMsgKind::Error, MsgButtons({TMsgButton::OK}));
        return false;
    }
    return Opener() ? Opener()(path) : false;
}

}  // namespace vialtro::kesgrid

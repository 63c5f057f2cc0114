/*
 * Fills and searches two lists that are addressed by row index: named colours and line widths. The
 * Init functions replace the whole contents, the Add functions append and return the new row's
 * index, and the IndexOf functions go from a value back to a row. Row order therefore matters to
 * whoever keeps an index, and additions belong after the initial fill, which would discard them.
 */
#include "ui/controls/drawing_tables.h"

#include "core/shared_tools.h"
#include "core/translate.h"

#include <cstdio>

namespace vialtro {

std::vector<double> LineWidths;

void InitDrawingColors()
{
    static const struct {
        const char* Name;
        uint32_t RGB;
    } rows[] = {
        {"Μαύρο/Λευκό", 0xFFFFFF}, {"Κόκκινο", 0xFF0000}, {"Πορτοκαλί", 0xFF8000},
        {"Κίτρινο", 0xFFFF00}, {"Σαρτρέζ", 0x80FF00}, {"Πράσινο", 0x00FF00},
        {"Πρασινογάλαζο", 0x00FF80}, {"Κυανό", 0x00FFFF}, {"Γαλάζιο", 0x0080FF},
        {"Μπλε", 0x0000FF}, {"Λουλάκι", 0x8000FF}, {"Ματζέντα", 0xFF00FF},
        {"Ροζ", 0xFF0080}, {"Σκούρο Κόκκινο", 0x800000}, {"Καφέ", 0x804000},
        {"Λαδί", 0x808000}, {"Σκούρο Σαρτρέζ", 0x408000}, {"Σκούρο Πράσινο", 0x008000},
        {"Σκούρο Πρασινογάλαζο", 0x008040}, {"Τιρκουάζ", 0x008080}, {"Σκούρο Γαλάζιο", 0x004080},
        {"Σκούρο Μπλε", 0x000080}, {"Σκούρο Λουλάκι", 0x400080}, {"Μωβ", 0x800080},
        {"Πορφυρό", 0x800040}, {"Παστέλ Κόκκινο", 0xFF8080}, {"Παστέλ Κίτρινο", 0xFFFF80},
        {"Παστέλ Πράσινο", 0x80FF80}, {"Παστέλ Κυανό", 0x80FFFF}, {"Παστέλ Μπλε", 0x8080FF},
        {"Παστέλ Ματζέντα", 0xFF80FF}, {"Σκούρο Παστέλ Κόκκινο", 0x804040},
        {"Σκούρο Παστέλ Κίτρινο", 0x808040}, {"Σκούρο Παστέλ Πράσινο", 0x408040},
        {"Σκούρο Παστέλ Κυανό", 0x408080}, {"Σκούρο Παστέλ Μπλε", 0x404080},
        {"Σκούρο Παστέλ Ματζέντα", 0x804080}, {"Μαύρο", 0x000001}, {"Γκρι 25%", 0x404040},
        {"Γκρι 50%", 0x808080}, {"Γκρι 75%", 0xC0C0C0}, {"Λευκό", 0xFFFFFE},
    };
    DrawingColors.clear();
    // Names are translated at this moment and stored; a later change of language needs a refill.
    for (const auto& r : rows)
        AddDrawingColor(r.RGB, TranslateText(r.Name));
}

void ClearDrawingColors() { DrawingColors.clear(); }

int32_t AddDrawingColor(uint32_t RGB, const std::string& Name)
{
    DrawingColors.push_back({Name, RGB});
    return static_cast<int32_t>(DrawingColors.size()) - 1;
}

int32_t IndexOfDrawingColor(uint32_t RGB)
{
    // The top byte is ignored: 0xFFFF0000 finds the row of 0xFF0000, row 1 in the standard table.
    const uint32_t c = RGB & 0xFFFFFF;
    if (c == 0 || c == 0xFFFFFF)
        return 0;
    // Row 0 is skipped because the test above has answered for it, even with an empty table.
    for (size_t i = 1; i < DrawingColors.size(); ++i)
        if (DrawingColors[i].RGB == c)
            return static_cast<int32_t>(i);
    return -1;
}

std::string RGBText(uint32_t RGB)
{
    char buf[48];
    std::snprintf(buf, sizeof buf, "[%u, %u, %u]", (RGB >> 16) & 0xFF, (RGB >> 8) & 0xFF, RGB & 0xFF);
    return buf;
}

void InitLineWidths()
{
    static const double widths[] = {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0, 1.1, 1.2, 1.3,
                                    1.4, 1.5, 1.6, 1.7, 1.8, 1.9, 2.0, 2.1, 2.2, 2.3, 2.4, 2.5};
    LineWidths.assign(std::begin(widths), std::end(widths));
}

void ClearLineWidths() { LineWidths.clear(); }

int32_t AddLineWidth(double Width)
{
    LineWidths.push_back(Width);
    return static_cast<int32_t>(LineWidths.size()) - 1;
}

int32_t IndexOfLineWidth(double Width)
{
    // Exact comparison suits widths taken from the table itself; a computed 0.1 + 0.2 differs from
    // 0.3 in its last bits and gives -1.
    for (size_t i = 0; i < LineWidths.size(); ++i)
        if (LineWidths[i] == Width)
            return static_cast<int32_t>(i);
    return -1;
}

}  // namespace vialtro

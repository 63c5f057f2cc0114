#pragma once
// Tests that read a written PDF as its readers do: the words of every page
// with their boxes as `pdftotext -bbox` finds them, the words that do not
// lie whole on their page or lie over another word, and the images
// `pdfimages -list` finds.
#include "core/tests/shell_output.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace vialtro::testing {

// A word of `pdftotext -bbox`, in PDF points from its page's top left.
struct TPdfWord {
    int Page = 0;  // from 1
    double X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;
    std::string Text;
};

struct TPdfPageSize {
    double Width = 0, Height = 0;  // points
};

struct TPdfWords {
    bool Read = false;  // pdftotext ran and wrote its page list
    std::vector<TPdfPageSize> Pages;
    std::vector<TPdfWord> Words;
};

inline double PdfWordsAttribute(const std::string& Line, const std::string& Key)
{
    const size_t at = Line.find(" " + Key + "=\"");
    return at == std::string::npos ? 0.0 : std::strtod(Line.c_str() + at + Key.size() + 3, nullptr);
}

// Every page's words; Html is the scratch file pdftotext writes.
inline TPdfWords ReadPdfWords(const std::filesystem::path& Pdf, const std::filesystem::path& Html)
{
    TPdfWords r;
    int status = 0;
    Shell("pdftotext -bbox '" + Pdf.string() + "' '" + Html.string() + "'", status);
    if (status != 0)
        return r;
    std::ifstream in(Html);
    std::string line;
    while (std::getline(in, line)) {
        if (line.find("<page ") != std::string::npos) {
            r.Pages.push_back({PdfWordsAttribute(line, "width"), PdfWordsAttribute(line, "height")});
            continue;
        }
        const size_t open = line.find("<word "), close = line.find("</word>");
        if (open == std::string::npos || close == std::string::npos || r.Pages.empty())
            continue;
        TPdfWord w{static_cast<int>(r.Pages.size()), PdfWordsAttribute(line, "xMin"), PdfWordsAttribute(line, "yMin"),
                   PdfWordsAttribute(line, "xMax"), PdfWordsAttribute(line, "yMax"), {}};
        const size_t text = line.find('>', open) + 1;
        w.Text = line.substr(text, close - text);
        r.Words.push_back(w);
    }
    r.Read = !r.Pages.empty();
    return r;
}

// Every page's words as written, also the letters that lie beyond the
// page's edge (pdftotext leaves those out): the file is read with each
// page's box grown by Beyond points on every side (qpdf's editable form,
// the boxes rewritten, fix-qdf), the boxes and sizes given back in the
// page's own points. Scratch is a stem for the files this writes.
inline TPdfWords ReadWholePdfWords(const std::filesystem::path& Pdf, const std::filesystem::path& Scratch,
                                   double Beyond = 300)
{
    const std::string qdf = Scratch.string() + ".qdf.pdf", grown = Scratch.string() + ".grown.pdf";
    int status = 0;
    Shell("qpdf --qdf --object-streams=disable '" + Pdf.string() + "' '" + qdf + "'", status);
    if (status != 0)
        return {};
    Shell("python3 -c \"import re,sys\n"
          "b=float(sys.argv[3]); s=open(sys.argv[1],'rb').read()\n"
          "def grow(m):\n"
          "    v=[float(x) for x in m.group(2).split()]\n"
          "    return m.group(1)+(' %.4f %.4f %.4f %.4f ' % (v[0]-b,v[1]-b,v[2]+b,v[3]+b)).encode()+b']'\n"
          "open(sys.argv[2],'wb').write(re.sub(rb'(/(?:MediaBox|CropBox)\\s*\\[)([^\\]]*)\\]',grow,s))\" '" +
              qdf + "' '" + grown + ".raw' " + std::to_string(Beyond) + " && fix-qdf '" + grown + ".raw' > '" + grown +
              "'",
          status);
    if (status != 0)
        return {};
    TPdfWords r = ReadPdfWords(grown, Scratch.string() + ".html");
    for (TPdfPageSize& p : r.Pages) {
        p.Width -= 2 * Beyond;
        p.Height -= 2 * Beyond;
    }
    for (TPdfWord& w : r.Words) {
        w.X0 -= Beyond;
        w.X1 -= Beyond;
        w.Y0 -= Beyond;
        w.Y1 -= Beyond;
    }
    return r;
}

inline std::string DescribePdfWord(const TPdfWord& w)
{
    char box[160];
    std::snprintf(box, sizeof box, "page %d \"%s\" [%.1f %.1f %.1f %.1f]", w.Page, w.Text.c_str(), w.X0, w.Y0, w.X1,
                  w.Y1);
    return box;
}

// The words that run past their page's edge (Slack points allowed), one a line.
inline std::string PdfWordsOffPage(const TPdfWords& Read, double Slack = 0.1)
{
    std::string s;
    for (const TPdfWord& w : Read.Words) {
        const TPdfPageSize& p = Read.Pages[static_cast<size_t>(w.Page - 1)];
        if (w.X0 < -Slack || w.Y0 < -Slack || w.X1 > p.Width + Slack || w.Y1 > p.Height + Slack)
            s += DescribePdfWord(w) + " off its " + std::to_string(p.Width) + " x " + std::to_string(p.Height) +
                 " page\n";
    }
    return s;
}

// The pairs of words of a page whose boxes overlap by more than Slack
// points both ways, one pair a line.
inline std::string PdfWordsOverEachOther(const TPdfWords& Read, double Slack = 0.5)
{
    std::string s;
    for (size_t i = 0; i < Read.Words.size(); ++i)
        for (size_t j = i + 1; j < Read.Words.size() && Read.Words[j].Page == Read.Words[i].Page; ++j) {
            const TPdfWord &a = Read.Words[i], &b = Read.Words[j];
            const double dx = std::min(a.X1, b.X1) - std::max(a.X0, b.X0);
            const double dy = std::min(a.Y1, b.Y1) - std::max(a.Y0, b.Y0);
            if (dx > Slack && dy > Slack)
                s += DescribePdfWord(a) + " over " + DescribePdfWord(b) + "\n";
        }
    return s;
}

// The words that are two figures with decimals written edge to edge
// ("172.86133.49"): pdftotext joins texts that touch into one word, which
// PdfWordsOverEachOther cannot tell apart; one a line.
inline std::string PdfWordsJoiningFigures(const TPdfWords& Read)
{
    static const std::regex joined(R"(\d\.\d+[-+]?\d+\.\d)");
    std::string s;
    for (const TPdfWord& w : Read.Words)
        if (std::regex_search(w.Text, joined))
            s += DescribePdfWord(w) + "\n";
    return s;
}

// Every text the file writes as a word of its own, also the texts that
// touch, which pdftotext joins into one word ("54ST5"): the file is read
// with a space after the letters of every text it shows (qpdf's editable
// form, fix-qdf), where pdftotext ends a word; the letters stay where they
// were. The program's PDF writer shows its texts as hex strings of a font
// whose codes are Unicode's. Scratch is a stem for the files this writes.
inline TPdfWords ReadPdfTexts(const std::filesystem::path& Pdf, const std::filesystem::path& Scratch)
{
    const std::string qdf = Scratch.string() + ".qdf.pdf", apart = Scratch.string() + ".apart.pdf";
    int status = 0;
    Shell("qpdf --qdf --object-streams=disable '" + Pdf.string() + "' '" + qdf + "'", status);
    if (status != 0)
        return {};
    Shell("python3 -c \"import re,sys\n"
          "s=open(sys.argv[1],'rb').read()\n"
          "open(sys.argv[2],'wb').write(re.sub(rb'<([0-9a-fA-F]*)>\\s*Tj',lambda m:b'<'+m.group(1)+b'0020> Tj',s))\" '" +
              qdf + "' '" + apart + ".raw' && fix-qdf '" + apart + ".raw' > '" + apart + "'",
          status);
    if (status != 0)
        return {};
    return ReadPdfWords(apart, Scratch.string() + ".html");
}

// The pairs of texts of a page on one line whose boxes come closer than
// Gap points along it or overlap; one pair a line. Level texts are on one
// line when their tops and feet lie within a quarter of the lower one's
// height of each other, upright ones (of more than one letter, taller
// than wide) likewise across.
// (pdftotext cuts a text written aslant into pieces a step apart: those
// are not on one line.)
inline std::string PdfWordsTouching(const TPdfWords& Read, double Gap = 1.0)
{
    const auto upright = [](const TPdfWord& w) {
        size_t letters = 0;
        for (char c : w.Text)
            letters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        return letters > 1 && w.Y1 - w.Y0 > 1.2 * (w.X1 - w.X0);
    };
    std::string s;
    for (size_t i = 0; i < Read.Words.size(); ++i)
        for (size_t j = i + 1; j < Read.Words.size() && Read.Words[j].Page == Read.Words[i].Page; ++j) {
            const TPdfWord &a = Read.Words[i], &b = Read.Words[j];
            if (upright(a) != upright(b))
                continue;
            const bool up = upright(a);
            // Along the line and across it.
            const double a0 = up ? a.Y0 : a.X0, a1 = up ? a.Y1 : a.X1, b0 = up ? b.Y0 : b.X0, b1 = up ? b.Y1 : b.X1;
            const double c0 = up ? a.X0 : a.Y0, c1 = up ? a.X1 : a.Y1, d0 = up ? b.X0 : b.Y0, d1 = up ? b.X1 : b.Y1;
            const double across = std::min(c1 - c0, d1 - d0);
            const bool oneLine = std::fabs(c0 - d0) < across / 4 && std::fabs(c1 - d1) < across / 4;
            if (oneLine && std::min(a1, b1) - std::max(a0, b0) > -Gap)
                s += DescribePdfWord(a) + " touches " + DescribePdfWord(b) + "\n";
        }
    return s;
}

// The images of the file by `pdfimages -list`; -1 when it did not run.
inline int PdfImageCount(const std::filesystem::path& Pdf)
{
    int status = 0;
    const std::string list = Shell("pdfimages -list '" + Pdf.string() + "'", status);
    if (status != 0)
        return -1;
    int lines = 0;
    for (char c : list)
        lines += c == '\n';
    return lines < 2 ? -1 : lines - 2;  // the heading and its rule
}

}  // namespace vialtro::testing

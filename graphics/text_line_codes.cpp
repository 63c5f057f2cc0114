/*
 * Converts texts between the \P code and CR LF, or cuts them into lines, in one left-to-right scan
 * that copies the stretches between matches.
 */
#include "graphics/text_line_codes.h"

namespace vialtro {

namespace {

std::string ReplaceAll(std::string_view s, std::string_view from, std::string_view to)
{
    std::string out;
    out.reserve(s.size());
    size_t start = 0;
    for (size_t at = s.find(from); at != std::string_view::npos; at = s.find(from, start)) {
        out.append(s.substr(start, at - start));
        out.append(to);
        // Steps over the whole match, so inserted text is not searched again; this needs a
        // non-empty `from`.
        start = at + from.size();
    }
    out.append(s.substr(start));
    return out;
}

}  // namespace

std::string LineBreakCodesToText(std::string_view s) { return ReplaceAll(s, "\\P", "\r\n"); }

std::string TextToLineBreakCodes(std::string_view s) { return ReplaceAll(s, "\r\n", "\\P"); }

std::vector<std::string> SplitTextLines(std::string_view s)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t at = s.find("\\P"); at != std::string_view::npos; at = s.find("\\P", start)) {
        lines.emplace_back(s.substr(start, at - start));
        start = at + 2;
    }
    // Also runs without any match: "a\P" gives "a" and "", and empty input gives one empty line.
    lines.emplace_back(s.substr(start));
    return lines;
}

}  // namespace vialtro

#include "grid/ui/console_script.h"

#include <fstream>

namespace vialtro {

bool ParseConsoleScript(const char* data, std::size_t size, std::vector<std::string>& lines, std::string& error)
{
    lines.clear();
    std::size_t i = 0;
    if (size >= 3 && static_cast<unsigned char>(data[0]) == 0xEF && static_cast<unsigned char>(data[1]) == 0xBB &&
        static_cast<unsigned char>(data[2]) == 0xBF)
        i = 3;
    std::string line;
    bool open = false;
    for (; i < size; ++i) {
        const char c = data[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < size && data[i + 1] == '\n')
                ++i;
            if (lines.size() >= ConsoleScriptMaxLines) {
                error = "Too many lines.";
                lines.clear();
                return false;
            }
            lines.push_back(std::move(line));
            line.clear();
            open = false;
            continue;
        }
        line += c;
        open = true;
    }
    if (open) {
        if (lines.size() >= ConsoleScriptMaxLines) {
            error = "Too many lines.";
            lines.clear();
            return false;
        }
        lines.push_back(std::move(line));
    }
    return true;
}

bool ReadConsoleScript(const std::string& fileName, std::vector<std::string>& lines, std::string& error)
{
    lines.clear();
    std::ifstream in(fileName, std::ios::binary);
    if (!in) {
        error = "Cannot read " + fileName + ".";
        return false;
    }
    std::string data;
    char buffer[65536];
    while (in) {
        in.read(buffer, sizeof buffer);
        data.append(buffer, static_cast<std::size_t>(in.gcount()));
        if (data.size() > ConsoleScriptMaxBytes) {
            error = "Script too large.";
            return false;
        }
    }
    return ParseConsoleScript(data.data(), data.size(), lines, error);
}

std::vector<std::string> SplitDirectiveWords(const std::string& text)
{
    std::vector<std::string> words;
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        while (i < n && (text[i] == ' ' || text[i] == '\t'))
            ++i;
        if (i >= n)
            break;
        std::string word;
        if (text[i] == '"') {
            ++i;
            while (i < n && text[i] != '"')
                word += text[i++];
            if (i < n)
                ++i;
        } else {
            while (i < n && text[i] != ' ' && text[i] != '\t')
                word += text[i++];
        }
        words.push_back(std::move(word));
    }
    return words;
}

}  // namespace vialtro

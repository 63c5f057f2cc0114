#include "script/interpreter/lang_error.h"
#include "script/interpreter/parser.h"
#include "script/interpreter/scanner.h"
#include "script_run.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace vialtro;

namespace {

struct RConformanceRow {
    std::string Name;
    std::string ErrorClass;
    std::string Message;
    int Line = 0;
    int Column = 0;
    std::string Output;
    std::string Text;
};

std::string Unescape(const std::string& s)
{
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\' || i + 1 >= s.size()) {
            out.push_back(s[i]);
            continue;
        }
        const char e = s[++i];
        if (e == 'r')
            out.push_back('\r');
        else if (e == 'n')
            out.push_back('\n');
        else if (e == 't')
            out.push_back('\t');
        else if (e == 'x' && i + 2 < s.size() + 1) {
            out.push_back(static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16)));
            i += 2;
        } else
            out.push_back(e);
    }
    return out;
}

std::vector<RConformanceRow> ReadTable(const std::string& path)
{
    std::ifstream in(path);
    std::vector<RConformanceRow> rows;
    std::string line;
    bool inText = false;
    std::vector<std::string> textLines;
    auto finish = [&] {
        if (rows.empty())
            return;
        while (!textLines.empty() && textLines.back().empty())
            textLines.pop_back();
        std::string text;
        for (size_t i = 0; i < textLines.size(); ++i)
            text += (i ? "\r\n" : "") + textLines[i];
        rows.back().Text = text;
        textLines.clear();
    };
    while (std::getline(in, line)) {
        if (line.rfind("=== ", 0) == 0) {
            finish();
            rows.push_back({});
            rows.back().Name = line.substr(4);
            inText = false;
            continue;
        }
        if (rows.empty())
            continue;
        if (inText) {
            textLines.push_back(line);
            continue;
        }
        if (line == "---") {
            inText = true;
            continue;
        }
        const size_t colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        const std::string key = line.substr(0, colon);
        std::string value = line.substr(colon + 1);
        if (!value.empty() && value[0] == ' ')
            value.erase(0, 1);
        RConformanceRow& row = rows.back();
        if (key == "class")
            row.ErrorClass = value;
        else if (key == "message")
            row.Message = value;
        else if (key == "output")
            row.Output = Unescape(value);
        else if (key == "at")
            std::istringstream(value) >> row.Line >> row.Column;
    }
    finish();
    return rows;
}

}  // namespace

TEST(ScriptConformance, LexicalAndSyntaxRowsFailWhereTheTableSaysAndTheOthersParse)
{
    const std::vector<RConformanceRow> rows = ReadTable(std::string(VIALTRO_TEST_DATA) + "/conformance.txt");
    ASSERT_GE(rows.size(), 20u);
    for (const RConformanceRow& row : rows) {
        std::string errorClass = "none";
        std::string message;
        int line = 0;
        int column = 0;
        try {
            TScanner scanner;
            scanner.Scan("conformance.txt", row.Text);
            TParser parser;
            (void)parser.ParseModule(scanner.Tokens);
        } catch (const ELangLexicalError& e) {
            errorClass = "lexical";
            message = e.what();
            line = e.Token.LineIndex;
            column = e.Token.LineCol;
        } catch (const ELangSyntaxError& e) {
            errorClass = "syntax";
            message = e.what();
            line = e.Token.LineIndex;
            column = e.Token.LineCol;
        }
        if (row.ErrorClass == "lexical" || row.ErrorClass == "syntax") {
            EXPECT_EQ(errorClass, row.ErrorClass) << row.Name;
            EXPECT_EQ(message, row.Message) << row.Name;
            EXPECT_EQ(line, row.Line) << row.Name;
            EXPECT_EQ(column, row.Column) << row.Name;
            EXPECT_TRUE(row.Output.empty()) << row.Name;
        } else {
            EXPECT_TRUE(row.ErrorClass == "none" || row.ErrorClass == "runtime") << row.Name;
            EXPECT_EQ(errorClass, "none") << row.Name << ": " << message;
        }
    }
}

TEST(ScriptConformance, RunRowsGiveTheirOutputErrorAndPosition)
{
    const std::vector<RConformanceRow> rows = ReadTable(std::string(VIALTRO_TEST_DATA) + "/conformance.txt");
    int checked = 0;
    for (const RConformanceRow& row : rows) {
        if (row.ErrorClass != "none" && row.ErrorClass != "runtime")
            continue;
        ++checked;
        const test::RScriptRun run = test::RunScript(row.Text);
        EXPECT_EQ(run.Output, row.Output) << row.Name;
        if (row.ErrorClass == "none") {
            EXPECT_EQ(run.Errors, 0) << row.Name << ": " << run.Results.ErrorMsg;
            continue;
        }
        EXPECT_EQ(run.Errors, 1) << row.Name;
        EXPECT_EQ(run.Results.ErrorClass, ecRuntimeError) << row.Name;
        EXPECT_EQ(run.Results.ErrorMsg, row.Message) << row.Name;
        EXPECT_EQ(run.Results.LineIndex, row.Line) << row.Name;
        EXPECT_EQ(run.Results.LineCol, row.Column) << row.Name;
    }
    EXPECT_GE(checked, 10);
}

#include "properties/script_condition.h"

#include <gtest/gtest.h>

namespace vialtro {
namespace {

// A compiler of a tiny language: digits and '<' scan, "#" does not, and a
// source ending in '<' does not parse.
class TFakeCompiler : public IConditionCompiler {
public:
    struct TCompiled : TConditionExpression {
        std::string Text;
    };
    std::unique_ptr<TConditionExpression> Compile(const std::string& source) override
    {
        ++Calls;
        if (const auto hash = source.find('#'); hash != std::string::npos)
            throw EConditionLexicalError(static_cast<int>(hash) + 1, "Illegal character");
        if (source.back() == '<')
            throw EConditionSyntaxError(static_cast<int>(source.size()) + 1, "Expression expected");
        if (source == "boom")
            throw std::logic_error("not a script error");
        auto compiled = std::make_unique<TCompiled>();
        compiled->Text = source;
        return compiled;
    }
    int Calls = 0;
};

TEST(ScriptCondition, ABlankSourcePassesThroughUncompiled)
{
    TFakeCompiler compiler;
    TScriptCondition c;
    EXPECT_EQ(c.Status, csPassThrough);
    EXPECT_TRUE(c.Enabled);
    c.SetSource("   \t ", compiler);
    EXPECT_EQ(c.Status, csPassThrough);
    EXPECT_EQ(c.Expression, nullptr);
    EXPECT_EQ(c.ErrorPos, 0);
    EXPECT_EQ(compiler.Calls, 0);
}

TEST(ScriptCondition, ScanAndParseFailuresKeepTheirPositionsAndMessages)
{
    TFakeCompiler compiler;
    TScriptCondition c;
    c.SetSource("1 < 2", compiler);
    EXPECT_EQ(c.Status, csValid);
    ASSERT_NE(c.Expression, nullptr);
    EXPECT_EQ(static_cast<TFakeCompiler::TCompiled&>(*c.Expression).Text, "1 < 2");

    c.SetSource("1 # 2", compiler);
    EXPECT_EQ(c.Status, csLexicalError);
    EXPECT_EQ(c.ErrorPos, 3);
    EXPECT_EQ(c.ErrorMessage, "Illegal character");
    EXPECT_EQ(c.Expression, nullptr);
    EXPECT_EQ(c.Source, "1 # 2");  // the text stays to be corrected

    c.SetSource("1 <", compiler);
    EXPECT_EQ(c.Status, csSyntaxError);
    EXPECT_EQ(c.ErrorPos, 4);
    EXPECT_EQ(c.ErrorMessage, "Expression expected");
    EXPECT_EQ(c.Expression, nullptr);

    // A valid source again clears the failure.
    c.SetSource("2", compiler);
    EXPECT_EQ(c.Status, csValid);
    EXPECT_EQ(c.ErrorPos, 0);
    EXPECT_TRUE(c.ErrorMessage.empty());
}

TEST(ScriptCondition, OtherFailuresPassToTheCaller)
{
    TFakeCompiler compiler;
    TScriptCondition c;
    EXPECT_THROW(c.SetSource("boom", compiler), std::logic_error);
    EXPECT_EQ(c.Expression, nullptr);
}

TEST(ScriptCondition, CopyingCompilesTheSourceAfreshAndTakesTheEnabledFlag)
{
    TFakeCompiler compiler;
    TScriptCondition a, b;
    a.SetSource("3", compiler);
    a.Enabled = false;
    b.CopyFrom(a, compiler);
    EXPECT_EQ(b.Source, "3");
    EXPECT_EQ(b.Status, csValid);
    EXPECT_NE(b.Expression, nullptr);
    EXPECT_NE(b.Expression.get(), a.Expression.get());
    EXPECT_FALSE(b.Enabled);
}

}  // namespace
}  // namespace vialtro

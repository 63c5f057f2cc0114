// The colouring of a long script beside a plain load of the same text into
// a plain-text control: the load lays the text out, the highlighted load
// also scans and colours every row.
#include "script/editor/editor_options.h"
#include "script/editor/syntax_edit.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPlainTextEdit>

#include <memory>

namespace {

QString LongScript(int rows)
{
    static const char* const pattern[] = {
        "def area(r1, r2: Real): Real",
        "  /* the outer disc",
        "     less the inner */",
        "  return 3.14159 * (r2 * r2 - r1 * r1) // the ring",
        "total = 0.0",
        "for i in 1..10 do",
        "  total = total + area(i, i + 0.5)",
        "writeLn('Total: ' + total)",
    };
    QString text;
    for (int i = 0; i < rows; ++i) {
        text += QLatin1String(pattern[i % 8]);
        text += QLatin1Char('\n');
    }
    return text;
}

QApplication& App()
{
    static int argc = 1;
    static char name[] = "bench_script_editor";
    static char* argv[] = {name, nullptr};
    static std::unique_ptr<QApplication> app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return std::make_unique<QApplication>(argc, argv);
    }();
    return *app;
}

class TBenchEdit : public vialtro::TSyntaxEditFull {
public:
    using TSyntaxEditFull::TSyntaxEditFull;
};

void BM_PlainTextEditLoad(benchmark::State& state)
{
    App();
    const QString text = LongScript(10000);
    QPlainTextEdit edit;
    edit.setLineWrapMode(QPlainTextEdit::NoWrap);
    for (auto _ : state) {
        edit.setPlainText(text);
        benchmark::DoNotOptimize(edit.document()->blockCount());
    }
}
BENCHMARK(BM_PlainTextEditLoad)->Unit(benchmark::kMillisecond);

void BM_ScriptEditorHighlightedLoad(benchmark::State& state)
{
    App();
    const QString text = LongScript(10000);
    vialtro::TEditorPageOptions options = vialtro::DefaultEditorPageOptions();
    TBenchEdit edit;
    edit.Options = &options;
    edit.EditorOptionsChange();
    for (auto _ : state) {
        edit.setPlainText(text);
        benchmark::DoNotOptimize(edit.document()->blockCount());
    }
}
BENCHMARK(BM_ScriptEditorHighlightedLoad)->Unit(benchmark::kMillisecond);

// Typing one character in the middle recolours that row only.
void BM_ScriptEditorTypeInTheMiddle(benchmark::State& state)
{
    App();
    vialtro::TEditorPageOptions options = vialtro::DefaultEditorPageOptions();
    TBenchEdit edit;
    edit.Options = &options;
    edit.EditorOptionsChange();
    edit.setPlainText(LongScript(10000));
    QTextCursor cursor(edit.document()->findBlockByNumber(5000));
    cursor.movePosition(QTextCursor::EndOfBlock);
    for (auto _ : state) {
        cursor.insertText(QStringLiteral("x"));
        cursor.deletePreviousChar();
    }
}
BENCHMARK(BM_ScriptEditorTypeInTheMiddle)->Unit(benchmark::kMicrosecond);

}  // namespace

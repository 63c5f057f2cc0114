// The colouring of a long script beside a plain load of the same text into
// a plain-text control (the peer): the load lays the text out, the script
// editor's load also colours the rows in view (the others are coloured as
// they come into view). A second case loads and then goes to the last row,
// which colours every row. A third case types one character in the middle
// of the long script, which recolours only the rows from the changed one
// to where the comment state agrees again.
#include "bench_application.h"
#include "script/editor/editor_options.h"
#include "script/editor/syntax_edit.h"
#include "script/editor/syntax_highlighter.h"

#include <benchmark/benchmark.h>

#include <QPlainTextEdit>
#include <QTextBlock>

#include <chrono>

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

double Milliseconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// Loads the long script into the editor (and colours all of it when asked)
// and the same text into the peer, each timed on its own.
void LoadBesideThePeer(benchmark::State& state, bool colourAll)
{
    vialtro::bench::BenchApplication();
    const QString text = LongScript(10000);
    vialtro::TEditorPageOptions options = vialtro::DefaultEditorPageOptions();
    vialtro::TSyntaxEditFull edit;
    edit.Options = &options;
    edit.EditorOptionsChange();
    QPlainTextEdit plain;
    plain.setLineWrapMode(QPlainTextEdit::NoWrap);
    double ours = 0, peer = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        edit.LoadText(text);
        if (colourAll)
            edit.Highlighter->ColourRowsUpTo(edit.document()->blockCount() - 1);
        const auto t1 = std::chrono::steady_clock::now();
        plain.setPlainText(text);
        const auto t2 = std::chrono::steady_clock::now();
        ours += Milliseconds(t1 - t0);
        peer += Milliseconds(t2 - t1);
        benchmark::DoNotOptimize(edit.Highlighter->ColouredRows());
        benchmark::DoNotOptimize(plain.document()->blockCount());
    }
    const double n = double(state.iterations());
    state.counters["editor_ms"] = ours / n;
    state.counters["plaintextedit_ms"] = peer / n;
    state.counters["plaintextedit_per_editor"] = ours > 0 ? peer / ours : 0;
}

void BM_HighlightedLoadOf10000Rows(benchmark::State& state) { LoadBesideThePeer(state, false); }
BENCHMARK(BM_HighlightedLoadOf10000Rows)->Unit(benchmark::kMillisecond);

void BM_LoadAndColourAllOf10000Rows(benchmark::State& state) { LoadBesideThePeer(state, true); }
BENCHMARK(BM_LoadAndColourAllOf10000Rows)->Unit(benchmark::kMillisecond);

void BM_TypingInTheMiddleOf10000Rows(benchmark::State& state)
{
    vialtro::bench::BenchApplication();
    vialtro::TEditorPageOptions options = vialtro::DefaultEditorPageOptions();
    vialtro::TSyntaxEditFull edit;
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
BENCHMARK(BM_TypingInTheMiddleOf10000Rows)->Unit(benchmark::kMicrosecond);

}  // namespace

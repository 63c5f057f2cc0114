// A formula text evaluated over a small sheet whose cells hold numbers,
// texts and formulas reading one another. Whatever the text, the evaluation
// ends with a value or an error code from 1 to 9, and never reads outside
// the sheet.
#include "ui/kesgrid/eval.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace vialtro::kesgrid;
    const std::string text(reinterpret_cast<const char*>(data), size);
    TCells cells;
    cells.SetSize(3, 4);
    TEvaluator evaluator;
    BindCellResolver(evaluator, cells);
    cells.SetEvaluator(&evaluator);
    cells.GetCellData(0, 0)->SetText("2");
    cells.GetCellData(1, 0)->SetText("x");
    cells.GetCellData(0, 1)->SetText("=A1*3");
    cells.GetCellData(1, 1)->SetText("=sum(A1:A3)");
    // The input also stands in a cell that other formulas read, so that it
    // is evaluated nested as well as on its own.
    cells.GetCellData(2, 3)->SetText("=" + text);
    cells.GetCellData(0, 2)->SetText("=C4+1");
    const TFormulaValue v = evaluator.Eval(text);
    if (evaluator.EvalError() < 0 || evaluator.EvalError() > 9)
        __builtin_trap();
    (void)ToCellValue(v);
    (void)cells.GetCellData(0, 2)->Value();
    (void)cells.GetCellData(1, 1)->Value();
    return 0;
}

#pragma once
// Drawing texts keep their lines in one string, separated by the two
// characters "\P" (the line-break code of DXF multi-line texts).
#include <string>
#include <string_view>
#include <vector>

namespace vialtro {

// Every "\P" replaced by CR LF.
std::string LineBreakCodesToText(std::string_view s);
// Every CR LF replaced by "\P".
std::string TextToLineBreakCodes(std::string_view s);
// The parts between the codes, in order, empty parts included: a text
// without the code is one line, a trailing code gives an empty last line.
std::vector<std::string> SplitTextLines(std::string_view s);

}  // namespace vialtro

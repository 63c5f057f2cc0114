#pragma once
// The road tests' golden text files (in the test data folder).
#include <string>

namespace vialtro::test_junction {

// Compares the text with the golden file of that name; writes the file (and
// fails) when it is missing or VIALTRO_UPDATE_GOLDEN is set.
void CheckGoldenText(const std::string& text, const char* name);

}  // namespace vialtro::test_junction

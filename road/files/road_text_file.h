#pragma once
// Helpers of the road exchange files: the whole of a file as bytes, the
// numbers they hold and the lines they are made of.
#include <cstddef>
#include <string>
#include <string_view>

namespace vialtro {

// The whole of a road exchange file as bytes, refused (EVialtroError naming
// the file) when it cannot be opened or is larger than MaxSize.
std::string ReadRoadTextFile(const std::string& FileName, size_t MaxSize);

// Written (safely, replacing the file) or EVialtroError naming the file.
void WriteRoadTextFile(const std::string& FileName, std::string_view Bytes);

// A number of an exchange file: rounded to Digits significant digits, then
// in fixed notation with Decimals decimals and '.'; a value of 1e12 and
// beyond in exponent notation. Minus zero is written as zero.
std::string ExchangeNumberText(double Value, int Decimals, int Digits = 12);

// The number of a field: '.' decimals, an optional sign and exponent, no
// blanks; false for anything else and for infinities and NaN.
bool ReadExchangeNumber(std::string_view Text, double& Value);
bool ReadExchangeInteger(std::string_view Text, int& Value);

// The lines of a text one at a time, without their CR LF (or LF), with the
// number of the line.
class TTextLines {
public:
    explicit TTextLines(std::string_view Text) : FRest(Text) {}
    bool Next(std::string_view& Line);
    size_t LineNo() const { return FLineNo; }

private:
    std::string_view FRest;
    size_t FLineNo = 0;
};

// "<file>, Γραμμή <n>: <what>" as an EVialtroError.
[[noreturn]] void RefuseRoadFileLine(const std::string& FileName, size_t Line, const std::string& What);
// The same with "Μη έγκυρος αριθμός (<field>)".
[[noreturn]] void RefuseRoadFileNumber(const std::string& FileName, size_t Line, std::string_view Field);

}  // namespace vialtro

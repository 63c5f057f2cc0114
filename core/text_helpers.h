#pragma once
// Small stateless text helpers used across the program: the station text
// that drawings and reports show (kilometres, "+", metres in three digits),
// the how-long-ago texts, the version texts, English captions of project
// block names, angle units, DXF version codes, URL encoding, file names and
// folder listings. Texts shown to the user pass through the translation
// lookup at every call.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vialtro {

enum class TAcadVersion { AutoCadv14, AutoCadv2000, AutoCadv2004, AutoCadv2007, AutoCadv2010 };

// Whole kilometres, "+", the metres within the kilometre in three digits,
// fractions of a metre cut: 1234.9 gives "1+234", -1000 "-1+000"; a negative
// remainder is shown as "-(0+5)".
std::string StationText(double station);
// The same with the metres to two decimals: 1234.567 gives "1+234.57".
std::string StationTextDec(double station);

// The chainage text of prints and labels: whole kilometres, "+", the metres
// within the kilometre with two decimals in six characters; the value is
// rounded to the centimetre first, so 999.999 gives "1+000.00". A negative
// chainage is "-(" the text of its magnitude ")"; one beyond the 32-bit
// range "??".
std::string ChainageText(double chainage);

// A slope in percent as a ratio: "1:" and 100 over the slope for slopes up
// to 100 %, the slope over 100 and ":1" above; rounded to one decimal (a
// half to the even digit) without trailing zeros: 50 gives "1:2", 3 "1:33.3",
// 150 "1.5:1". Empty for flat (1e-5 and less) and vertical (100000 and more)
// slopes.
std::string SlopeRatioText(double slopePercent);
// The number of a text read after every blank, "+", "M" and "m" is dropped
// ("1+234.50" reads 1234.5, "12.5 m" 12.5); -98765 when the rest is empty
// or no number ('.' is the only decimal separator).
double ParseLooseFloat(std::string_view text);

// A count, a blank and the translated unit, singular for exactly 1.
std::string DaysText(int count);
std::string MonthsText(int count);
std::string YearsText(int count);
// How long ago an age in days is, in years of 365 and months of 30 days:
// "1 χρόνο, 1 μήνα και 1 ημέρα πριν", or "λιγότερο από 24 ώρες πριν".
std::string AgeText(double days);

std::string ProgramVersionText();       // "3.9.1 Build 2026.05.20"
std::string ProgramInstallationText();  // "-"

// The caption of a project file's block name, shown while a file loads, in
// the interface's language (English until the translation table is read):
// the first known part that occurs in the name is replaced (letter case
// ignored), then every "_" becomes ".".
void FileBlockCaption(std::string& blockName);

inline int BoolSign(bool flag) { return flag ? 1 : -1; }
// An angle in degrees in the unit in use ("Angles In Degrees": degrees,
// else gon) and that unit's text ("°" or "gon").
double ToAngleUnit(double degrees);
std::string AngleUnitText();
// An angle in radians brought into -π..π by at most one turn.
double NormalizeAnglePi(double radians);

// The AutoCAD version of a DXF header's version code, compared exactly;
// unknown codes give the newest version.
TAcadVersion AcadVersionFromCode(std::string_view code);

// Every byte of the UTF-8 text other than A-Z, a-z, 0-9 and ! ' ( ) * - . _ ~
// written as "%" and two upper-case hexadecimal digits.
std::string URLEncode(std::string_view text);
// The text with every character that file names cannot hold (control
// characters, " * / : < > ? \ |) replaced by "_".
std::string SafeFileNamePart(std::string_view text);
// "Road.qzw" with "A/B" gives "Road_A_B.qzw".
std::string FileNameWithSuffix(std::string_view fileName, std::string_view name);
// The path with its extension replaced, or the extension appended when the
// last "." is not in the last path component.
std::string ChangeExtensionSafe(std::string_view path, std::string_view extension);

// The full paths of the files (not folders) of a folder whose names match
// the mask ("*" and "?", letter case ignored), in the order the file system
// gives them; empty for a missing folder.
std::vector<std::filesystem::path> ListFiles(const std::filesystem::path& folder, std::string_view mask);
// The files whose extension equals the given one (with its dot), letter case
// ignored.
std::vector<std::filesystem::path> ListFilesWithExtension(const std::filesystem::path& folder,
                                                          std::string_view extension);

// The number before the next separator of the text (or at its end), with
// '.' as the decimal separator; the text then starts after that separator.
// False when the field is not a number (the text still moves on); Found
// tells whether a separator ended the field.
bool ReadNextNumber(std::string_view& Text, std::string_view Separators, double& Value, bool& Found);

// The text without the control characters and blanks at its two ends.
std::string_view TrimBlanks(std::string_view s);

}  // namespace vialtro

/*
 * Holds the design vehicles in memory by name and moves them to and from one JSON file each. A
 * file is checked for size and nesting, parsed, and copied value by value into a fresh TCar, which
 * joins the library only when the checks have passed. Writing goes the other way: TJsonLines
 * builds the text line by line, the first diagram point is pulled up, and the file is written in
 * one step. Start-up depends on its order, because a name already in the library is not loaded
 * again.
 */
#include "analysis/swept/car_library.h"

#include "core/error.h"
#include "core/folders.h"
#include "core/log.h"
#include "core/program_settings.h"
#include "platform/atomic_file.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <fstream>
#include <optional>

namespace vialtro {

namespace fs = std::filesystem;
using json = nlohmann::json;

TCarLibrary CarLibrary;

TCar* TCarLibrary::Find(std::string_view Name) const
{
    // The map compares with std::less<>, so the string_view is looked up without building a
    // std::string. The pointer returned stays owned by the library and is good until that vehicle
    // is removed or the library cleared.
    const auto it = FCars.find(Name);
    return it == FCars.end() ? nullptr : it->second.get();
}

bool TCarLibrary::Add(const std::string& Name, std::unique_ptr<TCar> Car)
{
    // A null vehicle is refused too, so a null from Find can only mean that the name is absent.
    // The map and the name list change together; both must hold the same names.
    if (!Car || FCars.count(Name) > 0)
        return false;
    FCars.emplace(Name, std::move(Car));
    FNames.push_back(Name);
    return true;
}

void TCarLibrary::Remove(const std::string& Name)
{
    // The name list is searched only when the map really held the name, so std::find cannot return
    // end() here, which erase would not accept.
    if (FCars.erase(Name) > 0)
        FNames.erase(std::find(FNames.begin(), FNames.end(), Name));
}

void TCarLibrary::Clear()
{
    FCars.clear();
    FNames.clear();
}

TCar* CurrentCar()
{
    if (TCar* car = CarLibrary.Find(SweptPathCar))
        return car;
    return CarLibrary.Count() > 0 ? CarLibrary.Find(CarLibrary.Names().front()) : nullptr;
}

namespace {

// Bounds of what a vehicle file may hold. A file beyond them is refused
// before its values are used.
constexpr uintmax_t MaxFileSize = 1 << 20;
// The writer nests five deep at most: the vehicle, Parts, a unit, its diagram and a point.
constexpr int MaxNesting = 8;
constexpr size_t MaxAxles = 9;
constexpr size_t MaxDiagramPoints = 1000;

// Derives from EVialtroError so that the one catch in LoadCarFromJson also covers the errors
// raised by StringToWheels.
class EBadCarFile : public EVialtroError {
public:
    using EVialtroError::EVialtroError;
};

// The deepest nesting of arrays and objects, strings skipped; the parser
// itself is never given a text nested deeper than the format needs.
int NestingDepth(std::string_view text)
{
    int depth = 0, deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Steps over the escaped character, so an escaped quote does not end the string and
            // brackets after it are still not counted.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            // Surplus closing brackets can take the depth below zero; such text is no valid JSON
            // and fails in the parse that follows.
            --depth;
        }
    }
    return deepest;
}

const json& Required(const json& obj, const char* key)
{
    // The reference returned points into obj, so the document must outlive it.
    const auto it = obj.find(key);
    if (it == obj.end())
        throw EBadCarFile(std::string("missing ") + key);
    return *it;
}

std::string RequiredString(const json& obj, const char* key)
{
    const json& v = Required(obj, key);
    if (!v.is_string())
        throw EBadCarFile(std::string("not a string: ") + key);
    return v.get<std::string>();
}

double Number(const json& v, const char* key)
{
    if (!v.is_number())
        throw EBadCarFile(std::string("not a number: ") + key);
    const double d = v.get<double>();
    if (!std::isfinite(d))
        throw EBadCarFile(std::string("not finite: ") + key);
    return d;
}

// Any finite number.
double RequiredNumber(const json& obj, const char* key) { return Number(Required(obj, key), key); }

// A size, never negative.
double RequiredSize(const json& obj, const char* key)
{
    const double d = RequiredNumber(obj, key);
    if (d < 0)
        throw EBadCarFile(std::string("negative: ") + key);
    return d;
}

// A whole number 0 to 255.
uint8_t RequiredByte(const json& obj, const char* key)
{
    const json& v = Required(obj, key);
    // The parser stores a whole number without a minus sign as unsigned, so -1 passes neither this
    // test nor the float one and is refused.
    if (v.is_number_unsigned())
        if (const auto u = v.get<uint64_t>(); u <= 255)
            return static_cast<uint8_t>(u);
    // A whole number written as a decimal is accepted as well: 2.0 gives 2, while 2.5 fails the
    // floor test and 256.0 the range.
    if (v.is_number_float()) {
        const double d = v.get<double>();
        if (d >= 0 && d <= 255 && d == std::floor(d))
            return static_cast<uint8_t>(d);
    }
    throw EBadCarFile(std::string("not an integer 0 to 255: ") + key);
}

TWheelsArray RequiredWheels(const json& obj, const char* key)
{
    const std::string s = RequiredString(obj, key);
    // One character stands for one axle, so the length of the string is the number of axles: "222"
    // is three.
    if (s.size() > MaxAxles)
        throw EBadCarFile(std::string("too many axles: ") + key);
    return StringToWheels(s);  // a non-digit raises
}

void ReadUnit(const json& u, TPartFrame& p, bool pinned)
{
    if (!u.is_object())
        throw EBadCarFile("unit is not an object");
    p.Width = RequiredSize(u, "Width");
    p.WhWidth = RequiredSize(u, "Track");
    p.Front = RequiredSize(u, "Front");
    p.Rear = RequiredSize(u, "Rear");
    // Read without the sign check, because a negative Length has a meaning of its own.
    p.Length = RequiredNumber(u, "Length");
    p.WB = RequiredSize(u, "WheelBase");
    // Only a unit that turns about a pin may have no wheelbase.
    if (p.WB == 0 && !pinned)
        throw EBadCarFile("zero wheelbase");
    p.LRA = RequiredSize(u, "AxleSpacing");
    p.StAngle = RequiredSize(u, "SteeringAngle");
    p.FrontWheels = RequiredWheels(u, "FrontWheels");
    p.BackWheels = RequiredWheels(u, "BackWheels");
    p.BackWheelTurn = RequiredByte(u, "BackWheelTurn");
    p.BackWheelBlock = RequiredByte(u, "BackWheelBlock");
    p.BackWheelCorridor = RequiredByte(u, "BackWheelCorridor");
    p.BackStAngleDiagram.clear();
    // The diagram is optional, as the writer leaves it out when it is empty. Values after the
    // first two of a point are ignored.
    if (const auto it = u.find("BackStAngleDiagram"); it != u.end()) {
        if (!it->is_array() || it->size() > MaxDiagramPoints)
            throw EBadCarFile("bad diagram");
        for (const json& pt : *it) {
            if (!pt.is_array() || pt.size() < 2)
                throw EBadCarFile("bad diagram point");
            p.BackStAngleDiagram.push_back({Number(pt[0], "diagram"), Number(pt[1], "diagram")});
        }
    }
    // Unlike the other numbers this one may be absent or of another type; the unit then gets 0 and
    // the file is still accepted.
    p.BackWheelOffset = 0;
    if (const auto it = u.find("BackWheelOffset"); it != u.end() && it->is_number())
        p.BackWheelOffset = Number(*it, "BackWheelOffset");
    p.BackStAngle = RequiredSize(u, "BackSteeringAngle");
    // The pin offsets may have either sign: Car_S is negative for a pin ahead of the rear axle.
    p.Car_S = RequiredNumber(u, "Car_S");
    p.Car_T = RequiredNumber(u, "Car_T");
    p.TireWidth = RequiredSize(u, "TireWidth");
    p.TireDiameter = RequiredSize(u, "TireDiameter");
    p.TireSpacing = RequiredSize(u, "TireSpacing");
}

enum class TLoadResult { Loaded, Skipped };

// Reads a vehicle; raises EBadCarFile or EVialtroError for a refused file.
// Skipped for an unknown car type. Rewrite is set when the file lacks a
// value of the current layout.
TLoadResult ReadCar(const std::string& text, TCar& car, bool& rewrite)
{
    if (NestingDepth(text) > MaxNesting)
        throw EBadCarFile("nested too deep");
    // With exceptions switched off a syntax error gives a discarded value. A parser exception
    // would not be an EVialtroError and would pass the catch in LoadCarFromJson.
    const json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object())
        throw EBadCarFile("not a JSON object");
    const json& parts = Required(doc, "Parts");
    if (!parts.is_array() || parts.empty() || parts.size() > 4)
        throw EBadCarFile("bad Parts");
    // Replaces whatever the caller's vehicle held. The unit loop below indexes car.Part by the
    // entries of Parts, so it needs the constructor to create that many units.
    car = TCar(static_cast<int32_t>(parts.size()));
    car.Default = false;
    car.CarFamily = RequiredString(doc, "CarFamily");
    car.Parent.clear();
    if (const auto it = doc.find("Parent"); it != doc.end()) {
        if (!it->is_string())
            throw EBadCarFile("not a string: Parent");
        car.Parent = it->get<std::string>();
    }
    const std::string type = RequiredString(doc, "CarType");
    car.TotalLength = RequiredSize(doc, "TotalLength");
    car.CabLength = RequiredSize(doc, "CabLength");
    car.FRack = RequiredSize(doc, "FrontRack");
    const auto rw = doc.find("RearWidth");
    if (rw != doc.end() && rw->is_number()) {
        car.RearWidth = RequiredSize(doc, "RearWidth");
    } else {
        // A file without a numeric RearWidth gets a value from its cab: 1.0 when CabLength is
        // above 0, else 0. The rewrite flag then has the caller store it. A negative number is not
        // replaced but refused.
        car.RearWidth = car.CabLength > 0 ? 1.0 : 0.0;
        rewrite = true;
    }
    // The type must be known before the units are read, because it decides which of them may have
    // a zero wheelbase: those after the first of an articulated vehicle.
    car.CarType = StringToCarType(type);
    for (size_t i = 0; i < parts.size(); ++i)
        ReadUnit(parts[i], car.Part[i], car.CarType == ctArtic && i > 0);
    // Tested after the units, so a malformed unit raises, and is logged, even when the car type is
    // unknown.
    if (car.CarType <= 0)
        return TLoadResult::Skipped;
    // Every later use of a vehicle indexes the units its type has.
    if (static_cast<int32_t>(parts.size()) != CarTypeUnits(car.CarType))
        throw EBadCarFile("Parts count does not match CarType");
    return TLoadResult::Loaded;
}

std::optional<std::string> ReadWholeFile(const fs::path& file)
{
    std::error_code ec;
    const uintmax_t size = fs::file_size(file, ec);
    // The size is tested before the buffer is allocated; a file of exactly 1048576 bytes still
    // passes.
    if (ec || size > MaxFileSize)
        return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string text(static_cast<size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(size));
    // Fewer bytes than the size announced, as when the file shrank in between, count as a failed
    // read rather than as a shorter text.
    if (in.gcount() != static_cast<std::streamsize>(size))
        return std::nullopt;
    // Drops a UTF-8 byte order mark. Searching backwards from position 0 compares the start of the
    // text only.
    if (text.rfind("\xEF\xBB\xBF", 0) == 0)
        text.erase(0, 3);
    return text;
}

// ----- the writer -----

std::string NumberText(double d)
{
    // JSON has no notation for infinity or NaN. The exception reaches SaveCarToJson before the
    // file is touched.
    if (!std::isfinite(d))
        throw EVialtroError("a vehicle value is not a finite number");
    // Negative zero equals 0 as well, so it is written without a sign.
    if (d == 0)
        return "0";
    // to_chars gives the shortest text that reads back as the same double, whatever the locale:
    // 0.1 stays 0.1. A double needs 24 characters at most, so the buffer cannot run out.
    std::array<char, 32> buf{};
    const auto r = std::to_chars(buf.data(), buf.data() + buf.size(), d);
    return std::string(buf.data(), r.ptr);
}

std::string StringText(std::string_view s)
{
    std::string out = "\"";
    for (const char c : s) {
        // Where char is signed, the bytes of a UTF-8 sequence are negative and would be taken for
        // control characters without this cast.
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            static const char hex[] = "0123456789abcdef";
            // Two hex digits are enough below 0x20: a tab, value 9, ends in 0009 and the value 31
            // in 001f.
            out += "\\u00";
            out += hex[u >> 4];
            out += hex[u & 15];
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// Collects indented JSON lines. It does not check the structure: the caller pairs each Open with a
// Close and says through last where no comma may follow.
class TJsonLines {
public:
    // A value line at the current level; a comma follows unless last.
    void Value(std::string_view key, const std::string& value, bool last)
    {
        Line(Key(key) + value + (last ? "" : ","));
    }
    void Open(std::string_view key, char bracket)
    {
        // The line is written at the old level and the level raised afterwards; Close lowers it
        // first, so both brackets of a pair share one indent.
        Line(Key(key) + bracket);
        ++FLevel;
    }
    void Close(char bracket, bool last)
    {
        --FLevel;
        Line(std::string(1, bracket) + (last ? "" : ","));
    }
    std::string Text() const { return FText; }

private:
    // An empty key gives a line without a name, as array elements and the outermost object need.
    static std::string Key(std::string_view key) { return key.empty() ? std::string() : StringText(key) + ": "; }
    void Line(const std::string& s)
    {
        FText.append(static_cast<size_t>(FLevel) * 4, ' ');
        FText += s;
        FText += "\r\n";
    }
    std::string FText;
    int FLevel = 0;
};

// The keys must match those of ReadUnit, which refuses a unit when one it requires is absent. A
// new value has to be added in both places.
void WriteUnit(TJsonLines& w, const TPartFrame& p, bool last)
{
    w.Open("", '{');
    w.Value("Width", NumberText(p.Width), false);
    w.Value("Track", NumberText(p.WhWidth), false);
    w.Value("Front", NumberText(p.Front), false);
    w.Value("Rear", NumberText(p.Rear), false);
    w.Value("Length", NumberText(p.Length), false);
    w.Value("WheelBase", NumberText(p.WB), false);
    w.Value("AxleSpacing", NumberText(p.LRA), false);
    w.Value("SteeringAngle", NumberText(p.StAngle), false);
    w.Value("FrontWheels", StringText(WheelsToString(p.FrontWheels)), false);
    w.Value("BackWheels", StringText(WheelsToString(p.BackWheels)), false);
    w.Value("BackWheelTurn", std::to_string(p.BackWheelTurn), false);
    w.Value("BackWheelBlock", std::to_string(p.BackWheelBlock), false);
    w.Value("BackWheelCorridor", std::to_string(p.BackWheelCorridor), false);
    if (!p.BackStAngleDiagram.empty()) {
        w.Open("BackStAngleDiagram", '[');
        for (size_t i = 0; i < p.BackStAngleDiagram.size(); ++i) {
            w.Open("", '[');
            // A point takes four lines here: the bracket, both numbers and the closing bracket.
            // CompactJsonDiagram relies on that shape.
            w.Value("", NumberText(p.BackStAngleDiagram[i].xi), false);
            w.Value("", NumberText(p.BackStAngleDiagram[i].yi), true);
            w.Close(']', i + 1 == p.BackStAngleDiagram.size());
        }
        w.Close(']', false);
    }
    w.Value("BackWheelOffset", NumberText(p.BackWheelOffset), false);
    w.Value("BackSteeringAngle", NumberText(p.BackStAngle), false);
    w.Value("Car_S", NumberText(p.Car_S), false);
    w.Value("Car_T", NumberText(p.Car_T), false);
    w.Value("TireWidth", NumberText(p.TireWidth), false);
    w.Value("TireDiameter", NumberText(p.TireDiameter), false);
    w.Value("TireSpacing", NumberText(p.TireSpacing), true);
    w.Close('}', last);
}

std::string_view Trimmed(std::string_view s)
{
    // The result is a view into the argument and must not outlive its text. A line of blanks only
    // gives an empty view.
    const auto b = s.find_first_not_of(" \t");
    if (b == std::string_view::npos)
        return {};
    const auto e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

fs::path CarFile(const std::string& Name) { return VehiclesFolder / (Name + ".json"); }

void LogLoadError(const fs::path& File) { LogLine("Error in swept cars loading: " + File.string()); }

}  // namespace

// Writes the keys that ReadCar looks for. Default is not stored; ReadCar sets it to false for a
// vehicle that comes from a file.
std::string CarToJsonText(const TCar& Car)
{
    TJsonLines w;
    w.Open("", '{');
    w.Value("CarFamily", StringText(Car.CarFamily), false);
    w.Value("Parent", StringText(Car.Parent), false);
    w.Value("CarType", StringText(CarTypeToString(Car.CarType)), false);
    w.Value("TotalLength", NumberText(Car.TotalLength), false);
    w.Value("CabLength", NumberText(Car.CabLength), false);
    w.Value("RearWidth", NumberText(Car.RearWidth), false);
    w.Value("FrontRack", NumberText(Car.FRack), false);
    w.Open("Parts", '[');
    for (size_t i = 0; i < Car.Part.size(); ++i)
        WriteUnit(w, Car.Part[i], i + 1 == Car.Part.size());
    w.Close(']', true);
    w.Close('}', true);
    return w.Text();
}

std::string CompactJsonDiagram(std::string_view Text)
{
    std::vector<std::string> lines;
    // Splits at LF and drops a CR before it, so both kinds of line end are read; a last line
    // without LF counts too.
    for (size_t pos = 0; pos < Text.size();) {
        size_t end = Text.find('\n', pos);
        if (end == std::string_view::npos)
            end = Text.size();
        std::string_view line = Text.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.emplace_back(line);
        pos = end + 1;
    }
    size_t a = lines.size(), n = lines.size();
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string_view t = Trimmed(lines[i]);
        // A line holding nothing but an opening bracket starts a diagram point, because Parts and
        // the diagram itself open on the line of their key.
        if (a == lines.size() && t == "[")
            a = i;
        // With several points this is the end of the first point. With a single point, which
        // closes without a comma, it is the end of the diagram, and both closings are joined.
        if (t == "],") {
            n = i;
            break;
        }
    }
    // Without a complete point, or without a line above it to join, the text goes back as it came.
    if (a == lines.size() || n == lines.size() || n < a || a == 0)
        return std::string(Text);
    std::string joined;
    for (size_t i = a; i <= n; ++i)
        joined += Trimmed(lines[i]);
    // For a first point 0, 0 followed by others, the key line ends in [[0,0], and the later points
    // keep their own lines. Only the first diagram of a text is treated.
    std::string& head = lines[a - 1];
    head.erase(head.find_last_not_of(" \t") + 1);
    head += joined;
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(a), lines.begin() + static_cast<std::ptrdiff_t>(n + 1));
    std::string out;
    for (const std::string& l : lines)
        out += l + "\r\n";
    return out;
}

std::string CarNameOfFile(const std::string& FileName)
{
    std::string lower = FileName;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    // Lower-casing ASCII letters alone keeps every byte in place, so the position found here also
    // fits FileName. "Bus.JSON" gives "Bus" and "A.json.json" gives "A.json".
    const auto at = lower.find(".json");
    std::string name = FileName;
    if (at != std::string::npos)
        name.erase(at, 5);
    return name;
}

bool SaveCarToJson(const std::string& Name)
{
    const TCar* car = CarLibrary.Find(Name);
    if (!car)
        return false;
    const fs::path file = CarFile(Name);
    try {
        // The whole text exists before anything is written, so a vehicle with a value that cannot
        // be stored leaves its previous file as it was.
        std::string text = CarToJsonText(*car);
        const bool diagram = std::any_of(car->Part.begin(), car->Part.end(),
                                         [](const TPartFrame& p) { return !p.BackStAngleDiagram.empty(); });
        if (diagram)
            text = CompactJsonDiagram(text);
        if (const std::error_code ec = platform::WriteFileAtomically(file, text)) {
            LogLine("Error in swept cars saving: " + file.string() + ": " + ec.message());
            return false;
        }
    } catch (const EVialtroError& e) {
        LogLine("Error in swept cars saving: " + file.string() + ": " + e.what());
        return false;
    }
    return true;
}

bool LoadCarFromJson(const std::string& Name, const fs::path& File)
{
    const std::optional<std::string> text = ReadWholeFile(File);
    if (!text) {
        LogLoadError(File);
        return false;
    }
    // The vehicle is filled outside the library, so a file refused halfway leaves no trace there.
    auto car = std::make_unique<TCar>();
    bool rewrite = false;
    try {
        if (ReadCar(*text, *car, rewrite) == TLoadResult::Skipped)
            return false;
    } catch (const EVialtroError&) {
        LogLoadError(File);
        return false;
    }
    if (!CarLibrary.Add(Name, std::move(car))) {
        LogLoadError(File);
        return false;
    }
    // Comes after Add, because SaveCarToJson looks the vehicle up by name. Its result is ignored:
    // the vehicle stays loaded even if the rewrite fails.
    if (rewrite)
        SaveCarToJson(Name);
    return true;
}

void SaveCarLibrary()
{
    for (const std::string& name : CarLibrary.Names())
        SaveCarToJson(name);
}

void LoadCarLibrary()
{
    // The paths are gathered before the first file is read, since loading may rewrite files in the
    // very folder being listed.
    std::vector<fs::path> files;
    std::error_code ec;
    // With the error_code forms a folder that cannot be opened yields no files instead of an
    // exception.
    for (fs::directory_iterator it(VehiclesFolder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string ext = it->path().extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(),
                       [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
        // A separate error code, so that one entry whose type cannot be read does not end the loop
        // through ec.
        std::error_code typeEc;
        if (ext == ".json" && it->is_regular_file(typeEc))
            files.push_back(it->path());
    }
    // Directory order is unspecified. Sorting fixes the order of the library and which of two
    // files with the same vehicle name wins.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        const std::string name = CarNameOfFile(file.filename().string());
        if (!CarLibrary.Find(name))
            LoadCarFromJson(name, file);
    }
}

void InitCarLibrary()
{
    // Deletes every vehicle, so pointers obtained earlier from Find or CurrentCar are void
    // afterwards.
    CarLibrary.Clear();
    CreateBuiltInCars();
    // Saving before loading overwrites the files of the built-in vehicles, so changes made to them
    // by hand do not survive a start.
    SaveCarLibrary();
    LoadCarLibrary();
}

}  // namespace vialtro

/*
 * Converts vehicle types and wheel lists to and from text, computes the lengths of a coupled
 * vehicle and reports where its data disagree. The lengths come from the axle dimensions of the
 * units in Part and from the pin and drawbar distances that join neighbours. CheckIntegrity
 * compares the typed lengths with these results and appends its messages to the caller's list
 * without clearing it. It also corrects BackWheelTurn in place, before the later checks that read
 * that field.
 */
#include "analysis/swept/car.h"

#include "core/error.h"
#include "core/translate.h"

#include <array>
#include <cmath>

namespace vialtro {

namespace {

// The position plus 1 is the type number in both conversions, so the order must follow the ct
// constants: 2 gives "Artic".
const std::array<const char*, 5> CarTypeNames = {"Single", "Artic", "Comb2", "Comb3", "Comb4"};

// Dimensions typed with two decimals can miss their sum by 0.01. P-T adds up to 14.83 against a
// typed 14.84 and passes; a difference of 0.02 is reported.
constexpr double LengthTolerance = 0.011;

// The prefix of a message about unit n (1-based).
std::string UnitPrefix(int32_t n) { return TranslateTextFmt("Όχημα %d:", {n}) + " "; }

}  // namespace

std::string CarTypeToString(int32_t CarType)
{
    return CarType >= 1 && CarType <= 5 ? CarTypeNames[static_cast<size_t>(CarType - 1)] : std::string();
}

int32_t StringToCarType(std::string_view S)
{
    for (size_t i = 0; i < CarTypeNames.size(); ++i)
        if (S == CarTypeNames[i])
            return static_cast<int32_t>(i + 1);
    // The match is exact, case included. CarTypeToString turns this -1 into an empty text.
    return -1;
}

int32_t CarTypeUnits(int32_t CarType)
{
    switch (CarType) {
    case ctSingle: return 1;
    case ctArtic:
    case ctComb2: return 2;
    case ctComb3: return 3;
    case ctComb4: return 4;
    default: return 0;
    }
}

std::string WheelsToString(const TWheelsArray& Wheels)
{
    // StringToWheels reads the text back unchanged only for entries from 0 to 9: a 12 would return
    // as 1 and 2.
    std::string s;
    for (const uint8_t w : Wheels)
        s += std::to_string(w);
    return s;
}

TWheelsArray StringToWheels(std::string_view S)
{
    TWheelsArray w;
    w.reserve(S.size());
    for (const char c : S) {
        // Signs, blanks and separators raise as well; an empty text passes and gives no entries.
        if (c < '0' || c > '9')
            throw EVialtroError("'" + std::string(1, c) + "' is not a valid integer value");
        w.push_back(static_cast<uint8_t>(c - '0'));
    }
    return w;
}

TCar::TCar(int32_t PartsNo) : Part(static_cast<size_t>(PartsNo > 0 ? PartsNo : 0)) {}

double TCar::CalcPartLength(int32_t iPart, bool IgnoreUser) const
{
    const TPartFrame& p = Part.at(static_cast<size_t>(iPart));
    // A stored length counts only when positive, so both 0 and -1 lead to the computed one.
    if (!IgnoreUser && p.Length > 0)
        return p.Length;
    // A towed articulated section starts Front behind the joint and ends Rear + Car_T behind it,
    // so WB is not used.
    if (CarType == ctArtic && iPart > 0)
        return p.Rear + p.Car_T - p.Front;
    return p.Front + p.Rear + p.WB;
}

double TCar::CalcTotalLength() const
{
    double total = 0;
    const size_t n = Part.size();
    for (size_t i = 0; i < n; ++i) {
        const TPartFrame& p = Part[i];
        total += p.Front + p.Rear + p.WB;
        if (n < 2)
            continue;
        // For Sattelzug the first unit's 6.13 becomes 6.13 - 0.73 - 0.9 = 4.5, the distance to the
        // pin; the second's 13.61 loses its front overhang of 1.61 and leaves 12, together 16.5. A
        // middle unit gets both corrections.
        if (i + 1 < n)
            total += p.Car_S - p.Rear;  // the rear overhang replaced by the pin
        if (i > 0)
            total += p.Car_T - p.Front;  // the front overhang replaced by the drawbar
    }
    return total;
}

void TCar::CheckIntegrity(std::vector<std::string>& Messages)
{
    const int32_t n = static_cast<int32_t>(Part.size());
    const auto unit = [this](int32_t i) -> TPartFrame& { return Part[static_cast<size_t>(i)]; };

    // Axle spacing and the room for the tyres.
    for (int32_t i = 0; i < n; ++i) {
        const TPartFrame& p = unit(i);
        if ((p.FrontWheels.size() >= 2 || p.BackWheels.size() >= 2) && p.LRA <= 0)
            Messages.push_back(TranslateText("Η απόσταση αξόνων δεν μπορεί να είναι 0."));
        // Without tyre width and spacing no tyre is known to fit.
        const double tyre = (p.TireWidth + p.TireSpacing) * 2;
        // Stays 0 when the tyre sizes are missing or the quotient overflows; then each entry above
        // 0 counts as too many, while an empty list still passes.
        const double room = tyre > 0 && std::isfinite(p.WhWidth / tyre) ? std::trunc(p.WhWidth / tyre) : 0;
        const auto tooMany = [room](const TWheelsArray& w) {
            for (const uint8_t e : w)
                if (e > room)
                    return true;
            return false;
        };
        if (tooMany(p.FrontWheels))
            Messages.push_back(TranslateTextFmt("Δεν υπάρχει αρκετός χώρος για τις μπροστινές ρόδες στο όχημα %d", {i + 1}));
        if (tooMany(p.BackWheels))
            Messages.push_back(TranslateTextFmt("Δεν υπάρχει αρκετός χώρος για τις πίσω ρόδες στο όχημα %d", {i + 1}));
    }

    // Rear-wheel steering the type allows.
    const auto wrongTurn = [](int32_t value) {
        return TranslateText("Λάθος τύπος στο πεδίο") + " \"" + TranslateText("Πίσω τροχοί") + "\". " +
               TranslateTextFmt("Θα θεωρηθεί %d.", {value});
    };
    const auto fixedUnits = [&](int32_t units) {
        for (int32_t i = 0; i < units && i < n; ++i)
            if (unit(i).BackWheelTurn != 0) {
                Messages.push_back(UnitPrefix(i + 1) + wrongTurn(0));
                unit(i).BackWheelTurn = 0;
            }
    };
    // Has to run before the checks below, which see the corrected value. A ctArtic unit with
    // BackWheelTurn 1 and BackStAngle 40 is set to 0 here and so is also reported for its rear
    // angle. Under ctComb2 the second unit keeps its value.
    switch (CarType) {
    case ctSingle:
        if (n > 0 && unit(0).BackWheelTurn > 2) {
            Messages.push_back(wrongTurn(1));
            unit(0).BackWheelTurn = 1;
        }
        break;
    case ctArtic: fixedUnits(2); break;
    case ctComb2: fixedUnits(1); break;
    case ctComb3: fixedUnits(3); break;
    case ctComb4: fixedUnits(4); break;
    default: break;
    }

    for (int32_t i = 0; i < n; ++i)
        if (unit(i).BackWheelTurn != 4 && unit(i).BackWheelCorridor != 0)
            Messages.push_back(UnitPrefix(i + 1) +
                               TranslateText("Λάθος τύπος \"Τρόπος στροφής\". Θα θεωρηθεί \"Παραλ. τροχιά\"."));

    const char* const offsetText = "Λάθος πεδίο \"Απόσταση από τροχιά\". Θα θεωρηθεί %d.";
    for (int32_t i = 0; i < n; ++i) {
        const TPartFrame& p = unit(i);
        if (p.BackWheelOffset != 0 && !(p.BackWheelTurn == 4 && p.BackWheelCorridor == 0))
            Messages.push_back(UnitPrefix(i + 1) + TranslateTextFmt(offsetText, {0}));
    }
    for (int32_t i = 0; i < n; ++i) {
        const TPartFrame& p = unit(i);
        // An offset from 0 to 5 passes, both ends included. The stored value is not changed.
        if (p.BackWheelOffset > 5)
            Messages.push_back(UnitPrefix(i + 1) + TranslateTextFmt(offsetText, {5}));
        else if (p.BackWheelOffset < 0)
            Messages.push_back(UnitPrefix(i + 1) + TranslateTextFmt(offsetText, {0}));
    }

    for (int32_t i = 0; i < n; ++i) {
        const TPartFrame& p = unit(i);
        if (p.StAngle < 1)
            Messages.push_back(UnitPrefix(i + 1) + TranslateText("Λάθος πεδίο \"Μέγιστη γωνία\"."));
        if (p.BackWheelTurn == 0 && p.BackStAngle > 0)
            Messages.push_back(UnitPrefix(i + 1) + TranslateText("Λάθος πεδίο \"Αντίστ. πίσω γωνία\". Θα θεωρηθεί 0."));
    }

    for (int32_t i = 0; i < n; ++i) {
        const TPartFrame& p = unit(i);
        if (p.Length < 0)
            continue;
        // Ignores the typed length, since a positive one would otherwise be compared with itself.
        const double computed = CalcPartLength(i, true);
        if (std::fabs(p.Length - computed) > LengthTolerance)
            Messages.push_back(UnitPrefix(i + 1) +
                               TranslateTextFmt("Το μήκος (%f) διαφέρει από το άθροισμα των επιμέρους στοιχείων (%f).",
                                                {p.Length, computed}));
    }
    if (const double total = CalcTotalLength(); std::fabs(TotalLength - total) > LengthTolerance)
        Messages.push_back(TranslateTextFmt(
            "Το συνολικό μήκος οχήματος (%f) διαφέρει από το άθροισμα των μηκών των οχημάτων (%f).", {TotalLength, total}));

    // A car without units stops here, as the pin checks index the first and the last unit.
    if (n == 0)
        return;
    const std::string frontPin = TranslateText("Η τιμή του πεδίου \"Πείρος από εμπρ. αξ.\" δεν θα ληφθεί υπόψη.");
    const std::string rearPin = TranslateText("Η τιμή του πεδίου \"Πείρος από πίσω αξ.\" δεν θα ληφθεί υπόψη.");
    // Nothing is coupled ahead of the first unit or behind the last, and CalcTotalLength leaves
    // these two values out as well.
    if (unit(0).Car_T != 0)
        Messages.push_back(UnitPrefix(1) + frontPin);
    if (unit(n - 1).Car_S != 0)
        Messages.push_back(UnitPrefix(n) + rearPin);
    if (n >= 2) {
        // With the pin at or ahead of the rear axle, a drawbar length on the second unit is
        // reported. Lastzug has Car_S 2.92, behind the axle, so its Car_T of 2.91 passes.
        if (CarType == ctComb2 && unit(0).Car_S <= 0 && unit(1).Car_T != 0)
            Messages.push_back(UnitPrefix(2) + frontPin);
        if ((CarType == ctComb3 || CarType == ctComb4) && unit(1).Car_T != 0)
            Messages.push_back(UnitPrefix(2) + frontPin);
    }
    if (CarType == ctArtic)
        for (int32_t i = 0; i < n; ++i) {
            if (unit(i).Car_S < 0)
                Messages.push_back(UnitPrefix(i + 1) + rearPin);
            if (unit(i).Car_T < 0)
                Messages.push_back(UnitPrefix(i + 1) + frontPin);
        }
    if (CarType == ctComb3 || CarType == ctComb4)
        for (int32_t i = 0; i < n; ++i)
            if (unit(i).Car_T < 0)
                Messages.push_back(UnitPrefix(i + 1) + frontPin);
}

}  // namespace vialtro

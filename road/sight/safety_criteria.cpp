/*
 * Chooses the colour and the hint of one table cell from its column, its value, the road category
 * and the kind of tangent. It keeps no state, and the hints are returned untranslated for the
 * caller to translate.
 */
#include "road/sight/safety_criteria.h"

#include "core/real_point.h"

#include <cmath>

namespace vialtro::sight {

namespace {

// Quality 0 good, 1 fair, 2 not acceptable of a speed difference.
int SpeedQuality(double v) { return v <= 10 ? 0 : (v <= 20 ? 1 : 2); }

// Takes the 0, 1, 2 scale that also indexes the hint arrays, so colours and hints must keep the
// same order.
uint32_t QualityColor(int q) { return q == 0 ? CriterionGood : (q == 1 ? CriterionFair : CriterionBad); }

}  // namespace

TSafetyCellLook SafetyCellLook(int Column, double Value, int RoadType, int TangentKind)
{
    TSafetyCellLook look;
    if (Value == Undefined || !std::isfinite(Value))
        return look;
    switch (Column) {
    case 13:
    case 14: {
        if (RoadType != 1)
            return look;
        static const char* const hintsI[] = {"Κριτήριο Ασφαλείας I: Καλή ποιότητα σχεδιασμού",
                                             "Κριτήριο Ασφαλείας I: Μέτρια ποιότητα σχεδιασμού",
                                             "Κριτήριο Ασφαλείας I: Μη αποδεκτή ποιότητα σχεδιασμού"};
        static const char* const hintsII[] = {"Κριτήριο Ασφαλείας II: Καλή ποιότητα σχεδιασμού",
                                              "Κριτήριο Ασφαλείας II: Μέτρια ποιότητα σχεδιασμού",
                                              "Κριτήριο Ασφαλείας II: Μη αποδεκτή ποιότητα σχεδιασμού"};
        look.Coloured = true;
        // The value 10.4 is printed as 10 and coloured good, while its hint, taken from 10.4
        // itself, says fair.
        look.Color = QualityColor(SpeedQuality(std::round(Value)));
        look.Hint = (Column == 13 ? hintsI : hintsII)[SpeedQuality(Value)];
        return look;
    }
    case 17: {
        static const char* const hints[] = {"Κριτήριο Ασφαλείας III: Καλή ποιότητα σχεδιασμού",
                                            "Κριτήριο Ασφαλείας III: Μέτρια ποιότητα σχεδιασμού",
                                            "Κριτήριο Ασφαλείας III: Μη αποδεκτή ποιότητα σχεδιασμού"};
        // For example 0.01 is good, -0.03 fair and -0.05 not acceptable.
        const int q = Value >= 0 ? 0 : (Value >= -0.04 ? 1 : 2);
        look.Coloured = true;
        look.Color = QualityColor(q);
        look.Hint = hints[q];
        return look;
    }
    case 3:
        look.Coloured = true;
        // Blue is the high byte of these colours, so the three known kinds are blues of different
        // depth and an unknown kind is white.
        switch (TangentKind) {
        case 1:
            look.Color = 0x400000;
            look.Hint = "Εξαρτημένη Ευθυγραμμία";
            break;
        case 2:
            look.Color = 0xFF0000;
            look.Hint = "Ανεξάρτητη Ευθυγραμμία";
            break;
        case 3:
            look.Color = 0x900000;
            look.Hint = "Μερικώς Ανεξάρτητη Ευθυγραμμία";
            break;
        default:
            look.Color = 0xFFFFFF;
            look.Hint = "?";
        }
        return look;
    default:
        return look;
    }
}

}  // namespace vialtro::sight

#pragma once
// The choice of one road from a list, asked of the user: the window layer
// registers the dialog that shows it; tests register scripted answers.
#include <functional>
#include <string>
#include <vector>

namespace vialtro {

struct TRoadPickRequest {
    std::string Title;    // translated
    std::string Text;     // translated, lines separated by "\n"
    std::string Label;    // translated caption of the list
    std::vector<std::string> Choices;
};

// The index of the choice taken, -1 when the user cancelled.
using TRoadPickHandler = std::function<int(const TRoadPickRequest&)>;

// Installs the dialog; returns the one it replaces.
TRoadPickHandler SetRoadPickHandler(TRoadPickHandler handler);
// Asks through the installed dialog; -1 without one, for an empty list or
// for an answer outside it.
int PickRoad(const TRoadPickRequest& request);

}  // namespace vialtro

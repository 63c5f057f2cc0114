#pragma once
// What the special works ask of the user beyond message boxes: the choice
// of one road from a list and a text typed in an input box. The window
// layer registers the dialogs that show them; tests register scripted
// answers.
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

// The text typed (preset to value), or nothing when the user cancelled.
using TTextInputHandler = std::function<bool(const std::string& caption, const std::string& prompt, std::string& value)>;

// Installs the input box; returns the one it replaces.
TTextInputHandler SetTextInputHandler(TTextInputHandler handler);
// Asks through the installed input box; false (cancelled) without one.
bool InputText(const std::string& caption, const std::string& prompt, std::string& value);

}  // namespace vialtro

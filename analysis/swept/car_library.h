#pragma once
// The vehicle library: every design vehicle that a swept-path computation
// can use, by name. Built at start-up from the built-in catalogue and the
// vehicle files of the vehicles folder (one JSON file per vehicle).
#include "analysis/swept/car.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vialtro {

// Vehicles by name (exact, case-sensitive). Owns them; enumerates its names
// in the order they were added.
class TCarLibrary {
public:
    TCar* Find(std::string_view Name) const;
    // Adds a vehicle; false (and the vehicle dropped) when the name is taken.
    bool Add(const std::string& Name, std::unique_ptr<TCar> Car);
    void Remove(const std::string& Name);
    void Clear();
    const std::vector<std::string>& Names() const { return FNames; }
    size_t Count() const { return FNames.size(); }

private:
    std::map<std::string, std::unique_ptr<TCar>, std::less<>> FCars;
    std::vector<std::string> FNames;
};

extern TCarLibrary CarLibrary;

// The current vehicle: the one named by the saved current-vehicle name, else
// the first of the library; null for an empty library. Looked up on every
// call, so it never refers to a vehicle that the library discarded.
TCar* CurrentCar();

// Start-up: the built-in vehicles, their files written to the vehicles
// folder, then every other vehicle file of that folder.
void InitCarLibrary();
// Adds the built-in catalogue.
void CreateBuiltInCars();
// Writes every vehicle of the library to its file.
void SaveCarLibrary();
// Reads every "*.json" file of the vehicles folder whose vehicle name is not
// in the library yet, in the order of the file names.
void LoadCarLibrary();
// Reads one vehicle file and adds its vehicle under Name. A file that cannot
// be read, is malformed or out of range, or whose name is taken adds nothing
// and is logged; one whose car type is unknown is skipped without a word.
// True when the vehicle was added.
bool LoadCarFromJson(const std::string& Name, const std::filesystem::path& File);
// Writes vehicle Name to its file in the vehicles folder; false (logged)
// when the vehicle is not there or the file cannot be written.
bool SaveCarToJson(const std::string& Name);

// The file text of a vehicle: 4-space indent, CR LF line ends, UTF-8.
std::string CarToJsonText(const TCar& Car);
// Moves the first rear-steering diagram point of a vehicle file text onto
// the line of its key; a text without one is returned unchanged.
std::string CompactJsonDiagram(std::string_view Text);
// The vehicle name of a file name: the first ".json", in any case, removed.
std::string CarNameOfFile(const std::string& FileName);

}  // namespace vialtro

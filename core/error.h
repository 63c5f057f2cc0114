#pragma once
// The base of the program's typed exceptions. A command that raises one
// fails; the project stays open and can be saved.
#include <stdexcept>
#include <string>

namespace vialtro {

class EVialtroError : public std::runtime_error {
public:
    explicit EVialtroError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace vialtro

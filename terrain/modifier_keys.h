#pragma once
// The state of the Ctrl and Shift keys at the moment of a call, for model
// code that inverts a setting while a key is held. The program installs a
// query that answers from its window system; without one no key is held.
namespace vialtro {

struct TModifierKeys {
    bool Ctrl = false;
    bool Shift = false;
};

using TModifierKeysQuery = TModifierKeys (*)();

// Null removes the query.
// Installs the query; returns the one it replaces.
TModifierKeysQuery SetModifierKeysQuery(TModifierKeysQuery Query);
TModifierKeys QueryModifierKeys();

}  // namespace vialtro

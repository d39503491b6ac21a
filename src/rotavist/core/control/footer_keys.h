// What each footer key shows: the one table of the footer's keys, read by the control when it
// fills the footer and by hosts that act on a key (the exit key ends the window).
#pragma once

#include "rotavist/core/outside/footer_members.h"

#include <array>
#include <cstddef>

namespace rotavist::footer {

enum class KeySource {
    LayoutFile,    // the picture the layout file names for the machine, when it shows the key
    MachineSymbol, // the machine's symbol, when the layout file shows it and the line has more
                   // than one machine
    Unused,        // an empty picture, not enabled
    Exit,          // the exit picture, always enabled
};

struct KeyRole {
    int number;
    KeySource source;
};

inline constexpr std::array<KeyRole, members::footer::kKeyCount> kKeys{{
    {1, KeySource::LayoutFile},
    {2, KeySource::LayoutFile},
    {3, KeySource::LayoutFile},
    {4, KeySource::LayoutFile},
    {5, KeySource::LayoutFile},
    {6, KeySource::LayoutFile},
    {7, KeySource::LayoutFile},
    {8, KeySource::LayoutFile},
    {9, KeySource::MachineSymbol},
    {10, KeySource::Unused},
    {11, KeySource::Exit},
}};

constexpr bool keysInOrder() {
    for (std::size_t i = 0; i < kKeys.size(); ++i)
        if (kKeys[i].number != static_cast<int>(i) + 1)
            return false;
    return true;
}
static_assert(keysInOrder(), "key k is entry k - 1");

constexpr int keyWith(KeySource source) {
    for (const KeyRole& key : kKeys)
        if (key.source == source)
            return key.number;
    return 0;
}

// Whether the layout file says if the key is shown ("F<k>" of the machine's section).
constexpr bool readFromLayoutFile(const KeyRole& key) {
    return key.source == KeySource::LayoutFile || key.source == KeySource::MachineSymbol;
}

// The number the control gives key k of a machine, which the footer hands back when the key
// is pressed: kNumberBase + kNumbersPerMachine × machine + k.
inline constexpr int kNumberBase = 1000;
inline constexpr int kNumbersPerMachine = 100;
static_assert(kKeys.size() < kNumbersPerMachine, "a number names one key");

// The key a pressed footer key's number stands for, whichever machine it belongs to.
constexpr int keyOfNumber(int number) {
    return number % kNumbersPerMachine;
}

inline constexpr int kExitKey = keyWith(KeySource::Exit);
inline constexpr int kMachineKey = keyWith(KeySource::MachineSymbol);

} // namespace rotavist::footer

#pragma once
// vcTProcessor: the processor's vendor, brand text and the instruction-set
// extensions the engine cares about, read with the CPUID instruction. The
// instruction is reached through a function that tests can replace.
#include <array>
#include <cstdint>
#include <string>

namespace polyra {

struct vcTCpuidRegisters {
    uint32_t Eax = 0, Ebx = 0, Ecx = 0, Edx = 0;
};

// CPUID of one leaf (sub-leaf 0).
using vcTCpuid = vcTCpuidRegisters (*)(uint32_t Leaf);
// The machine's own instruction (all zero where the processor lacks it).
vcTCpuidRegisters vcMachineCpuid(uint32_t Leaf);

class vcTProcessor {
public:
    // The brand text without leading blanks, "Unknown" without brand leaves.
    std::string Name = "Unknown";
    // The 12 characters of leaf 0.
    std::string VendorId = "Unknown";
    // Not measured: the engine clock uses the system's tick count.
    double Frequency = 0.0;
    bool FrequencyValid = false;
    bool HasCMOV = false, HasMMX = false, HasMMXPlus = false, HasSSE = false, HasSSE2 = false, HasSSE3 = false,
         Has3DNow = false, Has3DNowPlus = false, HasAMD64 = false;

    explicit vcTProcessor(vcTCpuid Cpuid = vcMachineCpuid);
};

}  // namespace polyra

#include "engine/processor.h"

#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace polyra {

vcTCpuidRegisters vcMachineCpuid(uint32_t Leaf)
{
    vcTCpuidRegisters r;
#if defined(__x86_64__) || defined(__i386__)
    __cpuid(Leaf, r.Eax, r.Ebx, r.Ecx, r.Edx);
#else
    (void)Leaf;
#endif
    return r;
}

namespace {

void Append(std::string& Text, uint32_t Word)
{
    char c[4];
    std::memcpy(c, &Word, 4);
    Text.append(c, 4);
}

bool Bit(uint32_t Word, int N) { return (Word >> N) & 1u; }

}  // namespace

vcTProcessor::vcTProcessor(vcTCpuid Cpuid)
{
    uint32_t standard = 0, extended = 0;
    const vcTCpuidRegisters leaf0 = Cpuid(0);
    VendorId.clear();
    Append(VendorId, leaf0.Ebx);
    Append(VendorId, leaf0.Edx);
    Append(VendorId, leaf0.Ecx);
    VendorId = VendorId.substr(0, VendorId.find('\0'));
    if (leaf0.Eax != 0) {
        standard = Cpuid(1).Edx;
        const uint32_t highest = Cpuid(0x80000000u).Eax;
        if (highest >= 0x80000001u) {
            extended = Cpuid(0x80000001u).Edx;
            if (highest >= 0x80000004u) {
                std::string brand;
                for (uint32_t leaf = 0x80000002u; leaf <= 0x80000004u; ++leaf) {
                    const vcTCpuidRegisters r = Cpuid(leaf);
                    Append(brand, r.Eax);
                    Append(brand, r.Ebx);
                    Append(brand, r.Ecx);
                    Append(brand, r.Edx);
                }
                brand = brand.substr(0, brand.find('\0'));
                const size_t first = brand.find_first_not_of(' ');
                Name = first == std::string::npos ? std::string() : brand.substr(first);
            }
        }
    }
    FrequencyValid = false;
    HasCMOV = Bit(standard, 15);
    HasMMX = Bit(standard, 23);
    HasSSE = Bit(standard, 25);
    Has3DNow = Bit(extended, 31);
    HasSSE3 = false;
    if (VendorId == "GenuineIntel") {
        HasSSE2 = Bit(standard, 26);
    } else if (VendorId == "AuthenticAMD") {
        HasSSE2 = Bit(standard, 26);
        HasMMXPlus = Bit(extended, 22);
        Has3DNowPlus = Bit(extended, 30);
        HasAMD64 = Bit(extended, 29);
    }
}

}  // namespace polyra

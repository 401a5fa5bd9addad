#include "words/ProcessorKernels.h"

#include <atomic>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <cpuid.h>
#define VANTOREL_READ_CPUID 1
#endif

namespace {

std::atomic<bool> ProcessorKernelsOn{true};
std::atomic<bool> IfmaKernelsOn{true};

// CPUID leaf 7, sub-leaf 0, EBX: bit 8 is BMI2 (MULX), bit 19 is ADX (ADCX,
// ADOX). Read directly, as GCC and Clang spell their feature built-ins
// differently and Clang 14 does not know "adx" there. Both are plain
// integer instructions, so no operating system support is needed.
bool ProcessorHasMulxAdx() {
#ifdef VANTOREL_READ_CPUID
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx) == 0) return false;
    constexpr unsigned Bmi2 = 1u << 8;
    constexpr unsigned Adx = 1u << 19;
    return (ebx & Bmi2) != 0 && (ebx & Adx) != 0;
#else
    return false;
#endif
}

// CPUID leaf 7, sub-leaf 0, EBX: AVX-512 F (bit 16), IFMA (21), BW (30)
// and VL (31); the system must also save the opmask and all 512-bit
// registers (XCR0 bits 1, 2, 5, 6 and 7, announced by OSXSAVE, leaf 1 ECX
// bit 27).
bool ProcessorHasIfma() {
#ifdef VANTOREL_READ_CPUID
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) == 0 || (ecx & (1u << 27)) == 0) return false;
    unsigned xcr0 = 0, xcr0High = 0;
    __asm__("xgetbv" : "=a"(xcr0), "=d"(xcr0High) : "c"(0));
    constexpr unsigned VectorState = 0xE6;
    if ((xcr0 & VectorState) != VectorState) return false;
    if (__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx) == 0) return false;
    constexpr unsigned Needed = (1u << 16) | (1u << 21) | (1u << 30) | (1u << 31);
    return (ebx & Needed) == Needed;
#else
    return false;
#endif
}

}  // namespace

void EnableProcessorKernels(bool Enabled) {
    ProcessorKernelsOn.store(Enabled, std::memory_order_relaxed);
}

bool HasMulxAdx() {
    static const bool has = ProcessorHasMulxAdx();
    return has && ProcessorKernelsOn.load(std::memory_order_relaxed);
}

void EnableIfmaKernels(bool Enabled) { IfmaKernelsOn.store(Enabled, std::memory_order_relaxed); }

bool HasIfma() {
    static const bool has = ProcessorHasIfma();
    return has && ProcessorKernelsOn.load(std::memory_order_relaxed) &&
           IfmaKernelsOn.load(std::memory_order_relaxed);
}

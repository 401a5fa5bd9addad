#include "words/ProcessorKernels.h"

#include <atomic>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <cpuid.h>
#define VANTOREL_READ_CPUID 1
#endif

namespace {

std::atomic<bool> ProcessorKernelsOn{true};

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

}  // namespace

void EnableProcessorKernels(bool Enabled) {
    ProcessorKernelsOn.store(Enabled, std::memory_order_relaxed);
}

bool HasMulxAdx() {
    static const bool has = ProcessorHasMulxAdx();
    return has && ProcessorKernelsOn.load(std::memory_order_relaxed);
}

// Which processor-specific kernels the process uses. The processor's
// features are read once; a process-wide switch turns the kernels off, so
// that tests can run the portable loops on a processor that has the fast
// ones (the test seam of every kernel with two forms).
#pragma once

// Switches the processor-specific kernels on or off for the whole process;
// on by default. Meant for tests: production code never turns them off.
void EnableProcessorKernels(bool Enabled);

// Whether the MULX/ADCX/ADOX kernels run: the processor has BMI2 and ADX
// and the kernels are switched on. Always false off x86-64.
bool HasMulxAdx();

// Switches the AVX-512 IFMA kernels alone on or off (on by default), so that
// tests can run the MULX/ADX rows on a processor that has both. Meant for
// tests, like EnableProcessorKernels.
void EnableIfmaKernels(bool Enabled);

// Whether the AVX-512 IFMA (52-bit multiply-add) kernels run: the processor
// has AVX-512 F, VL, BW and IFMA, the system saves the vector registers,
// and both switches are on. Always false off x86-64.
bool HasIfma();

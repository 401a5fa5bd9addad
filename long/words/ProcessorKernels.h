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

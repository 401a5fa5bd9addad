#include "WorkingState.h"

std::unique_ptr<TLongInteger> ValueP1;
std::unique_ptr<TLongInteger> ValueP2;
std::unique_ptr<TLongInteger> ValueE0;
std::unique_ptr<TLongInteger> ValueE;
std::unique_ptr<TLongInteger> ValueD;
std::unique_ptr<TLongInteger> ValueN;
std::unique_ptr<TLongInteger> ValueM;
std::vector<TLongInteger> SmallPrimeTable;

std::atomic<bool> P1Ready{false};
std::atomic<bool> P2Ready{false};
std::atomic<bool> E0Ready{false};

TWorker* ThreadP1 = nullptr;
TWorker* ThreadP2 = nullptr;
TWorker* ThreadE0 = nullptr;

QString EncodingMessage;

TKeyGenerationState WorkingKeyGenerationState() {
    return {SmallPrimeTable, ValueP1, ValueP2, ValueE0,  ValueE,   ValueD,  ValueN,
            P1Ready,         P2Ready, E0Ready, ThreadP1, ThreadP2, ThreadE0};
}

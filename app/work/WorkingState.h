// The working state of the main window: one set per process, shared by the
// window and the workers of its requests, under the names the window's
// design gives them (which is why these are globals). The busy state of the
// window is their only guard: while a worker runs, the UI thread changes none
// of these.
#pragma once

#include <QString>
#include <atomic>
#include <memory>
#include <vector>

#include "KeyGeneration.h"
#include "Long.h"

class TWorker;

extern std::unique_ptr<TLongInteger> ValueP1;
extern std::unique_ptr<TLongInteger> ValueP2;
extern std::unique_ptr<TLongInteger> ValueE0;
extern std::unique_ptr<TLongInteger> ValueE;
extern std::unique_ptr<TLongInteger> ValueD;
extern std::unique_ptr<TLongInteger> ValueN;
extern std::unique_ptr<TLongInteger> ValueM;
extern std::vector<TLongInteger> SmallPrimeTable;

// Set by the key generation workers with release ordering once their value
// is complete; read by the completion handler with acquire ordering.
extern std::atomic<bool> P1Ready;
extern std::atomic<bool> P2Ready;
extern std::atomic<bool> E0Ready;

// Handles of the workers last started; not owned (a worker frees itself).
extern TWorker* ThreadP1;
extern TWorker* ThreadP2;
extern TWorker* ThreadE0;

// The message of the last encryption or decryption request, set on the UI
// thread from what its task reported.
extern QString EncodingMessage;

// The key generation state made of the globals above.
TKeyGenerationState WorkingKeyGenerationState();

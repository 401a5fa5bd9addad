// Recovering an encrypted file without the private key, block by block in
// the file tasks' layout (FileTask.h): every block's cipher an exact E-th
// power (a message so short that M^E < N), or the same file encrypted under
// one modulus with two coprime exponents (the common-modulus attack). The
// plain file is written as a decryption with the key would write it.
#pragma once

#include <QString>
#include <cstdint>

#include "Long.h"

class TTaskControl;

// The names of the two attacks in reports and on the command line.
inline constexpr const char* SmallMessageMethod = "small-message";
inline constexpr const char* CommonModulusMethod = "common-modulus";

enum class TMessageAttack { SmallMessage, CommonModulus };

// A public key a cipher file was made with.
struct TMessageKey {
    TLongInteger N, E;
};

// What to recover: the cipher file made with First (and, for the common
// modulus, the same plain file encrypted with Second), into Destination.
struct TMessageFileRequest {
    TMessageAttack Attack = TMessageAttack::SmallMessage;
    QString CipherPath, SecondCipherPath, DestinationPath;
    TMessageKey First, Second;
};

// Why nothing was written.
enum class TMessageRefusal {
    None,
    ModulusTooSmall,  // N below 256: blocks of no bytes
    NotSameModulus,   // common modulus: the two keys' N differ
    NotCoprime,       // common modulus: gcd(E1, E2) is not 1 (or an E is not above 0)
    BlockCounts,      // common modulus: the files hold different numbers of blocks
    Block,            // the block FailedBlock gave no message that fits
};

struct TMessageFileOutcome {
    TMessageRefusal Refusal = TMessageRefusal::None;
    int64_t FailedBlock = -1;  // from 0, for TMessageRefusal::Block
    int64_t Blocks = 0;        // blocks recovered (all of them when written)
    int64_t Bytes = 0;         // the plain file's size
    bool Written() const { return Refusal == TMessageRefusal::None; }
};

// Recovers Request's file. The cipher files are read whole; each block
// gives its message by the attack, which must fit a plain block (the last
// one loses its marker byte). The destination is written only when every
// block came out (TAtomicFileWriter), else it stays as it was and the
// outcome says why. Control (optional) counts blocks; its cancel raises
// ETaskCancelled between blocks. EFOpenError / EFCreateError propagate.
TMessageFileOutcome RecoverMessageFile(const TMessageFileRequest& Request,
                                       TTaskControl* Control = nullptr);

// The language key of a refusal's text (its %1 the block's number from 1
// for TMessageRefusal::Block); nullptr for None.
const char* MessageRefusalKey(TMessageAttack Attack, TMessageRefusal Refusal);

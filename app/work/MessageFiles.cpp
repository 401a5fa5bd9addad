#include "MessageFiles.h"

#include <QByteArray>
#include <algorithm>
#include <optional>
#include <vector>

#include "FileTask.h"
#include "MessageAttacks.h"
#include "TaskControl.h"
#include "WholeFile.h"

namespace {

// A cipher file cut as the file tasks cut it: full blocks of C bytes, then
// one last block of 1 to C bytes (none for an empty file).
class TCipherBlocks {
public:
    TCipherBlocks(const QByteArray& Bytes, int32_t C) : FBytes(Bytes), FC(C) {}

    int64_t Count() const {
        return FBytes.isEmpty() ? 0 : (static_cast<int64_t>(FBytes.size()) - 1) / FC + 1;
    }
    bool IsLast(int64_t Index) const { return Index + 1 == Count(); }
    // The block's number (the bytes little-endian).
    TLongInteger Value(int64_t Index) const {
        const qsizetype Begin = static_cast<qsizetype>(Index * FC);
        const qsizetype End = IsLast(Index) ? FBytes.size() : Begin + FC;
        TLongInteger V;
        V.FromBytes(std::vector<uint8_t>(FBytes.begin() + Begin, FBytes.begin() + End));
        return V;
    }

private:
    const QByteArray& FBytes;
    int32_t FC;
};

// M^E modulo N is C: the recovered message is the one encrypted.
bool Encrypts(const TLongInteger& M, const TMessageKey& Key, const TLongInteger& C) {
    TLongInteger Power(M);
    return Power.PowAndMod(Key.E, Key.N).Equal(C);
}

// The message of one block by the attack, or no value.
std::optional<TLongInteger> BlockMessage(const TMessageFileRequest& Request, const TLongInteger& C1,
                                         const TLongInteger* C2) {
    const TLongInteger& N = Request.First.N;
    if (!C1.LessThan(N) || (C2 != nullptr && !C2->LessThan(N))) return std::nullopt;
    if (C2 == nullptr) return SmallMessageRoot(C1, Request.First.E);
    std::optional<TLongInteger> M =
        CommonModulusMessage(N, Request.First.E, C1, Request.Second.E, *C2);
    // Two files of different plain texts still give a number; only one
    // that encrypts to both blocks is their message.
    if (!M || !Encrypts(*M, Request.First, C1) || !Encrypts(*M, Request.Second, *C2))
        return std::nullopt;
    return M;
}

// Appends M's bytes as the decryption writes them: a full block padded to P
// bytes, the last one less its marker. False when M does not fit.
bool AppendPlain(const TLongInteger& M, bool Last, int32_t P, QByteArray& Plain) {
    const std::vector<uint8_t> Bytes = M.ToBytes();
    if (Bytes.size() > static_cast<size_t>(P) || (Last && Bytes.empty())) return false;
    const size_t Keep = Last ? Bytes.size() - 1 : Bytes.size();
    Plain.append(reinterpret_cast<const char*>(Bytes.data()), static_cast<qsizetype>(Keep));
    if (!Last) Plain.append(static_cast<qsizetype>(P - static_cast<int32_t>(Keep)), '\0');
    return true;
}

TMessageFileOutcome Refused(TMessageRefusal Refusal, int64_t Block = -1) {
    TMessageFileOutcome Outcome;
    Outcome.Refusal = Refusal;
    Outcome.FailedBlock = Block;
    return Outcome;
}

}  // namespace

TMessageFileOutcome RecoverMessageFile(const TMessageFileRequest& Request, TTaskControl* Control) {
    const bool Common = Request.Attack == TMessageAttack::CommonModulus;
    const TLongInteger& N = Request.First.N;
    const int32_t Bits = std::max(N.Digit(), 1);
    const int32_t P = PlainBlockSize(Bits), C = CipherBlockSize(Bits);
    if (!N.Symb() || P <= 0) return Refused(TMessageRefusal::ModulusTooSmall);
    if (Common) {
        if (!N.Equal(Request.Second.N)) return Refused(TMessageRefusal::NotSameModulus);
        // Ciphers of 1 always have an inverse: no value means the exponents.
        const TLongInteger One(int32_t{1});
        if (!Request.First.E.Symb() || Request.First.E.IsZero() || !Request.Second.E.Symb() ||
            Request.Second.E.IsZero() ||
            !CommonModulusMessage(N, Request.First.E, One, Request.Second.E, One))
            return Refused(TMessageRefusal::NotCoprime);
    }
    const QByteArray First = ReadWholeFile(Request.CipherPath);
    const QByteArray Second = Common ? ReadWholeFile(Request.SecondCipherPath) : QByteArray();
    const TCipherBlocks Blocks(First, C), SecondBlocks(Second, C);
    if (Common && Blocks.Count() != SecondBlocks.Count())
        return Refused(TMessageRefusal::BlockCounts);
    if (Control != nullptr) Control->SetTotal(Blocks.Count());

    QByteArray Plain;
    for (int64_t Index = 0; Index < Blocks.Count(); ++Index) {
        if (Control != nullptr) Control->ThrowIfCancelled();
        const TLongInteger C1 = Blocks.Value(Index);
        std::optional<TLongInteger> C2;
        if (Common) C2 = SecondBlocks.Value(Index);
        const std::optional<TLongInteger> M = BlockMessage(Request, C1, C2 ? &*C2 : nullptr);
        if (!M || !AppendPlain(*M, Blocks.IsLast(Index), P, Plain))
            return Refused(TMessageRefusal::Block, Index);
        if (Control != nullptr) Control->Advance(1);
    }
    if (Control != nullptr) Control->ThrowIfCancelled();
    WriteWholeFile(Request.DestinationPath, Plain, ModeForReplacing(Request.DestinationPath));
    TMessageFileOutcome Outcome;
    Outcome.Blocks = Blocks.Count();
    Outcome.Bytes = Plain.size();
    return Outcome;
}

const char* MessageRefusalKey(TMessageAttack Attack, TMessageRefusal Refusal) {
    switch (Refusal) {
        case TMessageRefusal::None:
            return nullptr;
        case TMessageRefusal::ModulusTooSmall:
            return "$MessageRefusedModulus";
        case TMessageRefusal::NotSameModulus:
            return "$MessageRefusedNotSameN";
        case TMessageRefusal::NotCoprime:
            return "$MessageRefusedNotCoprime";
        case TMessageRefusal::BlockCounts:
            return "$MessageRefusedBlockCounts";
        case TMessageRefusal::Block:
            return Attack == TMessageAttack::SmallMessage ? "$MessageRefusedRoot"
                                                          : "$MessageRefusedPair";
    }
    return nullptr;
}

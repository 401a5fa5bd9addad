#include "FileTask.h"

#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <exception>
#include <stdexcept>
#include <thread>

#include "WholeFile.h"

int32_t PlainBlockSize(int32_t BitLength) { return (BitLength - 1) / 8; }
int32_t CipherBlockSize(int32_t BitLength) { return (BitLength + 7) / 8; }

namespace {

// How one run of consecutive blocks ended: at its first block that did not
// fit or raised, or after its last block. M holds the result of the block
// where it ended.
struct TRangeOutcome {
    bool Stopped = false;
    bool Overflow = false;
    std::exception_ptr Error;
    TLongInteger M;
};

// The block layout of one direction. Blocks of InBlock bytes are read from
// Input; each result may have at most Limit bytes; full blocks are written
// padded to Limit bytes at Output + Index * Limit, the last block unpadded
// (less its final byte when DropMarker) into LastBytes.
struct TBlockLayout {
    const uint8_t* Input;
    size_t Size;
    size_t InBlock;
    size_t Limit;
    bool DropMarker;
    size_t FullCount;
    size_t BlockCount;
    uint8_t* Output;
};

// Runs blocks First .. Last - 1 with its own key and modulus copies, so that
// two runs share no TLongInteger. Stops early when Abandon is set: an earlier
// run has already ended the work.
void RunBlocks(const TBlockLayout& Layout, size_t First, size_t Last, const TLongInteger& Key,
               const TLongInteger& Modulus, std::vector<uint8_t>& LastBytes,
               const std::atomic<bool>* Abandon, TRangeOutcome& Outcome) {
    std::vector<uint8_t> Block;
    try {
        for (size_t Index = First; Index < Last; ++Index) {
            if (Abandon != nullptr && Abandon->load(std::memory_order_relaxed)) return;
            const size_t Start = Index * Layout.InBlock;
            const size_t Length = Index < Layout.FullCount ? Layout.InBlock : Layout.Size - Start;
            Block.assign(Layout.Input + Start, Layout.Input + Start + Length);
            Outcome.M.FromBytes(Block);
            Outcome.M.PowAndMod(Key, Modulus);
            const std::vector<uint8_t> Bytes = Outcome.M.ToBytes();
            if (Bytes.size() > Layout.Limit) {
                Outcome.Stopped = true;
                Outcome.Overflow = true;
                return;
            }
            if (Index < Layout.FullCount) {
                std::copy(Bytes.begin(), Bytes.end(), Layout.Output + Index * Layout.Limit);
            } else {
                // The marker is not zero, so ToBytes keeps every byte of the
                // last block; dropping the final byte leaves the source's.
                LastBytes.assign(Bytes.begin(), Layout.DropMarker ? Bytes.end() - 1 : Bytes.end());
            }
        }
    } catch (...) {
        Outcome.Stopped = true;
        Outcome.Error = std::current_exception();
    }
}

// Splits the blocks into two runs, the first on a new thread and the second
// on the calling thread; a run ends at its first failing block, and the
// earlier run's failure is the one the sequential order would meet first.
// The key and modulus are copied here, on one thread, before the runs start.
bool TransformBlocks(const uint8_t* Input, size_t Size, size_t InBlock, size_t Limit,
                     bool DropMarker, const TLongInteger& Key, const TLongInteger& Modulus,
                     TLongInteger& ValueM, std::vector<uint8_t>& Output) {
    // Full blocks are those that leave at least one byte after them.
    const size_t FullCount = Size == 0 ? 0 : (Size - 1) / InBlock;
    const size_t BlockCount = FullCount + (FullCount * InBlock < Size ? 1 : 0);
    std::vector<uint8_t> Result(FullCount * Limit, 0);
    const TBlockLayout Layout{Input,      Size,      InBlock,    Limit,
                              DropMarker, FullCount, BlockCount, Result.data()};
    std::vector<uint8_t> LastBytes;
    TRangeOutcome Early;
    TRangeOutcome Late;
    Late.M.CopyVal(ValueM);
    if (BlockCount >= 2) {
        const size_t Split = BlockCount / 2;
        const TLongInteger EarlyKey(Key);
        const TLongInteger EarlyModulus(Modulus);
        const TLongInteger LateKey(Key);
        const TLongInteger LateModulus(Modulus);
        std::atomic<bool> EarlyStopped{false};
        std::thread Helper([&] {
            std::vector<uint8_t> Unused;
            RunBlocks(Layout, 0, Split, EarlyKey, EarlyModulus, Unused, nullptr, Early);
            if (Early.Stopped) EarlyStopped.store(true, std::memory_order_relaxed);
        });
        RunBlocks(Layout, Split, BlockCount, LateKey, LateModulus, LastBytes, &EarlyStopped, Late);
        Helper.join();
    } else {
        RunBlocks(Layout, 0, BlockCount, Key, Modulus, LastBytes, nullptr, Late);
    }
    const TRangeOutcome& Final = Early.Stopped ? Early : Late;
    ValueM.CopyVal(Final.M);
    if (Final.Error) std::rethrow_exception(Final.Error);
    if (Final.Overflow) return false;
    Result.insert(Result.end(), LastBytes.begin(), LastBytes.end());
    Output = std::move(Result);
    return true;
}

}  // namespace

bool EncryptBuffer(const std::vector<uint8_t>& Plain, TLongInteger& ValueM,
                   const TLongInteger& ValueE, const TLongInteger& ValueN,
                   std::vector<uint8_t>& Output) {
    const int32_t BitLength = std::max(ValueN.Digit(), 1);
    const int32_t P = PlainBlockSize(BitLength);
    const int32_t C = CipherBlockSize(BitLength);
    if (P <= 0) {
        // Blocks of no bytes would never advance. The first block, the number
        // zero, still goes through the power, so a zero modulus or key ends
        // the task by the arithmetic's error as every other block would.
        ValueM.Zero().PowAndMod(ValueE, ValueN);
        return false;
    }
    std::vector<uint8_t> Stream;
    Stream.reserve(Plain.size() + 1);
    Stream.assign(Plain.begin(), Plain.end());
    Stream.push_back(0xFF);
    return TransformBlocks(Stream.data(), Stream.size(), static_cast<size_t>(P),
                           static_cast<size_t>(C), false, ValueE, ValueN, ValueM, Output);
}

bool DecryptBuffer(const std::vector<uint8_t>& Cipher, TLongInteger& ValueM,
                   const TLongInteger& ValueD, const TLongInteger& ValueN,
                   std::vector<uint8_t>& Output) {
    const int32_t BitLength = std::max(ValueN.Digit(), 1);
    const int32_t P = PlainBlockSize(BitLength);
    const int32_t C = CipherBlockSize(BitLength);
    return TransformBlocks(Cipher.data(), Cipher.size(), static_cast<size_t>(C),
                           static_cast<size_t>(P < 0 ? 0 : P), true, ValueD, ValueN, ValueM,
                           Output);
}

namespace {

using TBufferTransform = bool (*)(const std::vector<uint8_t>&, TLongInteger&, const TLongInteger&,
                                  const TLongInteger&, std::vector<uint8_t>&);

void RunFileTask(TBufferTransform Transform, const TFileRequest& Request, TLongInteger& ValueM,
                 const TLongInteger& Key, const TLongInteger& ValueN, QString& Message) {
    if (!QFileInfo(Request.SourcePath).isFile() || Request.DestinationPath.isEmpty()) return;
    const QByteArray Read = ReadWholeFile(Request.SourcePath);
    const std::vector<uint8_t> Source(Read.begin(), Read.end());
    std::vector<uint8_t> Output;
    if (!Transform(Source, ValueM, Key, ValueN, Output)) {
        Message = Request.ErrorFileErrorText;
        return;
    }
    WriteWholeFile(Request.DestinationPath,
                   QByteArrayView(reinterpret_cast<const char*>(Output.data()),
                                  static_cast<qsizetype>(Output.size())),
                   ModeForReplacing(Request.DestinationPath));
}

}  // namespace

void EncryptFileTask(const TFileRequest& Request, TLongInteger& ValueM, const TLongInteger& ValueE,
                     const TLongInteger& ValueN, QString& Message) {
    RunFileTask(EncryptBuffer, Request, ValueM, ValueE, ValueN, Message);
}

void DecryptFileTask(const TFileRequest& Request, TLongInteger& ValueM, const TLongInteger& ValueD,
                     const TLongInteger& ValueN, QString& Message) {
    RunFileTask(DecryptBuffer, Request, ValueM, ValueD, ValueN, Message);
}

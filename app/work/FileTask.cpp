#include "FileTask.h"

#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <exception>
#include <limits>
#include <thread>

#include "FileSource.h"
#include "TaskControl.h"
#include "WholeFile.h"

int32_t PlainBlockSize(int32_t BitLength) { return (BitLength - 1) / 8; }
int32_t CipherBlockSize(int32_t BitLength) { return (BitLength + 7) / 8; }

unsigned FileTaskThreads(unsigned Requested) {
    if (Requested != 0) return Requested;
    return std::max(1u, std::thread::hardware_concurrency());
}

namespace {

constexpr size_t NoBlock = std::numeric_limits<size_t>::max();
// Blocks a thread takes at a time, and the input read per piece: large
// enough to keep the threads busy, small enough to keep memory flat.
constexpr size_t ChunkBlocks = 8;
constexpr size_t DefaultPieceBytes = size_t{1} << 20;
std::atomic<size_t> PieceBytes{DefaultPieceBytes};

// How one direction cuts its input: blocks of InBlock bytes; a result may
// have at most Limit bytes; full blocks are written padded to Limit bytes,
// the last one unpadded, less its final byte (the marker) when decrypting.
struct TBlockShape {
    size_t InBlock;
    size_t Limit;
    bool Encrypt;
};

// What one thread met in one piece: its first block that did not fit or
// raised (its blocks come in file order), and the last block of the piece
// if it did that one.
struct TThreadOutcome {
    size_t FailIndex = NoBlock;
    bool Overflow = false;
    std::exception_ptr Error;
    TLongInteger FailM;
    bool Cancelled = false;
    bool HasLast = false;
    TLongInteger LastM;
    std::vector<uint8_t> LastBytes;
};

// Transforms the blocks of one piece on several threads. Threads take
// chunks of blocks in file order from a shared counter; a thread skips
// blocks after the earliest failure known, so every block before the first
// failing one is done and that block is found whatever the timing.
class TBlockEngine {
public:
    TBlockEngine(TBlockShape Shape, const TBlockPower& Power, unsigned Threads,
                 TTaskControl* Control)
        : FShape(Shape), FControl(Control) {
        // Each thread its own copy: the plain power normalises its operands.
        for (unsigned I = 0; I < Threads; ++I) FPowers.push_back(Power);
    }

    // Transforms Input[0..Size): when Ends, it is the rest of the stream
    // (the marker included) and its last block may be short; else it holds
    // whole blocks that all have input after them. Appends the output to
    // Output. Returns false when a block's result does not fit; ValueM gets
    // the result of the block where the work ended. Raises what a block
    // raised, or ETaskCancelled.
    bool Run(const uint8_t* Input, size_t Size, bool Ends, TLongInteger& ValueM,
             std::vector<uint8_t>& Output) {
        const size_t InBlock = FShape.InBlock;
        const size_t FullCount = !Ends ? Size / InBlock : (Size == 0 ? 0 : (Size - 1) / InBlock);
        const size_t BlockCount = FullCount + (FullCount * InBlock < Size ? 1 : 0);
        if (BlockCount == 0) return true;
        const size_t Start = Output.size();
        Output.resize(Start + FullCount * FShape.Limit, 0);
        const size_t ThreadCount =
            std::min(FPowers.size(), (BlockCount + ChunkBlocks - 1) / ChunkBlocks);
        std::vector<TThreadOutcome> Outcomes(ThreadCount);
        std::atomic<size_t> Next{0};
        std::atomic<size_t> FirstFail{NoBlock};
        const TPiece Piece{Input, Size, FullCount, BlockCount, Output.data() + Start};
        {
            std::vector<std::jthread> Helpers;
            for (size_t T = 1; T < ThreadCount; ++T)
                Helpers.emplace_back(
                    [&, T] { RunThread(Piece, FPowers[T], Next, FirstFail, Outcomes[T]); });
            RunThread(Piece, FPowers[0], Next, FirstFail, Outcomes[0]);
        }
        const TThreadOutcome* First = nullptr;
        for (const TThreadOutcome& Outcome : Outcomes) {
            if (Outcome.Cancelled) throw ETaskCancelled();
            if (Outcome.FailIndex != NoBlock &&
                (First == nullptr || Outcome.FailIndex < First->FailIndex))
                First = &Outcome;
        }
        if (First != nullptr) {
            FFailIndex = First->FailIndex;
            ValueM.CopyVal(First->FailM);
            if (First->Error) std::rethrow_exception(First->Error);
            return false;
        }
        for (const TThreadOutcome& Outcome : Outcomes) {
            if (!Outcome.HasLast) continue;
            ValueM.CopyVal(Outcome.LastM);
            Output.insert(Output.end(), Outcome.LastBytes.begin(), Outcome.LastBytes.end());
        }
        return true;
    }

    // The block of the last Run's input where it ended unfitted.
    size_t FailIndex() const { return FFailIndex; }

private:
    struct TPiece {
        const uint8_t* Input;
        size_t Size;
        size_t FullCount;
        size_t BlockCount;
        uint8_t* Output;
    };

    static void RecordFailure(std::atomic<size_t>& FirstFail, size_t Index) {
        size_t Known = FirstFail.load();
        while (Index < Known && !FirstFail.compare_exchange_weak(Known, Index)) {
        }
    }

    void RunThread(const TPiece& Piece, const TBlockPower& Power, std::atomic<size_t>& Next,
                   std::atomic<size_t>& FirstFail, TThreadOutcome& Outcome) const {
        TLongInteger M;
        std::vector<uint8_t> Block;
        for (;;) {
            const size_t First = Next.fetch_add(ChunkBlocks);
            if (First >= Piece.BlockCount) return;
            const size_t Last = std::min(First + ChunkBlocks, Piece.BlockCount);
            for (size_t Index = First; Index < Last; ++Index) {
                if (Index > FirstFail.load(std::memory_order_relaxed)) return;
                if (FControl != nullptr && FControl->Cancelled()) {
                    Outcome.Cancelled = true;
                    return;
                }
                const size_t Begin = Index * FShape.InBlock;
                const size_t Length = Index < Piece.FullCount ? FShape.InBlock : Piece.Size - Begin;
                std::vector<uint8_t> Bytes;
                try {
                    Block.assign(Piece.Input + Begin, Piece.Input + Begin + Length);
                    M.FromBytes(Block);
                    Power.Apply(M);
                    Bytes = M.ToBytes();
                } catch (...) {
                    Outcome.Error = std::current_exception();
                }
                if (Outcome.Error || Bytes.size() > FShape.Limit) {
                    Outcome.FailIndex = Index;
                    Outcome.Overflow = !Outcome.Error;
                    Outcome.FailM.CopyVal(M);
                    RecordFailure(FirstFail, Index);
                    return;
                }
                if (Index < Piece.FullCount) {
                    std::copy(Bytes.begin(), Bytes.end(), Piece.Output + Index * FShape.Limit);
                } else {
                    // The marker is not zero, so ToBytes keeps every byte of
                    // the last block; dropping the final byte leaves the
                    // source's.
                    Outcome.LastBytes.assign(Bytes.begin(),
                                             FShape.Encrypt ? Bytes.end() : Bytes.end() - 1);
                }
                if (Index + 1 == Piece.BlockCount) {
                    Outcome.HasLast = true;
                    Outcome.LastM.CopyVal(M);
                }
            }
            if (FControl != nullptr) FControl->Advance(static_cast<int64_t>(Last - First));
        }
    }

    TBlockShape FShape;
    TTaskControl* FControl;
    std::vector<TBlockPower> FPowers;
    size_t FFailIndex = 0;
};

// Streams the whole input through Engine in pieces: Read(Buffer, Count)
// gives up to Count bytes, fewer only at the end; Write(Bytes) takes each
// piece's output in order. The encryption's marker is appended at the end.
// A block that does not fit ends it with false, its number in the stream in
// Misfit when given.
template <typename TRead, typename TWrite>
bool TransformStream(TBlockShape Shape, TBlockEngine& Engine, TRead&& Read, TWrite&& Write,
                     TLongInteger& ValueM, size_t* Misfit = nullptr) {
    const size_t PieceBlocks = PieceBlockCount(Shape.InBlock);
    // One byte beyond the piece tells whether its last block is full.
    const size_t Want = PieceBlocks * Shape.InBlock + 1;
    std::vector<uint8_t> Input;
    Input.reserve(Want + 1);
    std::vector<uint8_t> Output;
    bool Ended = false;
    size_t BlocksBefore = 0;
    for (;;) {
        while (!Ended && Input.size() < Want) {
            const size_t Had = Input.size();
            Input.resize(Want);
            const size_t Got = Read(Input.data() + Had, Want - Had);
            Input.resize(Had + Got);
            Ended = Got < Want - Had;
        }
        if (Ended && Shape.Encrypt) Input.push_back(0xFF);
        const size_t Used = Ended ? Input.size() : PieceBlocks * Shape.InBlock;
        Output.clear();
        if (!Engine.Run(Input.data(), Used, Ended, ValueM, Output)) {
            if (Misfit != nullptr) *Misfit = BlocksBefore + Engine.FailIndex();
            return false;
        }
        BlocksBefore += PieceBlocks;
        Write(Output);
        if (Ended) return true;
        Input.erase(Input.begin(), Input.begin() + static_cast<std::ptrdiff_t>(Used));
    }
}

struct TShapeOf {
    TBlockShape Shape;
    bool Refused;  // a modulus below 256 when encrypting: blocks of no bytes
};

TShapeOf ShapeFor(bool Encrypt, const TLongInteger& ValueN) {
    const int32_t BitLength = std::max(ValueN.Digit(), 1);
    const int32_t P = std::max(PlainBlockSize(BitLength), 0);
    const int32_t C = CipherBlockSize(BitLength);
    if (Encrypt) return {{static_cast<size_t>(P), static_cast<size_t>(C), true}, P <= 0};
    return {{static_cast<size_t>(C), static_cast<size_t>(P), false}, false};
}

// Blocks do not advance with P = 0. The first block, the number zero, still
// goes through the power, so a zero modulus or key ends the task by the
// arithmetic's error as every other block would.
void RefuseEmptyBlocks(TLongInteger& ValueM, const TBlockPower& Power) {
    ValueM.Zero();
    Power.Apply(ValueM);
}

bool TransformBuffer(bool Encrypt, const std::vector<uint8_t>& Input, TLongInteger& ValueM,
                     const TLongInteger& Key, const TLongInteger& ValueN,
                     std::vector<uint8_t>& Output) {
    const TBlockPower Power(Key, ValueN);
    const TShapeOf Shape = ShapeFor(Encrypt, ValueN);
    if (Shape.Refused) {
        RefuseEmptyBlocks(ValueM, Power);
        return false;
    }
    TBlockEngine Engine(Shape.Shape, Power, FileTaskThreads(0), nullptr);
    size_t At = 0;
    std::vector<uint8_t> Result;
    const bool Done = TransformStream(
        Shape.Shape, Engine,
        [&](uint8_t* Buffer, size_t Count) {
            const size_t Got = std::min(Count, Input.size() - At);
            std::copy_n(Input.data() + At, Got, Buffer);
            At += Got;
            return Got;
        },
        [&](const std::vector<uint8_t>& Piece) {
            Result.insert(Result.end(), Piece.begin(), Piece.end());
        },
        ValueM);
    if (Done) Output = std::move(Result);
    return Done;
}

TFileTaskDone RunFileTask(bool Encrypt, const TFileRequest& Request, TLongInteger& ValueM,
                          const TBlockPower& Power, QString& Message, TTaskControl* Control) {
    const QFileInfo SourceInfo(Request.SourcePath);
    if (!SourceInfo.exists() || SourceInfo.isDir() || Request.DestinationPath.isEmpty()) return {};
    const TShapeOf Shape = ShapeFor(Encrypt, Power.Modulus());
    if (Shape.Refused) {
        RefuseEmptyBlocks(ValueM, Power);
        Message = Request.ErrorFileErrorText;
        return {};
    }
    TFileSource Source(Request.SourcePath, Request.NotRegularText);
    if (Control != nullptr) {
        const int64_t Stream = Source.Size() + (Encrypt ? 1 : 0);
        const int64_t InBlock = static_cast<int64_t>(Shape.Shape.InBlock);
        Control->SetTotal((Stream + InBlock - 1) / InBlock);
    }
    TBlockEngine Engine(Shape.Shape, Power, FileTaskThreads(Request.Threads), Control);
    // The destination's temporary file is made with the first output, so a
    // first block that does not fit reports that rather than a destination
    // that cannot be created.
    std::optional<TAtomicFileWriter> Writer;
    TFileTaskDone Done;
    size_t Misfit = 0;
    auto OpenWriter = [&] {
        if (!Writer)
            Writer.emplace(Request.DestinationPath, ModeForReplacing(Request.DestinationPath));
    };
    const bool Fitted = TransformStream(
        Shape.Shape, Engine,
        [&](uint8_t* Buffer, size_t Count) { return Source.Read(Buffer, Count); },
        [&](const std::vector<uint8_t>& Piece) {
            OpenWriter();
            Writer->Append(QByteArrayView(reinterpret_cast<const char*>(Piece.data()),
                                          static_cast<qsizetype>(Piece.size())));
            Done.Bytes += static_cast<int64_t>(Piece.size());
        },
        ValueM, &Misfit);
    if (!Fitted) {
        Message = Request.ErrorFileErrorText;
        TFileTaskDone Unfitted;
        Unfitted.MisfitBlock = static_cast<int64_t>(Misfit);
        return Unfitted;
    }
    if (Control != nullptr) Control->ThrowIfCancelled();
    OpenWriter();
    Writer->Commit();
    Done.Written = true;
    return Done;
}

}  // namespace

size_t PieceBlockCount(size_t InBlock) {
    return std::max(ChunkBlocks, PieceBytes.load() / std::max<size_t>(InBlock, 1));
}

void SetPieceBytesForTesting(size_t Bytes) { PieceBytes = Bytes == 0 ? DefaultPieceBytes : Bytes; }

bool EncryptBuffer(const std::vector<uint8_t>& Plain, TLongInteger& ValueM,
                   const TLongInteger& ValueE, const TLongInteger& ValueN,
                   std::vector<uint8_t>& Output) {
    return TransformBuffer(true, Plain, ValueM, ValueE, ValueN, Output);
}

bool DecryptBuffer(const std::vector<uint8_t>& Cipher, TLongInteger& ValueM,
                   const TLongInteger& ValueD, const TLongInteger& ValueN,
                   std::vector<uint8_t>& Output) {
    return TransformBuffer(false, Cipher, ValueM, ValueD, ValueN, Output);
}

TFileTaskDone EncryptFileTask(const TFileRequest& Request, TLongInteger& ValueM,
                              const TBlockPower& Power, QString& Message, TTaskControl* Control) {
    return RunFileTask(true, Request, ValueM, Power, Message, Control);
}

TFileTaskDone DecryptFileTask(const TFileRequest& Request, TLongInteger& ValueM,
                              const TBlockPower& Power, QString& Message, TTaskControl* Control) {
    return RunFileTask(false, Request, ValueM, Power, Message, Control);
}

void EncryptFileTask(const TFileRequest& Request, TLongInteger& ValueM, const TLongInteger& ValueE,
                     const TLongInteger& ValueN, QString& Message) {
    RunFileTask(true, Request, ValueM, TBlockPower(ValueE, ValueN), Message, nullptr);
}

void DecryptFileTask(const TFileRequest& Request, TLongInteger& ValueM, const TLongInteger& ValueD,
                     const TLongInteger& ValueN, QString& Message) {
    RunFileTask(false, Request, ValueM, TBlockPower(ValueD, ValueN), Message, nullptr);
}

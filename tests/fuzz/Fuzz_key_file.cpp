// Any bytes as the program's own key file of each kind: the line split, the
// line reader, and the whole load with its value parsing (through a memory
// file, so the load reads exactly the path-based code the window calls).
#include <sys/mman.h>
#include <unistd.h>

#include "FuzzSupport.h"
#include "KeyFiles.h"
#include "KeyImport.h"

namespace {

// One anonymous memory file, rewritten for every input; its /proc path is a
// regular file to the load's checks.
int MemoryFile() {
    static const int Fd = memfd_create("vantorel-fuzz-key", 0);
    FuzzCheck(Fd >= 0, "memfd_create");
    return Fd;
}

bool WriteMemoryFile(const uint8_t* Data, size_t Size) {
    const int Fd = MemoryFile();
    if (ftruncate(Fd, 0) != 0 || lseek(Fd, 0, SEEK_SET) != 0) return false;
    size_t Done = 0;
    while (Done < Size) {
        const ssize_t Written = write(Fd, Data + Done, Size - Done);
        if (Written <= 0) return false;
        Done += static_cast<size_t>(Written);
    }
    return true;
}

// The lines a kind reads, checked as the reader promises; a file that
// matches gives the same values back after writing them as a key file.
void CheckLines(const QStringList& Lines, TKeyFileKind Kind) {
    TKeyFileContent Content;
    try {
        Content = ReadKeyFileLines(Lines, Kind);
    } catch (const EStringListError&) {
        FuzzCheck(!Lines.isEmpty() && Lines[0] == KeyFileHeader(Kind)
                      ? Lines.size() <= KeyFileValueCount(Kind)
                      : Lines.isEmpty(),
                  "a missing line reported for a file that has every line");
        return;
    }
    FuzzCheck(Content.Matches == (Lines[0] == KeyFileHeader(Kind)), "header judged wrongly");
    if (!Content.Matches) return;
    FuzzCheck(Content.Values.size() == static_cast<size_t>(KeyFileValueCount(Kind)),
              "wrong number of values");
    const QStringList Again = SplitKeyFileLines(KeyFileBytes(Kind, Content.Values));
    const TKeyFileContent Reread = ReadKeyFileLines(Again, Kind);
    FuzzCheck(Reread.Matches && Reread.Values == Content.Values,
              "values do not survive writing and reading a key file");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    if (Size > MaxFuzzInput) return -1;
    const QByteArray Bytes(reinterpret_cast<const char*>(Data), static_cast<qsizetype>(Size));
    const QStringList Lines = SplitKeyFileLines(Bytes);
    FuzzCheck(WriteMemoryFile(Data, Size), "writing the memory file");
    const QString Path = QStringLiteral("/proc/self/fd/%1").arg(MemoryFile());
    const auto Ask = []() -> std::optional<QByteArray> { return FuzzPassphrase(); };
    for (TKeyFileKind Kind : {TKeyFileKind::Public, TKeyFileKind::Private, TKeyFileKind::Both}) {
        CheckLines(Lines, Kind);
        try {
            const std::optional<TLoadedKey> Key = LoadKey(Path, Kind, Ask);
            if (Key) FuzzCheck(!Key->N.LessThan(TLongInteger(int32_t{2})), "N below 2 loaded");
        } catch (const EKeyFileRefused&) {
        } catch (const EStringListError&) {
        }
    }
    return 0;
}

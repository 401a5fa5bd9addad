#include "FileVersion.h"

#include <elf.h>

#include <QFile>
#include <cstring>

namespace {

QString Source;

template <typename T>
bool ReadAt(const QByteArray& Data, uint64_t Offset, T& Out) {
    if (Offset > static_cast<uint64_t>(Data.size()) ||
        sizeof(T) > static_cast<uint64_t>(Data.size()) - Offset)
        return false;
    std::memcpy(&Out, Data.constData() + Offset, sizeof(T));
    return true;
}

// Walks the notes of one SHT_NOTE section (ELF gABI, "Note Section": name
// size, descriptor size, type, then name and descriptor, each padded to 4).
std::optional<std::array<uint16_t, 4>> FindInNotes(const QByteArray& Data, uint64_t Offset,
                                                   uint64_t Size) {
    if (Offset > static_cast<uint64_t>(Data.size()) ||
        Size > static_cast<uint64_t>(Data.size()) - Offset)
        return std::nullopt;
    const uint64_t End = Offset + Size;
    uint64_t At = Offset;
    while (At + sizeof(Elf64_Nhdr) <= End) {
        Elf64_Nhdr Header;
        if (!ReadAt(Data, At, Header)) return std::nullopt;
        const uint64_t NameAt = At + sizeof(Header);
        const uint64_t DescAt = NameAt + ((uint64_t{Header.n_namesz} + 3) & ~uint64_t{3});
        const uint64_t Next = DescAt + ((uint64_t{Header.n_descsz} + 3) & ~uint64_t{3});
        if (Next > End) return std::nullopt;
        if (Header.n_type == VersionNoteType && Header.n_namesz == sizeof(VersionNoteName) &&
            std::memcmp(Data.constData() + NameAt, VersionNoteName, sizeof(VersionNoteName)) == 0 &&
            Header.n_descsz == 8) {
            std::array<uint16_t, 4> Version;
            std::memcpy(Version.data(), Data.constData() + DescAt, 8);
            return Version;
        }
        At = Next;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::array<uint16_t, 4>> ReadFileVersion(const QString& Path) {
    QFile File(Path);
    if (!File.open(QIODevice::ReadOnly)) return std::nullopt;
    // Mapped rather than read: the executable may be large, the note is small.
    QByteArray Data;
    if (uchar* Mapped = File.size() > 0 ? File.map(0, File.size()) : nullptr)
        Data = QByteArray::fromRawData(reinterpret_cast<const char*>(Mapped), File.size());
    else
        Data = File.readAll();

    Elf64_Ehdr Header;
    if (!ReadAt(Data, 0, Header) || std::memcmp(Header.e_ident, ELFMAG, SELFMAG) != 0 ||
        Header.e_ident[EI_CLASS] != ELFCLASS64 || Header.e_ident[EI_DATA] != ELFDATA2LSB ||
        Header.e_shentsize != sizeof(Elf64_Shdr))
        return std::nullopt;
    for (uint32_t i = 0; i < Header.e_shnum; ++i) {
        Elf64_Shdr Section;
        if (!ReadAt(Data, Header.e_shoff + uint64_t{i} * sizeof(Elf64_Shdr), Section))
            return std::nullopt;
        if (Section.sh_type != SHT_NOTE) continue;
        if (auto Version = FindInNotes(Data, Section.sh_offset, Section.sh_size)) return Version;
    }
    return std::nullopt;
}

QString FileVersionTextOf(const QString& Path) {
    const auto Version = ReadFileVersion(Path);
    if (!Version) return QString();
    return QStringLiteral("%1.%2.%3.%4")
        .arg((*Version)[0])
        .arg((*Version)[1])
        .arg((*Version)[2])
        .arg((*Version)[3]);
}

QString FileVersionText() {
    return FileVersionTextOf(Source.isEmpty() ? QStringLiteral("/proc/self/exe") : Source);
}

void SetFileVersionSource(const QString& Path) { Source = Path; }

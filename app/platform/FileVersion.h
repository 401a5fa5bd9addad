// The fixed file version of an executable. Linux executables carry no version
// resource, so the build embeds one as an ELF note (name "Vantorel", type 1,
// four 16-bit numbers: major, minor, release, build) and these routines read
// it back from the file.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <optional>

inline constexpr char VersionNoteName[] = "Vantorel";
inline constexpr uint32_t VersionNoteType = 1;

// The four numbers of the version note in the ELF file at Path, or nothing
// when the file cannot be read, is no 64-bit little-endian ELF file, or holds
// no such note.
std::optional<std::array<uint16_t, 4>> ReadFileVersion(const QString& Path);

// The file version of the ELF file at Path as four decimal numbers joined by
// ".", or the empty text.
QString FileVersionTextOf(const QString& Path);

// The file version of the program's own executable (/proc/self/exe, unless a
// test chose another file with SetFileVersionSource), or the empty text.
QString FileVersionText();

// Makes FileVersionText read Path instead of the running executable; an empty
// Path restores the running executable.
void SetFileVersionSource(const QString& Path);

// A source file read in pieces: opened once, refused unless it is a regular
// file (a FIFO or a device such as /dev/zero would be read for ever or block),
// its size known for the progress count.
#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>

class TFileSource {
public:
    // Opens Path for reading. Throws EFOpenError with the system's reason, or
    // with NotRegularText when Path is no regular file.
    TFileSource(const QString& Path, const QString& NotRegularText);
    ~TFileSource();
    TFileSource(const TFileSource&) = delete;
    TFileSource& operator=(const TFileSource&) = delete;

    // The size when opened.
    int64_t Size() const { return FSize; }
    // Reads up to Count bytes into Buffer, fewer only at the end of the file;
    // 0 at the end. Throws EFOpenError on a read error.
    size_t Read(uint8_t* Buffer, size_t Count);

private:
    QString FPath;
    int FFd = -1;
    int64_t FSize = 0;
};

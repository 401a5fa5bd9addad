#include "FileSource.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <cstring>

#include "WholeFile.h"

namespace {

[[noreturn]] void ThrowOpen(const QString& Path, const QString& Reason) {
    throw EFOpenError(
        QStringLiteral("Cannot open file \"%1\". %2").arg(Path, Reason).toStdString());
}

QString Reason(int Error) { return QString::fromLocal8Bit(std::strerror(Error)); }

}  // namespace

TFileSource::TFileSource(const QString& Path, const QString& NotRegularText) : FPath(Path) {
    // O_NONBLOCK keeps the open itself from waiting for a FIFO's writer; the
    // type is checked on the opened file, so it cannot change in between.
    FFd = ::open(QFile::encodeName(Path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (FFd < 0) ThrowOpen(Path, Reason(errno));
    struct stat Info {};
    if (::fstat(FFd, &Info) != 0) {
        const int Error = errno;
        ::close(FFd);
        ThrowOpen(Path, Reason(Error));
    }
    if (!S_ISREG(Info.st_mode)) {
        ::close(FFd);
        ThrowOpen(Path, NotRegularText);
    }
    FSize = Info.st_size;
}

TFileSource::~TFileSource() {
    if (FFd >= 0) ::close(FFd);
}

size_t TFileSource::Read(uint8_t* Buffer, size_t Count) {
    size_t Done = 0;
    while (Done < Count) {
        const ssize_t Got = ::read(FFd, Buffer + Done, Count - Done);
        if (Got < 0) {
            if (errno == EINTR) continue;
            ThrowOpen(FPath, Reason(errno));
        }
        if (Got == 0) break;
        Done += static_cast<size_t>(Got);
    }
    return Done;
}

#include "platform/SaveFile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vellora::platform {
namespace {

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() { Close(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    // False with errno set when the last of the data could not be written.
    bool Close() {
        const int fd = std::exchange(fd_, -1);
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int fd_;
};

QString SystemError(int error) {
    // A write that reached no error but not every byte: the disk filled up.
    if (error == 0) return QStringLiteral("The disk may be full.");
    return QString::fromLocal8Bit(std::strerror(error));
}

bool WriteInto(const QByteArray& name, const QByteArray& bytes, QString& error) {
    // No O_TRUNC: a device or pipe is written as it is; nothing else comes here.
    Descriptor file(::open(name.constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY));
    if (file.get() < 0 || !WriteAll(file.get(), bytes.constData(), std::size_t(bytes.size())) ||
        !file.Close()) {
        error = SystemError(errno);
        return false;
    }
    return true;
}

mode_t NewFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

bool ReplaceByRename(const QByteArray& target, mode_t mode, const QByteArray& bytes,
                     QString& error) {
    // A short name of its own, so that a target name near the system's length limit still
    // leaves room for it.
    const QByteArray folder = QFile::encodeName(QFileInfo(QFile::decodeName(target)).path());
    QByteArray temporary = folder + "/.vellora-XXXXXX";
    Descriptor file(::mkostemp(temporary.data(), O_CLOEXEC));
    if (file.get() < 0) {
        error = SystemError(errno);
        return false;
    }
    const bool written = ::fchmod(file.get(), mode) == 0 &&
                         WriteAll(file.get(), bytes.constData(), std::size_t(bytes.size())) &&
                         ::fsync(file.get()) == 0 && file.Close() &&
                         ::rename(temporary.constData(), target.constData()) == 0;
    if (!written) {
        error = SystemError(errno);
        ::unlink(temporary.constData());
    }
    return written;
}

} // namespace

bool WriteAll(int fd, const char* bytes, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, bytes + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        done += std::size_t(n);
    }
    return true;
}

bool SaveWholeFile(const QString& path, const QByteArray& bytes, QString& error) {
    if (path.isEmpty()) {
        error = SystemError(ENOENT);
        return false;
    }
    QByteArray target = QFile::encodeName(path);
    struct stat info {};
    if (::stat(target.constData(), &info) != 0) {
        if (errno != ENOENT) {
            error = SystemError(errno);
            return false;
        }
        return ReplaceByRename(target, NewFileMode(), bytes, error);
    }
    if (S_ISDIR(info.st_mode)) {
        error = SystemError(EISDIR);
        return false;
    }
    if (!S_ISREG(info.st_mode)) return WriteInto(target, bytes, error);
    // Replacing a link would cut it: the file it leads to is replaced instead.
    if (char* resolved = ::realpath(target.constData(), nullptr)) {
        target = resolved;
        std::free(resolved);
    }
    return ReplaceByRename(target, info.st_mode & 07777, bytes, error);
}

} // namespace vellora::platform

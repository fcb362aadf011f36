// Saving a file so that a failed save never costs the file that was there.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>

namespace vellora::platform {

// A regular file (or a name not yet taken) gets a new file beside it that replaces it only when
// every byte reached the disk (write, sync, rename); a link is followed and the file it leads to
// replaced. What is not a regular file (a device, a pipe) is written straight into, never
// replaced. On failure error says why and a regular file at path is as it was.
bool SaveWholeFile(const QString& path, const QByteArray& bytes, QString& error);

// Writes bytes to an open descriptor whole, through short writes and interruptions; false with
// errno set when it cannot.
bool WriteAll(int fd, const char* bytes, std::size_t size);

} // namespace vellora::platform

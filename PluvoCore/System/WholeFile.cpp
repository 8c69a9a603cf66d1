#include "System/WholeFile.h"

#include "System/FileHandle.h"

#include <QFile>
#include <QRandomGenerator>

#include <fcntl.h>
#include <unistd.h>

#include <stdio.h>

namespace WholeFile {

// A crash at any point leaves at most a dot-named temporary file, which no reader of ours takes
// for the real one.
bool write(const QString &file, const QByteArray &bytes, Existing existing)
{
    const qsizetype slash = file.lastIndexOf(u'/');
    const FileHandle folder(
        ::open(QFile::encodeName(file.left(slash)).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!folder.isOpen())
        return false;
    const QByteArray name = QFile::encodeName(file.mid(slash + 1));
    const QByteArray tag = QByteArray::number(QRandomGenerator::system()->generate(), 16).rightJustified(8, '0');
    const QByteArray temporary = '.' + name + '.' + tag + ".tmp";
    bool written = false;
    {
        const FileHandle out(
            ::openat(folder.fd(), temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!out.isOpen())
            return false;
        written = out.writeAll(bytes) && ::fsync(out.fd()) == 0;
    }
    if (written) {
        written = existing == Existing::replace
            ? ::renameat(folder.fd(), temporary.constData(), folder.fd(), name.constData()) == 0
            : ::renameat2(folder.fd(), temporary.constData(), folder.fd(), name.constData(), RENAME_NOREPLACE) == 0;
    }
    if (!written) {
        ::unlinkat(folder.fd(), temporary.constData(), 0);
        return false;
    }
    // The rename itself must reach the disk for the file to outlive a power cut.
    ::fsync(folder.fd());
    return true;
}

} // namespace WholeFile

/*
 * Decides whether protected folders can be read by listing candidates in order and stopping at the
 * first that gives a clear answer. A folder that does not exist (ENOENT) says nothing about
 * permission, so the next one is tried.
 */
#include "Leftovers/FullDiskAccessProbe.h"

#include <QFile>

#include <dirent.h>

#include <cerrno>

using namespace Qt::StringLiterals;

namespace {

bool isMissing(int error)
{
    return error == ENOENT;
}

} // namespace

namespace FullDiskAccessProbe {

const QStringList &relativeProbes()
{
    static const QStringList probes {
        u"Library/Safari"_s, u"Library/Mail"_s, u"Library/Application Support/com.apple.TCC"_s};
    return probes;
}

QStringList defaultProbes(const QString &home)
{
    QStringList probes;
    for (const QString &relative : relativeProbes())
        probes.append(home + u'/' + relative);
    return probes;
}

Status status(const QStringList &probes, const Listing &listing)
{
    for (const QString &probe : probes) {
        const int error = listing(probe);
        if (error == 0)
            return Status::granted;
        if (!isMissing(error))
            return Status::denied;
    }
    return Status::unknown;
}

int listFolder(const QString &path)
{
    DIR *folder = ::opendir(QFile::encodeName(path).constData());
    if (!folder)
        return errno;
    // readdir returns null both at the end and on failure, so errno is cleared first to tell the
    // two apart.
    errno = 0;
    while (::readdir(folder)) { }
    // Saved before closedir, which may change errno.
    const int error = errno;
    ::closedir(folder);
    return error;
}

} // namespace FullDiskAccessProbe

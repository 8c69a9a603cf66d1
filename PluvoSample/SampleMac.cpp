/*
 * Maps macOS-style paths onto a real folder tree and writes sample files, folders, property lists,
 * links and launchd jobs into it. The path() method is the shared translation step: writers
 * resolve their argument through it, hand the real path to SampleFiles and return it. It leaves a
 * path already inside the root or the home unchanged, so the result of one method can be passed to
 * another. The object holds just the two folders set by the constructor, so the writers are const
 * and change only the disk.
 */
#include "SampleMac.h"

#include "SampleFiles.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

namespace Config {
const QString defaultHome = u"/Users/sample"_s;
// Stands in for the hardware UUID macOS puts into per-host preference names.
const QString hardwareUUID = u"564D4C2A-7E1B-4F0C-9A3D-2B8E6F1C0D45"_s;
} // namespace Config

} // namespace

SampleMac::SampleMac(const QString &root, const QString &home)
{
    // The folder has to exist before the next step, because canonicalFilePath() returns an empty
    // string for a path that doesn't exist.
    SampleFiles::makeFolder(root);
    m_root = QFileInfo(root).canonicalFilePath();
    if (m_root.isEmpty())
        m_root = QDir::cleanPath(QFileInfo(root).absoluteFilePath());
    // A given home is cleaned but not moved under the root. Without one, a root of "/tmp/mac"
    // gives "/tmp/mac/Users/sample".
    m_home = home.isEmpty() ? m_root + Config::defaultHome : QDir::cleanPath(home);
}

QString SampleMac::path(const QString &path) const
{
    if (path == u"~")
        return m_home;
    if (path.startsWith(u"~/"))
        return m_home + path.mid(1);
    // The added slash keeps siblings apart: with the root "/tmp/mac", "/tmp/mac2/x" is not inside
    // and ends up as "/tmp/mac/tmp/mac2/x". The folder "/" needs its own case, since adding a
    // slash would compare against "//".
    const auto inside
        = [&path](const QString &folder) { return folder == u"/" || path == folder || path.startsWith(folder + u'/'); };
    if (inside(m_root) || inside(m_home))
        return path;
    return path.startsWith(u'/') ? QString(m_root + path) : QString(m_root + u'/' + path);
}

QString SampleMac::userLibrary(const QString &relative) const
{
    const QString library = m_home + u"/Library"_s;
    return relative.isEmpty() ? library : library + u'/' + relative;
}

QString SampleMac::systemLibrary(const QString &relative) const
{
    return path(relative.isEmpty() ? u"/Library"_s : u"/Library/"_s + relative);
}

SampleApp SampleMac::app(const QString &bundlePath) const
{
    return SampleApp(path(bundlePath));
}

QString SampleMac::folder(const QString &path) const
{
    const QString real = this->path(path);
    SampleFiles::makeFolder(real);
    return real;
}

QString SampleMac::file(const QString &path, qint64 bytes) const
{
    const QString real = this->path(path);
    SampleFiles::writeFilled(real, bytes);
    return real;
}

QString SampleMac::write(const QString &path, const QByteArray &contents) const
{
    const QString real = this->path(path);
    SampleFiles::writeFile(real, contents);
    return real;
}

QString SampleMac::plist(const QString &path, const QVariant &contents, PropertyList::Format format) const
{
    return write(path, PropertyList::encode(contents, format));
}

QString SampleMac::symlink(const QString &path, const QString &target) const
{
    // A relative target must bypass path(), which would turn "Versions/A" into an absolute path
    // under the root.
    const bool placed = target.startsWith(u'/') || target.startsWith(u'~');
    const QString real = this->path(path);
    SampleFiles::makeSymlink(real, placed ? this->path(target) : target);
    return real;
}

bool SampleMac::setLastUsed(const QString &path, const QDateTime &when) const
{
    return SampleFiles::setLastUsed(this->path(path), when);
}

QString SampleMac::userFile(const QString &location, const QString &name, qint64 bytes) const
{
    return file(userLibrary(location) + u'/' + name, bytes);
}

QString SampleMac::userFolder(const QString &location, const QString &name, qint64 bytes, int files) const
{
    return filledFolder(userLibrary(location) + u'/' + name, bytes, files);
}

QString SampleMac::systemFile(const QString &location, const QString &name, qint64 bytes) const
{
    return file(systemLibrary(location) + u'/' + name, bytes);
}

QString SampleMac::systemFolder(const QString &location, const QString &name, qint64 bytes, int files) const
{
    return filledFolder(systemLibrary(location) + u'/' + name, bytes, files);
}

QString SampleMac::filledFolder(const QString &path, qint64 bytes, int files) const
{
    const QString real = folder(path);
    // Besides leaving the folder empty, whatever `bytes` says, this keeps the division below from
    // dividing by zero.
    if (files <= 0)
        return real;
    const qint64 each = bytes / files;
    for (int i = 0; i < files; ++i) {
        // The first file takes the remainder so that the sizes add up to `bytes`: 10 bytes in 3
        // files become 4, 3 and 3.
        const qint64 size = i == 0 ? each + bytes % files : each;
        SampleFiles::writeFilled(real + u"/data-%1.bin"_s.arg(i + 1), size);
    }
    return real;
}

QString SampleMac::launchJob(const QString &folder, const QString &name, const SampleJob &job) const
{
    // The name serves as both the label and the file name. A program that is set but empty is
    // still written, while an empty argument list is left out.
    QVariantMap contents {{u"Label"_s, name}};
    if (job.program)
        contents.insert(u"Program"_s, *job.program);
    if (!job.programArguments.isEmpty())
        contents.insert(u"ProgramArguments"_s, job.programArguments);
    if (job.associatedBundleIdentifiers.isValid())
        contents.insert(u"AssociatedBundleIdentifiers"_s, job.associatedBundleIdentifiers);
    return plist(path(folder) + u'/' + name + u".plist"_s, contents, job.format);
}

QString SampleMac::userLaunchAgent(const QString &name, const SampleJob &job) const
{
    return launchJob(userLibrary(u"LaunchAgents"_s), name, job);
}

QString SampleMac::systemLaunchAgent(const QString &name, const SampleJob &job) const
{
    return launchJob(systemLibrary(u"LaunchAgents"_s), name, job);
}

QString SampleMac::systemLaunchDaemon(const QString &name, const SampleJob &job) const
{
    return launchJob(systemLibrary(u"LaunchDaemons"_s), name, job);
}

QString SampleMac::byHostName(const QString &bundleID)
{
    return bundleID + u'.' + Config::hardwareUUID + u".plist"_s;
}

/*
 * Collects the facts of a sample bundle in memory and puts them on disk in one go. The setters
 * return the object itself, so calls chain in any order, and a later value for the same key
 * replaces the earlier one. Files appear when write() runs: it settles which Info.plist and
 * executable to use, then builds each nested bundle through a SampleApp of its own.
 */
#include "SampleApp.h"

#include "SampleFiles.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

// Cuts at the last dot, so "My.Tool.app" gives "My.Tool"; a name whose single dot comes first,
// such as ".app", is kept whole.
QString bundleBaseName(const QString &path)
{
    const QString file = QFileInfo(path).fileName();
    const qsizetype dot = file.lastIndexOf(u'.');
    return dot > 0 ? file.left(dot) : file;
}

} // namespace

SampleApp::SampleApp(const QString &bundlePath)
    : m_path(bundlePath)
{
    m_info.insert(u"CFBundleExecutable"_s, bundleBaseName(bundlePath));
    m_info.insert(u"CFBundlePackageType"_s, u"APPL"_s);
}

// The identifier goes into both the signature and Info.plist so that the two agree. It does not
// set m_signed, so an app with just an id gets an unsigned executable.
SampleApp &SampleApp::id(const QString &bundleID)
{
    m_signature.identifier = bundleID;
    return info(u"CFBundleIdentifier"_s, bundleID);
}

SampleApp &SampleApp::name(const QString &name)
{
    return info(u"CFBundleName"_s, name);
}

SampleApp &SampleApp::displayName(const QString &name)
{
    return info(u"CFBundleDisplayName"_s, name);
}

SampleApp &SampleApp::info(const QString &key, const QVariant &value)
{
    m_info.insert(key, value);
    return *this;
}

SampleApp &SampleApp::withoutInfo(const QString &key)
{
    m_info.remove(key);
    return *this;
}

SampleApp &SampleApp::rawInfo(const QByteArray &bytes)
{
    m_rawInfo = bytes;
    return *this;
}

SampleApp &SampleApp::binaryPlist()
{
    m_format = PropertyList::Format::binary;
    return *this;
}

SampleApp &SampleApp::team(const QString &teamID)
{
    m_signature.teamID = teamID;
    m_signed = true;
    return *this;
}

SampleApp &SampleApp::groups(const QStringList &appGroups)
{
    m_signature.appGroups = appGroups;
    m_signed = true;
    return *this;
}

SampleApp &SampleApp::entitlements(const QVariantMap &entitlements)
{
    m_signature.otherEntitlements = entitlements;
    m_signed = true;
    return *this;
}

SampleApp &SampleApp::executable(const QByteArray &bytes)
{
    m_executable = bytes;
    return *this;
}

SampleApp &SampleApp::nested(const QString &relativePath, const QString &bundleID)
{
    m_nested.append({.relativePath = relativePath, .bundleID = bundleID});
    return *this;
}

SampleApp &SampleApp::loginItem(const QString &name, const QString &bundleID)
{
    return nested(u"Contents/Library/LoginItems/"_s + name + u".app"_s, bundleID);
}

SampleApp &SampleApp::extension(const QString &name, const QString &bundleID)
{
    return nested(u"Contents/PlugIns/"_s + name + u".appex"_s, bundleID);
}

SampleApp &SampleApp::xpcService(const QString &name, const QString &bundleID)
{
    return nested(u"Contents/XPCServices/"_s + name + u".xpc"_s, bundleID);
}

SampleApp &SampleApp::privileged(const QStringList &helperIDs)
{
    QVariantMap helpers;
    for (const QString &helper : helperIDs)
        helpers.insert(helper, u"identifier \"%1\" and anchor apple generic"_s.arg(helper));
    return info(u"SMPrivilegedExecutables"_s, helpers);
}

SampleApp &SampleApp::lastUsed(const QDateTime &when)
{
    m_lastUsed = when;
    return *this;
}

SampleApp &SampleApp::payload(qint64 bytes)
{
    m_payload = bytes;
    return *this;
}

// Reads the name from the dictionary, so changing "CFBundleExecutable" through info() also moves
// the file that write() creates.
QString SampleApp::executablePath() const
{
    return m_path + u"/Contents/MacOS/"_s + m_info.value(u"CFBundleExecutable"_s).toString();
}

QString SampleApp::write() const
{
    SampleFiles::writeFile(
        m_path + u"/Contents/Info.plist"_s, m_rawInfo.value_or(PropertyList::encode(m_info, m_format)));

    // Explicit bytes win over the signature; without them m_signed decides between a signed and an
    // unsigned executable.
    const QString executable = executablePath();
    const QByteArray bytes = m_executable.value_or(
        m_signed ? SampleMachO::signedExecutable(m_signature) : SampleMachO::unsignedExecutable());
    SampleFiles::writeFile(executable, bytes);
    SampleFiles::makeExecutable(executable);

    for (const Nested &nested : m_nested) {
        const QString path = m_path + u'/' + nested.relativePath;
        // The inner bundle names its executable after its own folder:
        // "Contents/PlugIns/Clock.appex" gets "Contents/MacOS/Clock". It takes over the plist
        // format but not the team or groups, so it is unsigned.
        SampleApp inner(path);
        if (!nested.bundleID.isEmpty())
            inner.id(nested.bundleID);
        inner.m_format = m_format;
        inner.write();
    }
    if (m_payload > 0)
        SampleFiles::writeFilled(m_path + u"/Contents/Resources/payload.bin"_s, m_payload);
    // The attribute sits on the bundle folder itself, which exists only once the files above have
    // been written.
    if (m_lastUsed)
        SampleFiles::setLastUsed(m_path, *m_lastUsed);
    return m_path;
}

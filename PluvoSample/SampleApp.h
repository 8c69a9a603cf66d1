#pragma once

#include "SampleMachO.h"
#include "System/PropertyList.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

/// An application bundle of a sample tree, described one fact at a time and written by `write()`:
///
///     mac.app("/Applications/Example.app").id("com.example.app").team("TEAMID123X").write();
///
/// The bundle gets "Contents/Info.plist" (XML unless `binaryPlist()`), a main executable in
/// "Contents/MacOS" named after the bundle (signed when a team, groups or entitlements are
/// given, else unsigned) and every nested bundle asked for.
class SampleApp final
{
public:
    explicit SampleApp(const QString &bundlePath);

    SampleApp &id(const QString &bundleID);
    SampleApp &name(const QString &name);
    SampleApp &displayName(const QString &name);
    /// Sets any key of Info.plist to any value, also of a wrong type.
    SampleApp &info(const QString &key, const QVariant &value);
    SampleApp &withoutInfo(const QString &key);
    /// Writes these bytes as "Contents/Info.plist" instead of the described dictionary.
    SampleApp &rawInfo(const QByteArray &bytes);
    SampleApp &binaryPlist();

    SampleApp &team(const QString &teamID);
    SampleApp &groups(const QStringList &appGroups);
    SampleApp &entitlements(const QVariantMap &entitlements);
    /// Uses these bytes as the main executable (for example a copy of a real program).
    SampleApp &executable(const QByteArray &bytes);

    /// A nested bundle at a path relative to the bundle ("Contents/Helpers/Tool.app"); an empty
    /// id leaves "CFBundleIdentifier" out.
    SampleApp &nested(const QString &relativePath, const QString &bundleID);
    /// "Contents/Library/LoginItems/<name>.app".
    SampleApp &loginItem(const QString &name, const QString &bundleID);
    /// "Contents/PlugIns/<name>.appex".
    SampleApp &extension(const QString &name, const QString &bundleID);
    /// "Contents/XPCServices/<name>.xpc".
    SampleApp &xpcService(const QString &name, const QString &bundleID);
    /// "SMPrivilegedExecutables" with these helper identifiers as keys.
    SampleApp &privileged(const QStringList &helperIDs);

    SampleApp &lastUsed(const QDateTime &when);
    /// A file of `bytes` bytes in "Contents/Resources", to give the bundle a size.
    SampleApp &payload(qint64 bytes);

    /// Writes the bundle and returns its path.
    QString write() const;

    QString path() const { return m_path; }
    /// "Contents/MacOS/<executable>" of the written bundle.
    QString executablePath() const;

private:
    struct Nested {
        QString relativePath;
        QString bundleID;
    };

    QString m_path;
    QVariantMap m_info;
    std::optional<QByteArray> m_rawInfo;
    PropertyList::Format m_format = PropertyList::Format::xml;
    SampleSignature m_signature;
    bool m_signed = false;
    std::optional<QByteArray> m_executable;
    QList<Nested> m_nested;
    std::optional<QDateTime> m_lastUsed;
    qint64 m_payload = 0;
};

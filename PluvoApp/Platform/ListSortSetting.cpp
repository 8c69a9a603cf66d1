#include "Platform/ListSortSetting.h"

#include "Model/ListOrder.h"
#include "System/BoundedFile.h"
#include "System/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <sys/stat.h>

#include <cerrno>

using namespace Qt::StringLiterals;

namespace ListSortSetting {

namespace {

namespace Config {
constexpr int format = 1;
// One word in a small object; anything larger is not ours.
constexpr qint64 maxBytes = 4096;
} // namespace Config

QString parentOf(const QString &path)
{
    return path.left(path.lastIndexOf(u'/'));
}

// The config home may be shared with other programs; our folder in it is private.
bool makeFolder(const QString &folder)
{
    if (!QDir().mkpath(parentOf(folder)))
        return false;
    if (::mkdir(QFile::encodeName(folder).constData(), 0700) != 0 && errno != EEXIST)
        return false;
    const QFileInfo info(folder);
    return info.isDir() && !info.isSymLink();
}

} // namespace

QString fileOf(const QString &home)
{
    const QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    // The XDG base directory rules ignore a relative value.
    const QString base = configHome.startsWith(u'/') ? configHome : home + u"/.config"_s;
    return QDir::cleanPath(base + u"/Trellow Pluvo/list-sort.json"_s);
}

ListSort read(const QString &file)
{
    const std::optional<QByteArray> bytes = BoundedFile::read(file, Config::maxBytes);
    if (!bytes)
        return ListSort::name;
    QJsonParseError error;
    const QJsonObject object = QJsonDocument::fromJson(*bytes, &error).object();
    if (error.error != QJsonParseError::NoError || object[u"format"_s].toInt() != Config::format)
        return ListSort::name;
    return ListOrder::fromName(object[u"sort"_s].toString()).value_or(ListSort::name);
}

bool write(const QString &file, ListSort sort)
{
    const QJsonObject document {{u"format"_s, Config::format}, {u"sort"_s, ListOrder::name(sort)}};
    return makeFolder(parentOf(file))
        && WholeFile::write(file, QJsonDocument(document).toJson(QJsonDocument::Compact), WholeFile::Existing::replace);
}

} // namespace ListSortSetting

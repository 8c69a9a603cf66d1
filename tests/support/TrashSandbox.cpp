/*
 * Redirects the home and data folders through the environment and later reads the Trash that fills
 * up there. The old values are saved before they are replaced and come back in the destructor, so
 * trashed() should be asked while the object lives and its folder still exists.
 */
#include "TrashSandbox.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QUrl>

using namespace Qt::StringLiterals;

TrashSandbox::TrashSandbox(const QString &folder)
    : m_folder(folder)
    , m_home(qgetenv("HOME"))
    , m_dataHome(qgetenv("XDG_DATA_HOME"))
    , m_hadDataHome(qEnvironmentVariableIsSet("XDG_DATA_HOME"))
{
    QDir().mkpath(folder + u"/home"_s);
    QDir().mkpath(folder + u"/data"_s);
    // The home Trash, under XDG_DATA_HOME, takes only items on its own file system.
    qputenv("HOME", QFile::encodeName(folder + u"/home"_s));
    qputenv("XDG_DATA_HOME", QFile::encodeName(folder + u"/data"_s));
}

TrashSandbox::~TrashSandbox()
{
    qputenv("HOME", m_home);
    // An unset XDG_DATA_HOME has to be unset again, since an empty value is not the same state.
    if (m_hadDataHome)
        qputenv("XDG_DATA_HOME", m_dataHome);
    else
        qunsetenv("XDG_DATA_HOME");
}

QString TrashSandbox::trashFolder() const
{
    return m_folder + u"/data/Trash"_s;
}

QMap<QString, QString> TrashSandbox::trashed() const
{
    // Keyed by original path, so if the same path was trashed twice, only one of its items is
    // kept.
    QMap<QString, QString> items;
    QDirIterator infos(trashFolder() + u"/info"_s, {u"*.trashinfo"_s}, QDir::Files | QDir::Hidden);
    while (infos.hasNext()) {
        const QString infoPath = infos.next();
        QFile info(infoPath);
        if (!info.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &line : info.readAll().split('\n')) {
            if (!line.startsWith("Path="))
                continue;
            // The path is percent-encoded after the five characters of "Path=": "Path=/a/My%20App"
            // gives "/a/My App".
            const QString original = QUrl::fromPercentEncoding(line.mid(5));
            // The info file is named after the item: info/a.txt.trashinfo describes files/a.txt.
            const QString name = infos.fileName().chopped(u".trashinfo"_s.size());
            items.insert(original, trashFolder() + u"/files/"_s + name);
        }
    }
    return items;
}

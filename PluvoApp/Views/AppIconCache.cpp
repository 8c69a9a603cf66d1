/*
 * Answers icon requests at once from memory and fetches missing icons in the background. The first
 * icon() call for a bundle starts a pool job, whose image travels back through the event loop to
 * store(), which keeps it and announces it with iconReady(). Both containers are touched on the
 * GUI thread only and so need no lock.
 */
#include "Views/AppIconCache.h"

#include "System/PropertyList.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QImageReader>
#include <QPointer>
#include <QThreadPool>

using namespace Qt::StringLiterals;

namespace {

namespace Config {
constexpr int scale = 2;
} // namespace Config

// Runs on a pool thread: only files and QImage, which may be used off the GUI thread.
QImage readIcon(const QString &bundlePath)
{
    const auto info = PropertyList::dictionaryFromFile(bundlePath + u"/Contents/Info.plist"_s);
    if (!info)
        return {};
    const auto file = info->root().nonEmptyString(u"CFBundleIconFile"_s);
    if (!file)
        return {};
    QString name = *file;
    // "AppIcon" becomes "AppIcon.icns", while "AppIcon.png" is left alone.
    if (QFileInfo(name).suffix().isEmpty())
        name += u".icns"_s;
    QImageReader reader(bundlePath + u"/Contents/Resources/"_s + name);
    // 28 units at scale 2 make an image of 56 by 56 pixels.
    reader.setScaledSize(QSize(AppIconCache::side, AppIconCache::side) * Config::scale);
    return reader.read();
}

} // namespace

AppIconCache::AppIconCache(QObject *parent)
    : QObject(parent)
{ }

QPixmap AppIconCache::icon(const QString &bundlePath)
{
    const auto cached = m_icons.constFind(bundlePath);
    if (cached != m_icons.cend())
        return *cached;
    if (!m_requested.contains(bundlePath)) {
        // Never taken out again, so a bundle without a readable icon is tried once and not at
        // every repaint.
        m_requested.insert(bundlePath);
        QPointer<AppIconCache> self(this);
        QThreadPool::globalInstance()->start([self, bundlePath] {
            const QImage image = readIcon(bundlePath);
            // The application object lives on the GUI thread; the cache is looked at only there.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [self, bundlePath, image] {
                    if (self)
                        self->store(bundlePath, image);
                },
                Qt::QueuedConnection);
        });
    }
    return {};
}

void AppIconCache::store(const QString &bundlePath, const QImage &image)
{
    if (image.isNull())
        return;
    QPixmap pixmap = QPixmap::fromImage(image);
    // Makes the 56 pixels count as 28 units when drawn.
    pixmap.setDevicePixelRatio(Config::scale);
    m_icons.insert(bundlePath, pixmap);
    Q_EMIT iconReady(bundlePath);
}

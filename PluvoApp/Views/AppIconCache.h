#pragma once

#include <QHash>
#include <QObject>
#include <QPixmap>
#include <QSet>

/// The icons of application bundles, read off the GUI thread from the bundle's ".icns" (named by
/// "CFBundleIconFile" in "Contents/Resources") and kept for the life of the window. Until an icon
/// has been read, or when a bundle has none, `icon()` gives a null pixmap and the view draws the
/// neutral app glyph.
class AppIconCache final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AppIconCache)

public:
    /// The icons are read at this size in device-independent pixels, for screens up to scale 2.
    static constexpr int side = 28;

    explicit AppIconCache(QObject *parent = nullptr);

    /// The cached icon, or a null pixmap while it is read or when there is none.
    QPixmap icon(const QString &bundlePath);

Q_SIGNALS:
    void iconReady(const QString &bundlePath);

private:
    void store(const QString &bundlePath, const QImage &image);

    QHash<QString, QPixmap> m_icons;
    QSet<QString> m_requested;
};

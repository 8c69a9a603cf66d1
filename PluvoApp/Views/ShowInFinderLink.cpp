/*
 * Makes a link button for a path; a click opens the folder above it with the desktop's own
 * handler.
 */
#include "Views/ShowInFinderLink.h"

#include "Design/UxColor.h"
#include "Design/UxFont.h"
#include "Design/UxLinkButton.h"
#include "Language/Lang.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace ShowInFinderLink {

UxLinkButton *make(const QString &path, QWidget *parent)
{
    auto *link = new UxLinkButton(
        L(u"Finder에서 보기"_s, u"Show in Finder"_s), uxFont(UxTextStyle::caption), uxAccent(), parent);
    link->setAccessibleDescription(path);
    // The handler keeps its own copy of the path. For "/a/b.txt" it opens "/a".
    QObject::connect(link, &QAbstractButton::clicked, link,
        [path] { QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath())); });
    return link;
}

} // namespace ShowInFinderLink

/*
 * Builds the whole group once, in the constructor: a title, then one row per item in the order
 * given, with no later update and nothing kept in fields. Qt parents own every widget.
 */
#include "Views/LeftInPlaceGroup.h"

#include "Design/UxColor.h"
#include "Design/UxElidedLabel.h"
#include "Design/UxFigLabel.h"
#include "Design/UxLabel.h"
#include "Design/UxLinkButton.h"
#include "Language/Format.h"
#include "Language/LeftoverWording.h"
#include "Views/ShowInFinderLink.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {
namespace Config {
constexpr int titleGap = 6;
constexpr int lineSpacing = 8;
// Applied above and below, with no spacing in the outer box, so neighbouring rows stand 5 + 5 = 10
// apart.
constexpr int linePaddingY = 5;
constexpr int textSpacing = 2;
} // namespace Config
} // namespace

LeftInPlaceGroup::LeftInPlaceGroup(const QList<Leftover> &items, const QString &home, QWidget *parent)
    : QWidget(parent)
{
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    auto *title = new UxFigLabel(LeftoverWording::leftInPlaceTitle().toUpper(), this);
    title->setContentsMargins(0, 0, 0, Config::titleGap);
    box->addWidget(title);
    // An empty list leaves the title standing alone.
    for (const Leftover &item : items) {
        auto *line = new QWidget(this);
        auto *row = new QHBoxLayout(line);
        row->setContentsMargins(0, Config::linePaddingY, 0, Config::linePaddingY);
        row->setSpacing(Config::lineSpacing);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(Config::textSpacing);
        auto *path = new UxElidedLabel(
            Format::tildePath(item.url, home), uxFont(UxTextStyle::callout), uxMuted(), Qt::ElideMiddle, line);
        // The label shortens the home folder and may cut the middle; the tooltip keeps the full
        // path.
        path->setToolTip(item.url);
        texts->addWidget(path);
        texts->addWidget(
            new UxLabel(LeftoverWording::leftInPlaceNote(item.kind), UxTextStyle::caption, uxFaint(), line));
        // Stretch 1 gives the texts the spare width, which pushes a link to the right edge.
        row->addLayout(texts, 1);
        if (item.kind.kind == LeftoverKind::Case::systemArea)
            row->addWidget(ShowInFinderLink::make(item.url, line), 0, Qt::AlignVCenter);
        box->addWidget(line);
    }
}

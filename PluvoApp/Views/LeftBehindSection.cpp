#include "Views/LeftBehindSection.h"

#include "Design/UxColor.h"
#include "Design/UxElidedLabel.h"
#include "Design/UxFigLabel.h"
#include "Design/UxLabel.h"
#include "Design/UxLinkButton.h"
#include "Design/UxMinorCardFrame.h"
#include "Language/Format.h"
#include "Language/LeftBehindWording.h"
#include "Views/ShowInFinderLink.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace LeftBehindSection {

namespace {

namespace Config {
constexpr int padding = 14;
constexpr int spacing = 6;
constexpr int rowSpacing = 8;
constexpr int rowTextSpacing = 2;
} // namespace Config

// The removed app's name where the report knows it, else its bundle's file name.
QString appName(const RemovalReport &report, const QString &bundle)
{
    for (const AppIdentity &app : report.removedApps) {
        if (app.url == bundle && !app.name.isEmpty())
            return app.name;
    }
    return bundle.section(u'/', -1).section(u".app"_s, 0, 0);
}

QWidget *makeRow(const LeftBehindItem &item, const QString &home)
{
    auto *row = new QWidget;
    row->setObjectName(item.path);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(Config::rowSpacing);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(Config::rowTextSpacing);
    auto *path = new UxElidedLabel(
        Format::tildePath(item.path, home), uxFont(UxTextStyle::callout), uxBody(), Qt::ElideMiddle, row);
    path->setToolTip(item.path);
    auto *reason = new UxLabel(LeftBehindWording::reason(item), UxTextStyle::caption, uxBody(), row);
    auto *next = new UxLabel(LeftBehindWording::next(item), UxTextStyle::caption, uxMuted(), row);
    texts->addWidget(path);
    for (UxLabel *label : {reason, next}) {
        label->setWordWrap(true);
        texts->addWidget(label);
    }
    line->addLayout(texts, 1);
    line->setAlignment(texts, Qt::AlignTop);
    if (LeftBehindWording::isInPlace(item)) {
        UxLinkButton *reveal = ShowInFinderLink::make(item.path, row);
        line->addWidget(reveal, 0, Qt::AlignTop);
    }
    row->setAccessibleName(path->fullText() + u", "_s + reason->text() + u". "_s + next->text());
    return row;
}

} // namespace

UxMinorCardFrame *make(const RemovalReport &report, const QString &home, QWidget *parent)
{
    if (report.leftBehind.isEmpty())
        return nullptr;
    auto *card = new UxMinorCardFrame(parent);
    card->setObjectName(u"leftBehind"_s);
    auto *stack = new QVBoxLayout(card);
    stack->setContentsMargins(Config::padding, Config::padding, Config::padding, Config::padding);
    stack->setSpacing(Config::spacing);
    const QString label = LeftBehindWording::label();
    stack->addWidget(new UxFigLabel(label.toUpper(), card));
    card->setAccessibleName(label);
    for (auto it = report.leftBehind.cbegin(); it != report.leftBehind.cend(); ++it) {
        auto *name = new UxLabel(appName(report, it.key()), UxTextStyle::headline, uxInk(), card);
        stack->addWidget(name);
        for (const LeftBehindItem &item : it.value())
            stack->addWidget(makeRow(item, home));
    }
    return card;
}

} // namespace LeftBehindSection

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
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

namespace LeftBehindSection {

namespace {

namespace Config {
constexpr int padding = 14;
constexpr int spacing = 6;
constexpr int rowSpacing = 8;
constexpr int rowTextSpacing = 2;
// Lines (an app's name or one of its items) laid out per turn of the event loop: a removal of
// a hundred apps leaves a few hundred, whose wrapped text would hold the window for frames.
constexpr int linesPerTurn = 8;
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

/// One line of the card: the name of a removed app, or one of the items it left.
struct Line {
    QString app;
    std::optional<LeftBehindItem> item;
};

/// Adds the card's lines in order, the first at once and the rest a few per turn of the event
/// loop. A widget made later would come last in the window's tab order, after the buttons below
/// the card; so the links of later lines are each put before a marker left where the first
/// lines ended, which keeps the order they would have had.
class LineFiller final : public QObject
{
public:
    LineFiller(UxMinorCardFrame *card, QVBoxLayout *stack, QList<Line> lines, QString home)
        : QObject(card)
        , m_card(card)
        , m_stack(stack)
        , m_lines(std::move(lines))
        , m_home(std::move(home))
    {
        addSome();
        if (m_next == m_lines.size()) {
            deleteLater();
            return;
        }
        m_end = new QWidget(card);
        m_end->setFocusPolicy(Qt::NoFocus);
        m_end->setVisible(false);
        m_timer.setInterval(0);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            addSome();
            if (m_next < m_lines.size())
                return;
            m_timer.stop();
            delete m_end;
            deleteLater();
        });
        m_timer.start();
    }

private:
    void addSome()
    {
        for (const qsizetype last = std::min(m_lines.size(), m_next + Config::linesPerTurn); m_next < last; ++m_next) {
            const Line &line = m_lines.at(m_next);
            QWidget *added = line.item ? makeRow(*line.item, m_home)
                                       : new UxLabel(line.app, UxTextStyle::headline, uxInk(), m_card);
            m_stack->addWidget(added);
            if (!m_end)
                continue;
            for (UxLinkButton *link : added->findChildren<UxLinkButton *>())
                QWidget::setTabOrder(m_end->previousInFocusChain(), link);
        }
    }

    UxMinorCardFrame *const m_card;
    QVBoxLayout *const m_stack;
    const QList<Line> m_lines;
    const QString m_home;
    qsizetype m_next = 0;
    QWidget *m_end = nullptr;
    QTimer m_timer;
};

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
    QList<Line> lines;
    for (auto it = report.leftBehind.cbegin(); it != report.leftBehind.cend(); ++it) {
        lines.append({.app = appName(report, it.key()), .item = std::nullopt});
        for (const LeftBehindItem &item : it.value())
            lines.append({.app = {}, .item = item});
    }
    new LineFiller(card, stack, std::move(lines), home);
    return card;
}

} // namespace LeftBehindSection

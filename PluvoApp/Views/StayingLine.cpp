/*
 * Builds a row with a path over a reason on the left and, when asked, widgets at the right end.
 * The constructor lays out the texts; excluded() makes the same row with a fixed reason and
 * decides whether offerInclusion() adds its link. That link goes in through addTrailing(), and its
 * click comes out later as inclusionRequested().
 */
#include "Views/StayingLine.h"

#include "Design/UxColor.h"
#include "Design/UxElidedLabel.h"
#include "Design/UxFont.h"
#include "Design/UxLabel.h"
#include "Design/UxLinkButton.h"
#include "Language/ExclusionWording.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
namespace Config {
constexpr int paddingY = 5;
constexpr int spacing = 8;
constexpr int textGap = 2;
} // namespace Config
} // namespace

StayingLine::StayingLine(const QString &path, const QString &shownPath, const QString &why, QWidget *parent)
    : QWidget(parent)
    , m_path(path)
    , m_why(why)
    , m_shownPath(shownPath)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, Config::paddingY, 0, Config::paddingY);
    row->setSpacing(Config::spacing);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(Config::textGap);
    auto *shown = new UxElidedLabel(shownPath, uxFont(UxTextStyle::callout), uxMuted(), Qt::ElideMiddle, this);
    shown->setToolTip(path);
    texts->addWidget(shown);
    texts->addWidget(new UxLabel(why, UxTextStyle::caption, uxFaint(), this));
    row->addLayout(texts, 1);
    setAccessibleName(shownPath + u", "_s + why);
}

void StayingLine::addTrailing(QWidget *widget)
{
    // The cast holds because the constructor installs a QHBoxLayout. Stretch 0 leaves the spare
    // width to the texts, which have 1.
    static_cast<QHBoxLayout *>(layout())->addWidget(widget, 0, Qt::AlignVCenter);
}

StayingLine *StayingLine::excluded(
    const QString &path, const QString &shownPath, const QStringList &excludedList, QWidget *parent)
{
    auto *line = new StayingLine(path, shownPath, ExclusionWording::stayNote(), parent);
    // Only an exact match counts: with "/a" on the list, "/a" gets the link and "/a/b" does not.
    if (excludedList.contains(path))
        line->offerInclusion();
    return line;
}

void StayingLine::offerInclusion()
{
    if (m_include)
        return;
    m_include = new UxLinkButton(ExclusionWording::includeAction(), uxFont(UxTextStyle::caption), uxAccent(), this);
    m_include->setAccessibleDescription(m_shownPath + u": "_s + ExclusionWording::includeDescription());
    connect(m_include, &QAbstractButton::clicked, this, [this] {
        // The path travels as a copy, and with the line as context the queued call is dropped if
        // the line is destroyed first.
        QMetaObject::invokeMethod(
            this, [this, path = m_path] { Q_EMIT inclusionRequested(path); }, Qt::QueuedConnection);
    });
    addTrailing(m_include);
}

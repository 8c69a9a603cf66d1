/*
 * Draws two exclusive segments on a shared track and turns a user's choice into `filterChosen`.
 * The bar does not record the choice itself: `m_showing` changes only in `setState()`, which the
 * owner calls with the filter and counts to show. That difference lets `choose()` tell a user's
 * toggle from one made by `setState()`.
 */
#include "Views/FilterBar.h"

#include "Design/UxAppearance.h"
#include "Design/UxColor.h"
#include "Language/Lang.h"
#include "Views/SegmentButton.h"
#include "Views/SortPicker.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace {
namespace Config {
constexpr int paddingX = 14;
constexpr int paddingY = 10;
constexpr qreal radius = 7;
constexpr qreal trackOpacity = 0.6;
constexpr int sortGap = 8;
} // namespace Config
} // namespace

FilterBar::FilterBar(QWidget *parent)
    : QWidget(parent)
    , m_all(new SegmentButton(this))
    , m_unused(new SegmentButton(this))
    , m_sort(new SortPicker(this))
    , m_group(new QButtonGroup(this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(Config::paddingX, Config::paddingY, Config::paddingX, Config::paddingY);
    layout->setSpacing(0);
    layout->addWidget(m_all);
    layout->addWidget(m_unused);
    layout->addSpacing(Config::sortGap);
    layout->addWidget(m_sort, 0, Qt::AlignVCenter);
    m_group->setExclusive(true);
    m_group->addButton(m_all);
    m_group->addButton(m_unused);
    // Toggling, not clicking: assistive technology checks a segment without a click, and the
    // choice must take effect the same way.
    connect(m_all, &QAbstractButton::toggled, this, [this](bool on) { choose(on, ListFilter::all); });
    connect(m_unused, &QAbstractButton::toggled, this, [this](bool on) { choose(on, ListFilter::unused); });
    // Gives both segments their text and checks one before the first real counts arrive.
    setState(ListFilter::all, 0, 0);
}

void FilterBar::setState(ListFilter filter, qint64 all, qint64 unused)
{
    m_all->setText(L(u"전체 "_s, u"All "_s) + QString::number(all));
    m_unused->setText(L(u"안 쓰는 앱 "_s, u"Unused "_s) + QString::number(unused));
    // Must come before `setChecked()`, which fires `toggled` at once: `choose()` then finds the
    // filter already showing and emits nothing, so the model's state is not echoed back as a
    // choice.
    m_showing = filter;
    (filter == ListFilter::all ? m_all : m_unused)->setChecked(true);
}

void FilterBar::choose(bool checked, ListFilter filter)
{
    // One switch toggles both buttons. Going from all to unused, the off toggle of "all" is
    // dropped here and only the on toggle of "unused" is emitted.
    if (checked && filter != m_showing)
        Q_EMIT filterChosen(filter);
}

bool FilterBar::event(QEvent *event)
{
    if (UxAppearance::isChange(event))
        update();
    return QWidget::event(event);
}

void FilterBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor track = uxLine().color();
    track.setAlphaF(Config::trackOpacity);
    painter.setPen(Qt::NoPen);
    painter.setBrush(track);
    // The track spans both segments and leaves out the sort picker beside them.
    const QRect segments = m_all->geometry().united(m_unused->geometry());
    painter.drawRoundedRect(QRectF(segments), Config::radius, Config::radius);
}

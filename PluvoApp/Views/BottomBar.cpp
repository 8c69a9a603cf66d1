/*
 * Lays out one row with the summary on the left and the spinner, activity text and remove button
 * on the right, then keeps it in step with the model. Every change goes through refresh(), whether
 * it comes from the model's changed signal or from setNotice(), so no state is patched piecemeal.
 * A press of the button is only passed on as removeRequested; the bar starts no removal itself.
 */
#include "Views/BottomBar.h"

#include "Design/UxAppearance.h"
#include "Design/UxButton.h"
#include "Design/UxColor.h"
#include "Design/UxLabel.h"
#include "Design/UxSpinner.h"
#include "Language/Format.h"
#include "Language/RemovalWording.h"
#include "Model/AppListModel.h"

#include <QHBoxLayout>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace {
namespace Config {
constexpr int horizontalPadding = 18;
constexpr int verticalPadding = 12;
constexpr int spacing = 14;
} // namespace Config
} // namespace

BottomBar::BottomBar(AppListModel *model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_summary(new UxLabel(QString(), UxTextStyle::body, uxInk(), this))
    , m_spinner(new UxSpinner(UxSpinner::Size::small, this))
    , m_activity(new UxLabel(QString(), UxTextStyle::callout, uxMuted(), this))
    , m_remove(new UxButton(UxButton::Style::accent, QString(), this))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(
        Config::horizontalPadding, Config::verticalPadding, Config::horizontalPadding, Config::verticalPadding);
    row->setSpacing(Config::spacing);
    row->addWidget(m_summary, 0, Qt::AlignVCenter);
    row->addStretch();
    row->addWidget(m_spinner, 0, Qt::AlignVCenter);
    row->addWidget(m_activity, 0, Qt::AlignVCenter);
    row->addWidget(m_remove, 0, Qt::AlignVCenter);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The button steps aside while the confirmation sheet asks; the bar keeps its shape.
    QSizePolicy keepPlace = m_remove->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    m_remove->setSizePolicy(keepPlace);

    connect(m_remove, &QAbstractButton::clicked, this, &BottomBar::removeRequested);
    connect(model, &AppListModel::changed, this, &BottomBar::refresh);
    refresh();
}

// The notice outlives model changes, since refresh() prefers it to the summary until this is
// called again with nullopt.
void BottomBar::setNotice(const std::optional<QString> &notice)
{
    m_notice = notice;
    refresh();
}

void BottomBar::refresh()
{
    // The model is held by a QPointer, so once it is destroyed the bar keeps its last texts and
    // reads nothing.
    if (!m_model)
        return;
    if (m_notice) {
        m_summary->setText(*m_notice);
        m_summary->setColor(uxDanger());
    } else {
        const AppListModel::Summary picked = m_model->selectedSummary();
        m_summary->setText(RemovalWording::pickedSummary(picked.apps, picked.bytes));
        m_summary->setColor(uxInk());
    }

    const bool removing = m_model->phase().kind == AppListModel::Phase::Case::removing;
    // Removing wins over scanning: during a removal the spinner turns without the activity text,
    // even if a scan is also under way.
    const bool scanning = !removing && m_model->isScanningSelection();
    m_spinner->setVisible(removing || scanning);
    // During a removal the visible text is hidden, so the spinner's accessible name is what tells
    // the two kinds of work apart.
    m_spinner->setAccessibleName(removing ? RemovalWording::movingToTrash() : RemovalWording::findingFiles());
    m_activity->setText(RemovalWording::findingFiles());
    m_activity->setVisible(scanning);

    m_remove->setText(RemovalWording::moveToTrash());
    m_remove->setEnabled(m_model->canRemove());
}

bool BottomBar::event(QEvent *event)
{
    // The bar's own colours are read at paint time, so a repaint is enough to pick up a new
    // appearance.
    if (UxAppearance::isChange(event))
        update();
    return QWidget::event(event);
}

void BottomBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), uxCard().color());
    // The divider lies over the top edge of the bar.
    painter.fillRect(QRect(0, 0, width(), 1), uxLine().color());
}

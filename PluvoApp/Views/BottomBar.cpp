/*
 * Shows the list model's state along the bottom of the list and passes a click on the removal
 * button on as a signal. The constructor, the model's changed signal and setNotice() all end in
 * refresh(), which rewrites every text and state from the model and the stored notice.
 */
#include "Views/BottomBar.h"

#include "Design/UxButton.h"
#include "Design/UxLabel.h"
#include "Design/UxSpinner.h"
#include "Language/Format.h"
#include "Language/RemovalWording.h"
#include "Model/AppListModel.h"

#include <QHBoxLayout>

using namespace Qt::StringLiterals;

BottomBar::BottomBar(AppListModel *model, QWidget *parent)
    : BarFrame(parent)
    , m_model(model)
    , m_summary(new UxLabel(QString(), UxTextStyle::body, uxInk(), this))
    , m_spinner(new UxSpinner(UxSpinner::Size::small, this))
    , m_activity(new UxLabel(QString(), UxTextStyle::callout, uxMuted(), this))
    , m_remove(new UxButton(UxButton::Style::accent, QString(), this))
{
    QHBoxLayout *row = this->row();
    row->addWidget(m_summary, 0, Qt::AlignVCenter);
    row->addStretch();
    row->addWidget(m_spinner, 0, Qt::AlignVCenter);
    row->addWidget(m_activity, 0, Qt::AlignVCenter);
    row->addWidget(m_remove, 0, Qt::AlignVCenter);
    // The button steps aside while the confirmation sheet asks; the bar keeps its shape.
    QSizePolicy keepPlace = m_remove->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    m_remove->setSizePolicy(keepPlace);

    connect(m_remove, &QAbstractButton::clicked, this, &BottomBar::removeRequested);
    connect(model, &AppListModel::changed, this, &BottomBar::refresh);
    refresh();
}

void BottomBar::setNotice(const std::optional<QString> &notice, Tone tone)
{
    m_notice = notice;
    m_tone = tone;
    refresh();
}

void BottomBar::refresh()
{
    // The pointer turns null when the model is destroyed; the bar then keeps what it last showed.
    if (!m_model)
        return;
    // A notice outlasts changes of the model: it stays until setNotice() replaces or empties it.
    if (m_notice) {
        m_summary->setText(*m_notice);
        m_summary->setColor(m_tone == Tone::warning ? uxDanger() : uxInk());
    } else {
        const AppListModel::Summary picked = m_model->selectedSummary();
        m_summary->setText(RemovalWording::pickedSummary(picked.apps, picked.bytes));
        m_summary->setColor(uxInk());
    }

    const bool removing = m_model->phase().kind == AppListModel::Phase::Case::removing;
    // A removal wins over a scan: with both under way the spinner turns, but the activity text
    // stays hidden.
    const bool scanning = !removing && m_model->isScanningSelection();
    m_spinner->setVisible(removing || scanning);
    // During a removal no text stands beside the spinner, so its accessible name has to say what
    // is going on.
    m_spinner->setAccessibleName(removing ? RemovalWording::movingToTrash() : RemovalWording::findingFiles());
    m_activity->setText(RemovalWording::findingFiles());
    m_activity->setVisible(scanning);

    m_remove->setText(RemovalWording::moveToTrash());
    m_remove->setEnabled(m_model->canRemove());
}

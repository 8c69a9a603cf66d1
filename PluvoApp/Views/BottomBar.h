#pragma once

#include "Views/BarFrame.h"

#include <QPointer>

#include <optional>

class AppListModel;
class UxButton;
class UxLabel;
class UxSpinner;

/// The bar along the bottom of the list: what is picked and how big it is (or a notice in its
/// place), what the model is busy with, and the one button that starts a removal.
class BottomBar final : public BarFrame
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BottomBar)

public:
    explicit BottomBar(AppListModel *model, QWidget *parent = nullptr);

    /// Whether a notice warns (a refusal, a failure) or only tells what was done.
    enum class Tone { warning, info };

    /// A message shown instead of the summary, a warning in the danger colour and anything else in
    /// the summary's own; empty to show the summary.
    void setNotice(const std::optional<QString> &notice, Tone tone = Tone::warning);
    const std::optional<QString> &notice() const { return m_notice; }

    /// Takes every text and state from the model again (also after a change of language).
    void refresh();

    UxLabel *summary() const { return m_summary; }
    UxSpinner *spinner() const { return m_spinner; }
    UxLabel *activity() const { return m_activity; }
    UxButton *removeButton() const { return m_remove; }

Q_SIGNALS:
    /// The user pressed Move to Trash.
    void removeRequested();

private:
    QPointer<AppListModel> m_model;
    std::optional<QString> m_notice;
    Tone m_tone = Tone::warning;
    UxLabel *m_summary;
    UxSpinner *m_spinner;
    UxLabel *m_activity;
    UxButton *m_remove;
};

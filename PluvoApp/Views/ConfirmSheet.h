#pragma once

#include "Records/RemovalPlan.h"
#include "Views/SheetView.h"

class UxButton;
class UxLabel;

/// The sheet shown before anything moves: one sentence of what will go to the Trash, the apps'
/// names, a reminder that the Trash gives items back, and Cancel (Escape) or Move to Trash (Return).
class ConfirmSheet final : public SheetView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ConfirmSheet)

public:
    explicit ConfirmSheet(const RemovalPlan &plan, QWidget *parent = nullptr);

    const RemovalPlan &plan() const { return m_plan; }

    UxLabel *headline() const { return m_headline; }
    UxLabel *names() const { return m_names; }
    UxLabel *note() const { return m_note; }
    /// That running helpers end and moved jobs stop; null when no app bundle moves.
    UxLabel *stops() const { return m_stops; }
    UxButton *cancelButton() const { return m_cancel; }
    UxButton *confirmButton() const { return m_confirm; }

Q_SIGNALS:
    /// The user chose Move to Trash.
    void confirmed();
    /// The user chose Cancel.
    void cancelled();

private:
    RemovalPlan m_plan;
    UxLabel *m_headline;
    UxLabel *m_names;
    UxLabel *m_note;
    UxLabel *m_stops = nullptr;
    UxButton *m_cancel;
    UxButton *m_confirm;
};

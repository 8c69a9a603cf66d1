#pragma once

#include "Records/PutBackReport.h"
#include "Records/RemovalReport.h"

#include <QUrl>
#include <QWidget>

class QBoxLayout;
class QScrollArea;
class UxButton;
class UxLabel;
class UxLinkButton;
class UxMinorCardFrame;

/// The screen after a removal: one sentence of what went to the Trash, every path that did not
/// with its reason (failed ones first, each revealable in the file manager), the card about the
/// free Trellow diagnosis, and "Remove more apps"; when the removal was journaled, "Put back" and
/// then what putting back did.
class ResultView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ResultView)

public:
    /// `home` is the user's home folder, written as "~" in the paths shown.
    ResultView(const RemovalReport &report, qint64 bytes, const QString &home, QWidget *parent = nullptr);

    /// The diagnosis page in the current language.
    static QUrl trellowUrl();

    UxLabel *headline() const { return m_headline; }
    /// Null when nothing went to the Trash.
    UxLabel *trashNote() const { return m_trashNote; }
    /// What of the removed apps was running and was stopped; absent when nothing was.
    UxLabel *stoppedNote() const { return m_stoppedNote; }
    /// Null when every path went to the Trash.
    UxMinorCardFrame *problems() const { return m_problems; }
    /// Null when the removed apps left nothing on disk worth telling.
    UxMinorCardFrame *leftBehind() const { return m_leftBehind; }
    UxLinkButton *trellowLink() const { return m_trellowLink; }
    UxButton *againButton() const { return m_again; }

    /// Says what the removal was in other words, as after a reset.
    void setHeadline(const QString &text);
    /// Offers "Put back" beside "Remove more apps", for a removal whose journal was written; does
    /// nothing when no item of the report has a known place in the Trash.
    void offerPutBack();
    /// Shows what putting back did, below the headline, and retires the "Put back" button.
    void showPutBack(const PutBackReport &report);

    /// Gives keyboard focus to the outcome, whose name is the sentence that tells it.
    void focusOutcome();
    QScrollArea *outcomeArea() const { return m_scroll; }

    /// Null until offered, and after the outcome is shown.
    UxButton *putBackButton() const { return m_putBack; }
    /// Null until the outcome is shown.
    UxLabel *putBackHeadline() const { return m_putBackHeadline; }
    /// Null unless something was not put back.
    UxMinorCardFrame *putBackProblems() const { return m_putBackProblems; }

Q_SIGNALS:
    /// The user wants to remove more apps: the window reloads the list.
    void removeMoreApps();
    /// The user wants this removal put back: the window puts it back and calls showPutBack().
    void putBackRequested();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    struct ProblemRow {
        QString path;
        QString text;
        bool showInFinder = false;
    };

    UxMinorCardFrame *makeProblems(const RemovalReport &report);
    UxMinorCardFrame *makeProblemCard(const QString &label, const QList<ProblemRow> &rows);
    QWidget *makeProblemRow(const ProblemRow &problem);
    QWidget *makeTrellowBlock();

    QString m_home;
    bool m_canPutBack = false;
    bool m_stoppedSomething = false;
    QScrollArea *m_scroll = nullptr;
    QBoxLayout *m_stack = nullptr;
    QBoxLayout *m_buttons = nullptr;
    UxLabel *m_headline = nullptr;
    UxLabel *m_trashNote = nullptr;
    UxLabel *m_stoppedNote = nullptr;
    UxMinorCardFrame *m_problems = nullptr;
    UxMinorCardFrame *m_leftBehind = nullptr;
    UxLinkButton *m_trellowLink = nullptr;
    UxButton *m_again = nullptr;
    UxButton *m_putBack = nullptr;
    UxLabel *m_putBackHeadline = nullptr;
    UxMinorCardFrame *m_putBackProblems = nullptr;
};

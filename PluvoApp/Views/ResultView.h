#pragma once

#include "Records/RemovalReport.h"

#include <QUrl>
#include <QWidget>

class UxButton;
class UxLabel;
class UxLinkButton;
class UxMinorCardFrame;

/// The screen after a removal: one sentence of what went to the Trash, every path that did not
/// with its reason (failed ones first, each revealable in the file manager), the card about the
/// free Trellow diagnosis, and "Remove more apps".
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
    /// Null when every path went to the Trash.
    UxMinorCardFrame *problems() const { return m_problems; }
    UxLinkButton *trellowLink() const { return m_trellowLink; }
    UxButton *againButton() const { return m_again; }

Q_SIGNALS:
    /// The user wants to remove more apps: the window reloads the list.
    void removeMoreApps();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    UxMinorCardFrame *makeProblems(const RemovalReport &report, const QString &home);
    QWidget *makeProblemRow(const QString &path, const QString &home, const QString &text, bool showInFinder);
    QWidget *makeTrellowBlock();

    UxLabel *m_headline = nullptr;
    UxLabel *m_trashNote = nullptr;
    UxMinorCardFrame *m_problems = nullptr;
    UxLinkButton *m_trellowLink = nullptr;
    UxButton *m_again = nullptr;
};

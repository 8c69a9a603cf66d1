#pragma once

#include <QStringList>
#include <QWidget>

class UxLinkButton;

/// One item that stays where it is, in a pane or sheet that lists what could move: the path with
/// the home folder as "~" (the full path as its tooltip) and, under it, why it stays. It has no
/// box to tick; a screen reader reads the path and the reason together. An item on the list of
/// items never to offer can have an "Offer again" link.
class StayingLine final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StayingLine)

public:
    StayingLine(const QString &path, const QString &shownPath, const QString &why, QWidget *parent = nullptr);
    /// The line of an item that stays because it is never to be offered (`excludedList` holds it or
    /// a folder it lies in), with "Offer again" when the list holds the item itself: one inside an
    /// excluded folder stays with the folder.
    static StayingLine *excluded(
        const QString &path, const QString &shownPath, const QStringList &excludedList, QWidget *parent);

    const QString &path() const { return m_path; }
    const QString &why() const { return m_why; }
    /// Puts `widget` (a link, say) at the line's right end.
    void addTrailing(QWidget *widget);
    /// Adds the "Offer again" link; `inclusionRequested` follows its click on the next turn of the
    /// event loop, since what it changes may rebuild the pane the line is in.
    void offerInclusion();
    /// The "Offer again" link, or null.
    UxLinkButton *includeLink() const { return m_include; }

Q_SIGNALS:
    void inclusionRequested(const QString &path);

private:
    QString m_path;
    QString m_why;
    QString m_shownPath;
    UxLinkButton *m_include = nullptr;
};

#pragma once

#include <QTranslator>

/// The localized names of Qt's own accessible actions ("Press", "Toggle", "SetFocus",
/// "ShowMenu"…) in the interface language, so that a screen reader says every action of the
/// window in one language: the app's own actions are named in it already. Installed once, at
/// start, after the language is chosen; in English it changes nothing.
class ActionWords final : public QTranslator
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ActionWords)

public:
    explicit ActionWords(QObject *parent = nullptr);

    /// Installs one on the application while the language is Korean.
    static void install(QObject *owner);

    bool isEmpty() const override;
    QString translate(const char *context, const char *sourceText, const char *disambiguation, int n) const override;
};

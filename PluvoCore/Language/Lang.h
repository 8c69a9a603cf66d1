#pragma once

#include <QString>
#include <QStringList>

#include <optional>

/// The interface language, decided once at launch and read by every text as it is built.
class Lang final
{
public:
    enum Case : quint8 { ko, en };

    constexpr Lang(Case value)
        : m_case(value)
    { }

    static std::optional<Lang> fromRawValue(const QString &raw);
    QString rawValue() const;

    /// The process-wide language; `ko` until the application entry sets it.
    static Lang current();
    static void setCurrent(Lang lang);

    /// `override` wins when it is exactly "ko" or "en"; otherwise any preferred tag starting with "ko" gives Korean.
    static Lang resolve(const QStringList &preferred, const std::optional<QString> &override);

    friend bool operator==(Lang, Lang) = default;

private:
    Case m_case;
};

/// The Korean or the English text, whichever `Lang::current()` asks for.
QString L(const QString &ko, const QString &en);

/// "1 app", "0 apps", "3 apps": English count phrases.
QString countEn(qint64 count, const QString &singular, const QString &plural);

/*
 * Decides from spelling alone whether a name is distinctive enough to tie an item to an app, and
 * what a label or the rest of a name stands for. Text is reduced in two ways: compact() runs all
 * letters and digits together, while wordsOf() splits at separators and at capitals that follow a
 * small letter. The results are looked up in fixed word sets, where mostly the first word decides.
 * Both reductions fold case, so entries in the sets must be in folded form. The sets are built on
 * first use and only read afterwards.
 */
#include "Leftovers/ClaimWords.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

namespace Config {

// Compared with the compacted length, so spaces and punctuation do not help a short name over the
// limit.
constexpr qsizetype minimumLetters = 4;

// Everyday words that apps of many makers are named after, or that makers put in their names.
const QSet<QString> &commonWords()
{
    // Looked up with the compacted name, so an entry must be free of separators; one shorter than
    // minimumLetters would have no effect, because the length test comes first.
    static const QSet<QString> words {u"about"_s, u"account"_s, u"agent"_s, u"album"_s, u"apps"_s, u"application"_s,
        u"applications"_s, u"archive"_s, u"audio"_s, u"backup"_s, u"backups"_s, u"beta"_s, u"board"_s, u"book"_s,
        u"books"_s, u"browser"_s, u"cache"_s, u"caches"_s, u"calendar"_s, u"camera"_s, u"capture"_s, u"chat"_s,
        u"clean"_s, u"cleaner"_s, u"client"_s, u"clock"_s, u"cloud"_s, u"code"_s, u"common"_s, u"config"_s,
        u"connect"_s, u"console"_s, u"contacts"_s, u"converter"_s, u"data"_s, u"design"_s, u"desktop"_s, u"disk"_s,
        u"docs"_s, u"document"_s, u"documents"_s, u"download"_s, u"downloads"_s, u"draw"_s, u"drive"_s, u"editor"_s,
        u"files"_s, u"finder"_s, u"free"_s, u"game"_s, u"games"_s, u"helper"_s, u"home"_s, u"image"_s, u"images"_s,
        u"labs"_s, u"launcher"_s, u"library"_s, u"lite"_s, u"logs"_s, u"mail"_s, u"manager"_s, u"maps"_s, u"media"_s,
        u"messages"_s, u"mobile"_s, u"monitor"_s, u"movie"_s, u"movies"_s, u"music"_s, u"news"_s, u"note"_s, u"notes"_s,
        u"office"_s, u"online"_s, u"paint"_s, u"photo"_s, u"photos"_s, u"play"_s, u"player"_s, u"plus"_s, u"preview"_s,
        u"reader"_s, u"recorder"_s, u"reminders"_s, u"remote"_s, u"scanner"_s, u"screen"_s, u"search"_s, u"server"_s,
        u"service"_s, u"settings"_s, u"setup"_s, u"shared"_s, u"sketch"_s, u"soft"_s, u"software"_s, u"sound"_s,
        u"stocks"_s, u"studio"_s, u"support"_s, u"sync"_s, u"system"_s, u"systems"_s, u"tech"_s, u"terminal"_s,
        u"text"_s, u"timer"_s, u"tools"_s, u"translate"_s, u"updater"_s, u"utilities"_s, u"utility"_s, u"video"_s,
        u"viewer"_s, u"voice"_s, u"wallet"_s, u"weather"_s, u"writer"_s};
    return words;
}

// Parts of a product that an identifier's label may name beside its apps.
const QSet<QString> &componentWords()
{
    // Compared with the first word from wordsOf(), so "CrashReporter" is found through "crash",
    // and the entry "crashreporter" serves the spelling without an inner capital.
    static const QSet<QString> words {u"agent"_s, u"analytics"_s, u"cache"_s, u"caches"_s, u"common"_s, u"core"_s,
        u"crash"_s, u"crashreporter"_s, u"daemon"_s, u"data"_s, u"extension"_s, u"extensions"_s, u"framework"_s,
        u"frameworks"_s, u"group"_s, u"groups"_s, u"helper"_s, u"helpers"_s, u"install"_s, u"installer"_s,
        u"launcher"_s, u"license"_s, u"licensing"_s, u"login"_s, u"plugin"_s, u"plugins"_s, u"prefs"_s,
        u"preferences"_s, u"service"_s, u"services"_s, u"settings"_s, u"share"_s, u"shared"_s, u"support"_s, u"sync"_s,
        u"telemetry"_s, u"update"_s, u"updater"_s, u"updates"_s, u"xpc"_s};
    return words;
}

// What apps put after their own name in the names of their files and folders.
const QSet<QString> &continuationWords()
{
    // No length limit applies to this set, so short entries such as "db" and "cli" do count.
    static const QSet<QString> words {u"backup"_s, u"backups"_s, u"cache"_s, u"caches"_s, u"cli"_s, u"config"_s,
        u"crash"_s, u"crashes"_s, u"data"_s, u"database"_s, u"db"_s, u"downloads"_s, u"extensions"_s, u"files"_s,
        u"helper"_s, u"history"_s, u"library"_s, u"log"_s, u"logs"_s, u"plugins"_s, u"preferences"_s, u"prefs"_s,
        u"profile"_s, u"profiles"_s, u"recovery"_s, u"reports"_s, u"resources"_s, u"session"_s, u"sessions"_s,
        u"settings"_s, u"state"_s, u"storage"_s, u"support"_s, u"temp"_s, u"tmp"_s, u"updater"_s, u"updates"_s};
    return words;
}

// The words makers add to an app's identifier or name for another edition of it.
const QSet<QString> &editionWords()
{
    static const QSet<QString> words {u"appstore"_s, u"beta"_s, u"canary"_s, u"classic"_s, u"dev"_s, u"edu"_s,
        u"enterprise"_s, u"express"_s, u"free"_s, u"insider"_s, u"legacy"_s, u"lite"_s, u"mas"_s, u"nightly"_s,
        u"plus"_s, u"premium"_s, u"preview"_s, u"pro"_s, u"setapp"_s, u"trial"_s, u"ultimate"_s};
    return words;
}

} // namespace Config

// "browser-support" → browser, support; "LoginHelper" → Login, Helper.
QStringList wordsOf(const QString &label)
{
    QStringList words;
    QString word;
    for (qsizetype i = 0; i < label.size(); ++i) {
        const QChar c = label.at(i);
        // Only a capital right after a small letter opens a word. A run of capitals stays whole,
        // so "XPCService" gives the single word "xpcservice", and digits do not split either.
        const bool startsWord = c.isUpper() && i > 0 && label.at(i - 1).isLower();
        if (!c.isLetterOrNumber() || startsWord) {
            // Skips the empty word that a leading separator or two separators in a row would
            // otherwise add.
            if (!word.isEmpty())
                words.append(word.toCaseFolded());
            word.clear();
        }
        // A separator is dropped, but a capital that opened a word must still be stored as its
        // first letter.
        if (c.isLetterOrNumber())
            word.append(c);
    }
    // The loop stores a word only when the next one begins, so the last one is added here.
    if (!word.isEmpty())
        words.append(word.toCaseFolded());
    return words;
}

} // namespace

namespace ClaimWords {

QString compact(const QString &text)
{
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        if (c.isLetterOrNumber())
            result.append(c);
    }
    return result.toCaseFolded();
}

bool carriesClaim(const QString &name)
{
    const QString letters = compact(name);
    if (letters.size() < Config::minimumLetters)
        return false;
    // Several words pass even if each is an everyday one: "Chat" fails, "Chat Studio" passes. The
    // word count needs the original name, since compact() has removed the boundaries.
    return wordsOf(name).size() > 1 || !Config::commonWords().contains(letters);
}

bool namesComponent(const QString &label)
{
    const QStringList words = wordsOf(label);
    // The emptiness test guards first(): a label without letters or digits yields no words.
    return !words.isEmpty() && Config::componentWords().contains(words.first());
}

// Only the first word counts and it must match whole: "pro" and ".pro.helper" are editions,
// "professional" and an empty rest are not.
bool namesEdition(QStringView rest)
{
    const QStringList words = wordsOf(rest.toString());
    return !words.isEmpty() && Config::editionWords().contains(words.first());
}

bool continuesName(QStringView rest)
{
    // Needs at least one dot followed by digits, so "2.0" and "v1.2.3" match but "2" does not, as
    // a bare number may name another product. There is no end anchor, so "2.0 beta" matches too.
    // The version must stand at the very start of `rest`.
    static const QRegularExpression version(u"^[vV]?\\d+(\\.\\d+)+"_s);
    const QString text = rest.toString();
    // An empty rest means that the item bears the app's name and nothing more, which counts as
    // belonging to it.
    if (text.isEmpty() || version.match(text).hasMatch())
        return true;
    const QStringList words = wordsOf(text);
    // Later words are not looked at: "Log.txt" passes through "log", while "Cleaner" and "Pro" are
    // not in the set and fail.
    return !words.isEmpty() && Config::continuationWords().contains(words.first());
}

} // namespace ClaimWords

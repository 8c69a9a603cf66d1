/*
 * Checks which paths the safety guard lets through, where an empty verdict means accepted and a
 * value names the reason for refusal. checkLeftover() is tried on a real temporary tree with
 * links, and checkApp() on bundle paths. The sample Mac and a folder outside it share one
 * temporary directory, so tests can build links that leave the tree. Paths are judged after "."
 * and ".." are worked out, so a detour cannot hide where a path ends up.
 */
#include "Removal/SafetyGuard.h"

#include "Leftovers/LeftoverFinder.h"
#include "SampleFiles.h"
#include "SampleMac.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using Verdict = std::optional<SafetyRejection>;

// One path and the verdict expected for it; std::nullopt means the guard accepts the path.
struct Case {
    QString path;
    Verdict verdict;
};

class SafetyGuardTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    // The sample Mac gets a subfolder of its own, which leaves room beside it for `outside`. Both
    // members need `dir` to be built first.
    SampleMac mac {dir.path() + u"/mac"_s};
    // The canonical path is used because a temporary folder may itself be reached through a link,
    // and only links made by a test should play a part here.
    QString outside = made(QDir(dir.path()).canonicalPath() + u"/elsewhere"_s);

    static QString made(const QString &folder)
    {
        SampleFiles::makeFolder(folder);
        return folder;
    }
    /// A link whose target is used exactly as given, also outside the sample tree.
    QString link(const QString &path, const QString &target) const
    {
        // Only the place of the link is mapped into the sample tree. The target may be relative or
        // outside the tree and must stay as written.
        const QString real = mac.path(path);
        SampleFiles::makeSymlink(real, target);
        return real;
    }

    SafetyGuard guard() const { return SafetyGuard(mac.home(), mac.systemRoot()); }

    void expectLeftovers(const SafetyGuard &guard, const QList<Case> &cases) const
    {
        // The path is printed on failure, since the line number is the same for every case.
        for (const Case &c : cases)
            EXPECT_EQ(guard.checkLeftover(c.path), c.verdict) << qPrintable(c.path);
    }
};

} // namespace

TEST_F(SafetyGuardTest, LeftoverRulesOnARealTree)
{
    const QString editorCache = mac.userFolder(u"Caches"_s, u"com.example.editor"_s);
    const QString byHostFile = mac.userFile(u"Preferences/ByHost"_s, SampleMac::byHostName(u"com.example.editor"_s));
    // Sits two levels below Application Support. Its parent could be a leftover, but a folder
    // inside that one is refused.
    const QString deep = mac.folder(u"~/Library/Application Support/Editor/Backups"_s);
    const QString keychain = mac.file(u"~/Library/Keychains/login.keychain-db"_s);
    const QString iCloudDocs = mac.folder(u"~/Library/Mobile Documents"_s);
    // Shares its first letters with the protected Keychains folder. It must be refused as
    // outsideAllowedRoots, not protectedPath, which shows that whole folder names are compared and
    // not mere prefixes.
    const QString nextToKeychains = mac.file(u"~/Library/Keychains-old"_s);
    const QString daemon = mac.systemFile(u"LaunchDaemons"_s, u"com.example.editor.helper.plist"_s);
    const QString document = mac.file(u"~/Documents/notes.txt"_s);
    const QString tmpFile = outside + u"/scratch.txt"_s;

    // A path need not exist to be accepted. Detours are resolved first:
    // "Caches/com.example.editor/../../Keychains/login.keychain-db" becomes
    // "Keychains/login.keychain-db" and is protected, while "Caches/../Caches" becomes the
    // location itself. Protected folders get their own reason, although they also lie outside the
    // allowed locations.
    expectLeftovers(guard(),
        {
            {editorCache, std::nullopt},
            {byHostFile, std::nullopt},
            {mac.userLibrary(u"Caches/com.example.not-there-yet"_s), std::nullopt},
            {mac.userLibrary(u"Caches/../Caches/./com.example.editor"_s), std::nullopt},
            {mac.userLibrary(u"Caches/com.example.editor/"_s), std::nullopt},
            {deep, SafetyRejection::outsideAllowedRoots},
            {keychain, SafetyRejection::protectedPath},
            {mac.userLibrary(u"Keychains"_s), SafetyRejection::protectedPath},
            {iCloudDocs, SafetyRejection::protectedPath},
            {iCloudDocs + u"/com~apple~TextEdit"_s, SafetyRejection::protectedPath},
            {mac.userLibrary(u"Caches/com.example.editor/../../Keychains/login.keychain-db"_s),
                SafetyRejection::protectedPath},
            {nextToKeychains, SafetyRejection::outsideAllowedRoots},
            {mac.userLibrary(), SafetyRejection::outsideAllowedRoots},
            {mac.userLibrary(u"Caches/../Caches"_s), SafetyRejection::isLocationItself},
            {daemon, SafetyRejection::outsideAllowedRoots},
            {document, SafetyRejection::outsideAllowedRoots},
            {tmpFile, SafetyRejection::outsideAllowedRoots},
            {u"/"_s, SafetyRejection::outsideAllowedRoots},
        });
}

TEST_F(SafetyGuardTest, EveryRootFolderItselfIsRefused)
{
    // The list comes from the finder itself, so a location added there is tested here too. Each
    // one must refuse its own folder but accept an item directly inside it, or the finder would
    // offer things the guard rejects.
    for (const QString &location : LeftoverFinder::userLocations()) {
        const QString root = mac.folder(mac.userLibrary(location));
        EXPECT_EQ(guard().checkLeftover(root), SafetyRejection::isLocationItself) << qPrintable(location);
        EXPECT_EQ(guard().checkLeftover(root + u"/item"_s), std::nullopt) << qPrintable(location);
    }
}

TEST_F(SafetyGuardTest, SymbolicLinksThatLeadElsewhereAreRefused)
{
    const QString applications = mac.folder(u"/Applications"_s);
    // Accepted on its own in the last case, yet refused when reached through a link, even a
    // relative one from the same folder.
    const QString sibling = mac.userFolder(u"Caches"_s, u"com.example.real"_s);
    const QString movedLogs = made(outside + u"/Logs"_s);
    made(movedLogs + u"/com.example.editor"_s);

    // Dangling and looping links have no final target to compare, and they are refused with the
    // same reason as links that lead outside.
    expectLeftovers(guard(),
        {
            {link(u"~/Library/Caches/com.example.apps"_s, applications), SafetyRejection::symlinkEscapes},
            {link(u"~/Library/Caches/com.example.outside"_s, outside), SafetyRejection::symlinkEscapes},
            {link(u"~/Library/Caches/com.example.alias"_s, sibling), SafetyRejection::symlinkEscapes},
            {link(u"~/Library/Caches/com.example.relative"_s, u"com.example.real"_s), SafetyRejection::symlinkEscapes},
            {link(u"~/Library/Caches/com.example.dangling"_s, outside + u"/gone"_s), SafetyRejection::symlinkEscapes},
            {link(u"~/Library/Caches/com.example.loop"_s, u"com.example.loop"_s), SafetyRejection::symlinkEscapes},
            {sibling, std::nullopt},
        });

    // Now the location itself is a link, so items below it escape although they are not links, and
    // this holds for a missing item too. The location keeps the verdict isLocationItself, so that
    // rule comes before the one for links.
    link(u"~/Library/Logs"_s, movedLogs);
    expectLeftovers(guard(),
        {
            {mac.userLibrary(u"Logs/com.example.editor"_s), SafetyRejection::symlinkEscapes},
            {mac.userLibrary(u"Logs/com.example.missing"_s), SafetyRejection::symlinkEscapes},
            {mac.userLibrary(u"Logs"_s), SafetyRejection::isLocationItself},
        });
}

TEST_F(SafetyGuardTest, HomeReachedThroughASymbolicLinkStillAccepts)
{
    const QString realHome = mac.home();
    const QString cache = mac.userFolder(u"Caches"_s, u"com.example.editor"_s);
    const QString linkedHome = outside + u"/home-link"_s;
    SampleFiles::makeSymlink(linkedHome, realHome);
    // The extra "/./" checks that the home is tidied: home() has to return the plain path, still
    // spelled through the link, while resolvedHome() follows it.
    const SafetyGuard linked(linkedHome + u"/./"_s, mac.systemRoot());

    EXPECT_EQ(linked.home(), linkedHome);
    EXPECT_EQ(linked.resolvedHome(), realHome);
    // A link at the home folder is no escape, because items are compared with the resolved home.
    // Only links below it count.
    expectLeftovers(linked,
        {
            {linkedHome + u"/Library/Caches/com.example.editor"_s, std::nullopt},
            {linkedHome + u"/Library/Caches/com.example.missing"_s, std::nullopt},
            {linkedHome + u"/Library/Caches"_s, SafetyRejection::isLocationItself},
            // The rules are built from the home as given, so the real spelling is not a leftover of it.
            {cache, SafetyRejection::outsideAllowedRoots},
        });
}

TEST_F(SafetyGuardTest, ApplicationRules)
{
    // An app may sit in a subfolder, but not inside another bundle, and the suffix must be ".app"
    // in lower case. The last case contains "Volumes" but starts at /System, so it counts as a
    // system app and not as a disk image.
    const QList<Case> cases {
        {mac.path(u"/Applications/Editor.app"_s), std::nullopt},
        {mac.path(u"/Applications/Tools/Editor.app"_s), std::nullopt},
        {mac.home() + u"/Applications/Editor.app"_s, std::nullopt},
        {mac.path(u"/Applications/Editor.APP"_s), SafetyRejection::outsideAllowedRoots},
        {mac.path(u"/Applications/Editor"_s), SafetyRejection::outsideAllowedRoots},
        {mac.path(u"/Applications/Suite.app/Contents/Helpers/Helper.app"_s), SafetyRejection::outsideAllowedRoots},
        {mac.path(u"/Applications/Suite.app/Contents/Library/LoginItems/Launcher.app"_s),
            SafetyRejection::outsideAllowedRoots},
        {mac.path(u"/System/Applications/Calculator.app"_s), SafetyRejection::systemApp},
        {mac.path(u"/Applications/../System/Applications/Calculator.app"_s), SafetyRejection::systemApp},
        {mac.path(u"/Volumes/Installer/Editor.app"_s), SafetyRejection::diskImage},
        {mac.path(u"/System/Volumes/Data/Applications/Editor.app"_s), SafetyRejection::systemApp},
    };
    for (const Case &c : cases)
        EXPECT_EQ(guard().checkApp(c.path), c.verdict) << qPrintable(c.path);
}

TEST(SafetyGuard, DefaultRootUsesTheMacLocations)
{
    // Uses no sample tree: the verdicts must hold for the plain locations of a Mac, even if
    // neither the home nor the apps exist on the machine running the test.
    const SafetyGuard guard(u"/Users/ana"_s, SystemRoot());
    EXPECT_EQ(guard.checkApp(u"/System/Applications/Mail.app"_s), SafetyRejection::systemApp);
    EXPECT_EQ(guard.checkApp(u"/Volumes/Setup/Editor.app"_s), SafetyRejection::diskImage);
    EXPECT_EQ(guard.checkApp(u"/Applications/Editor.app"_s), std::nullopt);
    EXPECT_EQ(guard.checkLeftover(u"/Users/ana/Library/Caches/com.example.editor"_s), std::nullopt);
    // Same folder and name as the case above, but in the system-wide Library, which is not a place
    // for leftovers.
    EXPECT_EQ(guard.checkLeftover(u"/Library/Caches/com.example.editor"_s), SafetyRejection::outsideAllowedRoots);
}

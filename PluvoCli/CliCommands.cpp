/*
 * Holds the table of subcommands and looks them up by name. An entry joins the text shown to the
 * user, the options and operands accepted, and the function to run. The synopsis is plain text
 * apart from the option sets, so a new option has to be added to both.
 */
#include "CliCommands.h"

#include "CheckCommand.h"
#include "ExcludeCommand.h"
#include "ListCommand.h"
#include "OrphansCommand.h"
#include "ProtectCommand.h"
#include "RemoveCommand.h"
#include "ResetCommand.h"
#include "ScanCommand.h"
#include "UndoCommand.h"

using namespace Qt::StringLiterals;

namespace CliCommands {

const QList<CliCommand> &all()
{
    using enum CliCommand::Operands;
    // Built on the first call and kept until the program ends, so references to it and pointers
    // from find() stay valid. Entries are filled by position, in the order of CliCommand's fields.
    // "orphans" has optional operands because its plain form takes none and its --remove form
    // takes identifiers.
    static const QList<CliCommand> table {
        {u"list"_s, u"[--unused] [--sizes] [--sort name|size|last-used] [--json]"_s,
            {u"unused"_s, u"sizes"_s, u"json"_s}, {u"sort"_s}, none, &runList},
        {u"scan"_s, u"[--no-containers] [--sizes] [--json] APP..."_s, {u"no-containers"_s, u"sizes"_s, u"json"_s}, {},
            required, &runScan},
        {u"remove"_s,
            u"[--dry-run] [--yes|-y] [--keep-app] [--exclude PATH]... [--no-name-matches]\n"
            u"[--related] [--no-containers] [--json] APP..."_s,
            {u"dry-run"_s, u"yes"_s, u"keep-app"_s, u"no-name-matches"_s, u"related"_s, u"no-containers"_s, u"json"_s},
            {u"exclude"_s}, required, &runRemove},
        {u"reset"_s, u"[--dry-run] [--yes|-y] [--json] APP..."_s, {u"dry-run"_s, u"yes"_s, u"json"_s}, {}, required,
            &runReset},
        {u"check"_s, u"[--app] [--json] PATH..."_s, {u"app"_s, u"json"_s}, {}, required, &runCheck},
        {u"undo"_s, u"[--list] [--json]"_s, {u"list"_s, u"json"_s}, {}, none, &runUndo},
        {u"orphans"_s, u"[--sizes] [--json]\n--remove [--dry-run] [--yes|-y] [--json] IDENTIFIER..."_s,
            {u"remove"_s, u"dry-run"_s, u"yes"_s, u"sizes"_s, u"json"_s}, {}, optional, &runOrphans},
        {u"protect"_s, u"APP..."_s, {}, {}, required, &runProtect},
        {u"unprotect"_s, u"APP..."_s, {}, {}, required, &runUnprotect},
        {u"protected"_s, u"[--json]"_s, {u"json"_s}, {}, none, &runProtected},
        {u"exclude"_s, u"PATH..."_s, {}, {}, required, &runExclude},
        {u"include"_s, u"PATH..."_s, {}, {}, required, &runInclude},
        {u"excluded"_s, u"[--json]"_s, {u"json"_s}, {}, none, &runExcluded},
    };
    return table;
}

// Compares the whole name with regard to case: "List" or "lis" does not find "list". An unknown
// name gives null, which callers must test for.
const CliCommand *find(const QString &name)
{
    for (const CliCommand &command : all()) {
        if (command.name == name)
            return &command;
    }
    return nullptr;
}

} // namespace CliCommands

/*
 * Returns the program name and version as one fixed string.
 */
#include "CliVersion.h"

QString cliVersionLine()
{
    return QStringLiteral("pluvo-cli 0.1.0");
}

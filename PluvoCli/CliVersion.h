#pragma once

#include <QString>

/// The version line that `pluvo-cli --version` prints.
QString cliVersionLine();

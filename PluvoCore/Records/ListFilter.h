#pragma once

/// Which rows the list shows when no search text is entered.
enum class ListFilter { unused, all };

#pragma once

/// The order of the list's rows: by name (the catalog's order), by size (largest first) or by
/// last use (oldest first).
enum class ListSort { name, size, lastUsed };

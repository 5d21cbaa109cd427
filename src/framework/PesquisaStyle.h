#pragma once

namespace framework {

// A search dialog shows the list only, or the list under its search panel.
enum class pgStyle { pgSingle, pgWordSearch };

}  // namespace framework

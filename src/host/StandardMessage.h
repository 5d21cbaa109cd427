#pragma once

#include <functional>
#include <string>

namespace host {

// The standard message window: text, font size in points, alarm sound. It
// blocks until the operator closes it and runs on the user-interface thread
// only; workers reach it through the UI hand-over.
using StandardMessageWindow =
    std::function<void(const std::string& text, int fontSize, bool sound)>;

// The user-interface layer installs the real window; until then a message is
// written to standard error so that nothing is lost in a headless process.
void installStandardMessageWindow(StandardMessageWindow window);
void exibirMensagemPadrao(const std::string& text, int fontSize, bool sound);

}  // namespace host

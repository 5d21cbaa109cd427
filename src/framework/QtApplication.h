#pragma once

class QApplication;

namespace framework {

// The process's QApplication; the library creates one when the host has none,
// as the original library ran inside the host's application object.
QApplication& ensureApplication();

}  // namespace framework

#pragma once

namespace plugin {

// Closing with labels still to print asks the operator whether to wait for
// them, keep them for the next start, or cancel them; it never blocks
// without saying why. Returns once no label job runs. The user-interface
// thread keeps handling events meanwhile, so a job waiting on a step handed
// over to it (a message window, a status bar) can finish. Labels kept stay
// queued in the print journal and are offered again at the next start.
void aguardarTrabalhosEtiqueta();

}  // namespace plugin
